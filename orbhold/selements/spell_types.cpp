/*
 * Translates spell types, target types and spell events between numbers, names and letters, and
 * builds card filter codes and edge masks. Spell types and events are their own table positions.
 * Target types are bit values, so they first pass through TargetTypeToIndex to reach the position
 * that their three parallel tables share. An unknown name gives 0 silently, an unknown letter
 * gives 0 with an internal error, and the two Is...Letter functions test a letter without a
 * report.
 */
#include "orbhold/selements/spell_types.h"

#include <string>
#include <vector>

#include "orbhold/selements/internal_error.h"
#include "orbhold/selements/vocab_tables.h"

namespace {

const std::vector<std::string>& SpellTypeNames() {
    static const std::vector<std::string> table = {"",           "Summoning",   "Manifestation",
                                                   "Alteration", "Conjuration", "Hero"};
    return table;
}
const std::string& SpellTypeLetters() {
    static const std::string table = "nsmach";
    return table;
}

// Positions 1 to 8 hold single bits. The last two are unions: 3 is recruit or monster, and 12 is
// recruit group or monster group.
const std::vector<EnumTargetType>& TargetTypes() {
    static const std::vector<EnumTargetType> table = {0, 1, 2, 4, 8, 16, 32, 64, 128, 3, 12};
    return table;
}
const std::vector<std::string>& TargetTypeNames() {
    static const std::vector<std::string> table = {
        "",        "Recruit",   "Monster", "Recruit Group", "Monster Group", "Square",
        "Terrain", "Structure", "World",   "Minion",        "Group"};
    return table;
}
// Case matters: 'r' is a recruit and 'R' a recruit group, 'o' a monster and 'O' a monster group,
// 'm' a minion and 'M' a group.
const std::string& TargetTypeLetters() {
    static const std::string table = "nroROqtsgmM";
    return table;
}

// The position is the event number, so a name put in the middle would renumber all that follow.
// Numbers 1 to 50 are the ON_ events and 51 to 86 the ALTER_ ones.
const std::vector<std::string>& SpellEventNames() {
    static const std::vector<std::string> table = {
        "",
        "ON_COMMENCE_PHASE",
        "ON_POST_COMMENCE_PHASE",
        "ON_DRAW_CARD",
        "ON_STRUCTURE_ADD_NOVICE",
        "ON_STRUCTURE_CREATE_MANA",
        "ON_CREATE_RECRUIT",
        "ON_UNCREATE_RECRUIT",
        "ON_PLAN_RECRUIT_JOIN_GROUP",
        "ON_ALLOW_DISCARD",
        "ON_ALLOW_ENCHANT",
        "ON_PRE_SPELL_PHASE",
        "ON_ENCHANT",
        "ON_SUMMONING",
        "ON_POST_ENCHANT",
        "ON_POST_SQUANDER",
        "ON_PRE_MOVE_PHASE",
        "ON_PLAN_EXIT",
        "ON_PLAN_MOVE",
        "ON_PLAN_ENTER",
        "ON_EXIT",
        "ON_MOVE",
        "ON_ENTER",
        "ON_POST_MOVE",
        "ON_REMOVE_GROUP_FROM_GAME",
        "ON_PRE_COMBAT_PHASE",
        "ON_CREATE_BATTLE",
        "ON_BEGIN_COMBAT",
        "ON_NEW_COMBAT_ROUND",
        "ON_END_COMBAT",
        "ON_WIN_BATTLE",
        "ON_POST_COMBAT",
        "ON_ALL_COMBAT_OVER",
        "ON_ENSURE_VICTIM",
        "ON_ATTACK_WILL_HIT",
        "ON_ATTACKED_WOULD_HIT",
        "ON_TARGETING_ENEMY",
        "ON_STRIKE_ENEMY",
        "ON_DEAL_DAMAGE",
        "ON_KILL",
        "ON_HIT_BY_ENEMY",
        "ON_TAKE_DAMAGE",
        "ON_POST_TOOK_DAMAGE",
        "ON_DYING",
        "ON_DIES",
        "ON_REMOVE_MINION_FROM_GAME",
        "ON_STRUCTURE_CAPTURE",
        "ON_STRUCTURE_CHANGE_OWNER",
        "ON_HOP_OFF_BOARD",
        "ON_HOP_ON_BOARD",
        "ON_KILL_ANIMATED_EFFECT",
        "ALTER_MELEE_WEAPON_DAMAGE",
        "ALTER_MISSILE_WEAPON_DAMAGE",
        "ALTER_MAX_HP",
        "ALTER_ARMOR_POINTS",
        "ALTER_ATTACKS_PER_TURN",
        "ALTER_LEVEL",
        "ALTER_TYPE",
        "ALTER_WEAPON_FLAVOR",
        "ALTER_VISIBILITY",
        "ALTER_NATURAL_HEALING",
        "ALTER_DAMAGE_TAKEN",
        "ALTER_OWNER",
        "ALTER_BOT",
        "ALTER_MOVE_DESCRIPT",
        "ALTER_TARGET_ALGORITHM",
        "ALTER_PRIORITY_ALGORITHM",
        "ALTER_DESERTWALK",
        "ALTER_SWIMMING",
        "ALTER_CLIMBING",
        "ALTER_SWAMPWALK",
        "ALTER_FLAMEWALK",
        "ALTER_FLYING",
        "ALTER_RECRUIT_TILE",
        "ALTER_RECRUIT_INSPECTION_CARD_ID",
        "ALTER_GROUP_BMP_STRING",
        "ALTER_MANA",
        "ALTER_BASIC_STRUCTURE_MANA",
        "ALTER_MANA2",
        "ALTER_SPELL_COST",
        "ALTER_NOVICE_PERIOD",
        "ALTER_NOVICE_UNTIL",
        "ALTER_NOVICE_QUANTITY",
        "ALTER_NOVICE_NATION",
        "ALTER_EDGE_PLAYER",
        "ALTER_SCENARIO_STRING",
        "ALTER_LABEL_STRING",
    };
    return table;
}

// The bits are 2, 4, 8 and 16. Each stands alone at one position and joined with another at two: 4
// is alone at position 1, with 2 in the 6 at position 0, and with 16 in the 20 at position 3.
const std::vector<int>& RingEdgeMasks() {
    static const std::vector<int> table = {6, 4, 2, 20, 10, 16, 8, 24};
    return table;
}

} // namespace

