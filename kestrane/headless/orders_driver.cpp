#include "kestrane/headless/orders_driver.h"

#include <algorithm>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/potents.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"

COrdersDriver::COrdersDriver(uint32_t seed, std::vector<int> repertoire)
    : m_random(std::make_unique<YDRandomizer>(seed)), m_manaRandom(std::make_unique<YDRandomizer>(~seed)),
      m_repertoire(std::move(repertoire)) {
    if (m_repertoire.empty()) {
        m_repertoire = LockstepCardIds();
        for (int id : GetRegisteredSpellIds())
            if (std::find(m_repertoire.begin(), m_repertoire.end(), id) == m_repertoire.end())
                m_repertoire.push_back(id);
    }
}

COrdersDriver::~COrdersDriver() = default;

std::vector<SCardRef> COrdersDriver::BuildDeck(int cards) {
    std::vector<SCardRef> deck;
    const int size = std::max(cards, static_cast<int>(m_repertoire.size()));
    for (int i = 0; i < size && !m_repertoire.empty(); ++i)
        deck.push_back({m_repertoire[static_cast<size_t>(i) % m_repertoire.size()], 0});
    Shuffle(deck);
    return deck;
}

void COrdersDriver::Shuffle(std::vector<SCardRef>& cards) {
    // Fisher-Yates on the driver's own generator: the order is this side's secret.
    for (size_t i = cards.size(); i > 1; --i)
        std::swap(cards[i - 1], cards[static_cast<size_t>(m_random->Roll(static_cast<uint32_t>(i - 1)))]);
}

int COrdersDriver::PlayTurn(CMageDlg& kernel, int maxCards) {
    int cast = 0;
    const int wanted = m_random->Roll(static_cast<uint32_t>(std::max(0, maxCards)), "driver");
    m_trainings += Train_(kernel);
    m_stuck = nullptr;
    for (int i = 0; i < wanted; ++i)
        if (CastOne_(kernel))
            ++cast;
    m_casts += cast;
    // A card it could not cast (too dear, or nothing to aim at) goes to the whirlpool, so that a hand of
    // such cards does not stall the game; now and then another card goes too.
    if (!m_stuck && m_random->Roll(3) == 0) {
        CHand& hand = kernel.GetHand();
        CSpell* card = hand.GetAt(m_random->Roll(CHand::kSize - 1));
        if (card && !kernel.GetLocalPlayer()->GetOrders().HasPotent(card))
            m_stuck = card;
    }
    if (m_stuck && !kernel.GetLocalPlayer()->GetOrders().HasPotent(m_stuck) && kernel.SetDiscardCard(m_stuck))
        ++m_discards;
    m_moves += Move_(kernel);
    m_manaChoices += ChooseMana_(kernel);
    kernel.SubmitOrders();
    return cast;
}

int COrdersDriver::ChooseMana_(CMageDlg& kernel) {
    // A square whose mana kind the player is to choose gets one now and then, of a kind drawn from a
    // generator of the driver's own kept for these choices (its other orders draw as they did before);
    // otherwise the kind it was given stays.
    int chosen = 0;
    for (CSquare* square : kernel.GetOwedManaChoices()) {
        if (m_manaRandom->Roll(2) == 0)
            continue;
        const int kind = kManaOrder << m_manaRandom->Roll(5);
        if (kernel.OrderManaChoice(square, kind))
            ++chosen;
    }
    return chosen;
}

int COrdersDriver::Train_(CMageDlg& kernel) {
    CPlayer* player = kernel.GetLocalPlayer();
    std::vector<CRecruitFactory*> structures;
    for (YDNode<CSquare>* n = player->GetStructureSquares(); n; n = n->GetNext())
        if (n->GetValue() && n->GetValue()->GetStructure())
            structures.push_back(n->GetValue()->GetStructure());
    int trained = 0;
    for (CRecruitFactory* structure : structures) {
        // One novice at most per structure and turn, half the time, and only where no other player's
        // group stands (the recruit would join it).
        if (m_random->Roll(1) == 0)
            continue;
        CGroup* there = structure->GetSquare() ? structure->GetSquare()->GetGroup() : nullptr;
        if (there && there->GetController() != player)
            continue;
        const auto& novices = structure->GetNovices();
        for (size_t i = 0; i < novices.size(); ++i) {
            if (novices[i]->IsBusy())
                continue;
            const int recruitClass = m_random->Roll(1) + 1;
            if (structure->OrderTrainingAt(static_cast<int>(i), novices[i]->GetNation(), 1, recruitClass))
                ++trained;
            break;
        }
    }
    return trained;
}

