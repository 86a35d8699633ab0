// Card activities: the counting rules of a card collection.
//
// Every collection owns one activity that decides what adding, removing and setting copies do to a card's
// quantity and checked-out count, what number is shown for a card, which colours the deck builder uses and
// how its keys edit a card. Three kinds, each known by the character stored with a deck:
//   'B' the collection bar, 'O' an owned deck (the default), 'P' a preconstructed deck.
// Activities hold no data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/geometry.h"

class CCardQuantity;

// The card under the deck builder's cursor; the key operations act on it.
class ICollActivity {
public:
    virtual ~ICollActivity() = default;
    virtual CCardQuantity& GetQuantityEntry() = 0;
    virtual void RemoveCardCopies(uint32_t n) = 0;
    virtual void AddCardCopies(uint32_t n) = 0;
    virtual void ChangeQuantity(int32_t n) = 0;
    virtual void ChangeCheckedOut(int32_t n) = 0;
};

// (flag, number) answered by GetLimit.
using CollLimit = std::pair<bool, int32_t>;

class JCollActivity {
public:
    virtual ~JCollActivity() = default;

    virtual std::unique_ptr<JCollActivity> Clone() const = 0;
    virtual char GetKind() const = 0;

    // quantity = n.
    virtual void SetCount(CCardQuantity& entry, int32_t n) const;
    // quantity += n.
    virtual void AddCopies(CCardQuantity& entry, int32_t n) const;
    // Lowers the quantity by n (not below 0); answers the shortfall.
    virtual int32_t RemoveCopies(CCardQuantity& entry, int32_t n) const;
    virtual bool KeepsFullCounts() const { return false; }

    virtual COLORREF GetTileColour(bool selected, uint32_t weight) const = 0;
    virtual COLORREF GetFrameColour() const = 0;
    virtual COLORREF GetTextColour() const = 0;
    virtual std::string GetCountText(const CCardQuantity& entry) const = 0;
    virtual COLORREF GetViewBackColour() const = 0;

    // Deck builder keys: '+' '=' increase, '-' '_' decrease, ',' '<' lower checked-out, '.' '>' raise it,
    // '0'..'4' set the number, ')' '!' '@' '#' '$' set it shifted. Other keys answer false.
    virtual bool OnKey(ICollActivity& target, char key, uint32_t n) const;
    virtual bool OnIncrease(ICollActivity& target, uint32_t n) const;
    virtual bool OnDecrease(ICollActivity& target, uint32_t n) const;
    virtual bool OnLowerCheckedOut(ICollActivity& target, uint32_t n) const;
    virtual bool OnRaiseCheckedOut(ICollActivity& target, uint32_t n) const;
    virtual bool OnSetNumber(ICollActivity& target, int32_t n, bool shifted) const;
    virtual bool IsPreconDeck() const { return false; }
    // other may be null.
    virtual CollLimit GetLimit(const CCardQuantity& entry, const CCardQuantity* other) const = 0;
    virtual bool OnDelete(ICollActivity& target, uint32_t n) const;
};

// Common base of the two deck kinds.
class RDeckActivity : public JCollActivity {
public:
    // quantity = n and checked-out = n.
    void SetCount(CCardQuantity& entry, int32_t n) const override;
    COLORREF GetTextColour() const override;
};

class SCollBarActivity : public JCollActivity {
public:
    std::unique_ptr<JCollActivity> Clone() const override;
    char GetKind() const override { return 'B'; }
    COLORREF GetTileColour(bool selected, uint32_t weight) const override;
    COLORREF GetFrameColour() const override;
    COLORREF GetTextColour() const override;
    // The free count (quantity minus checked-out).
    std::string GetCountText(const CCardQuantity& entry) const override;
    COLORREF GetViewBackColour() const override;
    CollLimit GetLimit(const CCardQuantity& entry, const CCardQuantity* other) const override;
};

class SOwnedDeckActivity : public RDeckActivity {
public:
    std::unique_ptr<JCollActivity> Clone() const override;
    char GetKind() const override { return 'O'; }
    // quantity += n, then every copy is checked out.
    void AddCopies(CCardQuantity& entry, int32_t n) const override;
    int32_t RemoveCopies(CCardQuantity& entry, int32_t n) const override;
    COLORREF GetTileColour(bool selected, uint32_t weight) const override;
    COLORREF GetFrameColour() const override;
    // The quantity.
    std::string GetCountText(const CCardQuantity& entry) const override;
    COLORREF GetViewBackColour() const override;
    bool OnIncrease(ICollActivity& target, uint32_t n) const override;
    bool OnDecrease(ICollActivity& target, uint32_t n) const override;
    bool OnSetNumber(ICollActivity& target, int32_t n, bool shifted) const override;
    CollLimit GetLimit(const CCardQuantity& entry, const CCardQuantity* other) const override;
    bool OnDelete(ICollActivity& target, uint32_t n) const override;
};

class SPreconDeckActivity : public RDeckActivity {
public:
    std::unique_ptr<JCollActivity> Clone() const override;
    char GetKind() const override { return 'P'; }
    // quantity += n, then up to n free copies are taken.
    void AddCopies(CCardQuantity& entry, int32_t n) const override;
    int32_t RemoveCopies(CCardQuantity& entry, int32_t n) const override;
    bool KeepsFullCounts() const override { return true; }
    COLORREF GetTileColour(bool selected, uint32_t weight) const override;
    COLORREF GetFrameColour() const override;
    // The gauge text, e.g. "-2- /3".
    std::string GetCountText(const CCardQuantity& entry) const override;
    COLORREF GetViewBackColour() const override;
    bool OnIncrease(ICollActivity& target, uint32_t n) const override;
    bool OnDecrease(ICollActivity& target, uint32_t n) const override;
    bool OnLowerCheckedOut(ICollActivity& target, uint32_t n) const override;
    bool OnRaiseCheckedOut(ICollActivity& target, uint32_t n) const override;
    bool OnSetNumber(ICollActivity& target, int32_t n, bool shifted) const override;
    bool IsPreconDeck() const override { return true; }
    CollLimit GetLimit(const CCardQuantity& entry, const CCardQuantity* other) const override;
    bool OnDelete(ICollActivity& target, uint32_t n) const override;
};

// 'B', 'O' or 'P'; any other character is an internal error and gives a collection-bar activity.
std::unique_ptr<JCollActivity> MakeCollActivity(char kind);

// The gauge of a preconstructed deck for checked-out count c of quantity q (each capped at 4).
std::string MakeGaugeText(int32_t checkedOut, int32_t quantity);
