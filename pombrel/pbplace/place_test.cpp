/*
 * Feeds hand-written IRC lines to the place manager, single places, the place agent and the names
 * parser, and checks what comes out. One fake host, Lobby, implements the four host interfaces and
 * records most callbacks as strings, so a test can compare a place's state as well as the order of
 * its calls. The fixture gives each test a new dispatcher, lobby and manager. Tests fill the
 * manager through Entry and then look places up by channel; a list start empties the manager, so a
 * place pointer must not be used after one.
 */
#include "pombrel/pbplace/place.h"

#include <gtest/gtest.h>

#include <set>

#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/pttext/escaper.h"

namespace PT {
namespace {

// The version ranges below are built around the running program's own number, so the cases hold
// whatever that number is.
const int kOwn = static_cast<int>(GetFileVersionNumber());

// Only the title is escaped, so a '~' inside it is not taken for the separator that follows; rest
// must already be in its encoded form.
std::string Topic(const std::string& title, const std::string& rest) {
    return GetPlaceFieldEscaper().Escape(title) + "~" + rest;
}

// The leading comma lets the result follow the map number directly: Versions(3, 9) gives ",3,9".
std::string Versions(int lo, int hi) {
    return "," + std::to_string(lo) + "," + std::to_string(hi);
}

class Lobby : public IPlace, public IPlaceManager, public IParseNames, public IPlaceAgent {
public:
    std::vector<std::string> events;
    std::set<std::string> unreadable;
    PlaceList listed;
    CPlace* current = nullptr;
    CPlaceManager* manager = nullptr;
    SummaryLines realms, games;
    // -1 tells "no summary came" apart from a summary with a total of zero.
    int32_t total = -1;

