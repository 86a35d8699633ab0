/*
 * Live orders become packet chains in the MakeChain methods, and chains become groups, spells,
 * structures and mana choices again in Execute. Each Replay_ checks a chain packet by packet
 * against the world and stores its results in a per-side member array, where slot 0 is the local
 * player and slot 1 the opponent. HandOver then reads those slots, passes the results on or acts
 * on them, and empties them for the next turn. A packet that fails a check is reported through
 * BadOrder and leaves a null in its place, so the packets after it are still handled and results
 * and packets keep the same index.
 */
#include "kestrane/world/order_batches.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/set_mana.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/mana.h"
#include "yd/ydnode/ydnode.h"

namespace {

// These are masks, not single values: 12 is 4 | 8, so a target type of 4 or of 8 passes the group
// test. kTargetWorld is the exception, since RebuildRemote_ compares it for equality.
constexpr int kTargetMinion = 3;
constexpr int kTargetGroup = 12;
constexpr int kTargetSquareKinds = 16 | 32 | 64;
constexpr int kTargetWorld = 128;

// A missing square becomes (-1,-1), which still fits in a packet. RebuildRemote_ takes a negative
// x to mean that the order names no square.
CPoint CellOf(const CSquare* square) {
    return square ? square->GetPos() : CPoint{-1, -1};
}

std::string CellText(CPoint cell) {
    return "(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
}

// A null chain and a chain of another kind both come back as null, so the HandOver methods need
// only one test to skip a side.
template <class Chain> const Chain* As(const BOrderChain* chain) {
    return dynamic_cast<const Chain*>(chain);
}

// Gathers what the packets of one side rebuilt, in packet order, leaving out what was refused.
template <class Packet, class T> class SCollectVisitor_ final : public TOrderVisitor<Packet> {
public:
    // Only a reference to the results is kept, so the batch must not clear its slot until Accept
    // has finished. The HandOver methods therefore clear it after they have used m_out.
    explicit SCollectVisitor_(const std::vector<T>& built) : m_built(built) {}
    void VisitT(const Packet&, size_t index) override {
        // The index is the packet's place in the chain. With results {g0, null, g2}, m_out ends as
        // {g0, g2}; packets beyond the end of the results add nothing.
        if (index < m_built.size() && m_built[index])
            m_out.push_back(m_built[index]);
    }
    std::vector<T> m_out;

private:
    const std::vector<T>& m_built;
};

} // namespace

uint32_t WallClockSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

void COrderBatch::Execute(const BOrderChain* local, const BOrderChain* remote) {
    if (local)
        Replay_(*local, -1);
    if (remote)
        Replay_(*remote, 0);
    // This runs even when both chains are null. The agent then gets two empty lists for moves or
    // spells, and the training batch still empties its list of trained recruits.
    HandOver(local, remote);
}

// --- moves ---

std::unique_ptr<CMoveChain> CMoveBatch::MakeChain(YDNode<CGroup>* groups) {
    if (!groups)
        return nullptr;
    auto chain = std::make_unique<CMoveChain>();
    for (YDNode<CGroup>* node = groups; node; node = node->GetNext()) {
        CGroup* group = node->GetValue();
        if (!group)
            continue;
        const CGroupMove* move = group->GetGroupMove();
        chain->m_packets.push_back({CellOf(move->GetToSquare()), CellOf(move->GetFromSquare())});
    }
    // A list whose nodes all hold null gives an empty chain here, not a null one.
    return chain;
}

// The local side is replayed too: its groups already stand in the world with a move, and
// SetToSquare is applied to them again from the packet.
void CMoveBatch::Replay_(const BOrderChain& chain, int side) {
    std::vector<CGroup*>& built = m_groups[Slot_(side)];
    built.clear();
    const CMoveChain* moves = As<CMoveChain>(&chain);
    if (!KS_CHECK(moves != nullptr))
        return;
    CPlayer* player = m_agent.PlayerBySide(side);
    for (const CMovePacket& packet : moves->m_packets) {
        // The null goes in before any check, so every continue below leaves the packet marked as
        // refused and the indices stay in step.
        built.push_back(nullptr);
        const std::string what = "The move from " + CellText(packet.m_from) + " to " + CellText(packet.m_to);
        CGroup* group = m_agent.GroupAt(packet.m_from, side);
        // The side goes along with the cell because packet cells are written in the sender's own
        // view of the board.
        CSquare* to = m_agent.SquareAt(packet.m_to, side);
        if (!group || !to) {
            m_agent.BadOrder(what + " names a square or group that does not exist");
            continue;
        }
        // The search through built allows a group one accepted move per chain. If the packet from
        // (2,3) was accepted, a second one that finds the same group is refused. The null just
        // pushed for this packet cannot match, and a group whose earlier packet was refused may
        // still be ordered.
        if (group->GetController() != player || std::find(built.begin(), built.end(), group) != built.end()) {
            m_agent.BadOrder(what + " is not the orderer's to give");
            continue;
        }
        // -1 means the step was not taken. The move is then cancelled, so that the refused order
        // does not leave the group with a planned move.
        if (group->GetGroupMove()->SetToSquare(to) == -1) {
            group->CancelMove();
            m_agent.BadOrder(what + " is no step");
            continue;
        }
        built.back() = group;
    }
}

