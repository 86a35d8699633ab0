// Archive: the binary object store of decks, collections and saved games.
//
// Little-endian, no padding. Texts are 8-bit (UTF-8 inside the program) with a length prefix:
//   0..254            one byte n
//   255..65533        0xFF, n as uint16
//   65534..2^32-2     0xFF, 0xFFFF, n as uint32
//   larger            0xFF, 0xFFFF, 0xFFFFFFFF, n as uint64
// A reader also accepts texts of 16-bit characters: 0xFF, 0xFFFE, then a length prefix as above counting
// 16-bit units; they are converted to UTF-8.
//
// Objects (Serializable) are stored by reference with this framing (uint32 tag first):
//   0                    null
//   0xFFFFFFFF           a new object: class name (text), class schema (uint32), then its Serialize data
//   1..0x7FFFFFFF        the k-th object (counting from 1) already stored or loaded in this archive
// While a new object's Serialize runs, the archive's object schema is the class schema (when storing, the
// registered one; when loading, the stored one), and the previous value is restored afterwards.
//
// Errors throw: ArchiveEofError when data ends early (also for a text longer than the bytes left),
// ArchiveBadDataError for malformed data (unknown class, bad tag, wrong kind of object), ArchiveError for
// the rest (write failures, misuse).
#pragma once

#include "platform/core/geometry.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

class Archive;

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class ArchiveEofError : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};
class ArchiveBadDataError : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

// Base of objects the archive can store by reference and re-create by class name.
class Serializable {
public:
    virtual ~Serializable() = default;
    // The name the class was registered under (ClassRegistry).
    virtual const char* ClassName() const = 0;
    virtual void Serialize(Archive& ar) = 0;
};

// Run-time class registry: class name -> schema and factory. Process-wide; register from explicit
// registration functions before the first archive needs the class.
class ClassRegistry {
public:
    using Factory = std::function<Serializable*()>;
    struct Entry {
        std::string name;
        uint32_t schema = 0;
        Factory create;
    };

    // False (and nothing changes) when the name is taken.
    static bool Register(std::string name, uint32_t schema, Factory create);
    template <class T> static bool Register(std::string name, uint32_t schema) {
        return Register(std::move(name), schema, [] { return static_cast<Serializable*>(new T()); });
    }
    // Null when unknown. Names are exact (case-sensitive).
    static const Entry* Find(std::string_view name);
    // A new object of the class; null when unknown.
    static Serializable* Create(std::string_view name);
};

class Archive {
public:
    enum class Mode { Store, Load };

    // Storing into memory (TakeBuffer() gives the bytes).
    Archive();
    // Loading from memory; the bytes are copied.
    explicit Archive(std::span<const uint8_t> data);
    explicit Archive(std::string_view data);
    // On an open file, not owned. Loading reads the file from its current position to its end at once;
    // storing writes through a 4096-byte buffer (Flush() or Close() writes the rest).
    Archive(std::FILE* file, Mode mode);
    // Flushes a storing file archive (errors are ignored here: call Close() to see them).
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsLoading() const { return m_mode == Mode::Load; }
    bool IsStoring() const { return m_mode == Mode::Store; }

    // Writes buffered bytes to the file (no-op in memory). Throws ArchiveError on a write failure.
    void Flush();
    // Flush() and detach from the file; further use throws.
    void Close();
    // Memory store: the bytes written so far (moves them out).
    std::vector<uint8_t> TakeBuffer();
    const std::vector<uint8_t>& Buffer() const { return m_buf; }

    // Loading: true when no unread byte is left.
    bool IsBufferEmpty() const;
    // Loading: unread bytes.
    size_t BytesLeft() const;

    // Object schema: a fresh archive holds -1 (all bits set: no schema given).
    // Reading it does not consume it (a later reader of the same object sees it too).
    int32_t GetObjectSchema() const { return m_schema; }
    void SetObjectSchema(int32_t schema) { m_schema = schema; }
    // Reads the schema and puts it straight back; returns it.
    int32_t KeepObjectSchema() {
        const int32_t s = m_schema;
        m_schema = s;
        return s;
    }

    // Caller's pointer for serialisers that need their owner (the document pointer).
    void* Context() const { return m_context; }
    void SetContext(void* context) { m_context = context; }

    // --- values (throw on misuse of direction) ---
    void WriteInt8(int8_t v) { WriteRaw_(&v, 1); }
    void WriteUInt8(uint8_t v) { WriteRaw_(&v, 1); }
    void WriteInt16(int16_t v) { WriteLE_(static_cast<uint16_t>(v), 2); }
    void WriteUInt16(uint16_t v) { WriteLE_(v, 2); }
    void WriteInt32(int32_t v) { WriteLE_(static_cast<uint32_t>(v), 4); }
    void WriteUInt32(uint32_t v) { WriteLE_(v, 4); }
    void WriteInt64(int64_t v) { WriteLE_(static_cast<uint64_t>(v), 8); }
    void WriteUInt64(uint64_t v) { WriteLE_(v, 8); }
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteSize(CSize s) {
        WriteInt32(s.cx);
        WriteInt32(s.cy);
    }
    void WriteString(std::string_view s);
    void WriteBytes(const void* data, size_t n) { WriteRaw_(data, n); }

