/*
 * Pins down the archive's byte format and error behaviour, both as bytes written and as values
 * read back. The plain tests store into memory through Stored(), compare with bytes from Bytes(),
 * then load them again. The object tests add Node and Leaf, registered in the process-wide class
 * registry, and use g_liveNodes to see that no node is left alive. The last test makes the round
 * trip through a real file.
 */
#include "platform/core/archive.h"

#include "platform/core/file_testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace plat {
namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> b) {
    std::vector<uint8_t> v;
    for (int x : b)
        v.push_back(static_cast<uint8_t>(x));
    return v;
}

std::vector<uint8_t> Stored(const std::function<void(Archive&)>& fn) {
    Archive ar;
    fn(ar);
    return ar.TakeBuffer();
}

TEST(ArchiveTest, NumbersAreLittleEndian) {
    auto b = Stored([](Archive& ar) {
        ar << int32_t(-1) << uint32_t(0x01020304) << int16_t(-2) << uint16_t(0xBEEF) << uint8_t(0x7F) << 'B'
           << CSize(8, -8);
    });
    // Widths are 4, 4, 2, 2, 1, 1 and twice 4 for the size, 22 bytes with no padding or type
    // marks. Negative numbers are two's complement, so -8 ends the list as F8 FF FF FF.
    EXPECT_EQ(b, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xEF,
                        0xBE, 0x7F, 'B',  8,    0,    0,    0,    0xF8, 0xFF, 0xFF, 0xFF}));
    Archive in(b);
    int32_t i;
    uint32_t u;
    int16_t s;
    uint16_t w;
    uint8_t byte;
    char c;
    CSize size;
    in >> i >> u >> s >> w >> byte >> c >> size;
    EXPECT_EQ(i, -1);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(byte, 0x7F);
    EXPECT_EQ(c, 'B');
    EXPECT_EQ(size, CSize(8, -8));
    EXPECT_TRUE(in.IsBufferEmpty());
}

TEST(ArchiveTest, FloatsRoundTrip) {
    auto b = Stored([](Archive& ar) { ar << 1.5 << 0.25f; });
    ASSERT_EQ(b.size(), 12u);
    EXPECT_EQ(b[7], 0x3F); // 1.5 = 0x3FF8000000000000
    EXPECT_EQ(b[6], 0xF8);
    Archive in(b);
    EXPECT_EQ(in.ReadDouble(), 1.5);
    EXPECT_EQ(in.ReadFloat(), 0.25f);
}

