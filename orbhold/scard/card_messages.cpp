/*
 * Words the warning boxes and shows them: the two Report functions stream finished text into a log
 * sentry, while the short-deck question goes through ShowAppMessageBox and hands back the button
 * pressed. The text builders are separate functions, so the wording can be had without a box. The
 * cost functions at the end read display limits from the Debug settings, and the town limit
 * decides whether a town's cost is drawn wide.
 */
#include "orbhold/scard/card_messages.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <sstream>

#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/internal_error.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/pttext/wording.h"

void ReportOutOfSync(const std::string& cause) {
    MV::SSquawktLogSentry sentry(kLogSystem, "Game Synchronization Error", plat::MB_ICONEXCLAMATION);
    sentry << MsgText("OutOfSync");
    if (!cause.empty())
        sentry << " Cause: " << cause;
}

std::string IncompatibilityText(const std::string& thing, const std::string& localName, int localValue,
                                const std::string& remoteName, int remoteValue, char mark,
                                const std::string& text) {
    std::ostringstream out;
    out << localName << "'s " << thing << ' ' << VerbFor(thing) << " not compatible with " << remoteName
        << "'s " << thing << '.';
    const bool differ = localValue != remoteValue;
    if (differ) {
        // Both numbers are padded to the longer one so that their colons line up: 9 against 10
        // gives width 2 and a blank before the 9. A setw holds for one insertion only, hence its
        // repeat.
        int width =
            static_cast<int>(std::max(std::to_string(localValue).size(), std::to_string(remoteValue).size()));
        out << "\r\n" << std::setw(width) << localValue << ": " << localName << "'s " << thing << '.';
        out << "\r\n" << std::setw(width) << remoteValue << ": " << remoteName << "'s " << thing << '.';
    }
    // With equal values neither player has the smaller or greater one, so 5 against 5 with '<'
    // gets the plain "Please", just as a zero mark does.
    if (mark != '\0' && differ) {
        std::string who;
        if (mark == '<')
            who = localValue < remoteValue ? localName : remoteName;
        else if (mark == '>')
            who = localValue > remoteValue ? localName : remoteName;
        else
            who = "Both players";
        out << "\r\n" << who << ", please";
    } else {
        out << "\r\nPlease";
    }
    // The dictionary key uses thing exactly as passed, so "version" looks up
    // "Incompatibility_version".
    out << ' ' << (text.empty() ? GetMessageText("Incompatibility_" + thing) : text);
    return out.str();
}

std::string IncompatibilityTitle(const std::string& thing) {
    std::string title = thing + " Incompatibility Error";
    // The suffix keeps the title non-empty even when thing is empty, so index 0 exists. The
    // unsigned char cast is needed because toupper is undefined for negative char values.
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return title;
}

void ReportIncompatibility(const std::string& thing, const std::string& localName, int localValue,
                           const std::string& remoteName, int remoteValue, char mark,
                           const std::string& text) {
    MV::SSquawktLogSentry sentry(kLogSystem, IncompatibilityTitle(thing), plat::MB_ICONSTOP);
    sentry << IncompatibilityText(thing, localName, localValue, remoteName, remoteValue, mark, text);
}

std::string ShortDeckText(int minimum, int count) {
    std::ostringstream out;
    out << "Playing " << GetProductName() << " requires a deck of at least ";
    WriteCountedNoun(out, minimum, "card");
    out << ". This deck has only ";
    WriteCountedNoun(out, count, "card");
    out << '.';
    return out.str();
}

// The caller must already know that the deck is short, as count is not compared with minimum here.
int AskSaveShortDeck(int minimum, int count, int mode) {
    switch (mode) {
    case 2:
        return ShowAppMessageBox(ShortDeckText(minimum, count) + " Do you want to save this deck anyway?",
                                 plat::MB_YESNO);
    case 3:
        return ShowAppMessageBox(ShortDeckText(minimum, count), plat::MB_OK);
    default:
        ReportInternalError("cardmessages", "AskSaveShortDeck: mode " + std::to_string(mode));
        return plat::IDNO;
    }
}

unsigned GetMaxSymCostCard() {
    return static_cast<unsigned>(SRegistry("", "Debug", SRegistry::kNoOpen).Query("MaxSymCostCard", 9));
}

unsigned GetMaxSymCostTown() {
    return static_cast<unsigned>(SRegistry("", "Debug", SRegistry::kNoOpen).Query("MaxSymCostTown", 8));
}

bool TownCostIsWide(const CSpellCost& cost) {
    int kinds = 0;
    for (int m = 1; m <= 6; ++m)
        kinds += cost.GetCostAt(m) != 0 ? 1 : 0;
    // With the default limit of 8, a total of 9 is wide in three kinds but not in two, while 5 to
    // 8 are wide whatever the kinds and 4 is not.
    if (cost.GetTotal() > static_cast<int>(GetMaxSymCostTown()))
        return kinds > 2;
    return cost.GetTotal() > 4;
}
