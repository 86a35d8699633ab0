#include "kestrane/entities/set_mana.h"

#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The spells that keep a mana choice of their own, in the order they are asked.
constexpr int kManaChoiceSpellIds[] = {559, 546};

// The first spell on the square that takes mana choices, in the order the dispatch asks them.
ISetMana* FindManaTaker(CSquare* square) {
    for (int id : kManaChoiceSpellIds)
        if (auto* taker = dynamic_cast<ISetMana*>(square->FindSpell(id)))
            return taker;
    return nullptr;
}

} // namespace

bool IsChosenManaKind(int manaKind) {
    return manaKind >= kManaOrder && manaKind <= kManaWorld && (manaKind & (manaKind - 1)) == 0;
}

bool SetManaThroughInterface(CSquare* square, int manaKind, CPlayer* player) {
    if (!square)
        return false;
    for (int id : kManaChoiceSpellIds) {
        CSpell* spell = square->FindSpell(id);
        if (!spell)
            continue;
        // A spell that carries the id but keeps no mana (a card of another printing) is passed over.
        if (auto* taker = dynamic_cast<ISetMana*>(spell)) {
            taker->SetMana(manaKind, player);
            return true;
        }
        Log(kLogDetail) << "SMTI: spell " << id << " takes no mana choice" << std::endl;
    }
    if (CRecruitFactory* structure = square->GetStructure()) {
        if (!player) {
            structure->ChooseManaKind(manaKind);
            return true;
        }
        // The one of the kind that comes at once is the chooser's, on whichever client applies the choice.
        structure->SetManaKind(manaKind);
        GiveChosenMana(player, manaKind, square);
        return true;
    }
    return false;
}

CPlayer* GetManaChooserAt(CSquare* square) {
    if (!square)
        return nullptr;
    if (ISetMana* taker = FindManaTaker(square))
        return taker->GetManaChooser();
    CRecruitFactory* structure = square->GetStructure();
    if (!structure || structure->GetStructureKind() == kStructureKeep)
        return nullptr;
    return structure->GetOwner();
}

void GiveChosenMana(CPlayer* player, int manaKind, CSquare* square) {
    IKSKernel* kernel = player ? player->Game().Kernel() : nullptr;
    if (!kernel || !IsChosenManaKind(manaKind))
        return;
    if (kernel->IsLocalPlayer(player)) {
        kernel->ChooseMana(manaKind, square);
        return;
    }
    player->AddMana(manaKind, 1);
    if (IKSUI* ui = player->Game().UI())
        ui->UpdateManaDisplayOf(player);
}
