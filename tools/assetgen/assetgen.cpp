#include "tools/assetgen/assetgen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvimage/image_arch.h"
#include "platform/core/archive.h"
#include "platform/core/files.h"
#include "platform/core/text_lines.h"
#include "platform/media/jpeg.h"
#include "platform/media/sound.h"
#include "platform/ui/dc.h"

namespace assetgen {

namespace {

bool Fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

COLORREF Mix(COLORREF c, int amount) {
    auto ch = [&](int v) { return static_cast<uint8_t>(std::clamp(v + amount, 0, 255)); };
    return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

plat::Font LabelFont(int height) {
    plat::LogFont lf;
    lf.lfHeight = -std::clamp(height, 8, 28);
    lf.lfWeight = plat::FW_BOLD;
    lf.lfFaceName = "Arial";
    lf.lfQuality = plat::NONANTIALIASED_QUALITY;
    plat::Font f;
    f.CreateFontIndirect(lf);
    return f;
}

enum class Look { Plain, Raised, Sunken, Focused, Disabled, Sprite, Keyed };

// Draws a placeholder: background, a bevel or frame, the label in the middle.
void Draw(plat::ImageDC& dc, CSize size, COLORREF bg, const std::string& label, Look look) {
    const CRect all(0, 0, size.cx, size.cy);
    dc.FillSolidRect(all, bg);
    if (look == Look::Sprite) {
        // A figure on the key colour: a filled diamond.
        const COLORREF body = RGB(40, 160, 90);
        const int cx = size.cx / 2, cy = size.cy / 2, r = std::min(size.cx, size.cy) / 2 - 2;
        for (int y = -r; y <= r; ++y) {
            const int half = r - std::abs(y);
            dc.FillSolidRect(CRect(cx - half, cy + y, cx + half + 1, cy + y + 1), body);
        }
    } else if (look == Look::Plain) {
        dc.FrameRect(all, Mix(bg, 60));
        for (int x = 4; x < size.cx - 4; x += 8)
            dc.SetPixel(x, size.cy - 3, Mix(bg, 40));
    } else if (look != Look::Keyed) {
        const bool down = look == Look::Sunken;
        dc.FillSolidRect(CRect(0, 0, size.cx, 1), Mix(bg, down ? -60 : 70));
        dc.FillSolidRect(CRect(0, 0, 1, size.cy), Mix(bg, down ? -60 : 70));
        dc.FillSolidRect(CRect(0, size.cy - 1, size.cx, size.cy), Mix(bg, down ? 70 : -60));
        dc.FillSolidRect(CRect(size.cx - 1, 0, size.cx, size.cy), Mix(bg, down ? 70 : -60));
        if (look == Look::Focused) {
            dc.SetPen(plat::PenStyle::Dot, 1, RGB(255, 255, 255));
            dc.SetBrush(plat::CLR_NONE);
            dc.Rectangle(CRect(3, 3, size.cx - 3, size.cy - 3));
        }
    }
    if (label.empty())
        return;
    // A caption too wide for its picture is drawn smaller, so a narrow button shows its whole word.
    int height = std::min(size.cy * 2 / 3, 22);
    plat::Font font = LabelFont(height);
    dc.SelectFont(font);
    for (CRect need = all; height > 8; need = all) {
        dc.DrawText(label, need, plat::DT_CALCRECT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
        if (need.Width() <= size.cx - 6)
            break;
        font = LabelFont(--height);
        dc.SelectFont(font);
    }
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(look == Look::Disabled ? Mix(bg, 50)
                    : look == Look::Sprite ? RGB(255, 255, 255)
                                           : RGB(250, 250, 240));
    CRect text = all;
    if (look == Look::Sunken)
        text.OffsetRect(1, 1);
    dc.DrawText(label, text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

// A mark laid over a picture: a band in the colour, three pixels wide and one in from the edge, on black,
// which a keyed copy leaves out (the corner is black), so the picture under it stays in sight; the label
// small at its foot.
void DrawFrame(plat::ImageDC& dc, CSize size, COLORREF colour, const std::string& label) {
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(0, 0, 0));
    for (int inset = 1; inset <= 3; ++inset)
        dc.FrameRect(CRect(inset, inset, size.cx - inset, size.cy - inset), colour);
    if (label.empty())
        return;
    plat::Font font = LabelFont(10);
    dc.SelectFont(font);
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(colour);
    CRect text(4, size.cy - 18, size.cx - 4, size.cy - 4);
    dc.DrawText(label, text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

// A keep's picture stands on its five-square footprint: its own square and the four around it, each an
// 80 x 40 diamond, the back two at the top of the picture's ground, which is its bottom 80 rows.
constexpr int kKeepParts = 5;
// Top-left of each part's diamond (centre, NE, NW, SE, SW), its y counted from the picture's bottom.
constexpr CPoint kKeepTiles[kKeepParts] = {{40, -60}, {80, -80}, {0, -80}, {80, -40}, {0, -40}};

// How far a pixel lies inside the diamond of a tile whose top-left is given: below 1 inside.
double DiamondDistance(int x, int y, CPoint tile) {
    return std::abs(x + 0.5 - (tile.x + 40)) / 40.0 + std::abs(y + 0.5 - (tile.y + 20)) / 20.0;
}

CPoint KeepTile(int part, int height) {
    return CPoint(kKeepTiles[part].x, kKeepTiles[part].y + height);
}

// The footprint part a pixel of the keep's picture belongs to, -1 for none: the diamonds, front ones first,
// and above the back diamonds the keep's height, split between them at the middle.
int KeepPartAt(int x, int y, CSize size) {
    for (int part : {0, 3, 4, 1, 2})
        if (DiamondDistance(x, y, KeepTile(part, size.cy)) <= 1.0)
            return part;
    const int back = x >= size.cx / 2 ? 1 : 2;
    const CPoint tile = KeepTile(back, size.cy);
    const double top = tile.y + 20 - 20 * (1 - std::abs(x + 0.5 - (tile.x + 40)) / 40.0);
    return y + 0.5 < top ? back : -1;
}

// A ground tile: a diamond in the colour on black (which a square's picture leaves out), with the label.
void DrawTile(plat::ImageDC& dc, CSize size, COLORREF ground, const std::string& label) {
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(0, 0, 0));
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const double d = std::abs(x + 0.5 - size.cx / 2.0) / (size.cx / 2.0) +
                             std::abs(y + 0.5 - size.cy / 2.0) / (size.cy / 2.0);
            if (d <= 1.0)
                dc.SetPixel(x, y, d > 0.94 ? Mix(ground, -30) : ground);
        }
    dc.SelectFont(LabelFont(std::min(size.cy / 2, 16)));
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(RGB(250, 250, 240));
    CRect text(0, 0, size.cx, size.cy);
    dc.DrawText(label, text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

// A thick line with a square pen, from a to b.
void Stroke(plat::ImageDC& dc, CPoint a, CPoint b, int pen, COLORREF colour) {
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int i = 0; i <= steps; ++i) {
        const int x = a.x + (steps ? (b.x - a.x) * i / steps : 0);
        const int y = a.y + (steps ? (b.y - a.y) * i / steps : 0);
        dc.FillSolidRect(CRect(x - pen / 2, y - pen / 2, x - pen / 2 + pen, y - pen / 2 + pen), colour);
    }
}

// A filled diamond of the radius around a point.
void Knob(plat::ImageDC& dc, CPoint at, int radius, COLORREF colour) {
    for (int y = -radius; y <= radius; ++y) {
        const int half = radius - std::abs(y);
        dc.FillSolidRect(CRect(at.x - half, at.y + y, at.x + half + 1, at.y + y + 1), colour);
    }
}

// A move arrow of the 80 x 60 picture laid 2 or 4 pixels above a square's tile, whose centre is then at
// (40, 42): from where the move starts to where it goes as the square shows it, a knob at its head, a
// second one halfway along for the two-square moves. False for an unknown arrow name.
bool DrawArrow(plat::ImageDC& dc, CSize size, COLORREF colour, const std::string& name) {
    static const struct {
        const char* name;
        CPoint from, to;
    } arrows[] = {{"NE1", {40, 42}, {74, 25}}, {"NW1", {40, 42}, {6, 25}},  {"SE1", {6, 25}, {40, 42}},
                  {"SW1", {74, 25}, {40, 42}}, {"NE2", {40, 42}, {74, 25}}, {"NW2", {40, 42}, {6, 25}},
                  {"SE2", {6, 25}, {74, 57}},  {"SW2", {74, 25}, {6, 57}},  {"XN2", {40, 42}, {40, 6}},
                  {"XS2", {40, 42}, {40, 56}}, {"XE2", {40, 42}, {74, 42}}, {"XW2", {40, 42}, {6, 42}}};
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(0, 0, 0));
    for (const auto& arrow : arrows) {
        if (name != arrow.name)
            continue;
        Stroke(dc, arrow.from, arrow.to, 3, colour);
        Knob(dc, arrow.to, 5, colour);
        if (name[2] == '2')
            Knob(dc, CPoint((arrow.from.x + arrow.to.x) / 2, (arrow.from.y + arrow.to.y) / 2), 3, colour);
        return true;
    }
    return false;
}

// One side of a square's 80 x 40 diamond, in the colour, on black. False for an unknown side.
bool DrawBorder(plat::ImageDC& dc, CSize size, COLORREF colour, const std::string& side) {
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(0, 0, 0));
    const int w = size.cx - 1, h = size.cy - 1;
    const CPoint top(w / 2, 0), left(0, h / 2), right(w, h / 2), bottom(w / 2, h);
    if (side == "NE")
        Stroke(dc, top, right, 2, colour);
    else if (side == "NW")
        Stroke(dc, left, top, 2, colour);
    else if (side == "SE")
        Stroke(dc, bottom, right, 2, colour);
    else if (side == "SW")
        Stroke(dc, left, bottom, 2, colour);
    else
        return false;
    return true;
}

// The outline of a square's tile at the picture's bottom, in the colour, on black; a picture taller than the
// tile outlines a prism: the same diamond at the top and the two sides joining them.
void DrawOutline(plat::ImageDC& dc, CSize size, COLORREF colour) {
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(0, 0, 0));
    const int w = size.cx - 1, tile = std::min(40, size.cy);
    for (int top : {size.cy - tile, 0}) {
        const CPoint up(w / 2, top), left(0, top + tile / 2), right(w, top + tile / 2),
            down(w / 2, top + tile - 1);
        Stroke(dc, left, up, 2, colour);
        Stroke(dc, up, right, 2, colour);
        Stroke(dc, right, down, 2, colour);
        Stroke(dc, down, left, 2, colour);
        if (size.cy <= tile)
            break;
    }
    if (size.cy > tile) {
        Stroke(dc, CPoint(0, tile / 2), CPoint(0, size.cy - tile / 2), 2, colour);
        Stroke(dc, CPoint(w, tile / 2), CPoint(w, size.cy - tile / 2), 2, colour);
    }
}

// A count of knobs in a row, on black.
void DrawBadge(plat::ImageDC& dc, CSize size, COLORREF colour, int count) {
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(0, 0, 0));
    const int step = size.cx / (count + 1);
    for (int i = 1; i <= count; ++i)
        Knob(dc, CPoint(i * step, size.cy / 2), std::min(step / 2, size.cy / 2) - 1, colour);
}

// A keep on black: the footprint's diamonds in the colour, a tower over its middle, the label.
void DrawKeep(plat::ImageDC& dc, CSize size, COLORREF body, const std::string& label) {
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(0, 0, 0));
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            for (int part = 0; part < kKeepParts; ++part)
                if (const double d = DiamondDistance(x, y, KeepTile(part, size.cy)); d <= 1.0) {
                    dc.SetPixel(x, y, d > 0.9 ? Mix(body, -50) : body);
                    break;
                }
    const int left = size.cx / 2 - 28, right = size.cx / 2 + 28, top = 14, bottom = size.cy - 40;
    dc.FillSolidRect(CRect(left, top, right, bottom), Mix(body, 40));
    for (int x = left; x < right; x += 14)
        dc.FillSolidRect(CRect(x, top - 8, x + 8, top), Mix(body, 40));
    dc.FillSolidRect(CRect(size.cx / 2 - 8, bottom - 22, size.cx / 2 + 8, bottom), Mix(body, -40));
    dc.SelectFont(LabelFont(11));
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(RGB(250, 250, 240));
    CRect text(0, size.cy - 40, size.cx, size.cy - 16);
    dc.DrawText(label, text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

// Whether a pixel of a keep's picture belongs to the keep DrawKeep draws: its footprint or its tower.
bool InKeep(int x, int y, CSize size) {
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy)
        return false;
    const int left = size.cx / 2 - 28, right = size.cx / 2 + 28, top = 14, bottom = size.cy - 40;
    if (x >= left && x < right && y >= top && y < bottom)
        return true;
    if (x >= left && x < right && y >= top - 8 && y < top && (x - left) % 14 < 8)
        return true;
    for (int part = 0; part < kKeepParts; ++part)
        if (DiamondDistance(x, y, KeepTile(part, size.cy)) <= 1.0)
            return true;
    return false;
}

// What lies over a keep while a free novice waits in it: the keep's outline, two pixels wide, in the colour
// on black (the key), so the keep itself stays in sight.
void DrawKeepLit(plat::ImageDC& dc, CSize size, COLORREF colour) {
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(0, 0, 0));
    const CPoint around[] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            if (!InKeep(x, y, size))
                continue;
            for (CPoint d : around)
                if (!InKeep(x + d.x, y + d.y, size)) {
                    dc.SetPixel(x, y, colour);
                    break;
                }
        }
}

