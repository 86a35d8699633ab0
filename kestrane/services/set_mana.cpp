#include "kestrane/services/set_mana.h"

#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The spells that keep a mana choice of their own, in the order they are asked.
constexpr int kManaChoiceSpellIds[] = {559, 546};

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
        structure->ChooseManaKind(manaKind);
        return true;
    }
    return false;
}
