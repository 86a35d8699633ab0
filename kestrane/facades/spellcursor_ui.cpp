/*
 * Chooses the cursor resource for a card dragged over the board. ChooseSpellCursor settles the
 * reason first, from the whirlpool, the controller's mana or the target's cast test, and
 * SpellCursorId then turns a row and that reason into a resource number. The row comes from
 * SpellCursorRow, except over the whirlpool, which has its own.
 */
#include "kestrane/facades/spellcursor_ui.h"

#include <array>

#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_target.h"

namespace {

// Three columns (reasons 0, 1, 2) per row; row 0 stands for no row.
constexpr std::array<int, 36> kRowCursors = {
    0,   0,   0,   // no row
    0,   400, 422, // 1 the whirlpool
    439, 437, 438, // 2 the world
    429, 427, 428, // 3 a square
    432, 430, 431, // 4 a terrain
    435, 433, 434, // 5 a structure
    403, 401, 402, // 6 a group
    409, 407, 408, // 7 a recruit group
    406, 404, 405, // 8 a monster group
    413, 411, 412, // 9 a minion
    426, 424, 425, // 10 a recruit
    416, 414, 415, // 11 a monster
};
constexpr std::array<int, 6> kReasonCursors = {421, 417, 419, 418, 423, 436}; // reasons 4 .. 9

} // namespace

// Target types are matched as whole values, not bit by bit: 12 is a row of its own although it
// combines 4 and 8. A null spell counts as type 0 and is reported like an unknown one.
int SpellCursorRow(const CSpell* spell) {
    switch (spell ? spell->GetTargetType() : 0) {
    case 1:
        return 10;
    case 2:
        return 11;
    case 3:
        return 9;
    case 4:
        return 7;
    case 8:
        return 8;
    case 12:
        return 6;
    case 16:
        return 3;
    case 32:
        return 4;
    case 64:
        return 5;
    case 128:
        return 2;
    default:
        KS_FAIL("a drag cursor for an unknown target type");
        return 3;
    }
}

// Row 5 with reason 1 reads index 16, which is 433. Reason 8 reads entry 4 of the second table,
// 423, for any row.
int SpellCursorId(int row, int reason) {
    if (reason > 3) {
        if (reason - 4 < static_cast<int>(kReasonCursors.size()))
            return kReasonCursors[static_cast<size_t>(reason - 4)];
        KS_FAIL("a drag cursor for an unknown reason");
        return 0;
    }
    const int at = row * 3 + reason;
    if (!KS_CHECK(reason >= 0 && at >= 0 && at < static_cast<int>(kRowCursors.size())))
        return 0;
    return kRowCursors[static_cast<size_t>(at)];
}

int ChooseSpellCursor(CSpell* spell, CSpellTarget* target, int* reason) {
    int local = 0;
    // Binding to a local when the caller passes null lets the rest write the reason
    // unconditionally.
    int& why = reason ? *reason : local;
    why = 0;
    if (!KS_CHECK(spell != nullptr))
        return 0;
    // This comes before the cost check, so the whirlpool answers even for a card the player can't
    // pay.
    if (target && target->IsWhirlpool()) {
        SCastVerdict verdict;
        target->TryCast(spell, &verdict);
        why = verdict.code;
        return SpellCursorId(1, why);
    }
    CPlayer* controller = spell->GetController();
    if (controller && controller->CanAffordSpell(spell)) {
        if (target) {
            SCastVerdict verdict;
            target->TryCast(spell, &verdict);
            why = verdict.code;
        }
        return SpellCursorId(SpellCursorRow(spell), why);
    }
    // A spell without a controller ends here too. Entry 4 belongs to reason 8.
    why = 8;
    return kReasonCursors[4];
}
