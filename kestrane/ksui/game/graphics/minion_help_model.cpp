/*
 * Gathers the text of the minion popup into a list of lines, one per label. The builder first
 * settles which minion and house are meant, using a sample recruit when no minion is given, then
 * adds all nine lines in placing order and fills them in afterwards. Captions that may be too long
 * are shortened with the help of the caller's fit test. Sample recruits live in one static store,
 * so the pointer in the content stays usable after the call.
 */
#include "kestrane/ksui/game/graphics/minion_help_model.h"

#include <array>
#include <memory>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/extensions/minion_attacks.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/ksui/game/tiles/minion_help_text.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/minions.h"

namespace {

constexpr const char* kSeparator = ": ";

// Deletes the sample recruits when the program ends.
struct SSampleRecruits {
    // Indexed by the house number itself, so slot 0 stays empty.
    std::array<std::unique_ptr<YDCreature>, kHouseCount> m_minions;
};

SSampleRecruits& SampleRecruits() {
    static SSampleRecruits samples;
    return samples;
}

// The house of a single house bit; 0 for none or several.
int HouseOfBit(int bit) {
    // A power of two shares no bit with the number below it: 4 & 3 is 0, while 6 & 5 is 4, so 6
    // (two houses) gives 0. A bit outside the house mask gives 0 as well.
    return bit != 0 && (bit & (bit - 1)) == 0 && (bit & kAllHousesMask) == bit ? MaskToHouse(bit) : 0;
}

} // namespace

// The pointer leads into m_lines, so it is good only while the content lives and its list is
// unchanged.
const SMinionHelpLine* SMinionHelpContent::Line(int id) const {
    for (const SMinionHelpLine& line : m_lines)
        if (line.m_id == id)
            return &line;
    return nullptr;
}

// The store keeps ownership: callers must not delete the minion, and repeated calls for one house
// answer the same one.
YDCreature* GetSampleRecruit(int house) {
    if (house < 1 || house >= kHouseCount)
        return nullptr;
    std::unique_ptr<YDCreature>& slot = SampleRecruits().m_minions[static_cast<size_t>(house)];
    // Made without an owner: a minion of a player would draw that game's next minion number on this
    // client only.
    if (!slot)
        slot.reset(CreateRecruitMinion(nullptr, kMinionNovice, HouseToMaskNoCheck(house)));
    return slot.get();
}

std::string MinionDisplayName(YDCreature* minion, int cardId) {
    if (!minion)
        return {};
    if (minion->IsMonster())
        return minion->GetName();
    std::string name = FirstHeroName(minion);
    if (name.empty())
        name = GetCardManager().GetCardName(cardId);
    return name;
}

SMinionHelpContent BuildMinionHelp(YDCreature* minion, int house, const MinionHelpFits& fits) {
    SMinionHelpContent help;
    help.m_minion = minion;
    help.m_house = house;
    help.m_cardId = minion ? minion->GetArt() : 0;
    // No card means a recruit. One on the board sets the house from its own bit, whatever the
    // caller passed; without a minion the house argument picks the sample, which stays null when
    // the house is out of range.
    if (help.m_cardId == 0) {
        if (minion)
            help.m_house = HouseOfBit(minion->GetHouse());
        else
            help.m_minion = GetSampleRecruit(house);
    }
    minion = help.m_minion;
    const bool recruit = help.m_cardId == 0;
    const SAttackProfile attacks = minion ? SAttackProfile::FromMinion(minion) : SAttackProfile{};
    // A minion with both kinds of attack gets the other layout for both attack labels.
    const int attackVariant = attacks.HasBoth(0) ? 1 : 0;

    // The lines are held by reference while they are filled.
    help.m_lines.reserve(9);
    // The nine add calls below use up exactly the nine reserved places. A tenth would make the
    // vector grow and leave the earlier references dangling, so raise the reserve together with
    // the lines.
    auto add = [&help](int id, int variant, bool large) -> SMinionHelpLine& {
        help.m_lines.push_back(SMinionHelpLine{id, variant, large, {}, true});
        return help.m_lines.back();
    };
    // Without a fit test the result is an empty TextFits. Otherwise it refers to the caller's
    // function rather than copying it, so it must not be kept beyond this call.
    auto fitter = [&fits](int id, int variant) -> TextFits {
        if (!fits)
            return {};
        return [&fits, id, variant](const std::string& text) { return fits(id, variant, false, text); };
    };
    SMinionHelpLine& name = add(kMinionHelpName, 0, true);
    SMinionHelpLine& nation = add(kMinionHelpNation, 0, false);
    SMinionHelpLine& hand = add(kMinionHelpHand, attackVariant, false);
    SMinionHelpLine& missile = add(kMinionHelpMissile, attackVariant, false);
    SMinionHelpLine& armor = add(kMinionHelpArmor, 0, false);
    SMinionHelpLine& hp = add(kMinionHelpHp, 0, false);
    SMinionHelpLine& level = add(kMinionHelpLevel, 0, false);
    SMinionHelpLine& text = add(kMinionHelpText, recruit ? 1 : 0, false);
    SMinionHelpLine& duration = add(kMinionHelpDuration, 0, false);
    // The template's hidden labels stay hidden unless the minion has something to say on them.
    name.m_shown = nation.m_shown = duration.m_shown = false;

    if (recruit) {
        text.m_text = GetHouseDescription(help.m_house >= 0 && help.m_house < kHouseCount ? help.m_house : 0);
    } else if (minion) {
        name.m_text = MinionDisplayName(minion, help.m_cardId);
        name.m_shown = true;
        // The monster house is a house number and goes first; GetHouse gives a bit and is looked
        // up by another function. With neither, the nation line is shown empty.
        if (const int number = minion->GetMonsterHouse(); number != 0) {
            nation.m_text = GetHouseName(number);
        } else if (const int bit = minion->GetHouse(); bit != 0) {
            nation.m_text = GetHouseRaceName(bit);
        }
        nation.m_shown = true;
        text.m_text = GetCardManager().GetCardField(help.m_cardId, 2);
        if (const int turns = RemainingTurnsOf(minion); turns > 0) {
            duration.m_text = LabelCaption("Remaining Turns", std::to_string(turns));
            duration.m_shown = true;
        }
    }
    // For a null minion these lines stay in the list, shown but without text.
    if (minion) {
        // The pieces give three lengths: "Hand Dmg: 4", then "Hand: 4", then "H: 4".
        hand.m_text = FitCaption("H", "and", " Dmg", AttackPartText(attacks.m_melee), kSeparator,
                                 fitter(hand.m_id, hand.m_variant));
        missile.m_text = FitCaption("M", "issile", " Dmg", AttackPartText(attacks.m_missile), kSeparator,
                                    fitter(missile.m_id, missile.m_variant));
        armor.m_text = FitCaption("Ar", "mor", "", std::to_string(minion->GetArmor()), kSeparator,
                                  fitter(armor.m_id, armor.m_variant));
        // Peek: the popup only reads the minion.
        const auto [maximum, current] = minion->PeekHitPointRange();
        // The range comes with the maximum first, but the caption wants the current value first: 7
        // left of 9 reads "HP: 7/9".
        hp.m_text = FitHitPointCaption("HP", current, maximum, kSeparator, fitter(hp.m_id, hp.m_variant));
        level.m_text = LabelCaption("Level", std::to_string(minion->GetLevel()));
    }
    return help;
}
