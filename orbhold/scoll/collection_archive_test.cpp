/*
 * Pins down the stored form of collections and piles byte by byte, and checks that loading
 * restores what was stored. Most cases build a collection or a hex string, pass it through Store
 * and Load under a chosen schema, and compare ids, quantities or text. Others feed in cut or
 * altered bytes to separate data that must throw from data that is merely older or newer. The last
 * cases go through deck files, the pile text form and the class registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/card_pile.h"
#include "orbhold/scoll/coll_testing.h"
#include "orbhold/scoll/collection_text.h"
#include "orbhold/scoll/deck_file.h"
#include "platform/core/files.h"

namespace {

using orbtest::Hex;
using orbtest::Load;
using orbtest::OrderIds;
using orbtest::Store;

// In order: body version 10, empty name, the constant -1, house 0, total 0, empty card list.
// Numbers are little-endian, and each string starts with its length.
const char* const kEmptyBody = "0A000000 00 FFFFFFFF 00000000 00000000 00";

class ArchiveTest : public orbtest::CollTest {
protected:
    // The cards have ids 4 to 59 and houses 1 + id % 12, so card 12 is of house 1. Ids 0 and 900
    // stay unknown, which the test of unknown cards relies on.
    void SetUp() override {
        CollTest::SetUp();
        std::vector<orbtest::TestCard> cards;
        for (int id = 4; id < 60; ++id)
            cards.push_back({id, 1 + id % 12});
        AddCards(cards);
    }
};

TEST_F(ArchiveTest, GoldenBytesOfTheEmptyCollection) {
    CCardCollection c;
    // All three schemas are at most 10, so only the body is written.
    for (int32_t schema : {-1, 0, 10})
        EXPECT_EQ(Store(c, schema), Hex(kEmptyBody)) << schema;
    // Extension version 30, grid 8 by 8, no piles and kind 'O' (4F). That kind keeps no full
    // counts, so nothing follows it.
    const std::string full = std::string(kEmptyBody) + " 1E000000 08000000 08000000 00000000 4F";
    for (int32_t schema : {20, 21, 30})
        EXPECT_EQ(Store(c, schema), Hex(full)) << schema;
}

TEST_F(ArchiveTest, BodyAndExtensionBytes) {
    CCardCollection c('P');
    // 300 characters do not fit the one-byte length, so the expected bytes hold FF and then 012C,
    // which is 300, in two bytes.
    c.SetName(std::string(300, 'n'));
    c.SetHouse(3);
    c.AddCopies(7, 3); // 'P' takes the free copies: checked out 3
    // Leaves 1 of 3 copies checked out, so that the id list and the full count must differ.
    c.GiveBackCopies(7, 2);
    c.GetPiles().push_back(CCardPile());
    const std::vector<uint8_t> bytes = Store(c, 30);
    std::vector<uint8_t> expect = Hex("0A000000 FF2C01");
    expect.insert(expect.end(), 300, 'n');
    // House 3, total 3 and the two-byte list "7" plus tab, then version 30, the grid, one pile
    // "Pile" at position 0, kind 'P', and one count record giving card 7 a quantity of 3.
    for (uint8_t b :
         Hex("FFFFFFFF 03000000 03000000 02 37 09 1E000000 08000000 08000000 01000000 04 50696C65 "
             "00000000 50 01000000 07000000 03000000"))
        expect.push_back(b);
    EXPECT_EQ(bytes, expect);

    // Starts as kind 'O', so the 'P' found below can only come from the archive.
    CCardCollection back;
    Load(back, bytes, 30);
    EXPECT_EQ(back.GetActivity().GetKind(), 'P');
    EXPECT_EQ(back.GetEntry(7).GetQuantity(), 3);
    EXPECT_EQ(back.GetEntry(7).GetCheckedOut(), 1);
    EXPECT_EQ(back.GetName().size(), 300u);
    EXPECT_EQ(back.GetPiles(), c.GetPiles());
}

TEST_F(ArchiveTest, DeckRoundTripsUnderSchema30) {
    CCardCollection deck;
    deck.SetName("Forty");
    deck.SetHouse(5);
    deck.SetGridExtent({6, 9});
    // The copies vary from 1 to 4: card 10 gets 3, card 13 gets 2.
    for (int id = 10; id < 50; id += 3)
        deck.AddCopies(id, 1 + id % 4);
    deck.GetPiles() = {CCardPile("Creatures", 3), CCardPile("Spells", 7)};
    const std::vector<uint8_t> bytes = Store(deck, 30);

    CCardCollection back;
    Load(back, bytes, 30);
    EXPECT_EQ(CollectionText(back), CollectionText(deck));
    EXPECT_EQ(OrderIds(back), OrderIds(deck));
    EXPECT_EQ(back.GetName(), "Forty");
    EXPECT_EQ(back.GetGridExtent(), CSize(6, 9));
    EXPECT_EQ(back.GetPiles(), deck.GetPiles());
    EXPECT_EQ(back.GetListFormat(), 30);
    // Storing the loaded deck again must give the same bytes, which also catches differences that
    // the getters above do not show.
    EXPECT_EQ(Store(back, 30), bytes);

    // Without a schema only the body is written; read back with 30 the deck keeps its defaults.
    CCardCollection plain;
    Load(plain, Store(deck, -1), 30);
    EXPECT_EQ(CollectionText(plain), CollectionText(deck));
    EXPECT_EQ(plain.GetGridExtent(), CSize(8, 8));
    EXPECT_TRUE(plain.GetPiles().empty());
    EXPECT_EQ(plain.GetActivity().GetKind(), 'O');
}

// A body holding the given name-less card list.
std::vector<uint8_t> BodyWithList(const std::string& list) {
    std::vector<uint8_t> bytes = Hex("0A000000 00 FFFFFFFF 00000000 00000000");
    // The length is a single byte, so the list must stay shorter than 255 characters; FF starts
    // the longer form. The total before it stays 0, which loading ignores.
    bytes.push_back(static_cast<uint8_t>(list.size()));
    bytes.insert(bytes.end(), list.begin(), list.end());
    return bytes;
}

TEST_F(ArchiveTest, CardListByFormat) {
    const std::vector<uint8_t> body = BodyWithList("12\t12\t40\t");
    CCardCollection game;
    Load(game, body, 10);
    EXPECT_EQ(OrderIds(game), (std::vector<int>{12, 12, 40}));
    CCardCollection deck;
    Load(deck, body, 30);
    EXPECT_EQ(OrderIds(deck), (std::vector<int>{12, 40}));
    EXPECT_EQ(deck.GetEntry(12).GetQuantity(), 2);

    CCardCollection junk;
    // Reading stops at "abc", so card 40 is not added although its id is valid.
    Load(junk, BodyWithList("12\t12\tabc\t40\t"), 30);
    EXPECT_EQ(CollectionText(junk), "CCC 0() 2 { 12x2 }");
}

// A deck saved while the card table lacks some of its cards keeps their ids, in the list and the full counts.
TEST_F(ArchiveTest, CardsUnknownToTheTableKeepTheirIds) {
    // 'O' stores its cards in the id list alone, 'P' in the full counts as well, so both paths are
    // covered.
    for (char kind : {'O', 'P'}) {
        CCardCollection deck;
        Load(deck, BodyWithList("12\t900\t900\t"), 30);
        EXPECT_EQ(deck.GetEntry(900).GetCardId(), 0) << kind; // unknown to the table
        deck.SetActivityKind(kind);
        CCardCollection back;
        Load(back, Store(deck, 30), 30);
        EXPECT_EQ(back.GetEntry(900).GetQuantity(), 2) << kind;
        // Had the ids been taken from the card data, the two copies would have come back as card
        // 0.
        EXPECT_EQ(back.GetEntry(0).GetQuantity(), 0) << kind;
    }
}

TEST_F(ArchiveTest, BadDataIsRefused) {
    const std::vector<uint8_t> good = Store(*std::make_unique<CCardCollection>('P'), 30);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Nine bytes cover the version, the empty name and the -1; the house is missing.
    cases.push_back({"truncated body", std::vector<uint8_t>(good.begin(), good.begin() + 9)});
    // The body takes 18 bytes and the extension version 4, so a cut at 24 falls inside the grid
    // extent.
    cases.push_back({"truncated extension", std::vector<uint8_t>(good.begin(), good.begin() + 24)});
    // FF and then FFFF lead to a four-byte length of FFFFF000, with a single byte behind it.
    cases.push_back({"absurd name length", Hex("0A000000 FFFFFF 00F0FFFF 01")});
    // Hex 63 is house 99.
    cases.push_back({"house out of range", Hex("0A000000 00 FFFFFFFF 63000000 00000000 00")});
    std::vector<uint8_t> piles = Hex(kEmptyBody);
    // Claims 2147483647 piles with no bytes left, which the count check must stop before the
    // vector is sized.
    for (uint8_t b : Hex("1E000000 08000000 08000000 FFFFFF7F"))
        piles.push_back(b);
    cases.push_back({"absurd pile count", piles});
    std::vector<uint8_t> counts = Hex(kEmptyBody);
    // One record of kind 'P' that gives card 7 the quantity -1.
    for (uint8_t b : Hex("1E000000 08000000 08000000 00000000 50 01000000 07000000 FFFFFFFF"))
        counts.push_back(b);
    cases.push_back({"negative quantity", counts});
    for (const Case& k : cases) {
        CCardCollection c;
        // EXPECT_THROW also accepts classes derived from ArchiveError, so the cases may fail with
        // different errors.
        EXPECT_THROW(Load(c, k.bytes, 30), plat::ArchiveError) << k.what;
    }
}

TEST_F(ArchiveTest, MissingOrUnknownExtensionIsNoError) {
    std::vector<uint8_t> bytes = Hex(kEmptyBody);
    for (uint8_t b : Hex("14000000 03000000 04000000")) // version 20: the grid only
        bytes.push_back(b);
    CCardCollection c;
    Load(c, bytes, 30);
    EXPECT_EQ(c.GetGridExtent(), CSize(3, 4));
    EXPECT_FALSE(c.WasReadFromNewerVersion());

    std::vector<uint8_t> newer = Hex(kEmptyBody);
    // Version 40 is above 30: the flag is set, the four bytes behind it stay unread and the grid
    // keeps its 8 by 8.
    for (uint8_t b : Hex("28000000 01020304"))
        newer.push_back(b);
    CCardCollection n;
    Load(n, newer, 30);
    EXPECT_EQ(n.GetGridExtent(), CSize(8, 8));
    EXPECT_TRUE(n.WasReadFromNewerVersion());
}

TEST_F(ArchiveTest, DeckFiles) {
    const std::string path = Path("Deck.dck");
    CCardCollection deck;
    deck.SetName("D");
    deck.AddCopies(12, 2);
    ASSERT_TRUE(WriteCollectionFile(path, deck));
    CCardCollection back;
    ASSERT_TRUE(ReadCollectionFile(path, back));
    EXPECT_EQ(CollectionText(back), "CCC 0() 2 { 12x2 }");

    // A truncated file is refused with a log line, never thrown out.
    const std::string whole = ReadFile(path);
    WriteFile("Cut.dck", whole.substr(0, whole.size() - 10));
    PT::SFileError error;
    EXPECT_FALSE(ReadCollectionFile(Path("Cut.dck"), back, 30, &error));
    EXPECT_EQ(error.cause, PT::SFileError::badData);
    // Because an error record was passed, the failure is reported there and no box is shown.
    EXPECT_TRUE(m_presenter.Boxes().empty());

    // A file of a newer version is left alone.
    std::vector<uint8_t> newer = Hex(kEmptyBody);
    // Version 31, just one above the current one. The probe needs nothing after it, as an unknown
    // extension is not read.
    for (uint8_t b : Hex("1F000000"))
        newer.push_back(b);
    WriteFile("Newer.dck", std::string(newer.begin(), newer.end()));
    EXPECT_TRUE(IsNewerCollectionFile(Path("Newer.dck")));
    EXPECT_FALSE(WriteCollectionFile(Path("Newer.dck"), deck, 30, &error));
    EXPECT_EQ(ReadFile(Path("Newer.dck")), std::string(newer.begin(), newer.end()));
    EXPECT_NE(LogText().find("Won't overwrite a deck of a newer version: "), std::string::npos);

    // An unreadable file is not newer and may be replaced.
    WriteFile("Junk.dck", "junk");
    // The four letters read as a huge body version, but the name behind them is missing. The probe
    // throws and answers false, so the write goes ahead.
    EXPECT_TRUE(WriteCollectionFile(Path("Junk.dck"), deck));
    EXPECT_TRUE(ReadCollectionFile(Path("Junk.dck"), back));
}

TEST_F(ArchiveTest, PilesStoreOnlyUnderTheirSchemas) {
    CCardPile pile;
    for (int32_t schema : {21, 30}) {
        plat::Archive ar;
        ar.SetObjectSchema(schema);
        pile.Serialize(ar);
        EXPECT_EQ(ar.TakeBuffer(), Hex("04 50696C65 00000000"));
    }
    // Schema 20 has no piles, so Serialize must leave the archive empty.
    plat::Archive other;
    other.SetObjectSchema(20);
    pile.Serialize(other);
    EXPECT_TRUE(other.Buffer().empty());

    std::ostringstream os;
    WritePileText(os, pile);
    EXPECT_EQ(os.str(), "pile[0]:Pile");
    // Filled with other values first, so that the comparison proves both fields were read.
    CCardPile read("X", 5);
    std::istringstream in("pile[3]:Creatures");
    ReadPileText(in, read);
    EXPECT_EQ(read, CCardPile("Creatures", 3));
    // The text does not start with "pile", and the pile must keep what it read before.
    std::istringstream pole("pole[2]:X");
    ReadPileText(pole, read);
    EXPECT_EQ(read, CCardPile("Creatures", 3));
}

TEST_F(ArchiveTest, ClassesAreRegistered) {
    plat::Archive ar;
    CCardCollection c;
    c.SetName("R");
    ar.WriteObject(&c);
    plat::Archive in{std::span<const uint8_t>(ar.Buffer())};
    // The registry creates the object that the archive names, and the unique_ptr takes ownership
    // of it.
    std::unique_ptr<CCardCollection> back(in.ReadObjectAs<CCardCollection>());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), "R");
}

} // namespace
