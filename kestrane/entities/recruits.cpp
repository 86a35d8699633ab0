/*
 * Builds recruits in three layers: stats from the type bits, then a loose minion of the matching
 * class, then its place in a group on the board. CreateRecruit drives the other two and holds a
 * flag on the game while it runs, so code reached through its events can tell that a recruit is
 * being made. It settles the group before the owner, since the group's controller decides who owns
 * the recruit. Success is judged last, after the join, the events and the infections.
 */
#include "kestrane/entities/recruits.h"

#include <map>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/minions.h"

namespace {

// Beast-spirit forms: melee, missile, hit points, armour, attacks, level (house 0).
const std::map<int, CritterStats>& FormStatsTable() {
    static const std::map<int, CritterStats> table = {
        {0, {0, 0, 0, 0, 0, 0, 0}},    {448, {1, 0, 0, -1, 1, -1, 0}}, {814, {0, 1, 0, 0, 0, 0, 0}},
        {815, {2, 0, 0, -1, 0, 0, 0}}, {816, {0, 0, 0, 0, 0, 1, 0}},
    };
    return table;
}

// Sets the game's recruit-creation flag for the outermost call only.
class SCreatingRecruit {
public:
    // A call nested in another finds the flag set, keeps m_set false and leaves the flag alone, so
    // it stays up until the outermost call returns, by whichever path.
    explicit SCreatingRecruit(CGameContext& game) : m_game(game), m_set(!game.IsCreatingRecruit()) {
        if (m_set)
            m_game.SetCreatingRecruit(true);
    }
    ~SCreatingRecruit() {
        if (m_set)
            m_game.SetCreatingRecruit(false);
    }
    SCreatingRecruit(const SCreatingRecruit&) = delete;
    SCreatingRecruit& operator=(const SCreatingRecruit&) = delete;

private:
    CGameContext& m_game;
    bool m_set;
};

void ShowCreatedDead(CGameContext& game, YDCreature* minion) {
    const std::string text = GetHouseRaceName(minion->GetHouse()) + " " +
                             GetUnitKindName(minion->GetStoredMinionType()) + " was created dead!";
    if (IKSUI* ui = game.UI())
        ui->ShowMessage("", text, 2, 4);
}

} // namespace

CritterStats MakeRecruitStats(int recruitType, int houseBit) {
    CritterStats stats = GetRecruitBaseStats();
    // Type 3 is 1 + 2, so it takes both bonuses; type 8 matches none of these bits and stays at
    // the base, which is itself entry 8.
    for (int bit : {1, 2, 4})
        if (recruitType & bit)
            stats.Add(GetRecruitStats(bit));
    stats.m_house = houseBit;
    return stats;
}

const CritterStats& GetRecruitBaseStats() {
    return GetRecruitStats(8);
}

const CritterStats& GetFormStats(EnumSpellId spellId) {
    const auto& table = FormStatsTable();
    auto it = table.find(spellId);
    // at() throws when the key is missing, so the table must keep its entry 0.
    return it != table.end() ? it->second : table.at(0);
}

YDCreature* CreateRecruitMinion(CPlayer* owner, int recruitType, int houseBit) {
    const CritterStats stats = MakeRecruitStats(recruitType, houseBit);
    switch (recruitType) {
    case kMinionSwordsman:
    case kMinionNovice:
        return new CWarrior(owner, nullptr, stats);
    case kMinionArcher:
        return new CArcher(owner, nullptr, stats);
    case kMinionZiggy: {
        auto* ziggy = new CArcher(owner, nullptr, stats);
        ziggy->SetMinionType(kMinionZiggy);
        return ziggy;
    }
    default:
        KS_FAIL("recruit type");
        return new CWarrior(owner, nullptr, stats);
    }
}

YDCreature* CreateRecruit(CGameContext& game, CPlayer* owner, CSquare* square, int recruitType, int houseBit,
                          CGroup* group, int position) {
    SCreatingRecruit creating(game);
    if (!owner && game.Kernel())
        owner = game.Kernel()->GetPlayer(2);
    if (!group && square) {
        if (square->HasGroup(nullptr)) {
            group = square->GetGroup();
        } else {
            group = new CGroup(owner, square);
            square->AddGroup(group);
        }
    }
    if (group)
        owner = group->GetController();
    YDCreature* minion = CreateRecruitMinion(owner, recruitType, houseBit);
    // The novice leaves before the join, so the caller owns it, while a group founded above stays
    // on the square.
    if (recruitType == kMinionNovice)
        return minion;
    // A call with neither a group nor a square ends here, and the loose minion is freed.
    if (!KS_CHECK(group != nullptr)) {
        delete minion;
        return nullptr;
    }
    if (position == -1) {
        // A verdict below 5 refuses, and AddMinion is then not tried.
        if (group->RaiseEventWithMinion(ON_PLAN_RECRUIT_JOIN_GROUP, minion) < 5 ||
            !group->AddMinion(minion, -1)) {
            minion->Bury();
            return nullptr;
        }
    } else {
        group->InsertMinion(minion, position);
    }
    minion->AddInnateSpells();
    if (square)
        square->RaiseEventWithMinion(ON_CREATE_RECRUIT, minion);
    if (IKSUI* ui = game.UI())
        ui->RefreshGroupPane(group);
    group->SpreadInfections();
    group->ShareInfections();
    // The event and the infections have already run, so a recruit they killed is reported here and
    // not returned.
    if (minion->IsDead()) {
        ShowCreatedDead(game, minion);
        return nullptr;
    }
    if (minion->GetHitPoints() > 0) {
        group->UpdateSprite(2);
        return minion;
    }
    minion->Bury();
    ShowCreatedDead(game, minion);
    return nullptr;
}
