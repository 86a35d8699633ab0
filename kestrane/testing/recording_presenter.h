// The headless presenter of the tests: it answers as the headless presenter does and records every call,
// so that a test can see what the game would have shown.
#pragma once

#include <string>
#include <vector>

#include "kestrane/headless/headless_presenter.h"

class CRecordingPresenter : public CHeadlessPresenter {
public:
    // One call of the presenter: its name and the values it was given (ids, flags, counts).
    struct SCall {
        std::string name;
        std::vector<int> values;
    };

    const std::vector<SCall>& Calls() const { return m_calls; }
    int Count(const std::string& name) const;
    // The values of the calls of that name, in order.
    std::vector<std::vector<int>> ValuesOf(const std::string& name) const;
    void ClearCalls() { m_calls.clear(); }
    // The texts of ShowSpeech and ShowMessage, in order.
    const std::vector<std::string>& Texts() const { return m_texts; }

protected:
    void Record_(const char* name, std::vector<int> values) override;
    void RecordText_(const std::string& text) override { m_texts.push_back(text); }

private:
    std::vector<SCall> m_calls;
    std::vector<std::string> m_texts;
};