    int8_t ReadInt8() { return static_cast<int8_t>(ReadLE_(1)); }
    uint8_t ReadUInt8() { return static_cast<uint8_t>(ReadLE_(1)); }
    int16_t ReadInt16() { return static_cast<int16_t>(ReadLE_(2)); }
    uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLE_(2)); }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadLE_(4)); }
    uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLE_(4)); }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadLE_(8)); }
    uint64_t ReadUInt64() { return ReadLE_(8); }
    float ReadFloat();
    double ReadDouble();
    CSize ReadSize() {
        int32_t cx = ReadInt32();
        int32_t cy = ReadInt32();
        return {cx, cy};
    }
    std::string ReadString();
    void ReadBytes(void* data, size_t n);

    // --- objects by reference ---
    // Null is allowed. The object's class must be registered (else ArchiveError).
    void WriteObject(const Serializable* obj);
    // The object (new: owned by the caller; repeated: the same pointer as before), or null. A new object
    // whose Serialize throws is deleted before the exception passes on.
    Serializable* ReadObject();
    // As ReadObject, and the object must be a T (else ArchiveBadDataError; a new object is deleted).
    template <class T> T* ReadObjectAs() {
        Serializable* o = ReadObject();
        if (!o)
            return nullptr;
        if (T* t = dynamic_cast<T*>(o))
            return t;
        std::string what =
            std::string("archive: object of class ") + o->ClassName() + " is not of the expected kind";
        DiscardIfNew_(o);
        throw ArchiveBadDataError(what);
    }

    // --- stream operators ---
    Archive& operator<<(int8_t v) { return WriteInt8(v), *this; }
    Archive& operator<<(uint8_t v) { return WriteUInt8(v), *this; }
    Archive& operator<<(char v) { return WriteUInt8(static_cast<uint8_t>(v)), *this; }
    Archive& operator<<(int16_t v) { return WriteInt16(v), *this; }
    Archive& operator<<(uint16_t v) { return WriteUInt16(v), *this; }
    Archive& operator<<(int32_t v) { return WriteInt32(v), *this; }
    Archive& operator<<(uint32_t v) { return WriteUInt32(v), *this; }
    Archive& operator<<(int64_t v) { return WriteInt64(v), *this; }
    Archive& operator<<(uint64_t v) { return WriteUInt64(v), *this; }
    Archive& operator<<(float v) { return WriteFloat(v), *this; }
    Archive& operator<<(double v) { return WriteDouble(v), *this; }
    Archive& operator<<(CSize v) { return WriteSize(v), *this; }
    Archive& operator<<(std::string_view v) { return WriteString(v), *this; }
    Archive& operator<<(const std::string& v) { return WriteString(v), *this; }
    Archive& operator<<(const char* v) { return WriteString(v), *this; }
    Archive& operator<<(const Serializable* v) { return WriteObject(v), *this; }

    Archive& operator>>(int8_t& v) { return v = ReadInt8(), *this; }
    Archive& operator>>(uint8_t& v) { return v = ReadUInt8(), *this; }
    Archive& operator>>(char& v) { return v = static_cast<char>(ReadUInt8()), *this; }
    Archive& operator>>(int16_t& v) { return v = ReadInt16(), *this; }
    Archive& operator>>(uint16_t& v) { return v = ReadUInt16(), *this; }
    Archive& operator>>(int32_t& v) { return v = ReadInt32(), *this; }
    Archive& operator>>(uint32_t& v) { return v = ReadUInt32(), *this; }
    Archive& operator>>(int64_t& v) { return v = ReadInt64(), *this; }
    Archive& operator>>(uint64_t& v) { return v = ReadUInt64(), *this; }
    Archive& operator>>(float& v) { return v = ReadFloat(), *this; }
    Archive& operator>>(double& v) { return v = ReadDouble(), *this; }
    Archive& operator>>(CSize& v) { return v = ReadSize(), *this; }
    Archive& operator>>(std::string& v) { return v = ReadString(), *this; }
    Archive& operator>>(Serializable*& v) { return v = ReadObject(), *this; }

private:
    void WriteRaw_(const void* data, size_t n);
    void WriteLE_(uint64_t v, int bytes);
    uint64_t ReadLE_(int bytes);
    void Need_(size_t n, const char* what) const;
    uint64_t ReadLengthPrefix_(bool& wide);
    void DiscardIfNew_(Serializable* o);

    Mode m_mode;
    std::FILE* m_file = nullptr;
    bool m_closed = false;
    std::vector<uint8_t> m_buf; // store: pending bytes; load: all data
    size_t m_pos = 0;           // load: read position
    int32_t m_schema = -1;
    void* m_context = nullptr;
    // Object references of this archive.
    std::unordered_map<const Serializable*, uint32_t> m_storedIndex;
    std::vector<Serializable*> m_loaded;
    Serializable* m_lastNew = nullptr;
};

// Reads the object schema and puts it straight back, so that a later reader of the same object can read it
// again; returns it.
inline int32_t KeepObjectSchema(Archive& ar) {
    return ar.KeepObjectSchema();
}

// Sets the object schema for a scope and restores the previous value when the scope ends.
class ObjectSchemaScope {
public:
    ObjectSchemaScope(Archive& ar, int32_t schema) : m_ar(ar), m_saved(ar.GetObjectSchema()) {
        ar.SetObjectSchema(schema);
    }
    ~ObjectSchemaScope() { m_ar.SetObjectSchema(m_saved); }
    ObjectSchemaScope(const ObjectSchemaScope&) = delete;
    ObjectSchemaScope& operator=(const ObjectSchemaScope&) = delete;

private:
    Archive& m_ar;
    int32_t m_saved;
};

} // namespace plat
