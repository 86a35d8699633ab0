/*
 * Checks how persons are read from text, ranked, messaged, muted and saved, by comparing field
 * values and the host calls that result. RecordingHost plays both the lobby and the manager's host
 * and writes the effects into one ordered list. The plain tests use CPerson and SPlayerStats
 * directly. The PersonManagerTest fixture installs a dispatcher, builds a manager on it and
 * injects PRIVMSG lines, so messages travel through the dispatcher to the manager and its persons.
 */
#include "pombrel/pbperson/person.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <vector>

#include "pombrel/pttext/escaper.h"

namespace PT {
namespace {

// A locale that groups digits with commas, as many user locales do.
class CommaGrouping : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return ','; }
    // The string holds byte values, not characters: a single byte 3 means groups of three, so 1234
    // prints as 1,234.
    std::string do_grouping() const override { return "\3"; }
};

class RecordingHost : public IPerson, public IPersonManager {
public:
    std::vector<std::string> events;
    // Cleared by a test to stand for a user who is in no place.
    std::string place = "#vale";
    void ipeChanged(CPerson& p) override { events.push_back("changed " + p.GetName()); }
    std::string ipePlaceName() override { return place; }
    void ipeRedraw() override { events.push_back("redraw"); }
    bool ipeBrag(const std::string& placeName, const std::string& text) override {
        events.push_back("brag " + placeName + " " + text);
        // Reports success, so a false from SendBrag must come from the person and not from the
        // host.
        return true;
    }
    bool ipeSend(const std::string& target, const std::string& verb, const std::string& text) override {
        events.push_back("send " + target + " " + verb + " " + text);
        return true;
    }
    void ipeWelcome(CPerson& p) override { events.push_back("welcome " + p.GetName()); }
    IPerson* ipmPersonHost() override { return this; }
};

// The fields run badge, rating, four counts, numberA, percent, numberB, position, rankedCount,
// flags, brag. In 5,12x5 the x separates the rating 12 from the first count 5. Text that ends
// early, as in 3,1200,1/2, keeps the defaults for the rest, while a value that cannot be read, as
// in 5,x, makes no person.
TEST(Persons, PersonTexts) {
    const struct {
        std::string text;
        bool made;
        uint32_t badge;
        double rating;
        int32_t counts[4];
        int32_t percent, position, rankedCount, flags;
        // A brag ends at a blank, so "brag excess" yields "brag"; the first row escapes its brag
        // to carry the blanks through.
        std::string brag;
    } cases[] = {
        {"7 1523.5,10/4/2/1,3,71,0,5/230,0," + GetChatEscaper().Escape("Hail all_of you"),
         true,
         7,
         523.5,
         {10, 4, 2, 1},
         71,
         5,
         230,
         0,
         "Hail all_of you"},
        {"7;1523.5;10;4;2;1;3;71;0;5;230;64;Hi", true, 7, 1523.5, {10, 4, 2, 1}, 71, 5, 230, 64, "Hi"},
        {"7 , 1523.5 ,10 / 4/2/1,3,71,0,5/230,0 ,x", true, 7, 1523.5, {10, 4, 2, 1}, 71, 5, 230, 0, "x"},
        // a blank before the brag is no separator either: the brag's first letter is taken
        {"7,1,0/0/0/0,0,0,0,1/1,0 xyz", true, 7, 1, {0, 0, 0, 0}, 0, 1, 1, 0, "yz"},
        // a blank alone is no separator: the rating's first digit is taken as one
        {"7 1523.5,10/4/2/1,3,71,0,5/230,0", true, 7, 523.5, {10, 4, 2, 1}, 71, 5, 230, 0, ""},
        {"", true, 0, 0.0, {0, 0, 0, 0}, 0, 1, 1, 0, ""},
        {"3,1200,1/2", true, 3, 1200, {1, 2, 0, 0}, 0, 1, 1, 0, ""},
        {"3,1200,1/2/3/4,5,6,7,8/9,2,brag excess", true, 3, 1200, {1, 2, 3, 4}, 6, 8, 9, 2, "brag"},
        {"abc", false, 0, 0.0, {0, 0, 0, 0}, 0, 1, 1, 0, ""},
        {"5,12x5", true, 5, 12, {5, 0, 0, 0}, 0, 1, 1, 0, ""},
        {"5,x", false, 0, 0.0, {0, 0, 0, 0}, 0, 1, 1, 0, ""},
    };
    SNull_IPerson none;
    for (const auto& c : cases) {
        auto p = CPerson::Make_(&none, "bob", c.text);
        // Asserted rather than expected, because the checks below dereference the person.
        ASSERT_EQ(p != nullptr, c.made) << c.text;
        if (!p)
            continue;
        EXPECT_EQ(p->GetBadge(), c.badge) << c.text;
        EXPECT_DOUBLE_EQ(p->GetStats().rating, c.rating) << c.text;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p->GetStats().record.counts[i], c.counts[i]) << c.text;
        EXPECT_EQ(p->GetStats().percent, c.percent) << c.text;
        EXPECT_EQ(p->GetStats().position, c.position) << c.text;
        EXPECT_EQ(p->GetStats().rankedCount, c.rankedCount) << c.text;
        EXPECT_EQ(p->GetStats().flags, c.flags) << c.text;
        EXPECT_EQ(p->GetBrag(), c.brag) << c.text;
    }
}

