/*
 * Turns deck builder keys and copy counts into changes of a card's quantity and checked-out count.
 * A key goes to OnKey, which picks a handler; the deck kinds' handlers call back into the
 * ICollActivity target, while SetCount, AddCopies and RemoveCopies work directly on a
 * CCardQuantity entry. The deck kinds run the base arithmetic first and then bring the checked-out
 * count into line. Tile colours of decks also depend on two developer settings, read again at each
 * call with a weight other than 0.
 */
#include "orbhold/sactivity/coll_activity.h"

#include <algorithm>
#include <limits>

#include "mirovane/mvgraphics/ui_colors.h"
#include "orbhold/scard/card_quantity.h"
#include "orbhold/selements/internal_error.h"
#include "pombrel/ptdata/registry.h"

namespace {

// The colours the activities use, by their numbers in the X11 and interface colour tables.
COLORREF Black() {
    return GetX11Color(0);
}
COLORREF White() {
    return GetX11Color(137);
}
COLORREF SpringGreen() {
    return GetX11Color(13);
}
COLORREF DarkSlateGray() {
    return GetX11Color(20);
}

// The program-wide gauge characters: full, empty, padding.
constexpr char kGauge[] = "-- ";

// Sets the quantity to the target, kept within 0..INT32_MAX so that hostile counts cannot overflow.
void SetQuantityTo(CCardQuantity& entry, int64_t target) {
    // The clamped target and a quantity of 0 or more both lie in 0..INT32_MAX, so their difference
    // fits the int32_t that AddQuantity takes. With a quantity of INT32_MAX - 1, adding 3 is
    // clamped and raises it by 1.
    const int64_t clamped = std::clamp<int64_t>(target, 0, std::numeric_limits<int32_t>::max());
    entry.AddQuantity(static_cast<int32_t>(clamped - entry.GetQuantity()));
}

// Mixes the base colour with the highlight by the two developer weights. The mix works on the colour value
// as one unsigned 32-bit number with wrap-around, not channel by channel: the tile colours are defined
// that way, channels bleeding into each other included.
COLORREF MixHighlight(COLORREF base, uint32_t weight) {
    if (weight == 0)
        return base;
    SRegistry debug("", "Debug", SRegistry::kQuery);
    // With nothing stored the weights are 0 and 1, which gives pure spring green; the weight
    // argument enters the mix only when the stored highlight weight is -1.
    const uint32_t s = static_cast<uint32_t>(debug.Query("FLActivity_sel", 0));
    const int32_t storedW = debug.Query("FLActivity_hil", 1);
    const uint32_t w = storedW == -1 ? weight : static_cast<uint32_t>(storedW);
    uint32_t divisor = s + w;
    // Two weights of 0, or a sum that wraps to 0 such as 0xFFFFFFFF + 1, would otherwise divide by
    // zero.
    if (divisor == 0)
        divisor = 1;
    return (base * s + SpringGreen() * w) / divisor;
}

int32_t AsCount(uint32_t n) {
    // Capped so that callers can negate the result: 0xFFFFFFFF becomes INT32_MAX, not -1.
    return static_cast<int32_t>(std::min<uint32_t>(n, std::numeric_limits<int32_t>::max()));
}

} // namespace

// ---- JCollActivity ----

void JCollActivity::SetCount(CCardQuantity& entry, int32_t n) const {
    SetQuantityTo(entry, n);
}

void JCollActivity::AddCopies(CCardQuantity& entry, int32_t n) const {
    SetQuantityTo(entry, int64_t{entry.GetQuantity()} + n);
}

int32_t JCollActivity::RemoveCopies(CCardQuantity& entry, int32_t n) const {
    const int32_t q = entry.GetQuantity();
    if (q >= n) {
        entry.AddQuantity(-n);
        return 0;
    }
    // Asking for 5 copies when there are 3 removes 3 and answers 2. A negative quantity counts as
    // 0 here, so the shortfall never exceeds n.
    const int32_t shortfall = static_cast<int32_t>(int64_t{n} - std::max(q, 0));
    entry.AddQuantity(-q);
    return shortfall;
}

bool JCollActivity::OnKey(ICollActivity& target, char key, uint32_t n) const {
    if (key < '!' || key > '_')
        return false;
    switch (key) {
    case '+':
    case '=':
        return OnIncrease(target, n);
    case '-':
    case '_':
        return OnDecrease(target, n);
    case ',':
    case '<':
        return OnLowerCheckedOut(target, n);
    case '.':
    case '>':
        return OnRaiseCheckedOut(target, n);
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
        // The digit keys carry their own number, so n is not used. The last argument tells the
        // handler whether the key was the shifted one.
        return OnSetNumber(target, key - '0', false);
    case ')':
        return OnSetNumber(target, 0, true);
    case '!':
        return OnSetNumber(target, 1, true);
    case '@':
        return OnSetNumber(target, 2, true);
    case '#':
        return OnSetNumber(target, 3, true);
    case '$':
        return OnSetNumber(target, 4, true);
    default:
        return false;
    }
}

