// Plain value types for points, sizes, rectangles and colours.
// A rectangle's right and bottom edges are exclusive: (0,0,10,10) holds x 0..9.
#pragma once

#include <algorithm>
#include <cstdint>

namespace plat {

struct CSize;

// A position or an offset. The arithmetic works on each coordinate in int32_t without range
// checks, and signed overflow is undefined, so results have to fit.
struct CPoint {
    int32_t x = 0;
    int32_t y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int32_t m_x, int32_t m_y) : x(m_x), y(m_y) {}
    constexpr void Offset(int32_t dx, int32_t dy) {
        x += dx;
        y += dy;
    }
    constexpr CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    constexpr CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
    // INT32_MIN has no positive counterpart in int32_t, so neither coordinate may hold it here.
    constexpr CPoint operator-() const { return {-x, -y}; }
    constexpr CPoint& operator+=(const CPoint& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr CPoint& operator-=(const CPoint& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const CPoint&) const = default;
};

// A type of its own rather than a CPoint, which lets CRect tell "corner and size" from "two
// corners" by overload. Negative extents are accepted as given.
struct CSize {
    int32_t cx = 0;
    int32_t cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int32_t m_cx, int32_t m_cy) : cx(m_cx), cy(m_cy) {}
    constexpr CSize operator+(const CSize& o) const { return {cx + o.cx, cy + o.cy}; }
    constexpr CSize operator-(const CSize& o) const { return {cx - o.cx, cy - o.cy}; }
    constexpr bool operator==(const CSize&) const = default;
};

// Stores four edges, not an origin and a size. Nothing forces left <= right or top <= bottom:
// IsRectEmpty detects swapped edges and NormalizeRect puts them in order.
struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    // Corner (2,3) with size 4 by 5 gives the edges (2,3,6,8).
    constexpr CRect(CPoint topLeft, CSize size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}
    // Two bare brace lists, as in CRect({0, 0}, {5, 5}), fit this form and the size form equally
    // well and do not compile; name the second type.
    constexpr CRect(CPoint topLeft, CPoint bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

    // Negative when the edges are swapped: left 10 and right 0 give -10.
    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // The division truncates toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2. The sum is
    // formed before halving and has to fit in int32_t.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    // Empty when it has no width or no height (or a negative one).
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // Stricter than IsRectEmpty: (3,3,3,9) is empty but not null.
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Rectangles that share an edge never both hold a point on it. One that is empty or has
    // swapped edges holds no point at all.
    constexpr bool PtInRect(CPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    constexpr void SetRect(int32_t l, int32_t t, int32_t r, int32_t b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // Each axis is put in order on its own, so (10,20,0,5) becomes (0,5,10,20).
    constexpr void NormalizeRect() {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    constexpr void OffsetRect(int32_t dx, int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr void OffsetRect(CPoint d) { OffsetRect(d.x, d.y); }
    // Both sides move, so the width changes by twice dx: 10 wide with dx 1 becomes 12. Shrinking
    // by more than half crosses the edges: 4 wide with dx -3 becomes -2.
    constexpr void InflateRect(int32_t dx, int32_t dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    constexpr void DeflateRect(int32_t dx, int32_t dy) { InflateRect(-dx, -dy); }
    // Both distances are worked out before any edge moves, and the size is kept.
    constexpr void MoveToXY(int32_t x, int32_t y) { OffsetRect(x - left, y - top); }

    // Both return false and leave an empty (0,0,0,0) result when there is nothing.
    constexpr bool IntersectRect(const CRect& a, const CRect& b) {
        // Takes the larger near edges and the smaller far edges: 0..10 with 5..15 gives 5..10,
        // while 0..10 with 10..20 gives 10..10, which is empty.
        CRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
    // An empty rectangle adds nothing to a union.
    constexpr bool UnionRect(const CRect& a, const CRect& b) {
        // The union is the bounding box, so it can cover points that lie in neither rectangle.
        if (a.IsRectEmpty() && b.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        // Without this case an empty (0,0,0,0) would stretch the union with (2,2,4,4) to
        // (0,0,4,4).
        if (a.IsRectEmpty()) {
            *this = b;
            return true;
        }
        if (b.IsRectEmpty()) {
            *this = a;
            return true;
        }
        *this = CRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
        return true;
    }
    constexpr bool operator==(const CRect&) const = default;
};

// 0x00BBGGRR: red in the lowest byte.
using COLORREF = uint32_t;

// The top byte stays 0, so no colour made here can equal CLR_NONE or CLR_DEFAULT.
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) {
    return static_cast<uint8_t>(c & 0xFF);
}
constexpr uint8_t GetGValue(COLORREF c) {
    return static_cast<uint8_t>((c >> 8) & 0xFF);
}
constexpr uint8_t GetBValue(COLORREF c) {
    return static_cast<uint8_t>((c >> 16) & 0xFF);
}
// A marker, not a colour: the component getters ignore the top byte and would read it as white,
// and CLR_DEFAULT as black.
constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

} // namespace plat

// The value types keep the names the game code uses as types.
using plat::COLORREF;
using plat::CPoint;
using plat::CRect;
using plat::CSize;
using plat::GetBValue;
using plat::GetGValue;
using plat::GetRValue;
using plat::RGB;