// The prefix is one byte up to 254, then FF and two bytes, then FF FF FF and four bytes. For
// example 300 is 0x012C and gives FF 2C 01. Two-byte lengths stop at 65533, because FFFE in that
// place announces 16-bit text and FFFF the four-byte length.
TEST(ArchiveTest, StringLengthPrefixAtEveryBoundary) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    const Case cases[] = {
        {0, Bytes({0x00})},
        {1, Bytes({0x01})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {300, Bytes({0xFF, 0x2C, 0x01})},
        {65533, Bytes({0xFF, 0xFD, 0xFF})},
        {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {65535, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {65536, Bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        // back() on an empty string is undefined. The different last character exposes a text cut
        // or shifted by one.
        if (!text.empty())
            text.back() = 'y';
        auto b = Stored([&](Archive& ar) { ar << text; });
        ASSERT_EQ(b.size(), c.prefix.size() + c.length);
        EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + static_cast<long>(c.prefix.size())), c.prefix);
        Archive in(b);
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_TRUE(in.IsBufferEmpty());
    }
}

TEST(ArchiveTest, EmptyNamelessCollectionBodyGoldenBytes) {
    // Body of an empty collection: version 10, name, -1, house 0, total 0, empty card list.
    auto b =
        Stored([](Archive& ar) { ar << int32_t(10) << "" << int32_t(-1) << int32_t(0) << int32_t(0) << ""; });
    EXPECT_EQ(b, Bytes({0x0A, 0, 0, 0, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x00}));
}

TEST(ArchiveTest, ReadsOtherLengthForms) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string text;
    };
    // A length need not be in its shortest form: a field of all ones passes on to the next wider
    // one, up to 64 bits. After the marker FF FE FF the length starts again at one byte and counts
    // 16-bit units, so the 5 units of the third case are 4 characters and become 10 bytes of
    // UTF-8. An unpaired surrogate becomes U+FFFD.
    const Case cases[] = {
        {"64-bit length",
         Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'}), "abc"},
        {"short length in the long form", Bytes({0xFF, 0x02, 0x00, 'h', 'i'}), "hi"},
        // 16-bit text: a, e-acute, euro sign, and a surrogate pair (U+1F600).
        {"16-bit text", Bytes({0xFF, 0xFE, 0xFF, 5, 'a', 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}),
         "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"16-bit text with a 16-bit length", Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 'z', 0}), "z"},
        {"lone surrogate", Bytes({0xFF, 0xFE, 0xFF, 1, 0x00, 0xDC}), "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Archive in(c.bytes);
        EXPECT_EQ(in.ReadString(), c.text);
        EXPECT_TRUE(in.IsBufferEmpty());
    }
}

TEST(ArchiveTest, TruncatedDataThrowsEndOfFile) {
    // The third case claims a 64-bit length with all bits set, where adding the length to a
    // position would wrap round to a small number.
    const std::vector<uint8_t> cases[] = {
        Bytes({10, 'a', 'b', 'c'}),                             // text shorter than its length
        Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 'a'}), // 2 GB claimed: refused before allocating
        Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
        Bytes({0xFF, 0xFE, 0xFF, 3, 'a', 0, 'b'}), // 16-bit text cut inside
        Bytes({0xFF, 0x01}),                       // prefix cut inside
    };
    for (const auto& b : cases) {
        Archive in(b);
        EXPECT_THROW(in.ReadString(), ArchiveEofError);
    }
    Archive in(Bytes({1, 2, 3}));
    EXPECT_THROW(in.ReadInt32(), ArchiveEofError);
    EXPECT_EQ(in.BytesLeft(), 3u); // a failed read consumes nothing
    // A second 16-bit marker stands where the length belongs. That is malformed rather than short,
    // hence the other exception type.
    Archive twice(Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0}));
    EXPECT_THROW(twice.ReadString(), ArchiveBadDataError);
}

TEST(ArchiveTest, DirectionIsEnforced) {
    Archive out;
    EXPECT_TRUE(out.IsStoring());
    EXPECT_THROW(out.ReadInt32(), ArchiveError);
    Archive in(Bytes({1, 2, 3, 4}));
    EXPECT_TRUE(in.IsLoading());
    EXPECT_THROW(in.WriteInt32(1), ArchiveError);
    EXPECT_THROW(in.TakeBuffer(), ArchiveError);
}

// -1 means that no schema is in force. Each scope puts back the value it found, and
// KeepObjectSchema() reads the value without using it up.
TEST(ArchiveTest, ObjectSchemaScopesAndKeep) {
    Archive ar;
    EXPECT_EQ(ar.GetObjectSchema(), -1);
    {
        ObjectSchemaScope outer(ar, 30);
        EXPECT_EQ(KeepObjectSchema(ar), 30);
        EXPECT_EQ(ar.GetObjectSchema(), 30); // still there for the next reader
        {
            ObjectSchemaScope inner(ar, 10);
            EXPECT_EQ(ar.GetObjectSchema(), 10);
        }
        EXPECT_EQ(ar.GetObjectSchema(), 30);
    }
    EXPECT_EQ(ar.GetObjectSchema(), -1);
    int owner = 0;
    ar.SetContext(&owner);
    EXPECT_EQ(ar.Context(), &owner);
}

// Test classes: a linked node and a leaf of another kind.
int g_liveNodes = 0;

