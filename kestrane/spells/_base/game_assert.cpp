/*
 * Turns a failed check into text such as "group.cpp(42): group != nullptr", without the
 * directories, reports it and answers false.
 */
#include "kestrane/spells/_base/game_assert.h"

#include <string>

#include "orbhold/selements/internal_error.h"

bool GameAssertFailed(const char* file, int line, const char* what) {
    std::string text(file);
    if (const auto slash = text.rfind('/'); slash != std::string::npos)
        text.erase(0, slash + 1);
    text += '(' + std::to_string(line) + "): " + what;
    ReportInternalError("game", text);
    return false;
}
