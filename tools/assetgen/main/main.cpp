// orb_assetgen <asset table> <home folder> [stamp file]: draws every asset of the table into the Home tree.
// orb_assetgen --icons <folder>: draws the program's desktop icon in the icon theme's sizes.
#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/assetgen/app_icon.h"
#include "tools/assetgen/assetgen.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: orb_assetgen <asset table> <home folder> [stamp file] | --icons <folder>\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    std::string error;
    if (std::string(argv[1]) == "--icons") {
        if (!assetgen::WriteAppIcons(argv[2], &error)) {
            std::fprintf(stderr, "orb_assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    std::vector<assetgen::AssetRow> rows;
    if (!assetgen::ReadTable(argv[1], rows, &error)) {
        std::fprintf(stderr, "orb_assetgen: %s\n", error.c_str());
        return 1;
    }
    if (!assetgen::GenerateRows(rows, argv[2], &error)) {
        std::fprintf(stderr, "orb_assetgen: %s\n", error.c_str());
        return 1;
    }
    if (argc > 3)
        std::ofstream(argv[3]) << rows.size() << " assets\n";
    return 0;
}