// The mask of one footprint part: magenta (the key, also in the corner) where the part lies, black (the
// keep's background) elsewhere.
void DrawKeepMask(plat::ImageDC& dc, CSize size, int part) {
    const COLORREF key = RGB(255, 0, 255);
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            dc.SetPixel(x, y, KeepPartAt(x, y, size) == part ? key : RGB(0, 0, 0));
    dc.SetPixel(0, 0, key);
}

// The DC's pixels as a 32-bit picture (0 in the fourth byte).
void ToDib(const plat::ImageDC& dc, CDIB& out) {
    int32_t stride = 0;
    const std::vector<uint8_t> bits = dc.CopyBits(32, true, &stride);
    out.Create(dc.Size(), 32);
    std::memcpy(out.GetBits(), bits.data(), bits.size());
}

// 6 x 6 x 6 colour cube, then 40 greys.
std::vector<RGBQUAD> CubePalette() {
    std::vector<RGBQUAD> t;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                t.push_back(RGBQUAD{static_cast<uint8_t>(51 * b), static_cast<uint8_t>(51 * g),
                                    static_cast<uint8_t>(51 * r), 0});
    for (int i = 0; i < 40; ++i) {
        const uint8_t v = static_cast<uint8_t>(6 + i * 6);
        t.push_back(RGBQUAD{v, v, v, 0});
    }
    return t;
}