TEST(Persons, StatisticsIgnoreTheStreamsDigitGrouping) {
    std::istringstream in("1523.5,10/4/2/1,3,71,0,5/230,0");
    // The locale owns the facet and deletes it, hence the bare new. With this facet a plain
    // integer read of 3,71,0,5 would take the commas as digit grouping.
    const std::locale grouping(std::locale::classic(), new CommaGrouping);
    in.imbue(grouping);
    SPlayerStats s;
    s.Read(in);
    EXPECT_DOUBLE_EQ(s.rating, 1523.5);
    EXPECT_EQ(s.record.counts[0], 10);
    EXPECT_EQ(s.rankedCount, 230);
    // Read must hand the stream back with the locale it came with.
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(in.getloc()).thousands_sep(), ',');
}

// Two rating ranges share titles: 100 and 1600 both give Initiate, 300 and 2000 both Enchanter. A
// poor position lowers the title: at 3000, position 12 of 1000 is Immortal, 13 of 1000 Arch-Magus
// and 5 of 5 Novice. The last row puts the rating far beyond int and the position and count near
// the limits of int, where careless conversion or arithmetic would overflow.
TEST(Persons, RankEdges) {
    const struct {
        double rating;
        int position, count;
        const char* title;
    } cases[] = {
        {0, 1, 1, "Novice"},
        {99, 1, 1, "Novice"},
        {1599, 1, 1, "Novice"},
        {100, 1, 1, "Initiate"},
        {149, 1, 1, "Initiate"},
        {1600, 1, 1, "Initiate"},
        {150, 1, 1, "Mystic"},
        {1700, 1, 1, "Mystic"},
        {299, 1, 1, "Conjurer"},
        {1800, 1, 1, "Conjurer"},
        {300, 1, 1, "Enchanter"},
        {2000, 1, 1, "Enchanter"},
        {499, 1, 1, "Sorcerer"},
        {2200, 1, 1, "Sorcerer"},
        {2400, 1, 1, "Warlock"},
        {2600, 1, 1, "Magus"},
        {2800, 1, 1, "Arch-Magus"},
        {2999, 1, 1, "Arch-Magus"},
        {3000, 12, 1000, "Immortal"},
        {3000, 13, 1000, "Arch-Magus"},
        {300, 97, 100, "Conjurer"},
        {3000, 5, 5, "Novice"},
        {2500, 96, 100, "Enchanter"},
        {3000, 1, 1, "Immortal"},
        {3000, 13, 1, "Arch-Magus"},
        {1523.9, 1, 1, "Novice"},
        {1e300, -2147483647, 2147483647, "Immortal"},
    };
    for (const auto& c : cases) {
        SPlayerStats s;
        s.rating = c.rating;
        s.position = c.position;
        s.rankedCount = c.count;
        EXPECT_EQ(s.RankTitle(), c.title) << c.rating << " at " << c.position << "/" << c.count;
    }
    // The unlisted flag wins over the rating: 3000 at 1 of 1 would be Immortal, yet the title is
    // withheld and the person counts as unrated.
    SPlayerStats unlisted;
    unlisted.rating = 3000;
    unlisted.flags = kStatsUnlisted;
    EXPECT_EQ(unlisted.RankTitle(), "Mysterious");
    EXPECT_FALSE(unlisted.IsRated());
    SPlayerStats s;
    s.rating = 0.49;
    EXPECT_FALSE(s.IsRated());
    s.rating = 0.5;
    EXPECT_TRUE(s.IsRated());
}

class PersonManagerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the dispatcher and the host outlive the manager
    // that points to them.
    CIrcDispatcher dispatcher;
    RecordingHost host;
    std::unique_ptr<CPersonManager> mgr;
    void SetUp() override {
        SetDispatcher(&dispatcher);
        mgr = std::make_unique<CPersonManager>(&host);
    }
    void TearDown() override {
        mgr.reset();
        SetDispatcher(nullptr);
    }
    // Delivers a message as if the given nick had sent it: verb STATE and text "3 join" become
    // STATE, an underscore and the escaped text. Escaping lets blanks and underscores inside the
    // text arrive unchanged.
    void Priv(const std::string& from, const std::string& verb, const std::string& text) {
        YDStringList line;
        line << "PRIVMSG #vale :" + verb + "_" + GetChatEscaper().Escape(text);
        dispatcher.Inject(from, line);
    }
};

