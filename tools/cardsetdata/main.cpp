// Turns the authored card set files into the card-data cache and the spell-cost table of the build's home
// folder: orb_cardsetdata <cache file> <cost file> <card set file>...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "orbhold/scard/card_set_file.h"

namespace {

// Written beside the target and renamed into place, so that a failed run leaves the old file.
bool WriteWhole(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush())
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: orb_cardsetdata <cache file> <cost file> <card set file>...\n";
        return 2;
    }
    std::vector<SCardSetRow> rows;
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string error;
        if (!in) {
            std::cerr << argv[i] << ": cannot be read\n";
            return 1;
        }
        const size_t before = rows.size();
        if (!ReadCardSetFile(in, rows, &error)) {
            std::cerr << argv[i] << ": " << error << "\n";
            return 1;
        }
        for (size_t r = before; r < rows.size(); ++r)
            for (size_t o = 0; o < before; ++o)
                if (rows[o].data.defn.id == rows[r].data.defn.id) {
                    std::cerr << argv[i] << ": id " << rows[r].data.defn.id << " is in another file too\n";
                    return 1;
                }
    }
    std::ostringstream cache;
    std::ostringstream costs;
    WriteCardCacheLines(rows, cache);
    WriteSpellCostLines(rows, costs);
    if (!WriteWhole(argv[1], cache.str()) || !WriteWhole(argv[2], costs.str())) {
        std::cerr << "cannot write " << argv[1] << " or " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
