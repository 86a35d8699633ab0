// Deck rules checked against the player's collection: every card of an enabled set, enough free copies of
// every card, and no more than 4 copies of a card counting its equivalent cards. Each rule is a
// constraint; an edict runs the three over a copy of a deck, collects a titled list of violation lines per
// rule with the offending cards, and can strip those cards from the deck.
#pragma once

#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/coll_visitors.h"
#include "platform/core/geometry.h"

// Where an edict writes its rich text. The platform's rich text view implements it.
class IRichTextSink {
public:
    static constexpr unsigned kBold = 1;
    virtual ~IRichTextSink() = default;
    // Sets the character format of the insertion point (effects: kBold or 0; colour 0xFFFFFFFF keeps the
    // colour; font id 0 keeps the face, else the face of that interface font) and appends the text.
    virtual void Append(const std::string& text, unsigned effects, COLORREF colour, int fontId) = 0;
};
inline constexpr COLORREF kKeepTextColour = 0xFFFFFFFFu;

class ICollViolation {
public:
    virtual ~ICollViolation() = default;
    virtual const std::string& GetTitle() const = 0;
    virtual const std::list<std::string>& GetLines() const = 0;
};

class ICollConstraint : public ICollViolation {
public:
    virtual CCardCollection* GetOffendingCards() = 0;
    // Checks the collection against the owner; true when nothing is violated.
    virtual bool Check(CCardCollection* owner, const CCardCollection& collection) = 0;
};

class BCollConstraint : public ICollVisit_for_u, public ICollConstraint {
public:
    explicit BCollConstraint(std::string title);
    ~BCollConstraint() override;

    const std::string& GetTitle() const override { return m_title; }
    const std::list<std::string>& GetLines() const override { return m_lines; }
    // Created empty (kind 'O') on the first call.
    CCardCollection* GetOffendingCards() override;
    bool Check(CCardCollection* owner, const CCardCollection& collection) override;
    // Called after the visit.
    virtual void Finish() {}

protected:
    // Adds the entry's copies to the offending cards and the line "<label>: <count> <name>".
    void AddViolation(const std::string& label, const CCardQuantity& entry);
    void AddLine(std::string line) { m_lines.push_back(std::move(line)); }

    CCardCollection* m_owner = nullptr; // not owned
    std::unique_ptr<CCardCollection> m_offending;
    std::string m_title;
    std::list<std::string> m_lines;
};

// Cards whose set is not enabled: "Disabled".
class CEnabledConstraint : public BCollConstraint {
public:
    CEnabledConstraint();
    void Visit(const CCardQuantity& entry) override;
};

// Copies the owner does not have free: "Missing".
class CAvailConstraint : public BCollConstraint {
public:
    CAvailConstraint();
    void Visit(const CCardQuantity& entry) override;
};

// More than 4 copies per base card id: "Too many: " and "  (Already has: ".
class CMaxDupConstraint : public BCollConstraint {
public:
    CMaxDupConstraint();
    void Visit(const CCardQuantity& entry) override;
    void Finish() override;

private:
    std::map<int, std::vector<const CCardQuantity*>> m_groups;
};

// The titles of the three rules.
const std::string& GetEnabledConstraintTitle(); // "These cards are currently disabled:"
const std::string& GetAvailConstraintTitle();   // "Your collection is missing these cards:"
const std::string& GetMaxDupConstraintTitle();  // "This deck has too many copies of these cards:"

class CCollEdict {
public:
    using ConstraintList = std::list<std::unique_ptr<ICollConstraint>>;

    // The enabled, availability and duplicate rules, in that order.
    CCollEdict();
    virtual ~CCollEdict();
    CCollEdict(const CCollEdict&) = delete;
    CCollEdict& operator=(const CCollEdict&) = delete;

    // Runs the rules in order over a copy of the deck; what one rule reports is removed from the copy
    // before the next. True when every rule holds.
    bool Check(CCardCollection* owner, const CCardCollection& deck);
    // Removes every violating rule's offending cards from the deck.
    void RemoveViolations(CCardCollection& deck);
    // Titles in bold (font 13) and lines (font 11), each followed by CR LF, an empty line after each rule.
    // Answers the number of violation lines.
    int FillRichEdit(IRichTextSink& sink) const;
    const ConstraintList& GetConstraints() const { return m_constraints; }

private:
    ConstraintList m_constraints;
};

// "CCE {" then per violated rule its title and lines, each followed by a line end, then " }".
std::ostream& operator<<(std::ostream& os, const CCollEdict& edict);
std::string EdictText(const CCollEdict& edict);