TEST_F(PersonManagerTest, StateAndBragMessages) {
    CPerson* bob = mgr->FindOrCreate("bob", "4,1800,1/2/3/4,5,6,7,8/9,0 hi");
    ASSERT_NE(bob, nullptr);
    // 3 is kStateDeclineAll plus kStateAway; the word join is what brings the welcome after the
    // change.
    Priv("bob", "STATE", "3 join");
    EXPECT_EQ(bob->GetStateBits(), 3);
    EXPECT_EQ(host.events, (std::vector<std::string>{"changed bob", "welcome bob"}));
    host.events.clear();
    Priv("bob", "BRAG", "I win all_the time");
    EXPECT_EQ(bob->GetBrag(), "I win all_the time");
    EXPECT_EQ(host.events, (std::vector<std::string>{"redraw"}));
    host.events.clear();
    // An unreadable state keeps the old bits but still reports a change.
    Priv("bob", "STATE", "x");
    EXPECT_EQ(bob->GetStateBits(), 3);
    Priv("carol", "STATE", "1 join"); // unknown: dropped
    EXPECT_EQ(mgr->Find("carol"), nullptr);
    EXPECT_EQ(host.events, (std::vector<std::string>{"changed bob"}));

    host.events.clear();
    // Taking bit 2 from 3 leaves 1, which goes to the current place with the word change.
    bob->SetStateBits(kStateAway, false);
    EXPECT_EQ(host.events, (std::vector<std::string>{"changed bob", "send #vale STATE 1 change"}));
    host.place.clear();
    host.events.clear();
    bob->SetStateBits(kStateAway, true);
    EXPECT_EQ(host.events, (std::vector<std::string>{"changed bob"}));
    EXPECT_FALSE(bob->SendBrag("x"));
}

TEST_F(PersonManagerTest, MutingAndThePrivileged) {
    // Flag 8 is one of the kStatsPrivileged bits, so muting this person has no effect and raises
    // no event.
    CPerson* op = mgr->FindOrCreate("op", "1,1000,0/0/0/0,0,0,0,1/1,8 x");
    op->SetLocalFlags(kLocalMuted, true);
    EXPECT_FALSE(mgr->IsMuted("op"));
    EXPECT_TRUE(host.events.empty());
    CPerson* bob = mgr->FindOrCreate("bob", "");
    bob->SetLocalFlags(kLocalMuted, true);
    EXPECT_TRUE(mgr->IsMuted("bob"));
    mgr->FindOrCreate("bob", "1,1000,0/0/0/0,0,0,0,1/1,2 x"); // now privileged: the mute goes
    EXPECT_FALSE(mgr->IsMuted("bob"));
    // An unreadable text must leave no empty entry behind in the map.
    EXPECT_EQ(mgr->FindOrCreate("eve", "garbage"), nullptr);
    EXPECT_EQ(mgr->GetPersons().count("eve"), 0u);
    EXPECT_EQ(mgr->GetBadgeOf("bob"), 1u);
    EXPECT_EQ(mgr->GetStatsOf("nobody").position, 1);
}

TEST_F(PersonManagerTest, MutedListForms) {
    // Created in the order b, a but saved as a, b, since the map sorts by nick; c is not muted and
    // so is left out.
    mgr->FindOrCreate("b", "")->SetLocalFlags(kLocalMuted, true);
    mgr->FindOrCreate("a", "")->SetLocalFlags(kLocalMuted, true);
    mgr->FindOrCreate("c", "");
    std::ostringstream out;
    mgr->Save(2, out);
    EXPECT_EQ(out.str(), "PersonManager:\n{\n  Muted:\n\ta\n\tb\n}\n");
    CPersonManager other(&host);
    // The extra word shows that Load stops after the closing brace and leaves the next section
    // readable.
    std::istringstream in(out.str() + "Next:");
    other.Load(2, in);
    EXPECT_TRUE(other.IsMuted("a") && other.IsMuted("b"));
    EXPECT_FALSE(other.IsMuted("c"));
    std::string next;
    in >> next;
    EXPECT_EQ(next, "Next:");
    EXPECT_EQ(other.DumpText(), "CPM{ a b }");

    CPersonManager legacy(&host);
    // The explicit length keeps the embedded zero bytes. Four leading bytes come before the
    // zero-terminated nicks, and an empty nick ends the list, so ghost is not loaded.
    std::istringstream bytes(std::string("\1\2\3\4zed\0amy\0\0ghost\0\n", 21));
    legacy.Load(1, bytes);
    EXPECT_EQ(legacy.DumpText(), "CPM{ amy zed }");
    CPersonManager lastOpen(&host);
    // The last nick may end with the input instead of a zero byte: amy is still taken.
    std::istringstream open(std::string("abcdzed\0amy", 11));
    lastOpen.Load(1, open);
    EXPECT_EQ(lastOpen.DumpText(), "CPM{ amy zed }");
}

} // namespace
} // namespace PT