    bool iplSend(const std::string& line) override {
        events.push_back("send " + line);
        return true;
    }
    bool iplDepart() override {
        events.push_back("depart");
        return true;
    }
    void iplArrive() override { events.push_back("arrive"); }
    // Answers false for a nick in unreadable, which refuses the person: the place must then leave
    // that nick out of its members.
    bool iplEnter(const std::string& nick, const std::string& text) override {
        events.push_back("enter " + nick + " [" + text + "]");
        return unreadable.count(nick) == 0;
    }
    bool iplExit(const std::string& nick) override {
        events.push_back("exit " + nick);
        return nick != "stranger";
    }
    IPlace* iplmPlaceHost() override { return this; }
    void iplmListStart() override {
        // The places are about to go, so the pointer to the current one has to be dropped here.
        current = nullptr;
        events.push_back("list start");
    }
    void iplmListEnd(const PlaceList& list) override { listed = list; }
    void iplmWelcome() override { events.push_back("welcome"); }
    // Looks in the manager under test, so the names parser sees the places that Entry made.
    CPlace* ipnFindPlace(const std::string& channel) override { return manager->Find(channel); }
    void ipnSummary(const SummaryLines& r, const SummaryLines& g, int32_t t) override {
        realms = r;
        games = g;
        total = t;
    }
    CPlace* ipaCurrentPlace() override { return current; }
};

class PlacesTest : public ::testing::Test {
protected:
    CIrcDispatcher dispatcher;
    Lobby lobby;
    std::unique_ptr<CPlaceManager> manager;
    void SetUp() override {
        // The dispatcher is set before the manager is made and taken away after the manager is
        // gone, so the manager has one for its whole life.
        SetDispatcher(&dispatcher);
        manager = std::make_unique<CPlaceManager>(&lobby);
        lobby.manager = manager.get();
    }
    void TearDown() override {
        manager.reset();
        SetDispatcher(nullptr);
    }
    // Calls the manager directly, not through the dispatcher. The user count is fixed at 3, and
    // the topic is the trailing part, so it may contain spaces or be empty.
    void Entry(const std::string& channel, const std::string& topic) {
        manager->OnListEntry(CIrcMessage(":srv 322 me " + channel + " 3 :" + topic));
    }
};

TEST_F(PlacesTest, TopicsAndTheVersionFilter) {
    // made means that Find knows the channel; listed means that the range also includes kOwn. #c
    // starts one above it and #d ends one below it, so both are made but not listed. #e lacks the
    // upper version and gives no place. #b shows that an unknown letter gives kind 1 and that text
    // after the last number is ignored; #g shows that ';' and blanks also separate.
    const struct {
        std::string channel, topic;
        bool made, listed;
        std::string title;
        int kind, map;
    } cases[] = {
        {"#a", Topic("Misty Vale ~ West", "Quiet+place~C,4" + Versions(kOwn, kOwn)), true, true,
         "Misty Vale ~ West", 2, 4},
        {"#b", "Plain~d~X,1" + Versions(kOwn - 5, kOwn + 5) + " and more", true, true, "Plain", 1, 1},
        {"#c", "Low~d~N,1" + Versions(kOwn + 1, kOwn + 9), true, false, "Low", 1, 1},
        {"#d", "High~d~N,1" + Versions(kOwn - 9, kOwn - 1), true, false, "High", 1, 1},
        {"#e", "Cut~d~N,1," + std::to_string(kOwn), false, false, "", 0, 0},
        {"#f", "No tilde at all", false, false, "", 0, 0},
        {"#g", "Spaced~d~ T ; 6 ; " + std::to_string(kOwn) + " ; " + std::to_string(kOwn), true, true,
         "Spaced", 4, 6},
        {"#h", "", false, false, "", 0, 0},
    };
    for (const auto& c : cases)
        Entry(c.channel, c.topic);
    // The lobby receives its list only at the end of the listing; until then lobby.listed is
    // empty.
    manager->OnListEnd(CIrcMessage(":srv 323 me :End"));
    std::vector<std::string> listed;
    for (const auto& entry : lobby.listed)
        listed.push_back(entry.second->GetName());
    // The comparison below depends on order. The listed cases stand in ascending order by channel
    // and by title alike, and a new one should keep to that.
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        CPlace* place = manager->Find(c.channel);
        EXPECT_EQ(place != nullptr, c.made) << c.channel;
        if (c.listed)
            expected.push_back(c.channel);
        if (!place)
            continue;
        EXPECT_EQ(place->GetTitle(), c.title) << c.channel;
        EXPECT_EQ(place->GetKind(), c.kind) << c.channel;
        EXPECT_EQ(place->GetMapKind(), c.map) << c.channel;
    }
    EXPECT_EQ(listed, expected);
    // The '+' in the encoded description comes back as a space.
    EXPECT_EQ(manager->Find("#a")->GetDescription(), "Quiet place");
}

TEST_F(PlacesTest, ListIsInByteOrderAndARepeatedChannelKeepsTheCurrentPlace) {
    Entry("#zeta", "Zeta~d~N,1" + Versions(kOwn, kOwn));
    Entry("#Alpha", "Alpha~d~N,1" + Versions(kOwn, kOwn));
    Entry("#beta", "Beta~d~N,1" + Versions(kOwn, kOwn));
    lobby.current = manager->Find("#beta");
    lobby.current->AddMember("bob");
    // The repeated entry updates the place in hand: the pointer stays the same and bob stays a
    // member, while the title changes.
    Entry("#beta", "Beta Two~d~C,2" + Versions(kOwn, kOwn)); // outside a LIST bracket
    EXPECT_EQ(manager->Find("#beta"), lobby.current);
    EXPECT_EQ(lobby.current->GetTitle(), "Beta Two");
    EXPECT_TRUE(lobby.current->HasMember("bob"));
    manager->OnListEnd(CIrcMessage(":srv 323 me :End"));
    ASSERT_EQ(lobby.listed.size(), 3u);
    EXPECT_EQ(lobby.listed[0].first, "Alpha");
    EXPECT_EQ(lobby.listed[1].first, "Beta Two");
    EXPECT_EQ(lobby.listed[2].first, "Zeta");
    // A new listing empties the manager and, through the host callback, clears the current place.
    manager->OnListStart(CIrcMessage(":srv 321 me Channel :Users Name"));
    EXPECT_EQ(lobby.current, nullptr);
    EXPECT_TRUE(manager->GetPlaces().empty());
}

TEST_F(PlacesTest, MembersFromWhoJoinPartAndQuit) {
    Entry("#vale", "Vale~d~N,1" + Versions(kOwn, kOwn));
    CPlace* vale = manager->Find("#vale");
    lobby.current = vale;
    CPlaceAgent agent(&lobby);
    // Wraps the member function as a dispatcher handler and lets the agent pass it to whichever
    // place is current at that moment.
    auto run = [&](auto handler, const std::string& line) {
        agent.InvokeIrc(ToDispHandler(handler), CIrcMessage(line));
    };
    lobby.unreadable = {"eve"};
    // The number at the start of the trailing part is cut off, but the blank after it stays, hence
    // the "[ 4,1800" expected below.
    run(&CPlace::OnWhoReply, ":srv 352 me #vale ~u h srv bob H :0 4,1800,1/2/3/4,5,6,7,8/9,0,hi");
    // The channel is matched without regard to case, so carol enters #vale.
    run(&CPlace::OnWhoReply, ":srv 352 me #VALE ~u h srv carol H :2 1,1,0/0/0/0,0,0,0,1/1,0,yo");
    // A second reply for bob adds no duplicate but moves him to the end: bob, carol, bob gives
    // "carol bob".
    run(&CPlace::OnWhoReply, ":srv 352 me #vale ~u h srv bob H :0 4,1800");
    // The host refuses eve, and dan's line is for another channel, so neither becomes a member.
    run(&CPlace::OnWhoReply, ":srv 352 me #vale ~u h srv eve H :0 garbage");
    run(&CPlace::OnWhoReply, ":srv 352 me #other ~u h srv dan H :0 1,1");
    EXPECT_EQ(vale->DumpText(), "CPl{ carol bob }");
    EXPECT_EQ(lobby.events[0], "enter bob [ 4,1800,1/2/3/4,5,6,7,8/9,0,hi]");
    run(&CPlace::OnWhoEnd, ":srv 315 me #other :End");
    run(&CPlace::OnWhoEnd, ":srv 315 me #vale :End");
    EXPECT_EQ(lobby.events.back(), "arrive");
    lobby.events.clear();
    run(&CPlace::OnJoin, ":dan!u@h JOIN :#vale 2,1,0/0/0/0,0,0,0,1/1,0,x");
    run(&CPlace::OnJoin, ":fay!u@h JOIN :#elsewhere 2,1");
    // A join without statistics text still counts. Carol is already in, so she moves behind dan.
    run(&CPlace::OnJoin, ":carol!u@h JOIN :#vale");
    EXPECT_EQ(vale->DumpText(), "CPl{ bob dan carol }");
    run(&CPlace::OnPart, ":bob!u@h PART #elsewhere");
    run(&CPlace::OnPart, ":bob!u@h PART #vale");
    run(&CPlace::OnQuit, ":dan!u@h QUIT :Gone");
    // The host answers false for this nick, and the members stay as they are.
    run(&CPlace::OnQuit, ":stranger!u@h QUIT :Gone");
    EXPECT_EQ(vale->DumpText(), "CPl{ carol }");
    lobby.current = nullptr; // no current place: lines are dropped
    run(&CPlace::OnQuit, ":carol!u@h QUIT :Gone");
    EXPECT_EQ(vale->DumpText(), "CPl{ carol }");
    lobby.events.clear();
    vale->Join();
    EXPECT_EQ(lobby.events, (std::vector<std::string>{"send WHO #vale"}));
    vale->Part();
    EXPECT_EQ(lobby.events.back(), "depart");
}

TEST_F(PlacesTest, NamesSummaries) {
    Entry("#vale", "Vale~d~N,1" + Versions(kOwn, kOwn));
    Entry("#old", "Old~d~N,1" + Versions(0, 1));
    CParseNames names(&lobby);
    names.OnNames(CIrcMessage(":srv 353 me = #vale :bob carol WardenRef"));
    names.OnNamesEnd(CIrcMessage(":srv 366 me * :End"));
    // The first pair of lines came before SetActive, so not even an empty summary was delivered.
    EXPECT_EQ(lobby.total, -1); // not active: discarded
    names.SetActive(true);
    names.OnNames(CIrcMessage(":srv 353 me = #vale :bob carol WardenRef"));
    names.OnNames(CIrcMessage(":srv 353 me = #old :dan"));
    names.OnNames(CIrcMessage(":srv 353 me = #nowhere :eve fay"));
    names.OnNames(CIrcMessage(":srv 353 me = #gc12 :bob carol"));
    names.OnNames(CIrcMessage(":srv 353 me = #gc13 :dan WardenRef"));
    names.OnNames(CIrcMessage(":srv 353 me = #dg1 :x y z"));
    names.OnNamesEnd(CIrcMessage(":srv 366 me #gc13 :End"));
    // Vale gives two and Old gives one. Bob and carol do not count again for #gc12, and the
    // unknown channel and #dg1 add nothing.
    EXPECT_EQ(lobby.total, 3);
    // WardenRef is left out of the names. Old is summarised by its title although its version
    // range is 0 to 1.
    EXPECT_EQ(lobby.realms, (SummaryLines{{"Vale", "bob carol"}, {"Old", "dan"}}));
    // #gc13 has one player left once WardenRef is dropped, so it makes no "vs." line.
    EXPECT_EQ(lobby.games, (SummaryLines{{"#gc12", "bob vs. carol"}}));
}

TEST_F(PlacesTest, EffectiveGameKind) {
    Entry("#any", "Any~d~B,1" + Versions(kOwn, kOwn));
    Entry("#ranked", "Ranked~d~C,1" + Versions(kOwn, kOwn));
    SNull_IPerson none;
    CPerson rated(&none, "a"), rated2(&none, "b"), low(&none, "c"), unlisted(&none, "d");
    rated.GetStats().rating = rated2.GetStats().rating = 1200;
    // Above zero, yet too low to count as rated: it brings #any down from kind 3 to 1.
    low.GetStats().rating = 0.49;
    unlisted.GetStats().rating = 1200;
    unlisted.GetStats().flags = kStatsUnlisted;
    const CPlace& any = *manager->Find("#any");
    const CPlace& ranked = *manager->Find("#ranked");
    EXPECT_EQ(EffectiveGameKind(any, rated, rated2), 3);
    EXPECT_EQ(EffectiveGameKind(any, rated, low), 1);
    EXPECT_EQ(EffectiveGameKind(any, unlisted, rated), 1);
    // A place of letter C stays at kind 2 whatever the two players' ratings and flags are.
    EXPECT_EQ(EffectiveGameKind(ranked, low, unlisted), 2);
}

} // namespace
} // namespace PT
