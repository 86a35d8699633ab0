// The game log's lines leave no field empty: seeded games of every card, their log read back line by line.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/world/board_generation.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// A field the line's form names but whose value is missing: a tag (" :spell ", " :blame ") with nothing
// after it, or before the next tag; an empty name in brackets ("HopAcross[]"); a name missing between two
// words, which leaves two blanks in a row.
const std::regex& EmptyField() {
    static const std::regex pattern(R"( :[a-z]+ *$| :[a-z]+ +:|\[\]|\S  +\S)");
    return pattern;
}

// Games of the lockstep drivers (every card of the game is in their decks) on boards of every map kind, the
// log at the level a player's log has: every line a game writes there is filled.
TEST(LogLines, NoLineOfAGameLeavesAFieldEmpty) {
    RegisterLockstepCards();
    SGameSpellsScope spells;
    RegisterLockstepGroupCard();
    std::map<std::string, std::string> empty; // the line's form (numbers left out) -> one such line
    size_t lines = 0;
    for (int seed = 1; seed <= 21; ++seed) {
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        orbtest::LogCapture log(kLogInfo);
        CLockstepGame game(static_cast<uint32_t>(seed) * 7919u, 6 + seed % 10, {},
                           SLockstepBoard{seed % 7, (seed / 7) % 2 != 0 ? kBoardMirrored : 0u});
        game.SetAttacking(seed % 3 == 0);
        game.Play(50);
        for (const std::string& line : log.Bodies()) {
            ++lines;
            if (std::regex_search(line, EmptyField()))
                empty.emplace(std::regex_replace(line, std::regex("-?[0-9]+"), "N"), line);
        }
    }
    EXPECT_GT(lines, 10000u);
    for (const auto& [form, line] : empty)
        ADD_FAILURE() << "a field left empty: " << line;
}

} // namespace
