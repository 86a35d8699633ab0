/*
 * Runs two kernels against each other in one process and records after each turn whether they
 * still agree. Each side has its own world, rules, seeded driver and game start, while one relay
 * and one manual event loop serve both. A side must be commenced before PlayTurn, because Commence
 * creates its driver. PlayTurn lets both drivers give orders, settles the relay and the loop, then
 * stores the sums and digests that InStep compares.
 */
#include "kestrane/lockstep/lockstep_game.h"

#include <algorithm>
#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/lockstep/game_relay.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_checksum.h"
#include "kestrane/world/order_batches.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/scoll/card_collection.h"

namespace {

std::string Summary(CMageDlg& kernel) {
    SGameSum_ sum(kernel.IsLocalRed());
    SumBoard(sum, kernel.GetBoard(), kernel.IsLocalRed());
    return sum.SummaryText();
}

} // namespace

// Both sides commence with the same seed, which the two boards need in order to match. Settle then
// carries whatever the starts sent or posted.
CLockstepGame::CLockstepGame(uint32_t seed, int groups, std::vector<int> deck, SLockstepBoard board)
    : CLockstepGame(SLater{}, groups, std::move(deck), board) {
    // Both sides begin as every game begins, each with its own driver's deck.
    Commence(true, seed);
    Commence(false, seed);
    Settle();
}

// Members are initialised in the order they are declared, so the loop and its scope are in place
// before either world is made, and the rules exist before the kernels are given pointers to them.
CLockstepGame::CLockstepGame(SLater, int groups, std::vector<int> deck, SLockstepBoard board)
    : m_groups(groups), m_deck(std::move(deck)), m_board(board), m_loopScope(m_loop),
      m_redRules(std::make_unique<CBoardTurnRules>()), m_blueRules(std::make_unique<CBoardTurnRules>()),
      m_red(std::make_unique<CTestWorld>(true)), m_blue(std::make_unique<CTestWorld>(false)) {
    RegisterLockstepCards();
    // The mana question is left unanswered: the drivers choose the kinds (now and then) as they order.
    m_red->Presenter().SetDefaultManaKind(0);
    m_blue->Presenter().SetDefaultManaKind(0);
    RedKernel().SetArrivalRules(m_redRules.get());
    BlueKernel().SetArrivalRules(m_blueRules.get());
    m_relay = std::make_unique<CGameRelay>(RedKernel(), BlueKernel());
    // A spell order's capture time seeds the spell: a clock of the game's own, so that a seed plays the same
    // game on every run.
    for (CMageDlg* kernel : {&RedKernel(), &BlueKernel()}) {
        const uint32_t side = kernel == &RedKernel() ? 0u : 1u;
        // The seed is read when the clock is asked, not here, since Commence sets it later. With
        // seed 5 in turn 3, red's clock gives 5 * 7 + 0 + 180 = 215 and blue's 216.
        kernel->Turn().SpellBatch().SetClock([this, kernel, side] {
            return m_seeds[side] * 7u + side + static_cast<uint32_t>(kernel->Turn().Number()) * 60u;
        });
    }
}

void CLockstepGame::Commence(bool red, uint32_t seed, IDeckDealSeam* deck) {
    std::unique_ptr<COrdersDriver>& driver = red ? m_redDriver : m_blueDriver;
    std::unique_ptr<CSeededGameStart>& start = red ? m_redStart : m_blueStart;
    // An existing start means this side has begun; a second call changes nothing, not even the
    // seed.
    if (start)
        return;
    m_seeds[red ? 0 : 1] = seed;
    // Gives each side a driver seed of its own: seed 5 makes 11 for red and 12 for blue, seed 6
    // makes 13 and 14. The driver must exist before the start, which is handed a pointer to it.
    driver = std::make_unique<COrdersDriver>(seed * 2 + (red ? 1 : 2), m_deck);
    start = std::make_unique<CSeededGameStart>(red ? *m_red : *m_blue, m_groups, m_board, driver.get(), deck);
    start->Commence(seed);
}

// Takes things down in the reverse of their making: the relay and the starts were made from the
// worlds and go before them. The drivers, rules and loop are destroyed after this body, so they
// outlast the starts and worlds that were given them.
CLockstepGame::~CLockstepGame() {
    m_relay.reset();
    m_blueStart.reset();
    m_redStart.reset();
    m_blue.reset();
    m_red.reset();
}

int CLockstepGame::Battles() const {
    return m_redRules->BattlesFought();
}

CMageDlg& CLockstepGame::RedKernel() {
    return m_red->Kernel();
}

CMageDlg& CLockstepGame::BlueKernel() {
    return m_blue->Kernel();
}

