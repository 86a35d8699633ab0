/*
 * Stores and loads numbers, texts and object graphs as bytes, in memory or through an open C file.
 * Writes end in WriteRaw_, which appends to m_buf and flushes it to the file when it is full
 * enough; reads take bytes at m_pos once the length is checked against what is left. WriteObject
 * and ReadObject number objects in the same order, so a repeated pointer becomes a plain index.
 * Classes must be registered before their objects pass through, and a file store needs Close for
 * its last write errors to be seen.
 */
#include "platform/core/archive.h"

#include <cstring>
#include <map>
#include <mutex>

namespace plat {
namespace {

constexpr uint32_t kNullTag = 0;
constexpr uint32_t kNewObjectTag = 0xFFFFFFFFu;
// Keeps every object index clear of kNewObjectTag, so a tag can be told apart by its value alone.
constexpr uint32_t kMaxIndex = 0x7FFFFFFFu;
constexpr size_t kFileBuffer = 4096;

struct Registry {
    std::mutex mutex;
    // The transparent std::less<> lets Find search by string_view without building a string. Map
    // nodes do not move on insertion, so entry pointers stay valid while classes are added.
    std::map<std::string, ClassRegistry::Entry, std::less<>> classes;
};
Registry& TheRegistry() {
    // Built on first use, so registration works even during the start-up of other static objects.
    static Registry r;
    return r;
}

// Outside text in an error message: printable ASCII only, bounded.
std::string Printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 64))
        out.push_back((c >= 0x20 && c < 0x7F) ? c : '?');
    if (s.size() > 64)
        out += "...";
    return out;
}

// Appends one code point as one to four bytes. For example 0x20AC takes the three-byte branch:
// 0xE0|2, 0x80|2, 0x80|0x2C, giving E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

bool ClassRegistry::Register(std::string name, uint32_t schema, Factory create) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (r.classes.count(name))
        return false;
    // The entry copies the name first; only then may the name be moved into the map key.
    Entry e{name, schema, std::move(create)};
    r.classes.emplace(std::move(name), std::move(e));
    return true;
}

const ClassRegistry::Entry* ClassRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(name);
    return it == r.classes.end() ? nullptr : &it->second; // entries are never removed
}

Serializable* ClassRegistry::Create(std::string_view name) {
    const Entry* e = Find(name);
    return (e && e->create) ? e->create() : nullptr;
}

Archive::Archive() : m_mode(Mode::Store) {}

Archive::Archive(std::span<const uint8_t> data) : m_mode(Mode::Load), m_buf(data.begin(), data.end()) {}

Archive::Archive(std::string_view data)
    : m_mode(Mode::Load), m_buf(reinterpret_cast<const uint8_t*>(data.data()),
                                reinterpret_cast<const uint8_t*>(data.data()) + data.size()) {}

Archive::Archive(std::FILE* file, Mode mode) : m_mode(mode), m_file(file) {
    if (!file)
        throw ArchiveError("archive: no file");
    if (mode == Mode::Load) {
        // The whole rest of the file: lengths can then be checked against what is really there.
        uint8_t chunk[kFileBuffer];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            m_buf.insert(m_buf.end(), chunk, chunk + n);
        if (std::ferror(file))
            throw ArchiveError("archive: cannot read the file");
    }
}

Archive::~Archive() {
    // Writes directly instead of calling Flush, which can throw and must not do so from a
    // destructor.
    if (m_mode == Mode::Store && m_file && !m_closed && !m_buf.empty()) {
        std::fwrite(m_buf.data(), 1, m_buf.size(), m_file);
        std::fflush(m_file);
    }
}

void Archive::Flush() {
    if (m_closed)
        throw ArchiveError("archive: used after Close");
    if (m_mode != Mode::Store || !m_file)
        return;
    if (!m_buf.empty() && std::fwrite(m_buf.data(), 1, m_buf.size(), m_file) != m_buf.size())
        throw ArchiveError("archive: cannot write the file");
    m_buf.clear();
    if (std::fflush(m_file) != 0)
        throw ArchiveError("archive: cannot write the file");
}

void Archive::Close() {
    if (m_closed)
        return;
    Flush();
    // Set only after Flush succeeded; if it throws, the archive still counts as open.
    m_closed = true;
}

std::vector<uint8_t> Archive::TakeBuffer() {
    if (m_mode != Mode::Store || m_file)
        throw ArchiveError("archive: TakeBuffer needs a memory store");
    std::vector<uint8_t> out;
    // The object numbering is not reset: an object stored again later is written as an index into
    // the bytes taken here.
    out.swap(m_buf);
    return out;
}

