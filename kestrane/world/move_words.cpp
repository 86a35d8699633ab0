/*
 * Explains in the player's words why a group may not move, by asking the board again until
 * something objects; an empty string means nothing did. MoveRefusal settles the merge with a group
 * of the same player and leaves the rest to StepRefusal, which looks at the occupant and the
 * structure and then raises the exit, move and enter events. When an event is refused, the
 * recorded answers lead back to the spell, whose terrain or name supplies the words. MoveHazard
 * raises no event and reads the terrain's rules directly. TellMoveNotMade wraps a reason into a
 * sentence for the log.
 */
#include "kestrane/world/move_words.h"

#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/terrain_rules.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/walk.h"

namespace {

// A step event that remembers what each spell answered, so that the spell whose answer the walk gave can
// be named. It reaches the hooks as the plain event does.
class SAnsweredStepEvent final : public SGrSqEvent {
public:
    using SGrSqEvent::SGrSqEvent;
    // Passes the plain event's answer on unchanged, so the walk comes to the same result as it
    // would without the record.
    int Deliver(CSpell* spell, CSpellTarget* publisher) override {
        const int answer = SGrSqEvent::Deliver(spell, publisher);
        // The counted reference keeps the spell alive until it is named, even if it leaves its
        // target during the walk.
        m_answers.push_back({TCountedRef<CSpell>(spell), answer});
        return answer;
    }
    // The first spell that answered the walk's result.
    CSpell* AnsweredWith(int result) const {
        // Answers are kept in order of delivery, so when two spells refuse alike the earlier one
        // is named. Null means that no spell gave this answer.
        for (const SAnswer& a : m_answers)
            if (a.answer == result)
                return a.spell.Get();
        return nullptr;
    }

private:
    struct SAnswer {
        TCountedRef<CSpell> spell;
        int answer;
    };
    std::vector<SAnswer> m_answers;
};

// A terrain holds a group without its ability both out and in; the swamp lets it go back the way it came.
std::string TerrainRefusal(int kind, int event) {
    const std::string& name = GetTerrainName(kind);
    const STerrainRules* rules = FindTerrainRules(kind);
    // Without a walk mask there is no ability to ask for, so the terrain's bare name has to do.
    if (!rules || rules->walkMask == 0)
        return name;
    const std::string ability = WalkAbilityVerb(rules->walkMask);
    if (event == ON_PLAN_ENTER)
        return name + ": every minion must " + ability + " to go there";
    if (kind == kTerrainSwamp)
        return name + ": only back the way it came, unless all " + ability;
    return name + ": every minion must " + ability + " to leave it";
}

// Raises the step event on the target as CanStep does: the refusing spell's words when it refuses, else
// empty.
std::string StepEventRefusal(CSpellTarget* target, int event, CGroup* group, CSquare* other,
                             const char* where) {
    SAnsweredStepEvent record(event, group, other, target->EntityLinks());
    const int result = target->HandleEvent(&record);
    // Refusals lie below kWalkNeutral; neutral and everything above it let the step pass.
    if (result >= kWalkNeutral)
        return {};
    const CSpell* spell = record.AnsweredWith(result);
    // Terrain is itself a spell on the square, told from others by a terrain kind of 0 or more. It
    // gets a full explanation where another spell gives just its name.
    if (spell && spell->GetTerrain() >= 0)
        return TerrainRefusal(spell->GetTerrain(), event);
    // An unnamed or unidentified spell falls back to where it sits, as in "a spell on the group".
    const std::string name = spell ? spell->GetName() : std::string();
    return name.empty() ? std::string("a spell on ") + where : name;
}

bool IsNeutral(const CPlayer* player) {
    return player && player->GetIndex() == 2;
}

} // namespace

std::string StepRefusal(CGroup* group, CSquare* origin, CSquare* destination) {
    // Tested before the null squares below: two null squares are equal and so count as no move,
    // not as a missing square.
    if (!group || origin == destination)
        return {};
    if (!origin || !destination)
        return "no square there";
    // A group of the same controller is no obstacle here, because joining it is MoveRefusal's
    // matter.
    if (CGroup* there = destination->GetGroup(); there && there->GetController() != group->GetController())
        return IsNeutral(there->GetController()) ? "monsters hold the square"
                                                 : "the opponent's group holds the square";
    if (destination->HasStructure() && !group->IsRecruitGroup())
        return "only groups of recruits go into keeps and towns";
    // The events run in the order leave, move, enter, and the first refusal ends the search. Each
    // carries the square at the other end: the destination for the first two, the origin for the
    // last.
    if (std::string why = StepEventRefusal(origin, ON_PLAN_EXIT, group, destination, "the square it leaves");
        !why.empty())
        return why;
    if (std::string why = StepEventRefusal(group, ON_PLAN_MOVE, group, destination, "the group");
        !why.empty())
        return why;
    return StepEventRefusal(destination, ON_PLAN_ENTER, group, origin, "the square");
}