int COrdersDriver::Move_(CMageDlg& kernel) {
    CPlayer* player = kernel.GetLocalPlayer();
    std::vector<CGroup*> mine;
    for (YDNode<CGroup>* n = player->GetGroups(); n; n = n->GetNext())
        if (CGroup* group = n->GetValue(); group && group->GetSquare() && group->GetSquare()->IsOnBoard() &&
                                           group->GetController() == player && !group->IsBot())
            mine.push_back(group);
    // Unless it attacks, it keeps off the other player's keep, so that games run long.
    CRecruitFactory* keep = kernel.GetRemotePlayer() ? kernel.GetRemotePlayer()->GetKeep() : nullptr;
    CSquare* enemyKeep = keep ? keep->GetSquare() : nullptr;
    CSquare* target = m_attacking ? enemyKeep : nullptr;
    int moved = 0;
    for (CGroup* group : mine) {
        if (m_random->Roll(2) == 0) // a third of the groups stay
            continue;
        CSquare* home = group->GetSquare();
        const int range = group->GetMoveRange();
        std::vector<CSquare*> legal;
        for (SBoardCursor cursor(kernel.GetBoard(), kernel.IsLocalRed()); cursor.Next();) {
            CSquare* square = *cursor;
            if (square && square != home && (m_attacking || square != enemyKeep) &&
                home->GetStepDistance(square) <= range && CanGroupMove(group, home, square))
                legal.push_back(square);
        }
        if (legal.empty())
            continue;
        CSquare* to = legal[static_cast<size_t>(m_random->Roll(static_cast<uint32_t>(legal.size() - 1)))];
        if (target) // a nearest one: the random pick when it is among them
            for (CSquare* square : legal)
                if (square->GetStepDistance(target) < to->GetStepDistance(target))
                    to = square;
        MoveGroupTo(group, to);
        if (player->HasMoveOrder(group))
            ++moved;
    }
    return moved;
}

bool COrdersDriver::CastOne_(CMageDlg& kernel) {
    CPlayer* player = kernel.GetLocalPlayer();
    CHand& hand = kernel.GetHand();
    // The hand's cards not cast yet this turn, in slot order.
    std::vector<CSpell*> cards;
    for (int slot = 0; slot < CHand::kSize; ++slot)
        if (CSpell* card = hand.GetAt(slot); card && !player->GetOrders().HasPotent(card))
            cards.push_back(card);
    if (cards.empty())
        return false;
    CSpell* spell = cards[static_cast<size_t>(m_random->Roll(static_cast<uint32_t>(cards.size() - 1)))];
    spell->SetGame(&kernel.Game());
    if (!player->CanAffordSpell(spell)) {
        m_stuck = spell;
        return false;
    }
    const int type = spell->GetTargetType();
    // The legal targets, in board-view order.
    std::vector<CSquare*> squares;
    std::vector<CGroup*> groups;
    std::vector<YDCreature*> minions;
    std::vector<CSquare*> structures;
    for (SBoardCursor cursor(kernel.GetBoard(), kernel.IsLocalRed()); cursor.Next();) {
        CSquare* square = *cursor;
        squares.push_back(square);
        if (square->HasStructure())
            structures.push_back(square);
        if (CGroup* group = square->GetGroup()) {
            groups.push_back(group);
            for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
                if (m->IsAlive())
                    minions.push_back(m);
        }
    }
    auto pick = [&](const auto& list) {
        return list[static_cast<size_t>(m_random->Roll(static_cast<uint32_t>(list.size() - 1)))];
    };
    bool aimed = true;
    if ((type & kTargetMinion) && type < 4) {
        if ((aimed = !minions.empty()))
            spell->SetCreature(pick(minions));
    } else if (type & kTargetGroup) {
        // As a drop on the board does: a group that takes the card, the card bound to it and offered to it,
        // which puts it on its minions' potents and pays for it.
        if (groups.empty()) {
            m_stuck = spell;
            return false;
        }
        CGroup* group = pick(groups);
        SCastVerdict verdict;
        group->TryCast(spell, &verdict);
        spell->SetGroup(group);
        if (verdict.code == 1 && sp_CastPotent(spell, group)) {
            ++m_castsByCard[spell->GetId()];
            return true;
        }
        spell->ClearTarget();
        m_stuck = spell;
        return false;
    } else if (type == kTargetSquare) {
        spell->SetSquare(pick(squares));
    } else if (type == kTargetStructure) {
        if ((aimed = !structures.empty()))
            spell->SetSquare(pick(structures));
    } else if (type != kTargetWorld) {
        aimed = false;
    }
    if (!aimed) {
        m_stuck = spell;
        return false;
    }
    player->PaySpell(spell);
    if (player->GetOrders().AddPotent(spell)) {
        ++m_castsByCard[spell->GetId()];
        return true;
    }
    // A card left in the hand holds no target: the board may change before it is cast.
    spell->ClearTarget();
    return false;
}