uint8_t CubeIndex(COLORREF c) {
    auto q = [](int v) { return (v + 25) / 51; };
    return static_cast<uint8_t>(q(GetRValue(c)) * 36 + q(GetGValue(c)) * 6 + q(GetBValue(c)));
}

// Indices of a 32-bit picture in the cube, bottom row first.
std::vector<uint8_t> Indices(const CDIB& d32) {
    const int w = d32.Width(), h = d32.Height();
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            idx[static_cast<size_t>(h - 1 - y) * w + x] = CubeIndex(d32.GetPixel(CPoint(x, y)));
    return idx;
}

std::vector<uint8_t> Bmp8File(const CDIB& d32, bool sprite) {
    const int w = d32.Width(), h = d32.Height();
    const std::vector<RGBQUAD> table = CubePalette();
    const std::vector<uint8_t> idx = Indices(d32);
    std::vector<uint8_t> pixels;
    if (sprite) {
        pixels = EncodeSpriteRows(idx, w, h);
    } else {
        const int row = DibRowSize(w, 8);
        pixels.assign(static_cast<size_t>(row) * h, 0);
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels.data() + static_cast<size_t>(y) * row, idx.data() + static_cast<size_t>(y) * w,
                        static_cast<size_t>(w));
    }
    BITMAPINFOHEADER info{};
    info.biSize = 40;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 8;
    info.biCompression = sprite ? BI_SPRITE_RLE : BI_RGB;
    info.biSizeImage = static_cast<uint32_t>(pixels.size());
    info.biXPelsPerMeter = info.biYPelsPerMeter = 2834;
    info.biClrUsed = static_cast<uint32_t>(table.size());
    const uint32_t offBits = static_cast<uint32_t>(14 + 40 + 4 * table.size());
    std::vector<uint8_t> file(offBits);
    const BITMAPFILEHEADER fh{0x4D42, static_cast<uint32_t>(offBits + pixels.size()), 0, 0, offBits};
    std::memcpy(file.data(), &fh, 14);
    std::memcpy(file.data() + 14, &info, 40);
    std::memcpy(file.data() + 54, table.data(), 4 * table.size());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    int err = 0;
    if (!plat::AtomicWriteFile(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &err))
        return Fail(error, "cannot write " + path);
    return true;
}