void CMoveBatch::HandOver(const BOrderChain* local, const BOrderChain* remote) {
    YDNode<CGroup>* lists[2] = {nullptr, nullptr};
    const BOrderChain* chains[2] = {local, remote};
    for (size_t slot = 0; slot < 2; ++slot) {
        const CMoveChain* chain = As<CMoveChain>(chains[slot]);
        if (!chain)
            continue;
        SCollectVisitor_<CMovePacket, CGroup*> collect(m_groups[slot]);
        chain->Accept(collect);
        for (CGroup* group : collect.m_out)
            YDNode<CGroup>::Append(lists[slot], group);
        m_groups[slot].clear();
    }
    // Both sides go over in one call, with null for a side that has no accepted move. The list
    // nodes built above are not freed here.
    m_agent.SetTurnMoves(lists[0], lists[1]);
}

// --- spells ---

std::unique_ptr<CSpellChain> CSpellBatch::MakeChain(CSpellNode* potents) const {
    if (!potents)
        return nullptr;
    auto chain = std::make_unique<CSpellChain>();
    for (CSpellNode* node = potents; node; node = node->GetNextRaw()) {
        CSpell* spell = node->GetSpell();
        CSpellTarget* target = spell ? GetSpellTarget(spell) : nullptr;
        if (!spell || !target)
            continue;
        CSpellPacket packet;
        packet.m_id = spell->GetId();
        packet.m_targetType = spell->GetTargetType();
        packet.m_time = m_clock();
        const CSquare* square = nullptr;
        // The target type decides what the target pointer is cast to, so the masks have to be
        // tested before the cast. A minion has no identity of its own in the packet: it travels as
        // its group's square plus its index in the group, and -1 stands for no group.
        if (packet.m_targetType & kTargetMinion) {
            auto* minion = static_cast<YDCreature*>(target);
            CGroup* group = minion->GetGroup();
            square = group ? group->GetSquare() : nullptr;
            packet.m_position = group ? group->IndexOf(minion) : -1;
        } else if (packet.m_targetType & kTargetGroup) {
            // A group spell ordered on a group holds no minion yet: its group is the one it is bound to.
            CGroup* group = spell->GetGroup() ? spell->GetGroup() : spell->GetBoundGroup();
            square = group ? group->GetSquare() : nullptr;
        } else if (packet.m_targetType & kTargetSquareKinds) {
            square = spell->GetSquare();
        }
        // A spell that matches none of the three masks, such as one on the world, still has a null
        // square here and is sent with the cell (-1,-1).
        packet.m_cell = CellOf(square);
        packet.m_quantity = spell->GetQuantity();
        // The caster's own spell takes the cost its order carries, as the other client's copy does: a spell
        // that reads its cost when it is set (one lasting as many turns as it costs) counts alike on both,
        // also when the card had no cost of its own and showed the printed one.
        CSpellCost cost = spell->GetBaseCost();
        spell->SetCost(cost);
        // The flag true writes the cost into the packet's text; RebuildRemote_ passes false to
        // read it back.
        cost.TextForm(packet.m_cost, true, 0);
        // The reference serves both sides: Replay_ uses it to find the local player's live spell,
        // and RebuildRemote_ gives it to the opponent's copy.
        packet.m_reference = SpellRefText(spell->StampedRef());
        chain->m_packets.push_back(packet);
    }
    return chain;
}

