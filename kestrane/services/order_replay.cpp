/*
 * Gives recorded orders again on a running kernel, from two sources: single journal records, with
 * one method for each kind, and a whole orders message, read by GiveOrdersAgain. Recorded cells
 * are turned into squares by GetSquareAt before the players, structures and groups are given their
 * orders. The record methods answer 0 or 1, where 1 can also stand for a record that was passed
 * over, while GiveOrdersAgain counts orders given and missed. Casts depend on hand slots, so the
 * hand has to match the one the orders were given from.
 */
#include "kestrane/services/order_replay.h"

#include <cstdint>
#include <cstdio>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/set_mana.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/potents.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/turn_clocks.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"

namespace {

CMsgGameOrders ReadOrders(const YDStringList& message) {
    CMsgGameOrders orders;
    SStringListReader reader(message);
    orders.Read(reader);
    return orders;
}

// Gives the card in the slot only if it has the wanted id and is not already among the player's
// orders; otherwise null. The last test keeps one card from being ordered twice when two casts
// name the same slot.
CSpell* HandCard(CMageDlg& kernel, int id, int slot) {
    CSpell* card = kernel.GetHand().GetAt(slot);
    return card && card->GetId() == id && !kernel.GetLocalPlayer()->GetOrders().HasPotent(card) ? card
                                                                                                : nullptr;
}

// Strips blanks only, no tabs or line ends. For "  ab " the first kept index is 2 and the last is
// 3, so the length is 3 - 2 + 1 = 2.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

CPoint RefCell(const STargetRef& ref) {
    return CPoint(ref.m_x, ref.m_y);
}

} // namespace

void CKernelReplay::SetWaitState(bool waiting) {
    m_kernel.Clocks().SetWaitState(waiting ? 2 : 0);
}

void CKernelReplay::ReturnToLobby() {
    m_kernel.ReturnToLobby();
}

void CKernelReplay::RunClock(int code, const std::string& text) {
    // The turn clocks are not replayed: only what they said is kept in the log.
    Log(kLogDetail) << "CMD: replayed clock " << code << ' ' << text << std::endl;
}

void CKernelReplay::ReplayChat(const RKio& record) {
    // Other records that arrive here have no effect. The command applies its own refusals again,
    // so a replay in a game where adding is not allowed leaves the deck alone.
    if (const auto* add = dynamic_cast<const SKioAddCard*>(&record))
        AddCardCommand(m_kernel, add->m_cardText, static_cast<int>(add->m_count));
}

int CKernelReplay::ReplayCast(const RKio& record) {
    const auto* cast = dynamic_cast<const SKioCastPotent*>(&record);
    if (!KS_CHECK(cast != nullptr))
        return 0;
    CSpell* spell = m_hand.GetAt(cast->m_handPosition);
    if (!spell)
        return 0;
    // The slot alone does not prove that the right card is there. If the hand has drifted from the
    // recorded one, the names differ and nothing is cast.
    if (!KS_CHECK(spell->GetName() == cast->m_spellName))
        return 0;
    const STargetRef& ref = cast->m_targetRef;
    // A record without a target stands for a cast that was taken back.
    if (ref.m_kind == kTargetRefNothing) {
        sp_UncastPotent(spell);
        return 1;
    }
    CSpellTarget* target = nullptr;
    if (ref.m_kind == kTargetRefWhirlpool) {
        target = m_kernel.GetWhirlpool();
    } else {
        // For a globe target the recorded cell is not read and the square stays null; the spell's
        // own target type then decides the binding.
        CSquare* square = ref.m_kind == kTargetRefGlobe ? nullptr : m_kernel.GetSquareAt(RefCell(ref), true);
        target = sp_BindTarget(spell, square, ref.m_position, spell->GetTargetType(), 1);
    }
    // An answer of 0 does not mean here that nothing happened: the spell is still handed to the
    // kernel without a target and marked as published.
    if (!target) {
        m_kernel.CastPotent(spell);
        spell->SetPublished(true);
        return 0;
    }
    return sp_CastPotent(spell, target) ? 1 : 0;
}

int CKernelReplay::ReplayTrainAtKeep(const RKio& record) {
    const auto* train = dynamic_cast<const SKioTrainMana*>(&record);
    CPlayer* local = m_kernel.GetLocalPlayer();
    // A missing player or keep answers 0 quietly; only a record of the wrong type is reported.
    CRecruitFactory* keep = local ? local->GetKeep() : nullptr;
    if (!KS_CHECK(train != nullptr) || !keep)
        return 0;
    return keep->OrderManaTrainingAt(train->m_slot, train->m_house, train->m_delta, train->m_mana) ? 1 : 0;
}