std::vector<uint8_t> Wave(int millis, int pitch) {
    plat::WaveData w;
    w.channels = 1;
    w.rate = 22050;
    w.bits = 16;
    const int n = w.rate * std::max(1, millis) / 1000;
    for (int i = 0; i < n; ++i) {
        // A tone that fades out (integer arithmetic: the same bytes everywhere).
        const int fade = 8000 * (n - i) / n;
        int v = 0;
        if (pitch > 0) {
            const int period = std::max(2, w.rate / pitch);
            v = (i % period) < period / 2 ? fade : -fade;
        }
        const int16_t s = static_cast<int16_t>(v);
        w.pcm.push_back(static_cast<uint8_t>(s));
        w.pcm.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return plat::MakeWave(w);
}

// An overlay: the key colour everywhere (the top-left pixel is the key when it is laid over the board),
// with each callout's text in a framed box whose top-left is the callout's point.
void DrawOverlay(plat::ImageDC& dc, CSize size, COLORREF key, const std::vector<SCallout>& callouts) {
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), key);
    const plat::Font font = LabelFont(14);
    dc.SelectFont(font);
    dc.SetBkMode(plat::TRANSPARENT);
    for (const SCallout& c : callouts) {
        CRect text(0, 0, size.cx, size.cy);
        dc.DrawText(c.text, text, plat::DT_CALCRECT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
        // Never over the key pixel, never past the picture's edges.
        const int w = text.Width() + 12, h = text.Height() + 8;
        const int x = std::clamp(c.at.x, 1, std::max(1, size.cx - w)),
                  y = std::clamp(c.at.y, 1, std::max(1, size.cy - h));
        const CRect box(x, y, x + w, y + h);
        dc.FillSolidRect(box, RGB(51, 51, 51)); // exact in the sprite's palette
        dc.FrameRect(box, RGB(255, 255, 0));
        dc.SetTextColor(RGB(255, 255, 0));
        CRect inner(box.left + 6, box.top + 4, box.right - 6, box.bottom - 4);
        dc.DrawText(c.text, inner, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    }
}

// Captions written at their points, in dark ink on a light picture and light ink on a dark one: the labels a
// background shows beside the controls and click rows that its window lays over it.
void DrawCaptions(plat::ImageDC& dc, COLORREF bg, const std::vector<SCallout>& captions) {
    const bool light = GetRValue(bg) + GetGValue(bg) + GetBValue(bg) > 3 * 128;
    const plat::Font font = LabelFont(13);
    dc.SelectFont(font);
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(light ? RGB(40, 32, 16) : RGB(250, 250, 240));
    for (const SCallout& c : captions) {
        CRect text(c.at.x, c.at.y, dc.Size().cx, dc.Size().cy);
        dc.DrawText(c.text, text, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    }
}

} // namespace

bool ParseCallouts(const std::string& text, std::vector<SCallout>& callouts) {
    callouts.clear();
    std::stringstream s(text);
    std::string part;
    while (std::getline(s, part, ';')) {
        const auto first = part.find(',');
        const auto second = first == std::string::npos ? first : part.find(',', first + 1);
        if (second == std::string::npos || second + 1 >= part.size())
            return false;
        try {
            size_t used = 0;
            const int x = std::stoi(part.substr(0, first), &used);
            if (used != first)
                return false;
            const int y = std::stoi(part.substr(first + 1, second - first - 1), &used);
            if (used != second - first - 1)
                return false;
            callouts.push_back(SCallout{CPoint(x, y), part.substr(second + 1)});
        } catch (const std::exception&) {
            return false;
        }
    }
    return !callouts.empty();
}

std::vector<uint32_t> ParseIds(const std::string& text) {
    std::vector<uint32_t> ids;
    std::stringstream s(text);
    std::string part;
    while (std::getline(s, part, ',')) {
        const auto dash = part.find('-');
        const uint32_t first = static_cast<uint32_t>(std::stoul(part.substr(0, dash)));
        const uint32_t last =
            dash == std::string::npos ? first : static_cast<uint32_t>(std::stoul(part.substr(dash + 1)));
        for (uint32_t id = first; id <= last; ++id)
            ids.push_back(id);
    }
    return ids;
}

std::vector<uint8_t> EncodeSpriteRows(const std::vector<uint8_t>& idx, int w, int h) {
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = idx.data() + static_cast<size_t>(y) * w;
        int x = 0;
        while (x < w) {
            int run = 1;
            while (x + run < w && row[x + run] == row[x] && run < 255)
                ++run;
            if (run >= 3) {
                // A fill group of consecutive runs.
                std::vector<std::pair<uint8_t, uint8_t>> pairs;
                while (x < w && pairs.size() < 127) {
                    int r = 1;
                    while (x + r < w && row[x + r] == row[x] && r < 255)
                        ++r;
                    if (r < 3 && !pairs.empty())
                        break;
                    pairs.emplace_back(row[x], static_cast<uint8_t>(r));
                    x += r;
                }
                out.push_back(static_cast<uint8_t>(128 + pairs.size()));
                for (const auto& [v, len] : pairs) {
                    out.push_back(v);
                    out.push_back(len);
                }
            } else {
                // A literal group up to the next run of three.
                int n = 0;
                while (x + n < w && n < 128) {
                    if (x + n + 2 < w && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2])
                        break;
                    ++n;
                }
                n = std::max(n, 1);
                out.push_back(static_cast<uint8_t>(n));
                out.insert(out.end(), row + x, row + x + n);
                x += n;
            }
        }
    }
    return out;
}

