/*
 * Supplies the terrain table and the wording used to talk about terrain, walking abilities,
 * minions and owners. Terrain is looked up by kind in a constant table, while the ability texts
 * come from switches over the walk constants. The two naming functions try the most specific
 * source first and fall back step by step to a general phrase. The functions keep no state of
 * their own.
 */
#include "kestrane/entities/terrain_rules.h"

#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/minions.h"
#include "orbhold/selements/walk.h"

namespace {

// Rows are found by their kind, so their order is free. The closing text is filled just where the
// number is not zero or the flag is true, as for the desert with 1 or the water with true; keep
// these in step when changing a row.
constexpr STerrainRules kRules[] = {
    {kTerrainPlains, "the plains", kWalkNone, kWalkNone, 0, false, ""},
    {kTerrainForest, "the forest", kWalkNone, kWalkNone, 0, false, ""},
    {kTerrainWater, "the water", kWalkSwimming, kWalkSwimming, 0, true, "drowned in the water"},
    {kTerrainMountain, "the mountain", kWalkClimbing, kWalkNone, 0, false, ""},
    {kTerrainDesert, "the desert", kWalkNone, kWalkDesert, 1, false, "died of the desert's heat"},
    {kTerrainVolcano, "the volcano", kWalkClimbing, kWalkFlame, 5, false, "burnt to death on the volcano"},
    {kTerrainVoid, "the void", kWalkNone, kWalkFlying, 0, true, "was lost in the void"},
    {kTerrainSwamp, "the swamp", kWalkSwamp, kWalkNone, 0, false, ""},
    {kTerrainIce, "the ice", kWalkNone, kWalkNone, 0, false, ""},
    {kTerrainLava, "the lava", kWalkNone, kWalkFlame, 3, false, "burnt to death on the lava"},
    {kTerrainBarren, "the barren land", kWalkNone, kWalkNone, 0, false, ""},
};

} // namespace

// The result points into the constant table: it stays valid for the whole run and must not be
// freed. An unlisted kind gives null, so callers have to check.
const STerrainRules* FindTerrainRules(int kind) {
    for (const STerrainRules& rules : kRules)
        if (rules.kind == kind)
            return &rules;
    return nullptr;
}

// The whole value is compared, not its single bits, so anything other than one of the listed
// constants ends in the vague default.
std::string WalkAbilityVerb(int walkMask) {
    switch (walkMask) {
    case kWalkDesert:
        return "walk deserts";
    case kWalkSwimming:
        return "swim";
    case kWalkClimbing:
        return "climb";
    case kWalkSwamp:
        return "walk swamps";
    case kWalkFlame:
        return "walk on fire";
    case kWalkFlying:
        return "fly";
    default:
        return "go there";
    }
}

std::string WalkAbilityName(int walkMask) {
    switch (walkMask) {
    case kWalkDesert:
        return "desert walk";
    case kWalkSwimming:
        return "swimming";
    case kWalkClimbing:
        return "climbing";
    case kWalkSwamp:
        return "swamp walk";
    case kWalkFlame:
        return "flame walk";
    case kWalkFlying:
        return "flying";
    default:
        return {};
    }
}

std::string MinionShownName(YDCreature* minion) {
    if (!minion)
        return {};
    // A card's name wins even for a monster. Zero means there is no card to look up, and a card
    // with an empty name falls through to the next source.
    if (const int card = minion->GetBaseArt(); card != 0)
        if (const std::string& name = GetCardManager().GetCardName(card); !name.empty())
            return name;
    if (minion->IsMonster()) {
        const std::string name = minion->GetName();
        return name.empty() ? "monster" : name;
    }
    return GetHouseRaceName(minion->GetHouse()) + " " + GetUnitKindName(minion->GetStoredMinionType());
}

std::string WhoseText(CPlayer* controller, bool capital) {
    auto cased = [capital](std::string text) {
        // Shifts an upper-case letter to lower case, "Your" to "your". This holds only for
        // non-empty text starting with A to Z, which each phrase passed in below must keep to.
        if (!capital)
            text[0] = static_cast<char>(text[0] - 'A' + 'a');
        return text;
    };
    // Has to come first, since the kernel is reached through the controller.
    if (!controller)
        return cased("The");
    IKSKernel* kernel = controller->Game().Kernel();
    if (kernel && kernel->GetLocalPlayer() == controller)
        return cased("Your");
    if (kernel && kernel->GetNeutralPlayer() == controller)
        return cased("A neutral");
    // Reached also when there is no kernel to compare with. A player called "Red" gives "Red's"
    // whatever the capital flag says, since a name keeps its own spelling.
    const std::string& name = controller->GetName();
    return name.empty() ? cased("The opponent's") : name + "'s";
}
