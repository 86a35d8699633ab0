/*
 * Checks a deck against its owner's collection with three rules and gathers, per rule, the lines
 * to show and the cards to take out. CCollEdict::Check passes a working copy of the deck to each
 * rule in turn; the copy's Accept calls the rule's Visit for its entries, then Finish runs. The
 * first two rules judge each entry on its own in Visit, while the duplicate rule only groups there
 * and decides in Finish. The printing methods and RemoveViolations read what Check left in the
 * rules, so they come after it.
 */
#include "orbhold/sconstraint/coll_constraint.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scard/card_sets.h"

namespace {

constexpr int kTitleFont = 13;
constexpr int kLineFont = 11;

std::string JoinTexts(const std::vector<CCardQuantity>& entries) {
    std::string text;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (k != 0)
            text += ", ";
        text += entries[k].TextWithName();
    }
    return text;
}

// A negative count becomes 0 first, because converted directly -1 would turn into 4294967295
// copies.
uint32_t CopiesOf(const CCardQuantity& entry) {
    return static_cast<uint32_t>(std::max(entry.GetQuantity(), 0));
}

} // namespace

// The string is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const std::string& GetEnabledConstraintTitle() {
    static const std::string title = "These cards are currently disabled:";
    return title;
}
const std::string& GetAvailConstraintTitle() {
    static const std::string title = "Your collection is missing these cards:";
    return title;
}
const std::string& GetMaxDupConstraintTitle() {
    static const std::string title = "This deck has too many copies of these cards:";
    return title;
}

// ---- BCollConstraint ----

BCollConstraint::BCollConstraint(std::string title) : m_title(std::move(title)) {}

BCollConstraint::~BCollConstraint() = default;

// The rule keeps ownership; the pointer is good as long as the rule exists.
CCardCollection* BCollConstraint::GetOffendingCards() {
    if (!m_offending)
        m_offending = std::make_unique<CCardCollection>('O');
    return m_offending.get();
}

// The owner must be set before the visit because the Visit methods read it. The verdict depends on
// the lines alone, so a rule that finds something must add a line, not just an offending card.
bool BCollConstraint::Check(CCardCollection* owner, const CCardCollection& collection) {
    m_owner = owner;
    collection.Accept(*this);
    Finish();
    return m_lines.empty();
}

void BCollConstraint::AddViolation(const std::string& label, const CCardQuantity& entry) {
    GetOffendingCards()->AddCopies(entry.GetCardId(), CopiesOf(entry));
    AddLine(label + ": " + entry.TextWithName());
}

// ---- the three rules ----

CEnabledConstraint::CEnabledConstraint() : BCollConstraint(GetEnabledConstraintTitle()) {}

// Without an owner this rule accepts every card.
void CEnabledConstraint::Visit(const CCardQuantity& entry) {
    if (!m_owner || IsCardSetEnabled(entry.GetCardId()))
        return;
    AddViolation("Disabled", entry);
}

CAvailConstraint::CAvailConstraint() : BCollConstraint(GetAvailConstraintTitle()) {}

// Compares the owner's free copies with the entry's count. With 3 in the deck and 1 free, 2 are
// reported missing; with none free, the entry is reported whole.
void CAvailConstraint::Visit(const CCardQuantity& entry) {
    if (!m_owner)
        return;
    const int32_t have = m_owner->GetFreeCount(entry.GetCardId());
    const int32_t need = entry.GetQuantity();
    if (have >= need)
        return;
    // Only the copies the owner lacks offend.
    CCardQuantity missing = entry;
    if (have != 0) {
        missing.AddQuantity(-have);
        missing.CheckOutAll();
    }
    AddViolation("Missing", missing);
}

CMaxDupConstraint::CMaxDupConstraint() : BCollConstraint(GetMaxDupConstraintTitle()) {}

// Only pointers are stored, so the visited collection must stay alive and unchanged until Finish.
// The order of visits matters: earlier entries of a group are the first to be kept.
void CMaxDupConstraint::Visit(const CCardQuantity& entry) {
    m_groups[entry.GetBaseId()].push_back(&entry);
}