bool Archive::IsBufferEmpty() const {
    return BytesLeft() == 0;
}

size_t Archive::BytesLeft() const {
    if (m_mode != Mode::Load)
        throw ArchiveError("archive: not loading");
    // Cannot wrap below zero, because each read checks the length before it advances m_pos.
    return m_buf.size() - m_pos;
}

void Archive::WriteRaw_(const void* data, size_t n) {
    if (m_mode != Mode::Store)
        throw ArchiveError("archive: write while loading");
    if (m_closed)
        throw ArchiveError("archive: used after Close");
    const auto* p = static_cast<const uint8_t*>(data);
    m_buf.insert(m_buf.end(), p, p + n);
    // The limit is a trigger, not a cap: a large block is appended whole and then written in one
    // go.
    if (m_file && m_buf.size() >= kFileBuffer)
        Flush();
}

void Archive::WriteLE_(uint64_t v, int bytes) {
    uint8_t b[8];
    // Shifting puts the lowest byte first whatever the machine's own byte order: 0x0102 in two
    // bytes becomes 02 01.
    for (int i = 0; i < bytes; ++i)
        b[i] = static_cast<uint8_t>(v >> (8 * i));
    WriteRaw_(b, static_cast<size_t>(bytes));
}

void Archive::Need_(size_t n, const char* what) const {
    if (m_mode != Mode::Load)
        throw ArchiveError("archive: read while storing");
    // Compares with the remaining bytes rather than adding n to m_pos, since that sum could
    // overflow for a huge n.
    if (n > m_buf.size() - m_pos)
        throw ArchiveEofError(std::string("archive: end of data while reading ") + what);
}

uint64_t Archive::ReadLE_(int bytes) {
    Need_(static_cast<size_t>(bytes), "a number");
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t(m_buf[m_pos + static_cast<size_t>(i)]) << (8 * i);
    m_pos += static_cast<size_t>(bytes);
    return v;
}

void Archive::ReadBytes(void* data, size_t n) {
    Need_(n, "bytes");
    if (n)
        std::memcpy(data, m_buf.data() + m_pos, n);
    m_pos += n;
}

void Archive::WriteFloat(float v) {
    // Copies the bit pattern, so the value comes back exactly, without a numeric conversion.
    uint32_t u;
    std::memcpy(&u, &v, 4);
    WriteUInt32(u);
}

void Archive::WriteDouble(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    WriteUInt64(u);
}

float Archive::ReadFloat() {
    uint32_t u = ReadUInt32();
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

double Archive::ReadDouble() {
    uint64_t u = ReadUInt64();
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

void Archive::WriteString(std::string_view s) {
    const uint64_t n = s.size();
    if (n < 0xFF) {
        WriteUInt8(static_cast<uint8_t>(n));
    } else {
        WriteUInt8(0xFF);
        // Length 300 is written as FF 2C 01. Length 65534 must already take the 32-bit form,
        // because 0xFFFE in this place is the reader's mark for 16-bit text.
        if (n < 0xFFFE) {
            WriteUInt16(static_cast<uint16_t>(n));
        } else {
            WriteUInt16(0xFFFF);
            if (n < 0xFFFFFFFFu) {
                WriteUInt32(static_cast<uint32_t>(n));
            } else {
                WriteUInt32(0xFFFFFFFFu);
                WriteUInt64(n);
            }
        }
    }
    WriteRaw_(s.data(), s.size());
}

uint64_t Archive::ReadLengthPrefix_(bool& wide) {
    wide = false;
    // The second round is needed only after the 16-bit mark: FF FE FF 03 sets wide in the first
    // round and returns 3 in the second.
    for (int round = 0; round < 2; ++round) {
        uint8_t b = ReadUInt8();
        if (b < 0xFF)
            return b;
        uint16_t w = ReadUInt16();
        if (w == 0xFFFE) {
            if (wide)
                throw ArchiveBadDataError("archive: text marked 16-bit twice");
            wide = true; // the real length follows in the same form
            continue;
        }
        if (w < 0xFFFE)
            return w;
        uint32_t d = ReadUInt32();
        if (d < 0xFFFFFFFFu)
            return d;
        return ReadUInt64();
    }
    throw ArchiveBadDataError("archive: bad text length");
}

std::string Archive::ReadString() {
    bool wide = false;
    const uint64_t n = ReadLengthPrefix_(wide);
    const size_t left = BytesLeft();
    if (!wide) {
        if (n > left)
            throw ArchiveEofError("archive: end of data inside a text");
        std::string s(reinterpret_cast<const char*>(m_buf.data() + m_pos), static_cast<size_t>(n));
        m_pos += static_cast<size_t>(n);
        return s;
    }
    // Halving the bytes left avoids the overflow that doubling n could cause, and it keeps the
    // reserve below within the data really present.
    if (n > left / 2)
        throw ArchiveEofError("archive: end of data inside a text");
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (uint64_t i = 0; i < n; ++i) {
        uint32_t u = ReadUInt16();
        // The test i + 1 < n keeps the look-ahead inside this text. The pair D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A second unit that is not a low surrogate is
        // not consumed and is read as its own character in the next round.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
            uint16_t lo = static_cast<uint16_t>(m_buf[m_pos] | (m_buf[m_pos + 1] << 8));
            if (lo >= 0xDC00 && lo < 0xE000) {
                m_pos += 2;
                ++i;
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00u));
                continue;
            }
        }
        if (u >= 0xD800 && u < 0xE000)
            u = 0xFFFD; // a lone surrogate
        AppendUtf8(out, u);
    }
    return out;
}

