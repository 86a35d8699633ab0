#include "kestrane/lockstep/game_replay.h"

#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/lockstep/game_relay.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/potents.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/orders.h"
#include "kestrane/world/player.h"
#include "kestrane/world/state_digest.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr int kTargetWorld = 128;

CMsgGameOrders ReadOrders(const YDStringList& message) {
    CMsgGameOrders orders;
    SStringListReader reader(message);
    orders.Read(reader);
    return orders;
}

CSpell* HandCard(CMageDlg& kernel, int id, int slot) {
    CSpell* card = kernel.GetHand().GetAt(slot);
    return card && card->GetId() == id && !kernel.GetLocalPlayer()->GetOrders().HasPotent(card) ? card
                                                                                                : nullptr;
}

} // namespace

SGameRecording RecordLockstepGame(uint32_t seed, int turns, int groups) {
    SGameRecording recording;
    recording.seed = seed;
    recording.groups = groups;
    CLockstepGame game(seed, groups);
    for (int t = 0; t < turns && !game.Over(); ++t) {
        if (!game.PlayTurn().InStep()) {
            recording.redDigests.clear();
            return recording;
        }
        recording.redDigests.push_back(StateDigest(game.RedKernel()));
        recording.redCards.push_back(game.Turns().back().redCards);
        recording.redCastSlots.push_back(game.Turns().back().redCastSlots);
        recording.redDiscardSlots.push_back(game.Turns().back().redDiscardSlot);
    }
    for (const auto& sent : game.Relay().History())
        if (sent.message.GetType() == kMsgGameOrders)
            recording.orders.push_back(
                SGameRecording::SOrders{sent.message, sent.fromRed, ReadOrders(sent.message).m_turn});
    return recording;
}

CGameReplay::CGameReplay(const SGameRecording& recording)
    : m_recording(recording), m_game(std::make_unique<CLockstepGame>(recording.seed, recording.groups)) {
    // Only the red kernel of the fresh game plays; nothing it does reaches the blue one.
    CMageDlg& kernel = Kernel();
    kernel.SetGameLink(nullptr);
    kernel.SetPlayMode(0);
    kernel.SetOrdersMode(2);
}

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

int GiveOrdersAgain(CMageDlg& kernel, const YDStringList& message, int* misses,
                    const std::vector<int>& castSlots) {
    int ignored = 0;
    int& missed = misses ? *misses : ignored;
    CPlayer* player = kernel.GetLocalPlayer();
    const CMsgGameOrders orders = ReadOrders(message);
    int given = 0;
    // The player's own orders, in its own view, in the order the player gave them: training, casts, moves.
    if (orders.m_training)
        for (const CTrainPacket& packet : orders.m_training->m_packets) {
            CSquare* square = kernel.GetSquareAt(packet.m_cell, true);
            CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
            const bool taken =
                packet.m_minionType < 0
                    ? structure && structure->OrderManaTrainingAt(-1, packet.m_house, 1, -packet.m_minionType)
                    : structure && structure->OrderTrainingAt(-1, packet.m_house, 1, packet.m_minionType);
            if (taken)
                ++given;
            else
                ++missed;
        }
    size_t cast = 0;
    if (orders.m_spells)
        for (const CSpellPacket& packet : orders.m_spells->m_packets) {
            // The card comes from the hand slot the player's came from; a card the hand lacks is made anew.
            const int slot = cast < castSlots.size() ? castSlots[cast] : -1;
            ++cast;
            TCountedRef<CSpell> spell(HandCard(kernel, packet.m_id, slot));
            if (!spell)
                spell = TCountedRef<CSpell>(CreateSpellById(packet.m_id, player));
            if (!spell) {
                ++missed;
                continue;
            }
            spell->SetGame(&kernel.Game());
            CSquare* square = packet.m_cell.x >= 0 ? kernel.GetSquareAt(packet.m_cell, true) : nullptr;
            const bool world = packet.m_targetType == kTargetWorld;
            if (!world && !sp_BindTarget(spell.Get(), square, packet.m_position, packet.m_targetType, 1)) {
                ++missed;
                continue;
            }
            // The player paid when giving the order; the replay pays the same.
            player->PaySpell(spell.Get());
            if (player->GetOrders().AddPotent(spell.Get()))
                ++given;
        }
    if (orders.m_moves)
        for (const CMovePacket& packet : orders.m_moves->m_packets) {
            CSquare* from = kernel.GetSquareAt(packet.m_from, true);
            CSquare* to = kernel.GetSquareAt(packet.m_to, true);
            CGroup* group = from ? from->GetGroup() : nullptr;
            if (!group || !to) {
                ++missed;
                continue;
            }
            MoveGroupTo(group, to);
            ++given;
        }
    return given;
}

bool CGameReplay::ReplayTurn() {
    CMageDlg& kernel = Kernel();
    const int turn = kernel.GetTurn();
    bool own = false;
    bool theirs = false;
    const auto& orders = m_recording.orders;
    for (; m_next < orders.size() && orders[m_next].turn == turn; ++m_next) {
        if (orders[m_next].fromRed) {
            const size_t index = static_cast<size_t>(m_turns);
            static const std::vector<int> kNone;
            GiveAgain_(orders[m_next].message,
                       index < m_recording.redCastSlots.size() ? m_recording.redCastSlots[index] : kNone);
            // The card the player dropped into the whirlpool goes again.
            const int discard =
                index < m_recording.redDiscardSlots.size() ? m_recording.redDiscardSlots[index] : -1;
            if (CSpell* card = kernel.GetHand().GetAt(discard))
                kernel.GetHand().SetDiscardChoice(card);
            own = kernel.SubmitOrders();
        } else {
            kernel.ReceiveGameMessage(orders[m_next].message, true);
            theirs = true;
        }
    }
    if (!own || !theirs)
        return false;
    m_game->Settle();
    ++m_turns;
    return kernel.GetTurn() == turn + 1;
}
