/*
 * Turns pictures into 64-bit hashes, keeps them by name in a text book, and judges new pictures
 * against that book. CGoldenCheck loads the book once when it is built and holds on to any load
 * error, which then decides the outcome of its later calls. In update mode Check only changes the
 * book in memory, so Finish must be called for the new hashes to reach the file.
 */
#include "tools/golden/golden_book.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/core/text_lines.h"

namespace shots {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Takes the low byte first by shifting, so the result does not depend on the machine's byte order:
// 0x010203 with 3 bytes feeds 03, 02, 01.
void Mix(uint64_t& hash, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= kFnvPrime;
    }
}

// Pads to 16 digits, the most that Load accepts: 255 becomes 00000000000000ff.
std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

uint64_t PictureHash(const QImage& picture, const std::vector<QRect>& masked) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    uint64_t hash = kFnvOffset;
    // With the size mixed in first, equal pixel runs of different shape, such as 4x3 and 3x4,
    // start from different states.
    Mix(hash, static_cast<uint32_t>(rgb.width()), 4);
    Mix(hash, static_cast<uint32_t>(rgb.height()), 4);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            bool hidden = false;
            for (const QRect& r : masked)
                hidden = hidden || r.contains(x, y);
            // A masked pixel is left out, not hashed as a blank, so a recorded hash holds only for
            // the same masks.
            if (!hidden)
                Mix(hash, row[x] & 0xFFFFFF, 3);
        }
    }
    return hash;
}

bool CGoldenBook::Load(const std::string& path, std::string* error) {
    m_hashes.clear();
    std::ifstream in(path);
    if (!in)
        return true;
    plat::LineReader lines(in, {.comment = "#", .keepCr = true});
    for (std::string line; lines.Next(line);) {
        std::istringstream fields(line);
        std::string name;
        std::string hex;
        std::string rest;
        char* end = nullptr;
        const bool read = static_cast<bool>(fields >> name >> hex) && !(fields >> rest);
        const unsigned long long value = read ? std::strtoull(hex.c_str(), &end, 16) : 0;
        // When the fields were not read, end is still null, and the first test stops before it is
        // used. More than 16 digits would not fit 64 bits, and an end short of the string's end
        // means a character that is no hex digit, as in "12g4".
        if (!read || hex.size() > 16 || end != hex.c_str() + hex.size()) {
            if (error)
                *error = path + ":" + std::to_string(lines.LineNumber()) + ": expected \"<name> <hex hash>\"";
            // Drops the entries read before the bad line, so a refused book is empty rather than
            // half loaded.
            m_hashes.clear();
            return false;
        }
        // A name given twice keeps its last hash.
        m_hashes[name] = value;
    }
    return true;
}

// Names must hold no whitespace, since Load would take the second part for the hash.
bool CGoldenBook::Save(const std::string& path, std::string* error) const {
    std::ofstream out(path, std::ios::trunc);
    out << "# Golden hashes of the shots: <picture> <hash>. Written by the shot tests with "
           "ORB_UPDATE_GOLDEN=1.\n";
    for (const auto& [name, hash] : m_hashes)
        out << name << ' ' << Hex(hash) << '\n';
    // Closing flushes the buffer, so a write that fails late still shows in the stream state
    // tested next.
    out.close();
    if (!out) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<uint64_t> CGoldenBook::Find(const std::string& name) const {
    const auto it = m_hashes.find(name);
    if (it == m_hashes.end())
        return std::nullopt;
    return it->second;
}

CGoldenCheck::CGoldenCheck(std::string bookPath, bool update)
    : m_bookPath(std::move(bookPath)), m_update(update) {
    m_book.Load(m_bookPath, &m_loadError);
}

std::string CGoldenCheck::EntryFor(const std::string& file) {
    // Without a '/', find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    std::string entry = file.substr(file.find_last_of('/') + 1);
    if (entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".png") == 0)
        entry.resize(entry.size() - 4);
    return entry;
}

bool CGoldenCheck::UpdateRequested() {
    const char* value = std::getenv("ORB_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

bool CGoldenCheck::Matches(const std::string& name, const QImage& picture,
                           const std::vector<QRect>& masked) const {
    if (!m_loadError.empty() || picture.isNull())
        return false;
    // A missing entry is an empty optional, which equals no hash, so it counts as a mismatch.
    return m_update || m_book.Find(name) == PictureHash(picture, masked);
}

std::string CGoldenCheck::Check(const std::string& name, const QImage& picture, const std::string& file,
                                const std::vector<QRect>& masked) {
    if (!m_loadError.empty())
        return m_loadError;
    if (picture.isNull())
        return name + ": no picture to compare with its golden hash";
    const uint64_t hash = PictureHash(picture, masked);
    if (m_update) {
        m_book.Set(name, hash);
        return {};
    }
    const std::optional<uint64_t> golden = m_book.Find(name);
    if (golden == hash)
        return {};
    const std::string how =
        "; look at " + file +
        " and, if it is right, run the test again with ORB_UPDATE_GOLDEN=1 to record it in " + m_bookPath;
    if (!golden)
        return name + ": no golden hash (this one is " + Hex(hash) + ")" + how;
    return name + ": differs from its golden picture (hash " + Hex(hash) + ", golden " + Hex(*golden) + ")" +
           how;
}

std::string CGoldenCheck::Finish() {
    std::string error;
    // A book that failed to load is never saved, since writing it would replace the file with only
    // this run's entries.
    if (m_update && m_loadError.empty() && !m_book.Save(m_bookPath, &error))
        return error;
    return m_loadError;
}

} // namespace shots