std::string MoveRefusal(CGroup* group, CSquare* origin, CSquare* destination) {
    if (!group || origin == destination)
        return {};
    if (!origin || !destination)
        return "no square there";
    // The group may already be standing on the destination; it must not be weighed against itself.
    if (CGroup* there = destination->GetGroup(); there && there != group) {
        // StepRefusal makes the same controller test first, so it returns at once with the words
        // for monsters or an opponent.
        if (there->GetController() != group->GetController())
            return StepRefusal(group, origin, destination);
        if (!(there->IsRecruitGroup() || GroupsShareJoinHelper(group, there)))
            return "the group there takes in no other group";
        // A group of 2 moving onto one of 7 makes 9, over the limit of 8, while 2 onto 3 makes 5
        // and passes.
        if (group->GetSize() + there->GetSize() > kMaxGroupSize)
            return "the two groups would be more than " + std::to_string(kMaxGroupSize) + " minions";
        // CanJoin gives no reason, so it is worked out here: if the moving group is of recruits or
        // shares a join helper, its kind is not the obstacle and a spell is named.
        if (!group->CanJoin(there))
            return group->IsRecruitGroup() || GroupsShareJoinHelper(group, there)
                       ? "a spell keeps the two groups apart"
                       : "only groups of recruits join another";
    }
    // Being able to join is not enough; the step itself must also be allowed.
    return StepRefusal(group, origin, destination);
}

std::string MoveHazard(CGroup* group, CSquare* destination) {
    if (!group || !destination)
        return {};
    const int kind = destination->GetTerrainOverride();
    const STerrainRules* rules = FindTerrainRules(kind);
    if (!rules || (rules->damage == 0 && !rules->kills))
        return {};
    bool anyHarmed = false;
    // One harmed minion is enough, so the walk stops there. A mask of 0 means that no ability
    // protects, and every minion counts as harmed; an empty group has none and gives no warning.
    for (CGroupIter walk(group); !walk.AtEnd() && !anyHarmed; ++walk)
        anyHarmed = rules->immunityMask == 0 || !(*walk)->QueryFlag(rules->immunityMask);
    if (!anyHarmed)
        return {};
    const std::string& name = GetTerrainName(kind);
    const std::string harmed = "minions that cannot " + WalkAbilityVerb(rules->immunityMask);
    // Killing comes before damage, so a terrain with both is described by the killing alone.
    if (rules->kills)
        return kind == kTerrainWater ? name + " drowns " + harmed
                                     : name + " takes " + harmed + " from the game";
    return name + ": " + std::to_string(rules->damage) + (rules->damage == 1 ? " hit point" : " hit points") +
           " a turn off " + harmed;
}

std::string GroupSubjectText(CGroup* group, bool capital) {
    if (!group)
        return {};
    const std::string named =
        WhoseText(group->GetController(), capital) + " " + MinionShownName(group->GetFirstMinion());
    // The first minion is named and the rest counted: a group of 3 reads "and 2 others", a group
    // of 2 "and 1 other", and a lone minion gets no addition.
    const int others = group->GetSize() - 1;
    if (others <= 0)
        return named;
    return named + " and " + std::to_string(others) + (others == 1 ? " other" : " others");
}

std::string SquareNounText(const CSquare* square) {
    if (!square)
        return "the square";
    // A structure hides the terrain under it, so it must be asked about first.
    if (square->HasStructure())
        return square->GetStructureKind() == kStructureKeep ? "the keep" : "the town";
    const STerrainRules* rules = FindTerrainRules(square->GetTerrainOverride());
    return rules ? rules->noun : "the square";
}

// The full stop is added here, so why comes without one. An empty why gets a general reason, and a
// null destination drops the "onto" part.
void TellMoveNotMade(CGroup* group, CSquare* destination, const std::string& why) {
    IKSUI* ui = group ? group->UI() : nullptr;
    if (!ui)
        return;
    // Made on both clients alike; only the group's own player reads it.
    const std::string text = GroupSubjectText(group) + " did not move" +
                             (destination ? " onto " + SquareNounText(destination) : std::string()) + ": " +
                             (why.empty() ? "it could not go there" : why) + ".";
    IKSKernel* kernel = group->Kernel();
    if (kernel && group->GetController() == kernel->GetLocalPlayer())
        ui->TellPlayer(text);
}
