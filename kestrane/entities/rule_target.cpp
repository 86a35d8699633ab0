/*
 * Accepts spells whose target type is 128 for the whole world, and fills itself at construction
 * with the once-per-game set when that helper can be created.
 */
#include "kestrane/entities/rule_target.h"

#include <ostream>

#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"

CRuleTarget::CRuleTarget(CGameContext* game) {
    SetGame(game);
    // The once-per-game set is a framework helper; while it is not registered the world starts empty.
    if (CSpell* set = CreateHelperById(kOnceInGameSetHelper, nullptr)) {
        // The set gets its game and its in-play state first, so it is already bound when it is
        // appended.
        set->SetGame(game);
        set->SetState(kSpellInPlay);
        AppendEnchantment(set);
    }
}

bool CRuleTarget::AddSpell(CSpell* spell) {
    CSpellTarget::AddSpell(spell);
    if (IKSUI* ui = UI())
        ui->GroupBarSelect(9);
    return true;
}

bool CRuleTarget::IsTargetable(CSpell* spell, unsigned) {
    return spell && spell->GetTargetType() == 128;
}

bool CRuleTarget::IC(CSpell* spell, unsigned castFlags, SCastVerdict* out) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    // Both bindings are cleared even when the type test then refuses the spell.
    spell->SetSquare(nullptr);
    spell->SetGroup(nullptr);
    return IsTargetable(spell, castFlags) && CSpellTarget::IC(spell, castFlags, out);
}

std::ostream& CRuleTarget::Print(std::ostream& os) const {
    return os << "Globe";
}