// A kind overrides only the handlers it supports, and false reports the key as not handled. The
// collection bar overrides none of them, so OnKey answers false for it whatever the key.
bool JCollActivity::OnIncrease(ICollActivity&, uint32_t) const {
    return false;
}
bool JCollActivity::OnDecrease(ICollActivity&, uint32_t) const {
    return false;
}
bool JCollActivity::OnLowerCheckedOut(ICollActivity&, uint32_t) const {
    return false;
}
bool JCollActivity::OnRaiseCheckedOut(ICollActivity&, uint32_t) const {
    return false;
}
bool JCollActivity::OnSetNumber(ICollActivity&, int32_t, bool) const {
    return false;
}
bool JCollActivity::OnDelete(ICollActivity&, uint32_t) const {
    return false;
}

// ---- RDeckActivity ----

void RDeckActivity::SetCount(CCardQuantity& entry, int32_t n) const {
    SetQuantityTo(entry, n);
    // Has to follow the change of quantity, since it is the new quantity that gets checked out:
    // from 3 copies with none out, a count of 2 gives 2 with 2 out.
    entry.CheckOutAll();
}

COLORREF RDeckActivity::GetTextColour() const {
    return Black();
}

// ---- 'B' ----

std::unique_ptr<JCollActivity> SCollBarActivity::Clone() const {
    // There is no state to carry over, so a new object is as good as a copy; a field added to an
    // activity would have to be copied in Clone.
    return std::make_unique<SCollBarActivity>();
}
COLORREF SCollBarActivity::GetTileColour(bool, uint32_t) const {
    return Black();
}
COLORREF SCollBarActivity::GetFrameColour() const {
    return Black();
}
COLORREF SCollBarActivity::GetTextColour() const {
    return White();
}
std::string SCollBarActivity::GetCountText(const CCardQuantity& entry) const {
    return std::to_string(int64_t{entry.GetQuantity()} - entry.GetCheckedOut());
}
COLORREF SCollBarActivity::GetViewBackColour() const {
    return White();
}
CollLimit SCollBarActivity::GetLimit(const CCardQuantity& entry, const CCardQuantity* other) const {
    if (!other)
        return {false, 0};
    return {true, std::min(entry.GetQuantity(), other->GetQuantity())};
}

// ---- 'O' ----

std::unique_ptr<JCollActivity> SOwnedDeckActivity::Clone() const {
    return std::make_unique<SOwnedDeckActivity>();
}
void SOwnedDeckActivity::AddCopies(CCardQuantity& entry, int32_t n) const {
    JCollActivity::AddCopies(entry, n);
    entry.CheckOutAll();
}
int32_t SOwnedDeckActivity::RemoveCopies(CCardQuantity& entry, int32_t n) const {
    const int32_t shortfall = JCollActivity::RemoveCopies(entry, n);
    entry.CheckOutAll();
    return shortfall;
}
COLORREF SOwnedDeckActivity::GetTileColour(bool selected, uint32_t weight) const {
    return MixHighlight(selected ? GetUIColor(6) : GetUIColor(1), weight);
}
COLORREF SOwnedDeckActivity::GetFrameColour() const {
    return White();
}
std::string SOwnedDeckActivity::GetCountText(const CCardQuantity& entry) const {
    return std::to_string(entry.GetQuantity());
}
COLORREF SOwnedDeckActivity::GetViewBackColour() const {
    return GetUIColor(4);
}
bool SOwnedDeckActivity::OnIncrease(ICollActivity& target, uint32_t n) const {
    target.AddCardCopies(n);
    return true;
}
bool SOwnedDeckActivity::OnDecrease(ICollActivity& target, uint32_t n) const {
    target.RemoveCardCopies(n);
    return true;
}
bool SOwnedDeckActivity::OnSetNumber(ICollActivity& target, int32_t n, bool) const {
    // The target takes amounts, not totals: from 3 copies, the number 1 removes 2 and the number 4
    // adds 1. An equal number makes no call, but the key still counts as handled.
    const int32_t c = target.GetQuantityEntry().GetQuantity();
    if (n < c)
        target.RemoveCardCopies(static_cast<uint32_t>(int64_t{c} - n));
    else if (n > c)
        target.AddCardCopies(static_cast<uint32_t>(int64_t{n} - c));
    return true;
}
CollLimit SOwnedDeckActivity::GetLimit(const CCardQuantity& entry, const CCardQuantity*) const {
    return {true, entry.GetQuantity()};
}
bool SOwnedDeckActivity::OnDelete(ICollActivity& target, uint32_t n) const {
    return OnDecrease(target, n);
}

// ---- 'P' ----

