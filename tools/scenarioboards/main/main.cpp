// Writes the tutorial's boards into a folder: orb_scenarioboards <folder>
#include <iostream>
#include <string>

#include "tools/scenarioboards/scenario_boards.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: orb_scenarioboards <folder>\n";
        return 2;
    }
    std::string error;
    if (!WriteScenarioBoards(argv[1], &error)) {
        std::cerr << "orb_scenarioboards: " << error << "\n";
        return 1;
    }
    return 0;
}