int CKernelReplay::ReplayTrainAt(const RKio& record) {
    const auto* train = dynamic_cast<const SKioTrainRecruit*>(&record);
    if (!KS_CHECK(train != nullptr))
        return 0;
    CSquare* square = m_kernel.GetSquareAt(train->m_structure, true);
    CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
    if (!KS_CHECK(structure != nullptr))
        return 0;
    // A structure of another player is passed over, and the answer is 1 although no order is
    // given.
    if (!m_kernel.IsLocalPlayer(structure->GetOwner()))
        return 1;
    return structure->OrderTrainingAt(train->m_slot, train->m_house, train->m_delta, train->m_unitKind) ? 1
                                                                                                        : 0;
}

int CKernelReplay::ReplayMove(const RKio& record) {
    const auto* move = dynamic_cast<const SKioMoveGroup*>(&record);
    if (!KS_CHECK(move != nullptr))
        return 0;
    CSquare* from = m_kernel.GetSquareAt(move->m_from, true);
    if (!from)
        return 0;
    // A square without a group is reported but answered with 1, whereas a cell that yields no
    // square answers 0.
    if (!KS_CHECK(from->GetGroup() != nullptr))
        return 1;
    CSquare* to = m_kernel.GetSquareAt(move->m_to, true);
    if (!to)
        return 0;
    // Only the group's target changes. Unlike MoveGroupTo, this neither enters an order in the
    // controller's list nor writes another journal record.
    from->GetGroup()->GetGroupMove()->SetToSquare(to);
    return 1;
}

int CKernelReplay::ReplayChooseMana(const RKio& record) {
    const auto* mana = dynamic_cast<const SKioChooseMana*>(&record);
    if (!KS_CHECK(mana != nullptr))
        return 0;
    // A record from outside: a kind that is none of the six is refused, never handed on.
    if (!IsChosenManaKind(mana->m_mana)) {
        Log(kLogFailure) << "MANA: no mana kind " << mana->m_mana << std::endl;
        return 0;
    }
    // As the choice was made: the spell that keeps the square's mana, else the structure, makes that mana
    // from now on and gives one of it at once.
    CSquare* square = m_kernel.GetSquareAt(mana->m_position, true);
    return SetManaThroughInterface(square, mana->m_mana, m_kernel.GetLocalPlayer()) ? 1 : 0;
}

bool IsAddCardSwitchOn() {
    return ReadConfigSwitch("AddCards").first;
}

// The conditions are tested in turn and the first that fails supplies the text; an empty string
// means that adding is allowed.
std::string AddCardCommandRefusal(CMageDlg& kernel) {
    if (GetInstallBranch().empty())
        return "not a branch installation";
    if (!IsAddCardSwitchOn())
        return "the developer setting is off";
    if (kernel.GetPlayMode() == EPlayMode::Online)
        return "a game against another client";
    return "";
}

// Adds cards only when the name matches exactly one card, and answers true only then. A count of 0
// is within range: nothing is pushed, but the record and the message still follow. The interface
// may be absent, so each message is guarded while the result stays the same.
bool AddCardCommand(CMageDlg& kernel, const std::string& name, int count) {
    const std::string refusal = AddCardCommandRefusal(kernel);
    if (!refusal.empty()) {
        Log(kLogMilestone) << "CMD: #ADD refused: " << refusal << std::endl;
        return false;
    }
    IKSUI* ui = kernel.GetUI();
    if (count < 0 || count > kMaxAddCardCount) {
        Log(kLogMilestone) << "CMD: #ADD refused: count " << count << std::endl;
        if (ui)
            ui->ShowMessage("Game", "At most " + std::to_string(kMaxAddCardCount) + " cards at once.", 2, 4);
        return false;
    }
    const std::string text = Trim(name);
    const std::vector<CardNameMatch> matches = GetCardManager().FindCardsByName(text);
    if (matches.empty()) {
        if (ui)
            ui->ShowMessage("Game", "No match.", 2, 4);
        return false;
    }
    // Nothing is added while the name is ambiguous. The list counts from 0, so two matches are
    // shown as 0 and 1.
    if (matches.size() > 1) {
        if (ui) {
            ui->ShowMessage("Game", "Ambiguous input, append #<i> to disambiguate:", 2, 4);
            for (size_t i = 0; i < matches.size(); ++i) {
                char number[32];
                std::snprintf(number, sizeof number, "%2zu: ", i);
                ui->ShowMessage("", number + matches[i].first, 2, 4);
            }
        }
        return false;
    }
    for (int i = 0; i < count; ++i)
        kernel.PushCardOnDeck(matches[0].second, 0);
    // The record keeps the trimmed text that was asked for, not the full name of the match,
    // because ReplayChat passes it through the same search again.
    WriteKio(kLogInfo, SKioAddCard(text, static_cast<uint32_t>(count)));
    if (ui)
        ui->ShowMessage("Game", "Added " + std::to_string(count) + " " + matches[0].first + ".", 2, 4);
    return true;
}

