// The game journal: one log line per step that matters for replaying or auditing a game. Each record is a
// small value of the category "kernel" with a tag and a body; a writer builds one from live objects and
// writes it at its level, a reader builds an empty one and reads the body. A record read back holds only
// text and numbers, never a pointer into a game.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "kestrane/entities/target_ref.h"
#include "kestrane/spells/_interface/game_fwd.h"
#include "orbhold/scard/card_quantity.h"
#include "platform/core/geometry.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logrecord.h"

class RKio : public PT::RLio {
public:
    const std::string& Category() const override;
};

// Markers without a body; any body reads.
class RKioNull : public RKio {
public:
    bool ReadBody(std::istream&) override { return true; }
    void WriteBody(std::ostream&) const override {}
};

#define KIO_MARKER(Name)                                                                                     \
    class Name final : public RKioNull {                                                                     \
    public:                                                                                                  \
        const std::string& Tag() const override;                                                             \
    };
KIO_MARKER(SKioBoardBegin)
KIO_MARKER(SKioBoardTowns)
KIO_MARKER(SKioBoardOrbholds)
KIO_MARKER(SKioBoardTerrain)
KIO_MARKER(SKioBoardEnd)
KIO_MARKER(SKioOOSBegin)
KIO_MARKER(SKioOOSEnd)
#undef KIO_MARKER

class RKioTurn : public RKio {
public:
    explicit RKioTurn(int32_t turn = 0) : m_turn(turn) {}
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;
    int32_t m_turn;
};

#define KIO_TURN(Name)                                                                                       \
    class Name final : public RKioTurn {                                                                     \
    public:                                                                                                  \
        using RKioTurn::RKioTurn;                                                                            \
        const std::string& Tag() const override;                                                             \
    };
KIO_TURN(SKioTurnCommence)
KIO_TURN(SKioTurnSpellAnchor)
KIO_TURN(SKioTurnPlayer)
KIO_TURN(SKioTurnOrders)
#undef KIO_TURN

// A player's deck as its text form. While a chat login holds a key text the text travels escaped and
// scrambled with it (flag 1); a reader with the key text unscrambles it, one without keeps it as read.
class SKioDeck final : public RKio {
public:
    SKioDeck() = default;
    // Writer: keyText empty writes the text as it is.
    SKioDeck(std::string deckText, std::string keyText);
    const std::string& Tag() const override;
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;
    // Reader: the key text of the login the log was written under.
    void SetKeyText(std::string keyText) { m_keyText = std::move(keyText); }
    std::string m_deckText;
    int32_t m_scrambled = 0;

private:
    std::string m_keyText;
};

class SKioHand final : public RKio {
public:
    SKioHand() = default;
    SKioHand(SCardRef card, int32_t position) : m_card(card), m_position(position) {}
    const std::string& Tag() const override;
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;
    SCardRef m_card;
    int32_t m_position = -1;
};

// The spell's name, or "<id>" when it has none; empty for no spell.
std::string GetSpellLogName(const CSpell* spell);

class RKioSpell : public RKio {
public:
    RKioSpell() = default;
    explicit RKioSpell(const CSpell* spell) : m_spellText(GetSpellLogName(spell)) {}
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;
    std::string m_spellText;
};

class SKioSpellActive final : public RKioSpell {
public:
    SKioSpellActive() = default;
    // The target is printed now; the record keeps no pointer.
    SKioSpellActive(const CSpell* spell, uint32_t castFlags, const CSpellTarget* target);
    const std::string& Tag() const override;
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;
    uint32_t m_instance = 0;
    uint32_t m_castFlags = 0;
    std::string m_targetText;
};

class SKioSpellExecute final : public RKioSpell {
public:
    using RKioSpell::RKioSpell;
    const std::string& Tag() const override;
};

class SKioSpellSquander final : public RKioSpell {
public:
    using RKioSpell::RKioSpell;
    const std::string& Tag() const override;
};

class SKioAddCard final : public RKio {
public:
    SKioAddCard() = default;
    SKioAddCard(std::string cardText, uint32_t count) : m_cardText(std::move(cardText)), m_count(count) {}
    const std::string& Tag() const override;
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;
    std::string m_cardText;
    uint32_t m_count = 1;
};

class SKioCastPotent final : public RKio {
public:
    SKioCastPotent() = default;
    // Writer; a null target writes "uncast".
    SKioCastPotent(std::string spellName, int32_t handPosition, const CSpellTarget* target);
    const std::string& Tag() const override;
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;
    std::string m_spellName;
    int32_t m_handPosition = -1;
    STargetRef m_targetRef; // reader side

private:
    const CSpellTarget* m_target = nullptr; // writer side, not owned
};

class RKioTrainNovice : public RKio {
public:
    RKioTrainNovice() = default;
    RKioTrainNovice(int32_t house, int32_t slot, CPoint structure, int32_t delta)
        : m_house(house), m_slot(slot), m_structure(structure), m_delta(delta) {}
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;
    int32_t m_house = 0; // a house bit
    int32_t m_slot = -1;
    CPoint m_structure{-1, -1};
    int32_t m_delta = 0;

protected:
    virtual void WriteKind_(std::ostream& out) const = 0;
    virtual void ReadKind_(std::istream& in) = 0;
};

class SKioTrainMana final : public RKioTrainNovice {
public:
    SKioTrainMana() = default;
    SKioTrainMana(int32_t house, int32_t slot, CPoint structure, int32_t delta, int32_t mana)
        : RKioTrainNovice(house, slot, structure, delta), m_mana(mana) {}
    const std::string& Tag() const override;
    int32_t m_mana = 0;

private:
    void WriteKind_(std::ostream& out) const override;
    void ReadKind_(std::istream& in) override;
};

class SKioTrainRecruit final : public RKioTrainNovice {
public:
    SKioTrainRecruit() = default;
    SKioTrainRecruit(int32_t house, int32_t slot, CPoint structure, int32_t delta, int32_t unitKind)
        : RKioTrainNovice(house, slot, structure, delta), m_unitKind(unitKind) {}
    const std::string& Tag() const override;
    int32_t m_unitKind = 0;

private:
    void WriteKind_(std::ostream& out) const override;
    void ReadKind_(std::istream& in) override;
};

class SKioMoveGroup final : public RKio {
public:
    SKioMoveGroup() = default;
    SKioMoveGroup(CPoint from, CPoint to) : m_from(from), m_to(to) {}
    const std::string& Tag() const override;
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;
    CPoint m_from{-1, -1};
    CPoint m_to{-1, -1};
};

class SKioChooseMana final : public RKio {
public:
    SKioChooseMana() = default;
    SKioChooseMana(int32_t mana, CPoint position) : m_mana(mana), m_position(position) {}
    const std::string& Tag() const override;
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;
    int32_t m_mana = 0;
    CPoint m_position{-1, -1};
};

// The order packets' position forms: "(x,y)" and "x*y".
std::ostream& WritePairPos(std::ostream& out, CPoint cell);
std::istream& ReadPairPos(std::istream& in, CPoint& cell);
std::ostream& WriteStarPos(std::ostream& out, CPoint cell);
std::istream& ReadStarPos(std::istream& in, CPoint& cell);

// An empty record of the tag (matched exactly), for reading a journal line; null for another tag.
std::unique_ptr<RKio> MakeKioRecord(const std::string& tag);

// Writes the record into the program log at the level, as one line.
void WriteKio(int level, const RKio& record);