const std::string& GetSpellTypeName(EnumSpellType type) {
    return vocab::At(SpellTypeNames(), type);
}

EnumSpellType ParseSpellTypeName(std::string_view text) {
    int pos = vocab::FindExact(SpellTypeNames(), text);
    // The empty name at position 0 also gives 0, so 0 stands both for no type and for an unknown
    // name.
    return pos < 0 ? 0 : pos;
}

char GetSpellTypeLetter(EnumSpellType type) {
    return vocab::At(SpellTypeLetters(), type);
}

EnumSpellType ParseSpellTypeLetter(int letter) {
    int pos = vocab::FindLetter(SpellTypeLetters(), letter);
    if (pos < 0) {
        ReportInternalError("enumspelltype", "bad spell-type letter");
        // The letter 'n' gives 0 as well, but without a report; IsSpellTypeLetter tells the two
        // cases apart beforehand.
        return 0;
    }
    return pos;
}

bool IsSpellTypeLetter(int letter) {
    return vocab::FindLetter(SpellTypeLetters(), letter) >= 0;
}

int TargetTypeToIndex(EnumTargetType type) {
    // The two unions have more than one bit set, so they are matched before the single-bit lookup
    // and go to the last two positions.
    if (type == kTargetMinion)
        return 9;
    if (type == kTargetGroup)
        return 10;
    return vocab::FlagToIndex(static_cast<unsigned>(type));
}

EnumTargetType GetTargetTypeByIndex(int position) {
    return vocab::At(TargetTypes(), position);
}

const std::string& GetTargetTypeNameByIndex(int position) {
    return vocab::At(TargetTypeNames(), position);
}

int FindTargetTypeName(std::string_view text) {
    int pos = vocab::FindExact(TargetTypeNames(), text);
    return pos < 0 ? 0 : pos;
}

const std::string& GetTargetTypeName(EnumTargetType type) {
    // For 12 the position is 10 and the name "Group".
    return GetTargetTypeNameByIndex(TargetTypeToIndex(type));
}

EnumTargetType ParseTargetTypeName(std::string_view text) {
    // "Minion" is found at position 9, which holds the value 3. An unknown name falls to position
    // 0 and so to the value 0.
    return GetTargetTypeByIndex(FindTargetTypeName(text));
}

char GetTargetTypeLetter(EnumTargetType type) {
    return vocab::At(TargetTypeLetters(), TargetTypeToIndex(type));
}

EnumTargetType ParseTargetTypeLetter(int letter) {
    int pos = vocab::FindLetter(TargetTypeLetters(), letter);
    if (pos < 0) {
        // The report only leaves a trace; the caller goes on with 0, the value for no target.
        ReportInternalError("enumspelltarget", "bad target-type letter");
        return 0;
    }
    return vocab::At(TargetTypes(), pos);
}

bool IsTargetTypeLetter(int letter) {
    return vocab::FindLetter(TargetTypeLetters(), letter) >= 0;
}

// The house mask lies in the low twelve bits, the spell type from bit 12 and the target mask from
// bit 16. Target 3, type 1 and house mask 4 give 196608 + 4096 + 4 = 200708. The spell types 0 to
// 5 fit below bit 16; a type of 16 or more would run into the target bits.
int PackCardTypeFilter(int targetMask, int spellType, int houseMask) {
    // Shifts in unsigned so that a wide target mask cannot overflow a signed int.
    uint32_t v = (static_cast<uint32_t>(targetMask) << 16) |
                 ((static_cast<uint32_t>(spellType) & 0xFFFFFFu) << 12) | static_cast<uint32_t>(houseMask);
    return static_cast<int>(v);
}

const std::string& GetSpellEventName(int eventNumber) {
    return vocab::At(SpellEventNames(), eventNumber);
}

int GetRingEdgeMask(int ringPosition) {
    return vocab::At(RingEdgeMasks(), ringPosition);
}

// Moves edge bits into one of three layers of four bits each, so that one number can hold all
// three. The full mask 30 (2 + 4 + 8 + 16) becomes 480 in layer 1 and 7680 in layer 2, and none of
// these overlap. This relies on bit 1 being unused: in layer 1 it would become 16, which is
// already an edge of layer 0.
int ShiftToSelectionLayer(int edgeBits, int layer) {
    switch (layer) {
    case 0:
        return edgeBits;
    case 1:
        return edgeBits << 4;
    case 2:
        return edgeBits << 8;
    default:
        ReportInternalError("enumsel", "bad selection layer");
        // A bad layer is reported and then treated like layer 0.
        return edgeBits;
    }
}