bool ReadTable(const std::string& file, std::vector<AssetRow>& rows, std::string* error) {
    std::ifstream in(file);
    if (!in)
        return Fail(error, "cannot read " + file);
    plat::LineReader lines(in, {.comment = "#"});
    for (std::string line; lines.Next(line);) {
        const int number = lines.LineNumber();
        std::vector<std::string> f;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t'))
            f.push_back(cell);
        if (f.size() == 5)
            f.emplace_back();
        if (f.size() != 6)
            return Fail(error, file + ":" + std::to_string(number) + ": six tab-separated columns expected");
        AssetRow r;
        try {
            r.path = f[0];
            r.kind = f[1];
            r.width = std::stoi(f[2]);
            r.height = std::stoi(f[3]);
            const unsigned long rgb = std::stoul(f[4], nullptr, 16);
            r.colour = RGB(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                           static_cast<uint8_t>(rgb));
            r.label = f[5];
            r.line = number;
            if (r.kind == "nia")
                ParseIds(r.label);
            std::vector<SCallout> callouts;
            if ((r.kind == "overlay" || r.kind == "jpeg-labels") && !ParseCallouts(r.label, callouts))
                return Fail(error, file + ":" + std::to_string(number) + ": unreadable callouts");
        } catch (const std::exception&) {
            return Fail(error, file + ":" + std::to_string(number) + ": unreadable number");
        }
        if (r.path.empty() || r.path.find("..") != std::string::npos || r.path[0] == '/')
            return Fail(error, file + ":" + std::to_string(number) + ": bad path");
        if (r.kind != "wav" && (r.width < 1 || r.height < 1 || r.width > 4096 || r.height > 4096))
            return Fail(error, file + ":" + std::to_string(number) + ": bad size");
        rows.push_back(r);
    }
    return true;
}