void CSpellBatch::Replay_(const BOrderChain& chain, int side) {
    std::vector<TCountedRef<CSpell>>& built = m_spells[Slot_(side)];
    built.clear();
    const CSpellChain* spells = As<CSpellChain>(&chain);
    if (!KS_CHECK(spells != nullptr))
        return;
    for (const CSpellPacket& packet : spells->m_packets) {
        // Only the opponent's spells are created anew. A refused one comes back as an empty
        // reference and is stored all the same, which keeps the slot parallel to the packets.
        if (side != -1) {
            built.emplace_back(RebuildRemote_(packet));
            continue;
        }
        // The local player's potent is bound, paid and offered to its target already: it is found again
        // by the reference the text carries.
        SSpellRef ref;
        // ref.id is used only if the text could be read; otherwise the spell counts as not found.
        // The id comparison that follows also rejects a reference that leads to a different spell.
        CSpell* own = ReadSpellRef(packet.m_reference, ref) ? m_agent.OwnPotent(ref.id) : nullptr;
        if (!own || own->GetId() != packet.m_id) {
            m_agent.BadOrder("Our own spell " + std::to_string(packet.m_id) +
                             " is no longer among the potents");
            built.emplace_back(nullptr);
            continue;
        }
        // The capture time is the seed on both clients, for the issuer's spell as for the rebuilt copy.
        own->SetSeed(static_cast<int>(packet.m_time));
        built.emplace_back(own);
    }
}

TCountedRef<CSpell> CSpellBatch::RebuildRemote_(const CSpellPacket& packet) {
    CSquare* square = packet.m_cell.x >= 0 ? m_agent.SquareAt(packet.m_cell, 0) : nullptr;
    CGroup* group = square ? square->GetGroup() : nullptr;
    CSpellTarget* target = nullptr;
    // The masks are tested in the same order as in MakeChain, so a type with bits from two of them
    // resolves alike at both ends: 18 is 16 | 2 and is treated as a minion target in both places.
    if (packet.m_targetType & kTargetMinion)
        target = group ? group->GetMinionAt(packet.m_position) : nullptr;
    else if (packet.m_targetType & kTargetGroup)
        target = group;
    else if (packet.m_targetType & kTargetSquareKinds)
        target = square;
    else if (packet.m_targetType == kTargetWorld)
        target = m_agent.PlayerBySide(0)->Game().Kernel()->GetWorldTarget();
    const std::string spellName = "spell " + std::to_string(packet.m_id);
    // A missing target is refused before any spell is created. This covers an absent square, an
    // empty square for a group or minion order, and a position that yields no minion.
    if (!target) {
        m_agent.BadOrder("The target of " + spellName + " does not exist");
        return {};
    }
    CPlayer* player = m_agent.PlayerBySide(0);
    TCountedRef<CSpell> spell(CreateSpellById(packet.m_id, player));
    if (!spell) {
        m_agent.BadOrder("Spell " + std::to_string(packet.m_id) + " does not exist");
        return {};
    }
    // The target was picked by the packet's type, so the spell's own type must be the same.
    // Without this check the setters below could bind a kind of target that the spell does not
    // take.
    if (spell->GetTargetType() != packet.m_targetType) {
        m_agent.BadOrder("Spell " + std::to_string(packet.m_id) + " ordered on the wrong kind of target");
        return {};
    }
    spell->SetGame(&player->Game());
    // A spell on the world matches no branch and gets no binding here.
    if (packet.m_targetType & kTargetMinion)
        spell->SetCreature(static_cast<YDCreature*>(target));
    else if (packet.m_targetType & kTargetGroup)
        spell->SetGroup(group);
    else if (packet.m_targetType & kTargetSquareKinds)
        spell->SetSquare(square);
    spell->SetQuantity(packet.m_quantity);
    // The cast matches the one made for the local player's spell, so both clients get the same
    // seed even when the time exceeds the range of int: 3000000000 becomes -1294967296 on both.
    spell->SetSeed(static_cast<int>(packet.m_time));
    // The cost the issuer's spell had (in its deck's house, as it moved on in its hand): the hooks that read
    // a spell's cost must answer alike on both clients.
    CSpellCost cost;
    // TextForm uses the same text parameter for reading and writing and so needs a modifiable
    // string, while the packet is const.
    std::string costText = packet.m_cost;
    // An unreadable cost is reported but does not refuse the order: the spell keeps the cost it
    // was created with and is still returned.
    if (cost.TextForm(costText, false, 0))
        spell->SetCost(cost);
    else
        m_agent.BadOrder("The cost of " + spellName + " cannot be read");
    SSpellRef ref;
    if (ReadSpellRef(packet.m_reference, ref))
        spell->SetSelfRef(ref);
    return spell;
}