// Deleting a node deletes the chain behind it while ownsNext is set. In a cycle one link must be
// cleared first, or the destructors come round to a node already being deleted.
struct Node : Serializable {
    int32_t value = 0;
    Node* next = nullptr; // owned unless it closes a cycle
    bool ownsNext = true;
    int32_t schemaSeen = -99;
    Node() { ++g_liveNodes; }
    ~Node() override {
        --g_liveNodes;
        if (ownsNext)
            delete next;
    }
    const char* ClassName() const override { return "TestNode"; }
    void Serialize(Archive& ar) override {
        schemaSeen = ar.GetObjectSchema();
        if (ar.IsStoring()) {
            ar << value;
            ar.WriteObject(next);
        } else {
            ar >> value;
            if (value == 666)
                throw ArchiveBadDataError("bad node");
            // Assigned only once the read returns. If it throws, next is still null and the
            // destructor deletes nothing.
            next = ar.ReadObjectAs<Node>();
        }
    }
};

struct Leaf : Serializable {
    const char* ClassName() const override { return "TestLeaf"; }
    void Serialize(Archive&) override {}
};

class ArchiveObjectTest : public ::testing::Test {
protected:
    // The registry outlives the suite. If the suite is repeated in one process, these calls are
    // refused as duplicates and the first entries stay.
    static void SetUpTestSuite() {
        ClassRegistry::Register<Node>("TestNode", 7);
        ClassRegistry::Register<Leaf>("TestLeaf", 2);
    }
};

TEST_F(ArchiveObjectTest, RegistryRefusesDuplicates) {
    EXPECT_FALSE(ClassRegistry::Register<Leaf>("TestLeaf", 3));
    ASSERT_NE(ClassRegistry::Find("TestLeaf"), nullptr);
    EXPECT_EQ(ClassRegistry::Find("TestLeaf")->schema, 2u);
    EXPECT_EQ(ClassRegistry::Find("testleaf"), nullptr);
    Serializable* made = ClassRegistry::Create("TestLeaf");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->ClassName(), "TestLeaf");
    delete made;
}

TEST_F(ArchiveObjectTest, FramingGoldenBytes) {
    Node n;
    n.value = 5;
    Archive ar;
    ar.SetObjectSchema(30);
    ar.WriteObject(&n);
    ar.WriteObject(&n);
    ar.WriteObject(nullptr);
    EXPECT_EQ(n.schemaSeen, 7);          // the class schema while it stores
    EXPECT_EQ(ar.GetObjectSchema(), 30); // and the caller's afterwards
    // A new object is the mark FFFFFFFF, the class name as a string, the registered schema 7 and
    // then the body. It is number 1 from then on, so writing it again yields only that number, and
    // 0 stands for null.
    EXPECT_EQ(ar.TakeBuffer(),
              Bytes({0xFF, 0xFF, 0xFF, 0xFF, 8, 'T', 'e', 's', 't', 'N', 'o', 'd', 'e',
                     7,    0,    0,    0,    5, 0,   0,   0,   0,   0,   0,   0, // value, null next
                     1,    0,    0,    0,                                        // the same object again
                     0,    0,    0,    0}));                                     // null
}

TEST_F(ArchiveObjectTest, ListAndCycleRoundTrip) {
    const int before = g_liveNodes;
    {
        Node* a = new Node;
        a->value = 1;
        a->next = new Node;
        a->next->value = 2;
        a->next->next = a; // cycle back to the head
        a->next->ownsNext = false;
        Archive out;
        // Storing a also stores its next, which leads back to a. An object must therefore have its
        // number before its body is written, or this would recurse without end.
        out.WriteObject(a);
        out.WriteObject(a->next);
        auto bytes = out.TakeBuffer();
        delete a;

        Archive in(bytes);
        in.SetObjectSchema(30);
        Node* b = in.ReadObjectAs<Node>();
        Node* second = in.ReadObjectAs<Node>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->value, 1);
        EXPECT_EQ(b->schemaSeen, 7);
        ASSERT_NE(b->next, nullptr);
        EXPECT_EQ(b->next->value, 2);
        EXPECT_EQ(b->next->next, b); // the back-reference is the same object
        EXPECT_EQ(second, b->next);
        EXPECT_EQ(in.GetObjectSchema(), 30);
        EXPECT_TRUE(in.IsBufferEmpty());
        // ownsNext is not stored, so both loaded nodes claim their next. The cycle must be broken
        // before the head is deleted.
        b->next->ownsNext = false;
        delete b;
    }
    EXPECT_EQ(g_liveNodes, before);
}