// Splits each group above the limit into kept and excess copies. With a limit of 4 and entries
// 300x3 and 301x2, 300x3 is kept and leaves an allowance of 1, so 301 is split into 1 kept and 1
// excess.
void CMaxDupConstraint::Finish() {
    const int32_t limit = MaxCopiesPerDeck();
    for (const auto& [baseId, group] : m_groups) {
        // The sum is 64 bits wide so that adding several 32-bit counts cannot overflow.
        int64_t total = 0;
        for (const CCardQuantity* entry : group)
            total += entry->GetQuantity();
        if (total <= limit)
            continue;
        std::vector<CCardQuantity> kept;
        std::vector<CCardQuantity> excess;
        int32_t allowance = limit;
        size_t k = 0;
        for (; k < group.size() && group[k]->GetQuantity() <= allowance; ++k) {
            kept.push_back(*group[k]);
            allowance -= group[k]->GetQuantity();
        }
        // With no allowance left there is nothing to split, and the test avoids listing a kept
        // entry of 0 copies. After a split, k moves on so that the same entry is not added again
        // in full below.
        if (k < group.size() && allowance != 0) {
            const CCardQuantity& split = *group[k];
            kept.emplace_back(split.GetCardId(), allowance);
            excess.emplace_back(split.GetCardId(), split.GetQuantity() - allowance);
            ++k;
        }
        for (; k < group.size(); ++k)
            excess.push_back(*group[k]);
        // Only the excess offends, so removing it brings the group down to the limit and not to
        // nothing.
        for (const CCardQuantity& entry : excess)
            GetOffendingCards()->AddCopies(entry.GetCardId(), CopiesOf(entry));
        AddLine("Too many: " + JoinTexts(excess));
        AddLine("  (Already has: " + JoinTexts(kept) + ")");
    }
    // The visited entries belong to the checked collection: do not keep them past this check.
    m_groups.clear();
}

// ---- CCollEdict ----

CCollEdict::CCollEdict() {
    // The order decides which rule reports a card: one from a disabled set is named as disabled
    // and not also as missing.
    m_constraints.push_back(std::make_unique<CEnabledConstraint>());
    m_constraints.push_back(std::make_unique<CAvailConstraint>());
    m_constraints.push_back(std::make_unique<CMaxDupConstraint>());
}

CCollEdict::~CCollEdict() = default;

bool CCollEdict::Check(CCardCollection* owner, const CCardCollection& deck) {
    CCardCollection copy(deck);
    bool ok = true;
    // A failed rule does not end the loop, so one check reports the problems of all the rules.
    // Each reports only copies still in the working copy: for 6 copies with 5 free, availability
    // takes 1, the duplicate rule sees 5 and takes 1 more, and stripping both leaves 4.
    for (const auto& constraint : m_constraints) {
        if (!constraint->Check(owner, copy)) {
            ok = false;
            // A card reported once is not reported again by the later rules.
            copy.RemoveCollection(*constraint->GetOffendingCards());
        }
    }
    return ok;
}

// Works from the results of the last Check, so before one it removes nothing. Pass the deck that
// was checked, since the offending counts were worked out from it.
void CCollEdict::RemoveViolations(CCardCollection& deck) {
    for (const auto& constraint : m_constraints)
        if (!constraint->GetLines().empty())
            deck.RemoveCollection(*constraint->GetOffendingCards());
}

// Titles and empty lines are not counted. The result is no count of cards either, as one group
// with too many copies adds two lines.
int CCollEdict::FillRichEdit(IRichTextSink& sink) const {
    int count = 0;
    for (const auto& constraint : m_constraints) {
        const auto& lines = constraint->GetLines();
        if (lines.empty())
            continue;
        count += static_cast<int>(lines.size());
        sink.Append(constraint->GetTitle() + "\r\n", IRichTextSink::kBold, kKeepTextColour, kTitleFont);
        for (const std::string& line : lines)
            sink.Append(line + "\r\n", 0, kKeepTextColour, kLineFont);
        sink.Append("\r\n", 0, kKeepTextColour, kLineFont);
    }
    return count;
}

// Ends lines with a bare line feed, unlike the rich text. With no violation the result is "CCE {
// }".
std::ostream& operator<<(std::ostream& os, const CCollEdict& edict) {
    os << "CCE {";
    for (const auto& constraint : edict.GetConstraints()) {
        if (constraint->GetLines().empty())
            continue;
        os << constraint->GetTitle() << '\n';
        for (const std::string& line : constraint->GetLines())
            os << line << '\n';
    }
    return os << " }";
}

std::string EdictText(const CCollEdict& edict) {
    std::ostringstream os;
    os << edict;
    return os.str();
}
