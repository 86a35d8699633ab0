/*
 * Records red's side of a lockstep game and plays it again into a fresh kernel. Recording runs
 * PlayTurn, keeps red's digests and hand slots after each turn, and takes the order messages from
 * the relay's history once the last turn is done. Replaying walks those orders with one forward
 * cursor, giving red's own orders again and passing blue's in as received messages. The recording
 * is held by reference, so it must outlive the replay, and entry 0 of its per-turn lists belongs
 * to the first turn.
 */
#include "kestrane/lockstep/game_replay.h"

#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/lockstep/game_relay.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/order_replay.h"
#include "kestrane/services/potents.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/state_digest.h"
#include "pombrel/ptlog/logstream.h"

namespace {

CMsgGameOrders ReadOrders(const YDStringList& message) {
    CMsgGameOrders orders;
    SStringListReader reader(message);
    orders.Read(reader);
    return orders;
}

} // namespace

SGameRecording RecordLockstepGame(uint32_t seed, int turns, int groups) {
    SGameRecording recording;
    recording.seed = seed;
    recording.groups = groups;
    // Made from the recording, not from the arguments, so that a replay built from the same fields
    // begins alike.
    const std::unique_ptr<CLockstepGame> game = MakeRecordedGame(recording);
    RecordTurns(*game, turns, recording);
    return recording;
}

std::unique_ptr<CLockstepGame> MakeRecordedGame(const SGameRecording& recording) {
    auto game = std::make_unique<CLockstepGame>(recording.seed, recording.groups, recording.deck);
    // Runs after the constructor has commenced and settled both sides, so the set-up finds a dealt
    // board.
    if (recording.setUp)
        recording.setUp(*game);
    return game;
}

bool RecordTurns(CLockstepGame& game, int turns, SGameRecording& recording) {
    for (int t = 0; t < turns && !game.Over(); ++t) {
        // A turn that leaves step is not recorded. The digests of the earlier turns go too, and
        // the order list is not collected.
        if (!game.PlayTurn().InStep()) {
            recording.redDigests.clear();
            return false;
        }
        recording.redDigests.push_back(StateDigest(game.RedKernel()));
        recording.redCards.push_back(game.Turns().back().redCards);
        recording.redCastSlots.push_back(game.Turns().back().redCastSlots);
        recording.redDiscardSlots.push_back(game.Turns().back().redDiscardSlot);
    }
    // The orders are rebuilt from the history, while the per-turn lists above are appended to.
    // Each order carries the turn read from its own message, which ReplayTurn matches against the
    // kernel's.
    recording.orders.clear();
    for (const auto& sent : game.Relay().History())
        if (sent.message.GetType() == kMsgGameOrders)
            recording.orders.push_back(
                SGameRecording::SOrders{sent.message, sent.fromRed, ReadOrders(sent.message).m_turn});
    return true;
}

CGameReplay::CGameReplay(const SGameRecording& recording)
    : m_recording(recording),
      m_game(std::make_unique<CLockstepGame>(recording.seed, recording.groups, recording.deck)) {
    // Only the red kernel of the fresh game plays; nothing it does reaches the blue one.
    CMageDlg& kernel = Kernel();
    kernel.SetGameLink(nullptr);
    kernel.SetPlayMode(EPlayMode::Replay);
    kernel.SetOrdersMode(EOrdersMode::Replayed);
    // The replaying kernel takes its set-up as a replay, as it takes everything after.
    if (recording.setUp)
        recording.setUp(*m_game);
}

// Defined here because the unique_ptr needs the complete CLockstepGame to delete it, and the
// header only declares that class.
CGameReplay::~CGameReplay() = default;

CMageDlg& CGameReplay::Kernel() {
    return m_game->RedKernel();
}

uint64_t CGameReplay::Digest() {
    return StateDigest(Kernel());
}

uint64_t CGameReplay::CardsDigest() {
    return LocalCardsDigest(Kernel());
}

int CGameReplay::GiveAgain_(const YDStringList& message, const std::vector<int>& castSlots) {
    return GiveOrdersAgain(Kernel(), message, &m_misses, castSlots);
}

// Takes the run of orders stamped with the kernel's current turn. It succeeds when red's were
// submitted, blue's arrived and the turn number rose by exactly one: orders of turn 3 must leave
// the kernel at turn 4.
bool CGameReplay::ReplayTurn() {
    CMageDlg& kernel = Kernel();
    const int turn = kernel.GetTurn();
    bool own = false;
    bool theirs = false;
    const auto& orders = m_recording.orders;
    for (; m_next < orders.size() && orders[m_next].turn == turn; ++m_next) {
        if (orders[m_next].fromRed) {
            // Counts replayed turns from 0, unlike the kernel's turn number, so the first replayed
            // turn reads entry 0.
            const size_t index = static_cast<size_t>(m_turns);
            static const std::vector<int> kNone;
            GiveAgain_(orders[m_next].message,
                       index < m_recording.redCastSlots.size() ? m_recording.redCastSlots[index] : kNone);
            // The card the player dropped into the whirlpool goes again.
            const int discard =
                index < m_recording.redDiscardSlots.size() ? m_recording.redDiscardSlots[index] : -1;
            if (CSpell* card = kernel.GetHand().GetAt(discard))
                kernel.GetHand().SetDiscardChoice(card);
            // Handed in only after the casts and the discard choice are in place.
            own = kernel.SubmitOrders();
        } else {
            kernel.ReceiveGameMessage(orders[m_next].message, true);
            theirs = true;
        }
    }
    if (!own || !theirs)
        return false;
    // The relay and the loop run dry here, so the turn number read below shows whether the turn
    // was played.
    m_game->Settle();
    ++m_turns;
    return kernel.GetTurn() == turn + 1;
}
