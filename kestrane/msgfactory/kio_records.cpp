/*
 * Turns journal records into the text that follows their tag and parses that text back. WriteBody
 * and ReadBody of a type must agree on marks and order, so change them together. A writer fills a
 * record through its constructor and passes it to WriteKio; a reader gets an empty one from
 * MakeKioRecord by tag and hands it the body. Hand and spell records refuse a body that lacks
 * their marks, while the others accept what they are given and keep what they could read.
 */
#include "kestrane/msgfactory/kio_records.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_target.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/minions.h"
#include "pombrel/ptcommservice/transport_settings.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"

namespace {

// Bits of m_castFlags, tested one by one when SKioSpellActive is written: 0x21 holds both and
// prints " [downcast] [helper]".
constexpr uint32_t kCastDowncast = 0x20;
constexpr uint32_t kCastHelper = 1;

// Fields marked unsigned keep their bit pattern: -1 is written as 4294967295 and reads back as -1.
void WriteUnsigned(std::ostream& out, int32_t value) {
    out << static_cast<uint32_t>(value);
}

bool ReadUnsigned(std::istream& in, int32_t& value) {
    // The value changes only after a number was read, so a caller that ignores the result keeps
    // its default. A failed read also leaves the stream failed, and the extractions after it read
    // nothing.
    uint32_t raw = 0;
    if (!(in >> raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

std::string ReadWord(std::istream& in) {
    // Stops at white space only, so punctuation stays on the word: "uncast." comes back with its
    // point.
    std::string word;
    in >> word;
    return word;
}

std::string RestOfLine(std::istream& in) {
    std::string rest;
    std::getline(in, rest);
    return rest;
}

} // namespace

// The string is a static local because Tag returns a reference that must outlive the call. The
// same texts stand again in the table of MakeKioRecord; a tag changed here alone can be written
// but no longer found for reading.
#define KIO_TAG(Name, text)                                                                                  \
    const std::string& Name::Tag() const {                                                                   \
        static const std::string tag(text);                                                                  \
        return tag;                                                                                          \
    }
KIO_TAG(SKioBoardBegin, "BOARD{")
KIO_TAG(SKioBoardTowns, "BOARDTOWNS")
KIO_TAG(SKioBoardOrbholds, "BOARDORBHOLDS")
KIO_TAG(SKioBoardTerrain, "BOARDTERRAIN")
KIO_TAG(SKioBoardEnd, "BOARD}")
KIO_TAG(SKioOOSBegin, "OOS{")
KIO_TAG(SKioOOSEnd, "OOS}")
KIO_TAG(SKioTurnCommence, "COMMENCE")
KIO_TAG(SKioTurnSpellAnchor, "SPELLANCHOR")
KIO_TAG(SKioTurnPlayer, "PLAYER")
KIO_TAG(SKioTurnOrders, "ORDERS")
KIO_TAG(SKioDeck, "DECK")
KIO_TAG(SKioHand, "HAND")
KIO_TAG(SKioSpellActive, "SPELLACTIVE")
KIO_TAG(SKioSpellExecute, "SPELLEXECUTE")
KIO_TAG(SKioSpellSquander, "SPELLSQUANDER")
KIO_TAG(SKioAddCard, "#ADD")
KIO_TAG(SKioCastPotent, "CAST")
KIO_TAG(SKioTrainMana, "TRMA")
KIO_TAG(SKioTrainRecruit, "TRRE")
KIO_TAG(SKioMoveGroup, "MOVE")
KIO_TAG(SKioChooseMana, "MANA")
#undef KIO_TAG

const std::string& RKio::Category() const {
    static const std::string category("kernel");
    return category;
}

// A body without a number is accepted too: "x" gives turn 0.
bool RKioTurn::ReadBody(std::istream& in) {
    in >> m_turn;
    return true;
}

void RKioTurn::WriteBody(std::ostream& out) const {
    out << m_turn;
}

SKioDeck::SKioDeck(std::string deckText, std::string keyText) : m_deckText(std::move(deckText)) {
    if (keyText.empty())
        return;
    // Works on a copy, so that text and flag change together: if scrambling fails, the record
    // keeps the plain text and flag 0. Escaping comes first, and ReadBody undoes the two steps in
    // reverse order.
    std::string text = GetJournalDeckEscaper().Escape(m_deckText);
    if (PT::ScrambleCString(text, keyText)) {
        m_deckText = std::move(text);
        m_scrambled = 1;
    }
}

bool SKioDeck::ReadBody(std::istream& in) {
    // Without a leading number the stream is in a failed state; it must be cleared or the deck
    // text after it could not be read.
    if (!(in >> m_scrambled)) {
        m_scrambled = 0;
        in.clear();
    }
    in >> std::ws;
    m_deckText = RestOfLine(in);
    // SetKeyText has to be called before this point to have an effect. If unscrambling fails, the
    // text stays as read; the flag keeps the value from the line in either case.
    if (m_scrambled != 0 && !m_keyText.empty()) {
        std::string text = m_deckText;
        if (PT::UnscrambleCString(text, m_keyText))
            m_deckText = GetJournalDeckEscaper().Unescape(text);
    }
    return true;
}

void SKioDeck::WriteBody(std::ostream& out) const {
    out << m_scrambled << ' ' << m_deckText;
}

bool SKioHand::ReadBody(std::istream& in) {
    if (!ReadCardRef(in, m_card))
        return false;
    if (in.peek() != '@')
        return false;
    in.get();
    // The result is ignored on purpose of leniency: "301:m@" is accepted and leaves the position
    // at its default of -1.
    ReadUnsigned(in, m_position);
    return true;
}

void SKioHand::WriteBody(std::ostream& out) const {
    WriteCardRef(out, m_card) << '@';
    WriteUnsigned(out, m_position);
}

std::string GetSpellLogName(const CSpell* spell) {
    if (!spell)
        return {};
    std::string name = spell->GetName();
    return name.empty() ? "<" + std::to_string(spell->GetId()) + ">" : name;
}

bool RKioSpell::ReadBody(std::istream& in) {
    if (in.peek() != '[')
        return false;
    in.get();
    // The first ']' ends the name and is consumed, so a name that holds one does not survive the
    // trip. "[]" reads as an empty name.
    std::getline(in, m_spellText, ']');
    return true;
}

void RKioSpell::WriteBody(std::ostream& out) const {
    out << '[' << m_spellText << ']';
}

SKioSpellActive::SKioSpellActive(const CSpell* spell, uint32_t castFlags, const CSpellTarget* target)
    : RKioSpell(spell), m_instance(spell ? static_cast<uint32_t>(spell->GetIndex()) : 0),
      m_castFlags(castFlags) {
    if (target) {
        std::ostringstream text;
        PrintTarget(text, target);
        m_targetText = text.str();
    }
}

// Reads the name and the instance and stops there. Flags and target text keep their defaults, so
// writing a record that was read back does not repeat the original line.
bool SKioSpellActive::ReadBody(std::istream& in) {
    if (!RKioSpell::ReadBody(in))
        return false;
    in >> std::ws;
    if (in.peek() != '&')
        return false;
    in.get();
    in >> m_instance;
    return true;
}

void SKioSpellActive::WriteBody(std::ostream& out) const {
    RKioSpell::WriteBody(out);
    out << " &" << m_instance;
    if (m_castFlags & kCastDowncast)
        out << " [downcast]";
    if (m_castFlags & kCastHelper)
        out << " [helper]";
    // Without a target the text is empty and the line ends in " on .".
    out << " on " << m_targetText << '.';
}

bool SKioAddCard::ReadBody(std::istream& in) {
    m_count = 1;
    // The count is optional: "3 Giant Rat" gives 3, "Rat" keeps 1. A text without a count must not
    // start with a digit, since that would be taken as the count.
    if (std::isdigit(in.peek())) {
        in >> m_count;
        in >> std::ws;
    }
    m_cardText = RestOfLine(in);
    return true;
}

void SKioAddCard::WriteBody(std::ostream& out) const {
    out << m_count << ' ' << m_cardText;
}

SKioCastPotent::SKioCastPotent(std::string spellName, int32_t handPosition, const CSpellTarget* target)
    : m_spellName(std::move(spellName)), m_handPosition(handPosition), m_target(target) {}

bool SKioCastPotent::ReadBody(std::istream& in) {
    std::getline(in, m_spellName, '@');
    // Drops the space that WriteBody puts before the '@': "Fire Bolt @2" is cut to "Fire Bolt "
    // and then to "Fire Bolt".
    if (!m_spellName.empty())
        m_spellName.pop_back();
    ReadUnsigned(in, m_handPosition);
    const std::string word = ReadWord(in);
    in >> std::ws;
    m_targetRef = {};
    if (word == "on") {
        // Read into a local first, so that a target that fails to parse leaves m_targetRef empty
        // and not half filled.
        STargetRef ref;
        if (ReadTargetRef(in, ref))
            m_targetRef = ref;
    }
    return true;
}

void SKioCastPotent::WriteBody(std::ostream& out) const {
    out << m_spellName << " @";
    WriteUnsigned(out, m_handPosition);
    out << ' ';
    // The target is printed here and not in the constructor, so it must live until the record is
    // written. A record that was read back has only m_targetRef, which is not written, and so it
    // prints "uncast".
    if (m_target) {
        out << "on ";
        PrintTarget(out, m_target);
    } else {
        out << "uncast";
    }
    out << '.';
}

// Takes "Dwarf #3 @<00, 07> as 1 Order" piece by piece. The marks and the word "as" are skipped
// without a check, and the last word goes to the derived type, which knows whether it names a mana
// or a unit kind.
bool RKioTrainNovice::ReadBody(std::istream& in) {
    m_house = ParseNationName(ReadWord(in));
    char mark = 0;
    in >> mark;
    ReadUnsigned(in, m_slot);
    in >> mark;
    ReadPosition(in, m_structure);
    ReadWord(in);
    in >> m_delta;
    ReadKind_(in);
    return true;
}

void RKioTrainNovice::WriteBody(std::ostream& out) const {
    out << GetHouseRaceName(m_house) << " #";
    // The slot goes out as unsigned but the delta below as signed, so -1 in both gives
    // "#4294967295" and "as -1".
    WriteUnsigned(out, m_slot);
    out << " @";
    WritePosition(out, m_structure) << " as " << m_delta << ' ';
    WriteKind_(out);
}

void SKioTrainMana::WriteKind_(std::ostream& out) const {
    out << GetManaName(static_cast<ManaType>(m_mana));
}

void SKioTrainMana::ReadKind_(std::istream& in) {
    m_mana = static_cast<int32_t>(ParseManaName(ReadWord(in)));
}

void SKioTrainRecruit::WriteKind_(std::ostream& out) const {
    out << GetUnitKindName(m_unitKind);
}

void SKioTrainRecruit::ReadKind_(std::istream& in) {
    m_unitKind = ParseUnitKindName(ReadWord(in));
}

bool SKioMoveGroup::ReadBody(std::istream& in) {
    ReadPosition(in, m_from);
    ReadWord(in);
    in >> std::ws;
    ReadPosition(in, m_to);
    return true;
}

void SKioMoveGroup::WriteBody(std::ostream& out) const {
    WritePosition(out, m_from) << " to ";
    WritePosition(out, m_to) << '.';
}

bool SKioChooseMana::ReadBody(std::istream& in) {
    m_mana = static_cast<int32_t>(ParseManaName(ReadWord(in)));
    in >> std::ws;
    // Takes the '@' without checking it.
    in.get();
    ReadPosition(in, m_position);
    return true;
}

void SKioChooseMana::WriteBody(std::ostream& out) const {
    out << GetManaName(static_cast<ManaType>(m_mana)) << " @";
    WritePosition(out, m_position) << '.';
}

std::ostream& WritePairPos(std::ostream& out, CPoint cell) {
    return out << '(' << cell.x << ',' << cell.y << ')';
}

// Any character passes for the brackets and the comma. The caller has to test the returned stream
// to learn whether both numbers were read.
std::istream& ReadPairPos(std::istream& in, CPoint& cell) {
    char c = 0;
    return in >> c >> cell.x >> c >> cell.y >> c;
}

std::ostream& WriteStarPos(std::ostream& out, CPoint cell) {
    return out << cell.x << '*' << cell.y;
}

std::istream& ReadStarPos(std::istream& in, CPoint& cell) {
    char c = 0;
    return in >> cell.x >> c >> cell.y;
}

std::unique_ptr<RKio> MakeKioRecord(const std::string& tag) {
    using Maker = std::unique_ptr<RKio> (*)();
    // A new record type needs a line here as well as its KIO_TAG.
    static const std::pair<const char*, Maker> makers[] = {
        {"BOARD{", [] { return std::unique_ptr<RKio>(new SKioBoardBegin); }},
        {"BOARDTOWNS", [] { return std::unique_ptr<RKio>(new SKioBoardTowns); }},
        {"BOARDORBHOLDS", [] { return std::unique_ptr<RKio>(new SKioBoardOrbholds); }},
        {"BOARDTERRAIN", [] { return std::unique_ptr<RKio>(new SKioBoardTerrain); }},
        {"BOARD}", [] { return std::unique_ptr<RKio>(new SKioBoardEnd); }},
        {"OOS{", [] { return std::unique_ptr<RKio>(new SKioOOSBegin); }},
        {"OOS}", [] { return std::unique_ptr<RKio>(new SKioOOSEnd); }},
        {"COMMENCE", [] { return std::unique_ptr<RKio>(new SKioTurnCommence); }},
        {"SPELLANCHOR", [] { return std::unique_ptr<RKio>(new SKioTurnSpellAnchor); }},
        {"PLAYER", [] { return std::unique_ptr<RKio>(new SKioTurnPlayer); }},
        {"ORDERS", [] { return std::unique_ptr<RKio>(new SKioTurnOrders); }},
        {"DECK", [] { return std::unique_ptr<RKio>(new SKioDeck); }},
        {"HAND", [] { return std::unique_ptr<RKio>(new SKioHand); }},
        {"SPELLACTIVE", [] { return std::unique_ptr<RKio>(new SKioSpellActive); }},
        {"SPELLEXECUTE", [] { return std::unique_ptr<RKio>(new SKioSpellExecute); }},
        {"SPELLSQUANDER", [] { return std::unique_ptr<RKio>(new SKioSpellSquander); }},
        {"#ADD", [] { return std::unique_ptr<RKio>(new SKioAddCard); }},
        {"CAST", [] { return std::unique_ptr<RKio>(new SKioCastPotent); }},
        {"TRMA", [] { return std::unique_ptr<RKio>(new SKioTrainMana); }},
        {"TRRE", [] { return std::unique_ptr<RKio>(new SKioTrainRecruit); }},
        {"MOVE", [] { return std::unique_ptr<RKio>(new SKioMoveGroup); }},
        {"MANA", [] { return std::unique_ptr<RKio>(new SKioChooseMana); }},
    };
    for (const auto& [name, make] : makers)
        if (tag == name)
            return make();
    return nullptr;
}

void WriteKio(int level, const RKio& record) {
    Log(level) << record << std::endl;
}
