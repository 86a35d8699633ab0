/*
 * Holds a deck as two piles, m_top above m_main, and builds, orders, reads, writes and deals it.
 * Positions count through m_top first and go on into m_main, and Draw empties them in the same
 * order. Both Setup methods end in Finish, which shuffles on request and then journals the
 * resulting order. Shuffling uses a generator of this process, while RandomPosition asks the
 * game's. The last function obtains a player's deck from a file chooser, or builds one when none
 * is chosen.
 */
#include "kestrane/ksdeck/deck.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>

#include "kestrane/ksdata/game_options.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_trace.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/collection_text.h"
#include "orbhold/selements/houses.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/text_out.h"

namespace {

// Writes the count and then each card followed by a space: two cards give "2:{ a b }", an empty
// pile "0:{ }". ReadPile depends on this form.
void WritePile(PT::CTextOut& out, const std::deque<SCardRef>& pile) {
    out << pile.size() << ":{ ";
    for (const SCardRef& card : pile)
        out << CardRefText(card) << ' ';
    out << '}';
}

// The count is only read past; the closing brace ends the pile, whatever number stood before it.
void ReadPile(std::istream& in, std::deque<SCardRef>& pile) {
    int count = 0;
    in >> count;
    // These two calls take the ':' and the '{' that follow the count.
    in.get();
    in.get();
    for (;;) {
        in >> std::ws;
        if (!in || in.peek() == '}') {
            in.get();
            return;
        }
        SCardRef card;
        // A card that cannot be read ends the pile, and the cards before it stay.
        if (!ReadCardRef(in, card))
            return;
        pile.push_back(card);
    }
}

// The seed of ORBHOLD_DEAL_SEED (a decimal number below 2^32), with which a test fixes a program's deals.
std::optional<uint32_t> DealSeedOfEnvironment() {
    const char* text = std::getenv("ORBHOLD_DEAL_SEED");
    // 4294967295, the largest seed, has ten digits. The limit also keeps the sum below from
    // overflowing 64 bits.
    if (!text || !*text || std::strlen(text) > 10)
        return std::nullopt;
    uint64_t seed = 0;
    for (const char* c = text; *c; ++c) {
        if (!std::isdigit(static_cast<unsigned char>(*c)))
            return std::nullopt;
        seed = seed * 10 + static_cast<uint64_t>(*c - '0');
    }
    // Ten digits can still be too large: 4294967296 is refused, and the generator then gets a
    // random seed.
    if (seed > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(seed);
}

// The process's own generator: the deck's order is this client's secret and never a shared decision.
std::mt19937& ShuffleGenerator() {
    // The environment is read once, at the first use; after that only SeedDealsForTest changes the
    // seed.
    static std::mt19937 generator{DealSeedOfEnvironment().value_or(std::random_device{}())};
    return generator;
}

} // namespace

void SeedDealsForTest(uint32_t seed) {
    ShuffleGenerator().seed(seed);
}

// Replaces both piles, so no card of an earlier top section stays ahead of the new ones. The cards
// are stored with house 0, not with m_house.
void CDeck::SetCards(const std::vector<int>& ids) {
    m_top.clear();
    m_main.clear();
    for (int id : ids)
        m_main.push_back({id, 0});
}

// The pair {7, 3} puts three copies of card 7 in a row; a count of zero or less adds none. Nothing
// is shuffled or journaled here.
void CDeck::SetCardCounts(const std::vector<std::pair<int, int>>& counts) {
    m_top.clear();
    m_main.clear();
    for (const auto& [id, count] : counts)
        for (int i = 0; i < count; ++i)
            m_main.push_back({id, 0});
}

void CDeck::SetupFromCollection(const CCardCollection& collection, int shuffle) {
    m_house = collection.GetHouse();
    SetCards(collection.GetCardIds());
    Finish(shuffle);
}

// The house comes from the caller because ReadText only skips the name in the text. It is set
// before Finish, whose journal line includes it.
void CDeck::SetupFromText(int house, const std::string& text, int shuffle) {
    m_house = house;
    std::istringstream in(text);
    ReadText(in);
    Finish(shuffle);
}

void CDeck::Finish(int shuffle) {
    // Only the value 1 shuffles; any other keeps the given order. The journal line follows the
    // shuffle, so it shows the order in which cards will be dealt.
    if (shuffle == 1)
        Shuffle();
    WriteJournalLine("DECK", ToText());
}

void CDeck::Shuffle() {
    if (m_main.empty())
        return;
    // The switch is this client's alone: it holds only where no other client's options count.
    const bool alone = !m_game || m_game->Options() == &GetLocalNinjaManager();
    // This switch is not in the table of game options, so its bits are 0 and it never shows up in
    // a challenge.
    if (alone && IsOptionSwitchOn(SConfigSwitch{"NoShuffle", "1", 0}))
        return;
    // Only m_main is shuffled; cards in m_top keep their places.
    std::shuffle(m_main.begin(), m_main.end(), ShuffleGenerator());
}

// With two cards in m_top and five in m_main, position 3 is m_main[1]. A position outside the deck
// gives an empty reference, whose card id 0 ends the loop in PeekTop.
SCardRef CDeck::Peek(int position) const {
    if (position < 0)
        return {};
    const auto index = static_cast<size_t>(position);
    if (index < m_top.size())
        return m_top[index];
    if (index - m_top.size() < m_main.size())
        return m_main[index - m_top.size()];
    return {};
}

// Cards already in out count towards n: with two there and n = 5, three are added, starting from
// the top of the deck. The answer is the size of out, not the number added.
int CDeck::PeekTop(std::vector<int>& out, int n) const {
    for (int position = 0; static_cast<int>(out.size()) < n; ++position) {
        const SCardRef card = Peek(position);
        if (card.cardId == 0)
            break;
        out.push_back(card.cardId);
    }
    return static_cast<int>(out.size());
}

int CDeck::RandomPosition() {
    if (!m_game)
        return 0;
    return m_game->Random().Roll(static_cast<uint32_t>(GetSize()), "SRandom");
}

// The card goes behind those already in m_top but ahead of all of m_main: after pushing 5 and then
// 6, Draw gives 5 first.
void CDeck::PushOnTop(int id, int house) {
    m_top.push_back({id, house == kDeckOwnHouse ? m_house : house});
}

void CDeck::Append(int id, int house) {
    m_main.push_back({id, house == kDeckOwnHouse ? m_house : house});
}

void CDeck::Insert(int position, int id, int house) {
    const SCardRef card{id, house};
    // Positions outside the deck go to the nearest end. With two cards in m_top, position 2
    // becomes the front of m_main, not the back of m_top.
    const size_t at = static_cast<size_t>(std::clamp(position, 0, GetSize()));
    if (at < m_top.size())
        m_top.insert(m_top.begin() + static_cast<std::ptrdiff_t>(at), card);
    else
        m_main.insert(m_main.begin() + static_cast<std::ptrdiff_t>(at - m_top.size()), card);
}

SCardRef CDeck::Draw() {
    std::deque<SCardRef>& pile = !m_top.empty() ? m_top : m_main;
    if (pile.empty())
        return {};
    const SCardRef card = pile.front();
    pile.pop_front();
    return card;
}

// The top cards keep their order and stay ahead of the rest. Answers how many were moved, 0 when
// there was no top section.
int CDeck::MergeTopSection() {
    const int count = static_cast<int>(m_top.size());
    m_main.insert(m_main.begin(), m_top.begin(), m_top.end());
    m_top.clear();
    return count;
}

void CDeck::Partition(const std::function<bool(const SCardRef&)>& pred) {
    if (LogTakes(kLogTrace))
        Log(kLogTrace) << "partition, before: " << ToText() << std::endl;
    // Merged first, so that the predicate sorts the whole deck and no top card stays ahead of the
    // matching ones. The stable partition keeps the order within both groups.
    MergeTopSection();
    std::stable_partition(m_main.begin(), m_main.end(), pred);
    if (LogTakes(kLogTrace))
        Log(kLogTrace) << "partition, after : " << ToText() << std::endl;
}

std::string CDeck::ToText() const {
    // Without a stream: a replay compares it after every turn.
    PT::CTextOut out;
    out << "CDeck {" << GetHouseName(m_house) << ' ';
    WritePile(out, m_top);
    out << ' ';
    WritePile(out, m_main);
    out << '}';
    return out.Take();
}

// Reads back what ToText writes, the top pile first. The house name is dropped and m_house stays
// as it is.
void CDeck::ReadText(std::istream& in) {
    m_top.clear();
    m_main.clear();
    std::string word;
    in >> word; // "CDeck"
    in >> std::ws;
    in.get(); // '{'
    // The house's name, empty for no house (the caller gives the house).
    if (!std::isspace(in.peek()))
        in >> word;
    ReadPile(in, m_top);
    ReadPile(in, m_main);
    in >> std::ws;
    // Takes the deck's own closing brace, so that the stream stands behind the whole deck.
    in.get();
}

// Answers the chooser's result, 9 for a built deck, or 16 when none could be built; in that last
// case deck and text stay untouched.
int ChooseOrBuildDeck(IDeckFileChooser& chooser, const std::string& name,
                      const CCardCollection& playerCollection, CDeck& deck, std::string& text,
                      const std::string& title) {
    Log(kLogDetail) << "COD(" << name << ")" << std::endl;
    CCardCollection chosen('O');
    CCardCollection built('O');
    // Points to whichever collection is used, so that the steps at the end serve both.
    CCardCollection* deckCollection = &chosen;
    constexpr int kAttempts = 3;
    // The start value must count as no deck, or the loop would never ask.
    int result = 16;
    for (int attempt = 1; attempt <= kAttempts && IsNoDeckResult(result); ++attempt) {
        // The reminder comes before the second and third attempts, as "[2 of 3]" and "[3 of 3]".
        if (attempt > 1)
            MakeSquawkSentry(kLogMilestone, plat::MB_OK) << "You must choose a deck, or click the\n\r"
                                                         << " \"Build Me a Deck\" button.  Try again!\n\r"
                                                         << "[" << attempt << " of " << kAttempts << "]";
        result = chooser.ChooseOrOpenDeckFile(name, playerCollection, chosen, 3, title);
    }
    if (IsNoDeckResult(result)) {
        Log(kLogDetail) << "  COD: Building deck ..." << std::endl;
        if (!CCardCollection::BuildDeckForDominantHouse(playerCollection, built)) {
            MakeSquawkSentry(kLogSystem, plat::MB_OK)
                << "Not enough cards in collection to build a playable deck!";
            return 16;
        }
        result = 9;
        deckCollection = &built;
    }
    // Dealt copy by copy (list format 10: every copy in the card list), then back to a deck file's form.
    deckCollection->SetListFormat(10);
    Log(kLogDetail) << "  COD: Assigning ..." << std::endl;
    deck.SetupFromCollection(*deckCollection, 1);
    // Only after the deck has taken its cards, since it needs the copy-by-copy list. The text
    // describes the collection, not the shuffled order.
    deckCollection->SetListFormat(30);
    text = CollectionText(*deckCollection);
    return result;
}