void CSpellBatch::HandOver(const BOrderChain* local, const BOrderChain* remote) {
    CSpellNode* lists[2] = {nullptr, nullptr};
    const BOrderChain* chains[2] = {local, remote};
    for (size_t slot = 0; slot < 2; ++slot) {
        const CSpellChain* chain = As<CSpellChain>(chains[slot]);
        if (!chain)
            continue;
        SCollectVisitor_<CSpellPacket, TCountedRef<CSpell>> collect(m_spells[slot]);
        chain->Accept(collect);
        for (const TCountedRef<CSpell>& spell : collect.m_out)
            AddSpellToList(lists[slot], spell.Get());
        // Clearing the slot gives up the batch's counted references, so it has to come after the
        // spells were added to the list.
        m_spells[slot].clear();
    }
    m_agent.SetTurnSpells(lists[0], lists[1]);
}

// --- training ---

std::unique_ptr<CTrainChain> CTrainBatch::MakeChain(const std::vector<YDCreature*>& trainees,
                                                    CRecruitFactory* keep,
                                                    const std::vector<std::pair<CPoint, int>>& choices,
                                                    int orderer) {
    auto chain = std::make_unique<CTrainChain>();
    for (YDCreature* recruit : trainees) {
        CTrainPacket packet;
        CGroup* group = recruit->GetGroup();
        CSquare* square = group ? group->GetSquare() : nullptr;
        // If the recruit has no square, the check fails and the packet keeps its default cell, but
        // it is still sent.
        if (KS_CHECK(square != nullptr))
            packet.m_cell = square->GetPos();
        packet.m_house = recruit->GetHouse();
        packet.m_minionType = recruit->GetMinionType();
        CPlayer* controller = recruit->GetController();
        // A recruit without a controller is sent with owner 2. Replay_ accepts a training packet
        // only when its owner equals the orderer's index.
        packet.m_owner = controller ? controller->GetIndex() : 2;
        chain->m_packets.push_back(packet);
    }
    // The keep may be null, and then no novices are added. A novice whose mana order is 0 is left
    // out; one with mana order 4 is sent with minion type -4.
    CPlayer* owner = keep ? keep->GetOwner() : nullptr;
    if (owner && keep->GetSquare())
        for (const auto& novice : keep->GetNovices())
            if (novice && novice->GetManaOrder() != 0)
                chain->m_packets.push_back({-novice->GetManaOrder(), novice->GetNation(),
                                            keep->GetSquare()->GetPos(), owner->GetIndex()});
    for (const auto& [cell, kind] : choices)
        chain->m_packets.push_back({-kind, 0, cell, orderer});
    // Three sources feed the chain, so whether there is anything to send is known only at the end.
    if (chain->m_packets.empty())
        return nullptr;
    return chain;
}

void CTrainBatch::Replay_(const BOrderChain& chain, int side) {
    std::vector<CRecruitFactory*>& built = m_structures[Slot_(side)];
    built.clear();
    const CTrainChain* training = As<CTrainChain>(&chain);
    if (!KS_CHECK(training != nullptr))
        return;
    m_choices[Slot_(side)].clear();
    CPlayer* player = m_agent.PlayerBySide(side);
    for (const CTrainPacket& packet : training->m_packets) {
        // Mana choices get a null here as well, although they may be accepted. Their result goes
        // to m_choices, and the null makes HandOver skip them in its training loop.
        built.push_back(nullptr);
        if (packet.IsManaChoice()) {
            ReplayManaChoice_(packet, side);
            continue;
        }
        CSquare* square = m_agent.SquareAt(packet.m_cell, side);
        CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
        const std::string what =
            "Training of a " + std::to_string(packet.m_minionType) + " at " + CellText(packet.m_cell);
        if (!structure) {
            m_agent.BadOrder(what + ": no structure there");
            continue;
        }
        // Both the owner named in the packet and the structure's actual owner must be the orderer.
        if (packet.m_owner != player->GetIndex() || structure->GetOwner() != player) {
            m_agent.BadOrder(what + ": not the orderer's structure");
            continue;
        }
        // Nothing is trained yet; HandOver does that. The same structure may appear for several
        // packets, one for each recruit.
        built.back() = structure;
    }
}

