#include "kestrane/ksui/trainer/start_computer_game.h"

#include <memory>

#include "kestrane/ksapp/ks_app.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/lobby/challenge_dialogs.h"
#include "kestrane/trainer/computer_game.h"
#include "mirovane/mvdialogs/message_dialog.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptlog/modal_trace.h"

namespace {

constexpr char kTrace[] = "AISGD()";
constexpr int kComposeOK = 1;

} // namespace

int CComputerGameDialogs::ComposeChallenge(MV::SChallengeData& challenge) {
    CChallengeComposeDlg dialog(challenge, SStatsPair{}, GetMainFrame());
    return static_cast<int>(PT::LoggedDoModal(dialog, kTrace));
}

int CComputerGameDialogs::AskInitiative() {
    CJustMessageDlg dialog(kInitiativeQuestion,
                           {kInitiativeButtons[0], kInitiativeButtons[1], kInitiativeButtons[2]},
                           PickJustMessageSize(kInitiativeQuestion), GetMainFrame(), 0);
    return static_cast<int>(PT::LoggedDoModal(dialog, kTrace));
}

bool StartComputerGame(CKestraneDoc& doc, IComputerGameQuestions& questions) {
    // Not ranked: the options keep their defaults. The terms name the computer as the opponent, as the game
    // then does: the compose dialog is headed with the opponent's name, not the player's own.
    auto challenge = std::make_unique<MV::SChallengeData>(kComputerNick, "Contents", kComputerChannel, -1, 0);
    if (questions.ComposeChallenge(*challenge) != kComposeOK)
        return false;
    int choice = questions.AskInitiative();
    // A dialog closed without a button (the window's close box) leaves the choice to chance.
    if (choice < 0 || choice > 2) {
        Log(kLogFailure) << "AISGD(): no initiative button (" << choice << "), taking Random" << std::endl;
        choice = 0;
    }
    auto play =
        std::make_unique<MV::SServerPlayData>(doc.GetLogin(), kComputerNick, choice, kComputerChannel);
    challenge->m_channel = play->m_channel;
    doc.SetSession(std::move(challenge), std::move(play), nullptr, nullptr);
    return true;
}

bool StartComputerGame() {
    CKestraneDoc* doc = GetKestraneDoc();
    if (!doc)
        return false;
    CComputerGameDialogs dialogs;
    return StartComputerGame(*doc, dialogs);
}
