#include "tools/assetgen/assetgen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvimage/image_arch.h"
#include "platform/core/archive.h"
#include "platform/core/text_lines.h"
#include "platform/media/jpeg.h"
#include "platform/media/sound.h"
#include "platform/ui/dc.h"
#include "tools/assetgen/art.h"
#include "tools/assetgen/buildings.h"
#include "tools/assetgen/interface.h"
#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

bool FailAsset(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

COLORREF Mix(COLORREF c, int amount) {
    auto ch = [&](int v) { return static_cast<uint8_t>(std::clamp(v + amount, 0, 255)); };
    return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

// A disabled button's face: the colour's grey, a little darker, so it reads as out of use beside the others.
COLORREF Greyed(COLORREF c) {
    const int grey = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
    return Mix(RGB(grey, grey, grey), -10);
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
        QPainter& p = *dc.Painter();
        p.save();
        art::Panel(p, QRectF(0, 0, size.cx, size.cy), QColor(GetRValue(bg), GetGValue(bg), GetBValue(bg)),
                   static_cast<uint32_t>(size.cx * 31 + size.cy));
        p.restore();
    } else if (look != Look::Keyed) {
        // A button's face: rounded, lit from above (sunk when pressed), a gilt edge.
        QPainter& p = *dc.Painter();
        p.save();
        art::Smooth(p);
        const QColor face(GetRValue(bg), GetGValue(bg), GetBValue(bg));
        const bool down = look == Look::Sunken;
        const QRectF r(0.5, 0.5, size.cx - 1.0, size.cy - 1.0);
        const double round = std::min(6.0, std::min(size.cx, size.cy) / 4.0);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, art::Shade(face, down ? -0.35 : 0.3));
        g.setColorAt(0.5, art::Shade(face, down ? -0.2 : 0.0));
        g.setColorAt(1, art::Shade(face, down ? 0.05 : -0.4));
        p.setPen(QPen(look == Look::Disabled ? art::Shade(face, -0.3) : QColor(200, 168, 92), 1.0));
        p.setBrush(g);
        p.drawRoundedRect(r, round, round);
        p.setPen(QPen(art::Shade(face, down ? -0.5 : 0.45), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), round - 1, round - 1);
        if (look == Look::Focused) {
            p.setPen(QPen(QColor(255, 236, 160), 1.0, Qt::DotLine));
            p.drawRoundedRect(r.adjusted(3, 3, -3, -3), round - 2, round - 2);
        }
        p.restore();
    }
    // "@<mana kind> caption": the kind's symbol before the caption.
    std::string caption = label;
    CRect area = all;
    if (caption.size() > 1 && caption[0] == '@') {
        const auto space = caption.find(' ');
        const int mana = art::ManaPosition(caption.substr(1, space == std::string::npos ? space : space - 1));
        caption = space == std::string::npos ? std::string() : caption.substr(space + 1);
        if (mana != 0 && size.cy > 10) {
            const int side = size.cy - 6;
            QPainter& p = *dc.Painter();
            p.save();
            art::DrawManaSymbol(p, mana, QRectF(4, 3, side, side));
            p.restore();
            area.left += side + 4;
        }
    }
    if (caption.empty())
        return;
    // A caption too wide for its picture is drawn smaller, so a narrow button shows its whole word.
    int height = std::min(size.cy * 2 / 3, 22);
    plat::Font font = LabelFont(height);
    dc.SelectFont(font);
    for (CRect need = area; height > 8; need = area) {
        dc.DrawText(caption, need, plat::DT_CALCRECT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
        if (need.Width() <= area.Width() - 6)
            break;
        font = LabelFont(--height);
        dc.SelectFont(font);
    }
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(look == Look::Disabled ? Mix(bg, 50)
                    : look == Look::Sprite ? RGB(255, 255, 255)
                                           : RGB(250, 250, 240));
    CRect text = area;
    if (look == Look::Sunken)
        text.OffsetRect(1, 1);
    dc.DrawText(caption, text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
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

CPoint KeepTileTop(int part, int height) {
    return CPoint(kKeepTiles[part].x, kKeepTiles[part].y + height);
}

// The footprint part a pixel of the keep's picture belongs to, -1 for none: the diamonds, front ones first,
// and above the back diamonds the keep's height, split between them at the middle.
int KeepPartAt(int x, int y, CSize size) {
    for (int part : {0, 3, 4, 1, 2})
        if (DiamondDistance(x, y, KeepTileTop(part, size.cy)) <= 1.0)
            return part;
    const int back = x >= size.cx / 2 ? 1 : 2;
    const CPoint tile = KeepTileTop(back, size.cy);
    const double top = tile.y + 20 - 20 * (1 - std::abs(x + 0.5 - (tile.x + 40)) / 40.0);
    return y + 0.5 < top ? back : -1;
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

// What lies over a keep while a free novice waits in it: the keep's outline, two pixels wide, in the colour
// on black (the key), so the keep itself stays in sight.
void DrawKeepLit(plat::ImageDC& dc, CSize size, COLORREF colour) {
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(0, 0, 0));
    // Every house's keep has the same outline.
    const QImage keep = art::KeepPicture(size.cx, size.cy, QColor(128, 128, 128));
    const CPoint around[] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            if (!art::InKeepShape(keep, x, y))
                continue;
            for (CPoint d : around)
                if (!art::InKeepShape(keep, x + d.x, y + d.y)) {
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

// A drawing's pixels as a 32-bit picture (0 in the fourth byte).
void ToDib(const QImage& image, CDIB& out) {
    const QImage rgb =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const CSize size(rgb.width(), rgb.height());
    out.Create(size, 32);
    const int row = DibRowSize(size.cx, 32);
    auto* bits = static_cast<uint8_t*>(out.GetBits());
    for (int y = 0; y < size.cy; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uint8_t* to = bits + static_cast<size_t>(size.cy - 1 - y) * row;
        for (int x = 0; x < size.cx; ++x) {
            to[4 * x] = static_cast<uint8_t>(qBlue(line[x]));
            to[4 * x + 1] = static_cast<uint8_t>(qGreen(line[x]));
            to[4 * x + 2] = static_cast<uint8_t>(qRed(line[x]));
            to[4 * x + 3] = 0;
        }
    }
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
    // Written whole and then renamed into place, without waiting for the disk: the build makes the tree
    // again whenever its stamp is missing, so a crash costs nothing but a new run.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return FailAsset(error, "cannot write " + path);
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        return FailAsset(error, "cannot write " + path);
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
// A caption with a right end is drawn no wider than up to it: the picture's captions then share the largest
// size at which each fits, so the words of one picture stay of one size.
void DrawCaptions(plat::ImageDC& dc, COLORREF bg, const std::vector<SCallout>& captions) {
    const bool light = GetRValue(bg) + GetGValue(bg) + GetBValue(bg) > 3 * 128;
    int height = 13;
    plat::Font font = LabelFont(height);
    dc.SelectFont(font);
    auto allFit = [&] {
        for (const SCallout& c : captions)
            if (c.right != 0 && dc.GetTextExtent(c.text).cx > c.right - c.at.x)
                return false;
        return true;
    };
    while (height > 8 && !allFit()) {
        font = LabelFont(--height);
        dc.SelectFont(font);
    }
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
            int right = 0;
            if (used < first && part[used] == ':') {
                const size_t from = used + 1;
                right = std::stoi(part.substr(from, first - from), &used);
                if (from + used != first || right <= x)
                    return false;
            } else if (used != first) {
                return false;
            }
            const int y = std::stoi(part.substr(first + 1, second - first - 1), &used);
            if (used != second - first - 1)
                return false;
            callouts.push_back(SCallout{CPoint(x, y), part.substr(second + 1), right});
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
        return FailAsset(error, "cannot read " + file);
    plat::LineReader lines(in, {.comment = "#"});
    // The workers draw rows at once: two rows of one file would write it together.
    std::map<std::string, int> madeBy;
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
            return FailAsset(error,
                             file + ":" + std::to_string(number) + ": six tab-separated columns expected");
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
            if (r.kind.rfind("nia", 0) == 0)
                ParseIds(r.label);
            std::vector<SCallout> callouts;
            if ((r.kind == "overlay" || r.kind == "jpeg-labels") && !ParseCallouts(r.label, callouts))
                return FailAsset(error, file + ":" + std::to_string(number) + ": unreadable callouts");
        } catch (const std::exception&) {
            return FailAsset(error, file + ":" + std::to_string(number) + ": unreadable number");
        }
        if (r.path.empty() || r.path.find("..") != std::string::npos || r.path[0] == '/')
            return FailAsset(error, file + ":" + std::to_string(number) + ": bad path");
        if (r.kind != "wav" && (r.width < 1 || r.height < 1 || r.width > 4096 || r.height > 4096))
            return FailAsset(error, file + ":" + std::to_string(number) + ": bad size");
        for (const std::string& output : OutputsOf(r)) {
            const auto [earlier, added] = madeBy.emplace(output, number);
            if (!added)
                return FailAsset(error, file + ":" + std::to_string(number) + ": " + output +
                                            " is made by line " + std::to_string(earlier->second) +
                                            " already");
        }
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

namespace {

const std::string kFormats[] = {"bmp8",     "rle", "bmp16", "bmp24", "bmp32", "jpeg", "jpeg-progressive",
                                "jpeg-gray"};

QColor ColourOf(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A picture written in the format: BMP of 8 (or the run-length sprite), 16, 24 or 32 bits, or a JPEG.
bool WritePicture(const QImage& image, const std::string& format, const std::string& target,
                  std::string* error) {
    if (format == "jpeg" || format == "jpeg-progressive" || format == "jpeg-gray") {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        std::vector<uint8_t> bytes(static_cast<size_t>(rgb.width()) * rgb.height() * 3);
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(bytes.data() + static_cast<size_t>(y) * rgb.width() * 3, rgb.constScanLine(y),
                        static_cast<size_t>(rgb.width()) * 3);
        const std::vector<uint8_t> jpg =
            plat::EncodeJpeg(bytes.data(), rgb.width(), rgb.height(),
                             {88, format == "jpeg-progressive", format == "jpeg-gray"});
        if (jpg.empty())
            return FailAsset(error, "JPEG encoding failed: " + target);
        return WriteBytes(target, jpg, error);
    }
    CDIB d;
    ToDib(image, d);
    if (format == "bmp8" || format == "rle")
        return WriteBytes(target, Bmp8File(d, format == "rle"), error);
    if (format == "bmp16" || format == "bmp24" || format == "bmp32") {
        d.ConvertTo(std::stoi(format.substr(3)));
        return WriteBytes(target, DIBFileBytes(d), error);
    }
    return FailAsset(error, "unknown format " + format);
}

} // namespace

bool Generate(const AssetRow& row, const std::string& home, std::string* error) {
    const std::string target = home + "/" + row.path;
    const CSize size(row.width, row.height);
    const std::string where = "line " + std::to_string(row.line) + ": ";
    std::string k = row.kind;
    if (k == "wav")
        return WriteBytes(target, Wave(row.width, row.height), error);
    if (k == "nia" || k == "nia:avatar" || k == "nia:state") {
        MVUI::CImageArch arch;
        arch.CreateFromIds(row.width, row.height, MVUI::ILC_COLOR32, ParseIds(row.label));
        arch.FillImages([&](MVUI::CImageList& list, int i, uint32_t id) {
            CDIB d;
            if (k == "nia") {
                plat::ImageDC dc(size);
                Draw(dc, size, Mix(row.colour, static_cast<int>(id % 7) * 12), std::to_string(id),
                     Look::Plain);
                ToDib(dc, d);
            } else {
                ToDib(k == "nia:avatar" ? art::Avatar(row.width, row.height, static_cast<int>(id))
                                        : art::StateMark(row.width, row.height, static_cast<int>(id)),
                      d);
            }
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
            Draw(dc, size, looks[i] == Look::Disabled ? Greyed(row.colour) : row.colour, row.label, looks[i]);
            CDIB d;
            ToDib(dc, d);
            d.ConvertTo(24);
            if (!WriteBytes(home + "/" + outputs[i], DIBFileBytes(d), error))
                return false;
        }
        return true;
    }
    if (const auto colon = k.find(':'); colon != std::string::npos) {
        // "<format>:<drawing>": one of the art's drawings, written in the format.
        const std::string format = k.substr(0, colon);
        if (std::find(std::begin(kFormats), std::end(kFormats), format) == std::end(kFormats))
            return FailAsset(error, where + "unknown format " + format);
        art::SDrawRequest request{k.substr(colon + 1), row.width, row.height, ColourOf(row.colour),
                                  row.label};
        QImage image;
        std::string why;
        if (!art::Draw(request, image, &why))
            return FailAsset(error, where + why);
        if (image.width() != row.width || image.height() != row.height)
            return FailAsset(error, where + "the drawing " + request.drawing + " has the wrong size");
        return WritePicture(image, format, target, error);
    }
    plat::ImageDC dc(size);
    if (k == "overlay") {
        std::vector<SCallout> callouts;
        if (!ParseCallouts(row.label, callouts))
            return FailAsset(error, where + "callouts \"x,y,text;...\" expected");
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
            return FailAsset(error, where + "no " + k + " named " + row.label);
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
    } else if (k == "keep") {
        if (size.cy < 80 || size.cx != 160)
            return FailAsset(error, where + "a keep is 160 wide");
        return WritePicture(art::KeepPicture(size.cx, size.cy, ColourOf(row.colour)), "bmp16", target, error);
    } else if (k == "keep-lit") {
        if (size.cy < 80 || size.cx != 160)
            return FailAsset(error, where + "a keep's outline is 160 wide");
        DrawKeepLit(dc, size, row.colour);
        k = "bmp16";
    } else if (k == "keep-mask") {
        const int part = std::atoi(row.label.c_str());
        if (part < 0 || part >= kKeepParts || size.cy < 80 || size.cx != 160)
            return FailAsset(error, where + "a keep mask is 160 wide, part 0 to 4");
        DrawKeepMask(dc, size, part);
        k = "bmp16";
    } else if (k == "jpeg-labels") {
        std::vector<SCallout> captions;
        if (!ParseCallouts(row.label, captions))
            return FailAsset(error, where + "captions \"x,y,text;...\" expected");
        Draw(dc, size, row.colour, std::string(), Look::Plain);
        DrawCaptions(dc, row.colour, captions);
        k = "jpeg";
    } else {
        // A keyed overlay has no frame: its corner is its background, which a keyed copy leaves out.
        Draw(dc, size, row.colour, row.label, k == "bmp16-keyed" ? Look::Keyed : Look::Plain);
    }
    if (k == "bmp16-keyed")
        k = "bmp16";
    if (std::find(std::begin(kFormats), std::end(kFormats), k) == std::end(kFormats))
        return FailAsset(error, where + "unknown kind " + k);
    return WritePicture(dc.Image(), k, target, error);
}

bool GenerateRows(const std::vector<AssetRow>& rows, const std::string& home, std::string* error) {
    // Rows are independent: a few workers share them, each taking the next row not yet taken.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    std::string firstError;
    size_t firstFailed = rows.size();
    auto work = [&] {
        for (size_t i = next++; i < rows.size() && !failed; i = next++) {
            std::string why;
            if (Generate(rows[i], home, &why))
                continue;
            const std::lock_guard<std::mutex> guard(lock);
            if (i < firstFailed) {
                firstFailed = i;
                firstError = why;
            }
            failed = true;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < workers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    if (failed)
        return FailAsset(error, firstError);
    return true;
}

bool GenerateFolders(const std::string& table, const std::vector<std::string>& folders,
                     const std::string& home, std::string* error) {
    std::vector<AssetRow> rows;
    if (!ReadTable(table, rows, error))
        return false;
    std::vector<AssetRow> chosen;
    for (const AssetRow& row : rows)
        for (const std::string& folder : folders)
            if (row.path.compare(0, folder.size(), folder) == 0) {
                chosen.push_back(row);
                break;
            }
    return GenerateRows(chosen, home, error);
}

} // namespace assetgen
