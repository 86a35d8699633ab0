// CAuthErrAgent: the server's notice (message 80) that a player played a card they do not own. The
// offender and the card are named in a box and the program ends.
#pragma once

#include <string>

#include "kestrane/spells/_interface/kernel_faces.h"
#include "pombrel/ptlog/lognoun.h"
#include "pombrel/ptmessageservice/dispatcher.h"

// The box's text for the offender and the card.
std::string RuleViolationText(const std::string& login, const std::string& card);

class CAuthErrAgent : public PT::CLogNoun, public PT::JDispAgent {
public:
    explicit CAuthErrAgent(IAuthErrAgent* owner);
    ~CAuthErrAgent() override;
    CAuthErrAgent(const CAuthErrAgent&) = delete;
    CAuthErrAgent& operator=(const CAuthErrAgent&) = delete;

    void OnRuleViolation(const YDStringList& message, int side);
    void InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) override;

private:
    IAuthErrAgent* m_owner;
};