std::vector<std::string> OutputsOf(const AssetRow& row) {
    if (row.kind == "buttons-ud")
        return {row.path + "U.bmp", row.path + "D.bmp"};
    if (row.kind == "buttons-udfx")
        return {row.path + "U.bmp", row.path + "D.bmp", row.path + "F.bmp", row.path + "X.bmp"};
    return {row.path};
}

bool Generate(const AssetRow& row, const std::string& home, std::string* error) {
    const std::string target = home + "/" + row.path;
    const CSize size(row.width, row.height);
    std::string k = row.kind;
    if (k == "wav")
        return WriteBytes(target, Wave(row.width, row.height), error);
    if (k == "nia") {
        MVUI::CImageArch arch;
        arch.CreateFromIds(row.width, row.height, MVUI::ILC_COLOR32, ParseIds(row.label));
        arch.FillImages([&](MVUI::CImageList& list, int i, uint32_t id) {
            plat::ImageDC dc(size);
            Draw(dc, size, Mix(row.colour, static_cast<int>(id % 7) * 12), std::to_string(id), Look::Plain);
            CDIB d;
            ToDib(dc, d);
            list.Replace(i, d);
        });
        plat::Archive ar;
        arch.Serialize(ar);
        return WriteBytes(target, ar.TakeBuffer(), error);
    }
    if (k == "buttons-ud" || k == "buttons-udfx") {
        const Look looks[] = {Look::Raised, Look::Sunken, Look::Focused, Look::Disabled};
        const std::vector<std::string> outputs = OutputsOf(row);
        for (size_t i = 0; i < outputs.size(); ++i) {
            plat::ImageDC dc(size);
            Draw(dc, size, looks[i] == Look::Disabled ? Mix(row.colour, -30) : row.colour, row.label,
                 looks[i]);
            CDIB d;
            ToDib(dc, d);
            d.ConvertTo(24);
            if (!WriteBytes(home + "/" + outputs[i], DIBFileBytes(d), error))
                return false;
        }
        return true;
    }
    plat::ImageDC dc(size);
    if (k == "overlay") {
        std::vector<SCallout> callouts;
        if (!ParseCallouts(row.label, callouts))
            return Fail(error, "line " + std::to_string(row.line) + ": callouts \"x,y,text;...\" expected");
        DrawOverlay(dc, size, row.colour, callouts);
        CDIB d;
        ToDib(dc, d);
        return WriteBytes(target, Bmp8File(d, true), error);
    }
    if (k == "rle") {
        // Frames of the strip's height side by side, each numbered.
        const int frames = std::max(1, row.width / std::max(1, row.height));
        dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), row.colour);
        for (int f = 0; f < frames; ++f) {
            plat::ImageDC frame(CSize(row.height, row.height));
            Draw(frame, CSize(row.height, row.height), row.colour, std::to_string(f + 1), Look::Sprite);
            dc.BitBlt(f * row.height, 0, row.height, row.height, frame, 0, 0);
        }
    } else if (k == "arrow" || k == "border") {
        if (!(k == "arrow" ? DrawArrow : DrawBorder)(dc, size, row.colour, row.label))
            return Fail(error, "line " + std::to_string(row.line) + ": no " + k + " named " + row.label);
        k = "bmp16";
    } else if (k == "outline") {
        DrawOutline(dc, size, row.colour);
        k = "bmp16";
    } else if (k == "badge") {
        DrawBadge(dc, size, row.colour, std::clamp(std::atoi(row.label.c_str()), 1, 9));
        k = "bmp16";
    } else if (k == "frame") {
        DrawFrame(dc, size, row.colour, row.label);
        k = "bmp16";
    } else if (k == "tile") {
        DrawTile(dc, size, row.colour, row.label);
        k = "bmp16";
    } else if (k == "keep") {
        DrawKeep(dc, size, row.colour, row.label);
        k = "bmp16";
    } else if (k == "keep-lit") {
        if (size.cy < 80 || size.cx != 160)
            return Fail(error, "line " + std::to_string(row.line) + ": a keep's outline is 160 wide");
        DrawKeepLit(dc, size, row.colour);
        k = "bmp16";
    } else if (k == "keep-mask") {
        const int part = std::atoi(row.label.c_str());
        if (part < 0 || part >= kKeepParts || size.cy < 80 || size.cx != 160)
            return Fail(error, "line " + std::to_string(row.line) + ": a keep mask is 160 wide, part 0 to 4");
        DrawKeepMask(dc, size, part);
        k = "bmp16";
    } else if (k == "jpeg-labels") {
        std::vector<SCallout> captions;
        if (!ParseCallouts(row.label, captions))
            return Fail(error, "line " + std::to_string(row.line) + ": captions \"x,y,text;...\" expected");
        Draw(dc, size, row.colour, std::string(), Look::Plain);
        DrawCaptions(dc, row.colour, captions);
        k = "jpeg";
    } else {
        // A keyed overlay has no frame: its corner is its background, which a keyed copy leaves out.
        Draw(dc, size, row.colour, row.label, k == "bmp16-keyed" ? Look::Keyed : Look::Plain);
    }
    if (k == "bmp16-keyed")
        k = "bmp16";
    CDIB d;
    ToDib(dc, d);
    if (k == "bmp8" || k == "rle")
        return WriteBytes(target, Bmp8File(d, k == "rle"), error);
    if (k == "bmp16" || k == "bmp24" || k == "bmp32") {
        d.ConvertTo(std::stoi(k.substr(3)));
        return WriteBytes(target, DIBFileBytes(d), error);
    }
    if (k == "jpeg" || k == "jpeg-progressive" || k == "jpeg-gray") {
        int32_t stride = 0;
        const std::vector<uint8_t> bgr = dc.CopyBits(24, false, &stride);
        std::vector<uint8_t> rgb(static_cast<size_t>(size.cx) * size.cy * 3);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(static_cast<size_t>(y) * size.cx + x) * 3 + c] =
                        bgr[static_cast<size_t>(y) * stride + x * 3 + (2 - c)];
        const std::vector<uint8_t> jpg =
            plat::EncodeJpeg(rgb.data(), size.cx, size.cy, {88, k == "jpeg-progressive", k == "jpeg-gray"});
        if (jpg.empty())
            return Fail(error, "JPEG encoding failed: " + row.path);
        return WriteBytes(target, jpg, error);
    }
    return Fail(error, "line " + std::to_string(row.line) + ": unknown kind " + k);
}

bool GenerateFolders(const std::string& table, const std::vector<std::string>& folders,
                     const std::string& home, std::string* error) {
    std::vector<AssetRow> rows;
    if (!ReadTable(table, rows, error))
        return false;
    for (const AssetRow& row : rows)
        for (const std::string& folder : folders)
            if (row.path.compare(0, folder.size(), folder) == 0 && !Generate(row, home, error))
                return false;
    return true;
}

} // namespace assetgen
