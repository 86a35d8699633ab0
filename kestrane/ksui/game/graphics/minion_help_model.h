// What the minion help popup shows of one minion: its name, nation, attacks, armour, hit points, level,
// card text and remaining turns, each line with the label it goes to and that label's layout variant. A
// plain recruit shows only its house's description. The lines are read once, when the popup opens; they
// never change the minion.
#pragma once

#include <functional>
#include <string>
#include <vector>

class YDCreature;

// The popup's labels (their layout rectangles are in the screen layout table).
inline constexpr int kMinionHelpArmor = 191;
inline constexpr int kMinionHelpDuration = 192;
inline constexpr int kMinionHelpHand = 193;
inline constexpr int kMinionHelpHp = 194;
inline constexpr int kMinionHelpLevel = 195;
inline constexpr int kMinionHelpMissile = 196;
inline constexpr int kMinionHelpName = 197;
inline constexpr int kMinionHelpNation = 198;
inline constexpr int kMinionHelpText = 199;

// Whether a caption fits its label (the label's id, layout variant and font: true for the large one).
using MinionHelpFits = std::function<bool(int id, int variant, bool large, const std::string& text)>;

struct SMinionHelpLine {
    int m_id = 0;
    int m_variant = 0;
    bool m_large = false;
    std::string m_text;
    // Hidden labels are neither placed nor shown.
    bool m_shown = true;
};

struct SMinionHelpContent {
    // The card that made the minion; 0 for a plain recruit.
    int m_cardId = 0;
    // A house index 1-12 (0 unknown).
    int m_house = 0;
    YDCreature* m_minion = nullptr;
    // In the order the labels are placed: name, nation, hand, missile, armour, HP, level, text, duration.
    std::vector<SMinionHelpLine> m_lines;

    const SMinionHelpLine* Line(int id) const;
};

// The content for a minion on the board (minion given) or for the sample recruit of a house (minion null).
SMinionHelpContent BuildMinionHelp(YDCreature* minion, int house, const MinionHelpFits& fits);

// The name line: a monster's own name, else the name its spells give it, else the card's name.
std::string MinionDisplayName(YDCreature* minion, int cardId);

// One recruit per house (type 8), made on first request and kept until the program ends; null for a house
// outside 1-12.
YDCreature* GetSampleRecruit(int house);
