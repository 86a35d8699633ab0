// A stopped client's logged turns carried out again on a fresh kernel of the same game: our casts take the
// cards of the hand slots the log names, so the hand and the deck go on as the stopped client's did.
#include "kestrane/netgame/logged_turns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kestrane/lockstep/game_relay.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/netgame/game_log.h"
#include "kestrane/world/game_link.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/state_digest.h"
#include "platform/loop/presenter.h"
#include "pombrel/pttext/stringlist.h"

namespace {

class CSentNowhere final : public IGameLink {
public:
    void SendToOpponent(const YDStringList&) override { ++sent; }
    int sent = 0;
};

// Red's side of a lockstep game as its log holds it: every message both sides exchanged, in order, red's
// orders with the hand slots its casts and discard came from. Red's cards and state after the last turn.
struct SLoggedGame {
    std::vector<SLoggedMessage> messages;
    uint64_t cards = 0;
    uint64_t digest = 0;
    int casts = 0;
    int discards = 0;
};

SLoggedGame LogLockstepGame(uint32_t seed, int turns) {
    SLoggedGame logged;
    CLockstepGame game(seed);
    size_t seen = 0;
    for (int t = 0; t < turns; ++t) {
        const SLockstepTurn& turn = game.PlayTurn();
        EXPECT_TRUE(turn.InStep()) << "turn " << turn.turn;
        const auto& history = game.Relay().History();
        for (; seen < history.size(); ++seen) {
            SLoggedMessage message{history[seen].message, history[seen].fromRed ? -1 : 0, {}};
            if (history[seen].fromRed && message.message.GetType() == kMsgGameOrders) {
                message.hand.casts = turn.redCastSlots;
                message.hand.discard = turn.redDiscardSlot;
            }
            logged.messages.push_back(message);
        }
        logged.casts += static_cast<int>(turn.redCastSlots.size());
        logged.discards += turn.redDiscardSlot >= 0 ? 1 : 0;
        logged.cards = turn.redCards;
        logged.digest = turn.redDigest;
    }
    return logged;
}

TEST(LoggedTurns, OurCastsTakeTheCardsOfTheLoggedHandSlotsAndTheHandGoesOnAsItDid) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    constexpr uint32_t kSeed = 77;
    constexpr int kTurns = 10;
    const SLoggedGame logged = LogLockstepGame(kSeed, kTurns);
    ASSERT_GT(logged.casts, kTurns / 2) << "red hardly cast";
    CLockstepGame again(kSeed);
    CMageDlg& kernel = again.RedKernel();
    CSentNowhere link;
    kernel.SetGameLink(&link);
    const SLoggedTurns done = CarryOutLoggedTurns(kernel, logged.messages);
    kernel.SetGameLink(nullptr);
    EXPECT_EQ(done.turns, kTurns);
    EXPECT_EQ(done.misses, 0);
    EXPECT_GT(link.sent, 0) << "our orders and checksums went to the link";
    EXPECT_EQ(LocalCardsDigest(kernel), logged.cards) << "the hand and the deck drifted";
    EXPECT_EQ(StateDigest(kernel), logged.digest);
}

} // namespace