std::unique_ptr<JCollActivity> SPreconDeckActivity::Clone() const {
    return std::make_unique<SPreconDeckActivity>();
}
void SPreconDeckActivity::AddCopies(CCardQuantity& entry, int32_t n) const {
    JCollActivity::AddCopies(entry, n);
    // The new copies must be in the quantity before they can be taken: 1 copy with none out plus 2
    // gives 3 with 2 out, while taking first would find only 1 free copy.
    entry.Take(n);
}
int32_t SPreconDeckActivity::RemoveCopies(CCardQuantity& entry, int32_t n) const {
    const int32_t shortfall = JCollActivity::RemoveCopies(entry, n);
    // Free copies go first: 3 copies with 2 out, less 2, leave 1 with 1 out. The checked-out count
    // falls only where it would exceed the quantity.
    entry.ClampCheckedOut();
    return shortfall;
}
COLORREF SPreconDeckActivity::GetTileColour(bool selected, uint32_t weight) const {
    return MixHighlight(selected ? GetUIColor(2) : GetUIColor(3), weight);
}
COLORREF SPreconDeckActivity::GetFrameColour() const {
    return GetUIColor(8);
}
std::string SPreconDeckActivity::GetCountText(const CCardQuantity& entry) const {
    return MakeGaugeText(entry.GetCheckedOut(), entry.GetQuantity());
}
COLORREF SPreconDeckActivity::GetViewBackColour() const {
    return DarkSlateGray();
}
bool SPreconDeckActivity::OnIncrease(ICollActivity& target, uint32_t n) const {
    target.ChangeQuantity(AsCount(n));
    return true;
}
bool SPreconDeckActivity::OnDecrease(ICollActivity& target, uint32_t n) const {
    target.ChangeQuantity(-AsCount(n));
    return true;
}
bool SPreconDeckActivity::OnLowerCheckedOut(ICollActivity& target, uint32_t n) const {
    target.ChangeCheckedOut(-AsCount(n));
    return true;
}
bool SPreconDeckActivity::OnRaiseCheckedOut(ICollActivity& target, uint32_t n) const {
    target.ChangeCheckedOut(AsCount(n));
    return true;
}
bool SPreconDeckActivity::OnSetNumber(ICollActivity& target, int32_t n, bool shifted) const {
    const CCardQuantity& entry = target.GetQuantityEntry();
    // Shift selects the quantity, the plain digit the checked-out count. A difference of 0 is
    // still passed to the target, unlike in the owned deck.
    if (shifted)
        target.ChangeQuantity(static_cast<int32_t>(int64_t{n} - entry.GetQuantity()));
    else
        target.ChangeCheckedOut(static_cast<int32_t>(int64_t{n} - entry.GetCheckedOut()));
    return true;
}
CollLimit SPreconDeckActivity::GetLimit(const CCardQuantity& entry, const CCardQuantity*) const {
    return {false, entry.GetQuantity()};
}
bool SPreconDeckActivity::OnDelete(ICollActivity& target, uint32_t n) const {
    // n is the checked-out count to end at, not an amount to take off: with 3 out and n = 1 the
    // target is asked for a change of -2.
    return OnSetNumber(target, AsCount(n), false);
}

// ---- factory and gauge ----

std::unique_ptr<JCollActivity> MakeCollActivity(char kind) {
    switch (kind) {
    case 'B':
        return std::make_unique<SCollBarActivity>();
    case 'O':
        return std::make_unique<SOwnedDeckActivity>();
    case 'P':
        return std::make_unique<SPreconDeckActivity>();
    default:
        // After the report the caller still gets a usable object, never null. The cast keeps
        // character codes above 127 from being printed as negative numbers.
        ReportInternalError("collactivity", std::string("unknown activity kind ") +
                                                std::to_string(static_cast<unsigned char>(kind)));
        return std::make_unique<SCollBarActivity>();
    }
}

std::string MakeGaugeText(int32_t checkedOut, int32_t quantity) {
    auto capped = [](int32_t v) {
        if (v > 4) {
            ReportInternalError("collactivity", "gauge count above 4");
            return 4;
        }
        return std::max(v, 0);
    };
    const int a = capped(checkedOut);
    const int b = capped(quantity);
    std::string text;
    int i = 0;
    // The digit stands in place number a, with a - 1 full marks before it. For 2 of 3 that is "-"
    // and "2", which leaves i at 2; one empty mark and one space then fill the four places, and
    // "/3" completes "-2- /3".
    if (a > 1) {
        text.append(static_cast<size_t>(a - 1), kGauge[0]);
        i = a - 1;
    }
    if (a > 0) {
        text += static_cast<char>('0' + a);
        ++i;
    }
    for (; i < b; ++i)
        text += kGauge[1];
    for (; i < 4; ++i)
        text += kGauge[2];
    text += '/';
    text += static_cast<char>('0' + b);
    return text;
}