void CTrainBatch::ReplayManaChoice_(const CTrainPacket& packet, int side) {
    CPlayer* player = m_agent.PlayerBySide(side);
    // The value is widened before it is negated, because the lowest 32-bit number has no 32-bit
    // negation: -2147483648 becomes 2147483648 here.
    const int64_t kind = -static_cast<int64_t>(packet.m_minionType);
    const std::string what = "The mana choice " + std::to_string(kind) + " at " + CellText(packet.m_cell);
    // The upper bound is tested first, so a kind too large for int never reaches the cast.
    if (kind > kManaWorld || !IsChosenManaKind(static_cast<int>(kind))) {
        m_agent.BadOrder(what + ": no mana kind");
        return;
    }
    CSquare* square = m_agent.SquareAt(packet.m_cell, side);
    if (!square) {
        m_agent.BadOrder(what + ": no square there");
        return;
    }
    CPlayer* chooser = GetManaChooserAt(square);
    if (!chooser) {
        m_agent.BadOrder(what + ": nothing there takes a mana choice");
        return;
    }
    if (!player || packet.m_owner != player->GetIndex() || chooser != player) {
        m_agent.BadOrder(what + ": not the orderer's to choose");
        return;
    }
    // Being the chooser of the square is not enough: the choice must also be one the player still
    // owes.
    if (!m_agent.IsManaChoiceOwed(square, player)) {
        m_agent.BadOrder(what + ": the orderer was not asked for it");
        return;
    }
    // The choice is only noted here. HandOver applies it once both sides have been replayed, so
    // that the order between the players can be fixed there.
    m_choices[Slot_(side)].emplace_back(square, static_cast<int>(kind));
}

void CTrainBatch::HandOver(const BOrderChain*, const BOrderChain* remote) {
    // The local player's recruits were trained when the orders were given; the opponent's are trained now.
    m_trained.clear();
    const CTrainChain* chain = As<CTrainChain>(remote);
    // Only slot 1 is trained from; the local side's structures were collected by the checks in
    // Replay_ and are simply dropped below.
    std::vector<CRecruitFactory*>& structures = m_structures[1];
    if (chain)
        for (size_t i = 0; i < chain->m_packets.size() && i < structures.size(); ++i) {
            const CTrainPacket& packet = chain->m_packets[i];
            if (!structures[i])
                continue;
            if (packet.m_minionType < 0) {
                // A novice trained into mana: the pool and the keep's production grow on both clients. The
                // number comes from outside: the lowest one has no negation.
                const int kind = packet.m_minionType == INT32_MIN ? 0 : -packet.m_minionType;
                // The kind is checked first, so the structure is not asked to train into a number
                // that is no mana kind.
                if (!IsChosenManaKind(kind) ||
                    !structures[i]->OrderManaTrainingAt(-1, packet.m_house, 1, kind))
                    m_agent.BadOrder("Training into mana " + std::to_string(kind) + " at " +
                                     CellText(packet.m_cell) + ": refused");
                continue;
            }
            if (YDCreature* recruit =
                    structures[i]->OrderTrainingAt(-1, packet.m_house, 1, packet.m_minionType))
                m_trained.push_back(recruit);
            else
                m_agent.BadOrder("Training of a " + std::to_string(packet.m_minionType) + " at " +
                                 CellText(packet.m_cell) + ": refused");
        }
    m_structures[0].clear();
    m_structures[1].clear();
    // The mana choices of both players, red's first, alike on both clients: each square's spell that keeps
    // the mana, else its structure, makes the chosen kind from now on.
    CPlayer* players[2] = {m_agent.PlayerBySide(-1), m_agent.PlayerBySide(0)};
    // The player with index 0 goes first, whichever slot that is. On that player's client the
    // slots run 0, 1; on the other client the local player has the other index and they run 1, 0,
    // so both apply the choices in the same player order.
    const size_t first = players[0] && players[0]->GetIndex() == 0 ? 0 : 1;
    for (size_t slot : {first, 1 - first}) {
        for (const auto& [square, kind] : m_choices[slot]) {
            // The choice is settled before the mana is set, so it counts as settled even if
            // setting it is then refused.
            m_agent.SettleManaChoice(square);
            if (!SetManaThroughInterface(square, kind, players[slot]))
                m_agent.BadOrder("The mana choice " + std::to_string(kind) + " at " +
                                 CellText(square->GetPos()) + ": refused");
        }
        m_choices[slot].clear();
    }
}
