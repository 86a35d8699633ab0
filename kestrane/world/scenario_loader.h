// The seam through which a trainer game's kernel reads the next scenario's board into its fresh world.
#pragma once

#include <string>

class IScenarioLoader {
public:
    virtual ~IScenarioLoader() = default;
    // False when the board file could not be read.
    virtual bool LoadScenarioArchive(const std::string& path) = 0;
};