// Keeps the slots in step with the casts recorded so far. Casts in slots 2 and 4 give {2, 4};
// taking back slot 2 leaves {4}, and it also clears the discard if that was slot 2. There is room
// for one discard, so a later whirlpool record replaces the earlier one.
void NoteCastRecord(SHandSlots& slots, const SKioCastPotent& record) {
    const int slot = record.m_handPosition;
    if (record.m_targetRef.m_kind == kTargetRefNothing) {
        std::erase(slots.casts, slot);
        if (slots.discard == slot)
            slots.discard = -1;
    } else if (record.m_targetRef.m_kind == kTargetRefWhirlpool) {
        slots.discard = slot;
    } else {
        slots.casts.push_back(slot);
    }
}

int GiveOrdersAgain(CMageDlg& kernel, const YDStringList& message, int* misses,
                    const std::vector<int>& castSlots) {
    // Without a counter from the caller, misses go into this local. A given counter is added to
    // and not reset, so the caller has to start it at a known value.
    int ignored = 0;
    int& missed = misses ? *misses : ignored;
    CPlayer* player = kernel.GetLocalPlayer();
    const CMsgGameOrders orders = ReadOrders(message);
    int given = 0;
    // The player's own orders, in its own view, in the order the player gave them: training, casts, moves.
    if (orders.m_training)
        for (const CTrainPacket& packet : orders.m_training->m_packets) {
            CSquare* square = kernel.GetSquareAt(packet.m_cell, true);
            if (packet.IsManaChoice()) {
                // The kind is stored negated, so -3 stands for kind 3. It is widened before the
                // sign is turned, because negating the smallest int would overflow; the large
                // result then fails the upper bound and counts as a miss, before the cast back to
                // int.
                const int64_t kind = -static_cast<int64_t>(packet.m_minionType);
                if (kind <= kManaWorld && kernel.OrderManaChoice(square, static_cast<int>(kind)))
                    ++given;
                else
                    ++missed;
                continue;
            }
            CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
            // The sign chooses the training: -2 asks for mana 2, while zero and above name a
            // recruit type. A cell without a structure gives false and counts as a miss.
            const bool taken =
                packet.m_minionType < 0
                    ? structure && structure->OrderManaTrainingAt(-1, packet.m_house, 1, -packet.m_minionType)
                    : structure && structure->OrderTrainingAt(-1, packet.m_house, 1, packet.m_minionType);
            if (taken)
                ++given;
            else
                ++missed;
        }
    // Counts every spell packet, missed ones too, so that packet and slot stay paired. With slots
    // {4, 1}, the second packet looks in slot 1 even if the first failed. Packets beyond the end
    // of the list get -1.
    size_t cast = 0;
    if (orders.m_spells)
        for (const CSpellPacket& packet : orders.m_spells->m_packets) {
            // The card comes from the hand slot the player's came from; a card the hand lacks is made anew.
            const int slot = cast < castSlots.size() ? castSlots[cast] : -1;
            ++cast;
            // The reference holds the spell for this round, whether it came from the hand or was
            // newly made.
            TCountedRef<CSpell> spell(HandCard(kernel, packet.m_id, slot));
            if (!spell)
                spell = TCountedRef<CSpell>(CreateSpellById(packet.m_id, player));
            if (!spell) {
                ++missed;
                continue;
            }
            spell->SetGame(&kernel.Game());
            // A negative x means that the order names no cell, so the spell is bound without a
            // square.
            CSquare* square = packet.m_cell.x >= 0 ? kernel.GetSquareAt(packet.m_cell, true) : nullptr;
            const bool world = packet.m_targetType == kTargetWorld;
            // A world target needs no binding. For the others a failed binding ends the round
            // before the payment below, so a missed spell costs the player nothing.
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
            // Goes through the full order, so the move enters the controller's list and is
            // journalled anew.
            MoveGroupTo(group, to);
            ++given;
        }
    return given;
}