void Archive::WriteObject(const Serializable* obj) {
    if (!obj) {
        WriteUInt32(kNullTag);
        return;
    }
    // Objects are known by address, so they must stay alive while the archive stores: a new object
    // at a reused address would be written as a reference to the old one.
    if (auto it = m_storedIndex.find(obj); it != m_storedIndex.end()) {
        WriteUInt32(it->second);
        return;
    }
    const ClassRegistry::Entry* e = ClassRegistry::Find(obj->ClassName());
    if (!e)
        throw ArchiveError(std::string("archive: class not registered: ") + obj->ClassName());
    if (m_storedIndex.size() >= kMaxIndex)
        throw ArchiveError("archive: too many objects");
    // Numbered before its Serialize runs, so an object that refers back to itself, directly or
    // through others, ends as an index instead of endless recursion.
    m_storedIndex.emplace(obj, static_cast<uint32_t>(m_storedIndex.size() + 1));
    WriteUInt32(kNewObjectTag);
    WriteString(e->name);
    WriteUInt32(e->schema);
    ObjectSchemaScope scope(*this, static_cast<int32_t>(e->schema));
    const_cast<Serializable*>(obj)->Serialize(*this);
}

Serializable* Archive::ReadObject() {
    // Cleared first, so that after a null or a repeated reference DiscardIfNew_ deletes nothing.
    m_lastNew = nullptr;
    const uint32_t tag = ReadUInt32();
    if (tag == kNullTag)
        return nullptr;
    if (tag != kNewObjectTag) {
        // Tags count from 1, so tag 1 is slot 0. An empty slot belongs to an object whose loading
        // failed or that was discarded.
        if (tag > m_loaded.size() || !m_loaded[tag - 1])
            throw ArchiveBadDataError("archive: reference to an object that was not read: " +
                                      std::to_string(tag));
        return m_loaded[tag - 1];
    }
    std::string name = ReadString();
    const uint32_t schema = ReadUInt32();
    const ClassRegistry::Entry* e = ClassRegistry::Find(name);
    if (!e || !e->create)
        throw ArchiveBadDataError("archive: unknown class: " + Printable(name));
    if (m_loaded.size() >= kMaxIndex)
        throw ArchiveBadDataError("archive: too many objects");
    Serializable* obj = e->create();
    if (!obj)
        throw ArchiveError("archive: cannot create an object of class " + e->name);
    const size_t index = m_loaded.size();
    // Takes its slot before its data is read, matching the order in WriteObject; references from
    // inside the object can then find it.
    m_loaded.push_back(obj);
    try {
        ObjectSchemaScope scope(*this, static_cast<int32_t>(schema));
        obj->Serialize(*this);
    } catch (...) {
        // The slot is emptied, not removed, so the numbers of the other objects stay right.
        m_loaded[index] = nullptr;
        delete obj;
        throw;
    }
    // Set after Serialize, because objects read inside it change m_lastNew too.
    m_lastNew = obj;
    return obj;
}

void Archive::DiscardIfNew_(Serializable* o) {
    // A repeated object was already handed out by an earlier read and is left alone; only the one
    // just created may be deleted.
    if (!o || o != m_lastNew)
        return;
    for (auto& p : m_loaded)
        if (p == o)
            p = nullptr;
    m_lastNew = nullptr;
    delete o;
}

} // namespace plat