TEST_F(ArchiveObjectTest, BadObjectDataIsRefusedWithoutLeaks) {
    const int before = g_liveNodes;
    // Builds the framing of a new object by hand: mark, name length, name, schema with its low
    // byte first, then the body b. The one-byte length holds for names shorter than 255.
    auto newTag = [](std::vector<uint8_t> b, const char* name, uint32_t schema) {
        std::vector<uint8_t> out = Bytes({0xFF, 0xFF, 0xFF, 0xFF});
        out.push_back(static_cast<uint8_t>(std::strlen(name)));
        out.insert(out.end(), name, name + std::strlen(name));
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(schema >> (8 * i)));
        out.insert(out.end(), b.begin(), b.end());
        return out;
    };
    // A node whose next is a leaf.
    std::vector<uint8_t> wrongKind = newTag(Bytes({1, 0, 0, 0}), "TestNode", 7);
    // The 1 in the body above is the node's value, so this leaf stands where next is read and
    // ReadObjectAs<Node>() must refuse it.
    const auto leaf = newTag({}, "TestLeaf", 2);
    wrongKind.insert(wrongKind.end(), leaf.begin(), leaf.end());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool eof;
    };
    // 0x029A is 666, the value that makes Node throw. Reference 9 comes when only one object is
    // known. The last case has two of the four bytes of value, so it counts as end of file, not as
    // bad data.
    const Case cases[] = {
        {"unknown class", newTag({}, "NoSuchClass", 1), false},
        {"reference before any object", Bytes({1, 0, 0, 0}), false},
        {"reference past the objects", newTag(Bytes({1, 0, 0, 0, 9, 0, 0, 0}), "TestNode", 7), false},
        {"wrong kind of object", wrongKind, false},
        {"object fails inside", newTag(Bytes({0x9A, 0x02, 0, 0}), "TestNode", 7), false},
        {"object cut short", newTag(Bytes({1, 0}), "TestNode", 7), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Archive in(c.bytes);
        if (c.eof)
            EXPECT_THROW(in.ReadObject(), ArchiveEofError);
        else
            EXPECT_THROW(in.ReadObject(), ArchiveBadDataError);
    }
    // In four of the cases a node already exists when the exception leaves ReadObject(). The test
    // never receives its pointer, so the archive must have freed it.
    EXPECT_EQ(g_liveNodes, before);
}

TEST_F(ArchiveObjectTest, UnregisteredClassCannotBeStored) {
    struct Stranger : Serializable {
        const char* ClassName() const override { return "Stranger"; }
        void Serialize(Archive&) override {}
    } s;
    Archive ar;
    EXPECT_THROW(ar.WriteObject(&s), ArchiveError);
}

TEST(ArchiveFileTest, FileRoundTripThroughTheBuffer) {
    orbtest::TempDir dir;
    const std::string path = dir / "a.bin";
    std::string big(10000, 'q');
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        Archive ar(f, Archive::Mode::Store);
        for (int i = 0; i < 3000; ++i)
            ar << int32_t(i);
        ar << big;
        // Has to come while f is still open. Close() leaves f to its owner, and a later write is
        // refused.
        ar.Close();
        EXPECT_THROW(ar.WriteInt32(1), ArchiveError);
        std::fclose(f);
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    Archive in(f, Archive::Mode::Load);
    // Closing the file before the first read shows that the constructor has already loaded all of
    // it.
    std::fclose(f);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(in.ReadInt32(), i);
    EXPECT_FALSE(in.IsBufferEmpty());
    EXPECT_EQ(in.ReadString(), big);
    EXPECT_TRUE(in.IsBufferEmpty());
    EXPECT_THROW(in.ReadUInt8(), ArchiveEofError);
}

} // namespace
} // namespace plat