bool CLockstepGame::DealBuiltDecks(const CCardCollection& pool, int redHouse, int blueHouse) {
    CCardCollection built[2] = {CCardCollection('O'), CCardCollection('O')};
    // Both decks are built before any kernel is touched, so a false return leaves the game as it
    // was.
    if (!CCardCollection::BuildDeckForHouse(pool, built[0], redHouse) ||
        !CCardCollection::BuildDeckForHouse(pool, built[1], blueHouse))
        return false;
    // Both kernels are told both houses, but below each is dealt only its own side's deck.
    for (CMageDlg* kernel : {&RedKernel(), &BlueKernel()}) {
        kernel->GetPlayer(0)->SetHouse(redHouse);
        kernel->GetPlayer(1)->SetHouse(blueHouse);
    }
    COrdersDriver* drivers[] = {m_redDriver.get(), m_blueDriver.get()};
    CMageDlg* kernels[] = {&RedKernel(), &BlueKernel()};
    for (size_t side = 0; side < 2; ++side) {
        // Dealt copy by copy, as the game deals a collection.
        built[side].SetListFormat(kListFormatPerCopy);
        std::vector<SCardRef> cards;
        for (int id : built[side].GetCardIds())
            cards.push_back({id, 0});
        drivers[side]->Shuffle(cards);
        kernels[side]->Cards().ClearHand(nullptr);
        kernels[side]->Cards().SetupDeck(built[side].GetHouse(), cards, 0);
        kernels[side]->Cards().Refill();
    }
    return true;
}

void CLockstepGame::SetAttacking(bool on) {
    m_redDriver->SetAttacking(on);
    m_blueDriver->SetAttacking(on);
}

void CLockstepGame::Settle() {
    // The loop is drained only when the relay had nothing to deliver. Work run by the loop can
    // send new messages, so this repeats until both report 0 in the same pass.
    while (m_relay->Deliver() > 0 || m_loop.DrainPosted() > 0) {
    }
}

size_t CLockstepGame::RunLoop() {
    return m_loop.DrainPosted();
}

// Fills in what can be read from the settled kernels. The other counts and red's hand slots are
// added by PlayTurn, which took them or their starting values before settling.
SLockstepTurn CLockstepGame::Record_(int casts) {
    SLockstepTurn record;
    record.turn = RedKernel().Turn().Number();
    record.redSum = Summary(RedKernel());
    record.blueSum = Summary(BlueKernel());
    record.redDigest = StateDigest(RedKernel());
    record.blueDigest = StateDigest(BlueKernel());
    record.redCards = LocalCardsDigest(RedKernel());
    record.blueCards = LocalCardsDigest(BlueKernel());
    record.casts = casts;
    return record;
}

const SLockstepTurn& CLockstepGame::PlayTurn() {
    // The drivers and rules keep running totals, so the turn's share is the difference: 4 discards
    // before and 5 after make 1.
    const int moves = m_redDriver->MovesSoFar() + m_blueDriver->MovesSoFar();
    const int trainings = m_redDriver->TrainingsSoFar() + m_blueDriver->TrainingsSoFar();
    const int battles = Battles();
    const int discards = m_redDriver->DiscardsSoFar() + m_blueDriver->DiscardsSoFar();
    int casts = m_redDriver->PlayTurn(RedKernel());
    casts += m_blueDriver->PlayTurn(BlueKernel());
    // Which of red's cards went where, while they are still in the hand.
    std::vector<int> castSlots;
    for (CSpellNode* node = RedKernel().GetLocalPlayer()->GetOrders().GetPotents(); node;
         node = node->GetNextRaw())
        castSlots.push_back(RedKernel().Cards().HandIndexOf(node->GetSpell()));
    const int discardSlot =
        RedKernel().Cards().Hand().GetDiscardChoice()
            ? RedKernel().Cards().HandIndexOf(RedKernel().Cards().Hand().GetDiscardChoice())
            : -1;
    // Everything above that looks into the hand must come before this, because settling plays the
    // turn and the hand changes.
    Settle();
    m_turns.push_back(Record_(casts));
    // A reference into m_turns, as is the one returned. The next PlayTurn may move the records, so
    // callers should copy what they want to keep.
    SLockstepTurn& record = m_turns.back();
    record.discards = m_redDriver->DiscardsSoFar() + m_blueDriver->DiscardsSoFar() - discards;
    record.redCastSlots = std::move(castSlots);
    record.redDiscardSlot = discardSlot;
    record.moves = m_redDriver->MovesSoFar() + m_blueDriver->MovesSoFar() - moves;
    record.trainings = m_redDriver->TrainingsSoFar() + m_blueDriver->TrainingsSoFar() - trainings;
    record.battles = Battles() - battles;
    return record;
}

// The turn that leaves step is played and recorded but not counted: if the fourth turn parts, the
// result is 3.
int CLockstepGame::Play(int turns) {
    int inStep = 0;
    for (int i = 0; i < turns && !Over(); ++i) {
        if (!PlayTurn().InStep())
            break;
        ++inStep;
    }
    return inStep;
}

bool CLockstepGame::Over() {
    return RedKernel().Turn().IsGameOver() && BlueKernel().Turn().IsGameOver();
}

std::string CLockstepGame::DigestDifference() {
    std::istringstream red(StateDigestText(RedKernel()));
    std::istringstream blue(StateDigestText(BlueKernel()));
    std::ostringstream out;
    std::string r;
    std::string b;
    // Goes on until both texts have ended, so extra lines on one side are reported against an
    // empty line on the other. Equal digests give an empty string.
    for (int line = 1;; ++line) {
        const bool moreRed = static_cast<bool>(std::getline(red, r));
        const bool moreBlue = static_cast<bool>(std::getline(blue, b));
        if (!moreRed && !moreBlue)
            break;
        if (r != b)
            out << "line " << line << "\n  red:  " << r << "\n  blue: " << b << '\n';
        // Once a stream has ended, getline leaves the string as it was. Without clearing, the
        // shorter text's last line would be compared again and again.
        r.clear();
        b.clear();
    }
    return out.str();
}
