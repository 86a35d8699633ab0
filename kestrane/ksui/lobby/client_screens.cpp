/*
 * Supplies the main frame with factories that build a new screen at each request, and connects the
 * game screen to the lobby's ponder dialog for showing a running game's terms.
 */
#include "kestrane/ksui/lobby/client_screens.h"

#include "kestrane/ksui/gameview/game_view.h"
#include "kestrane/ksui/lobby/challenge_dialogs.h"
#include "kestrane/ksui/lobby/lobby_view.h"
#include "kestrane/ksui/views/pregame_screens.h"
#include "pombrel/ptlog/modal_trace.h"

int RunGameTermsDialog(MV::SChallengeData& terms, const PT::SPlayerStats* mine,
                       const PT::SPlayerStats* theirs, plat::Window* parent, SPonderRun& run) {
    CChallengePonderDlg dialog(terms, SStatsPair{mine, theirs}, parent);
    // Lets the holder of run close the dialog while the modal loop is running. It refers to a
    // local, so it is cleared before returning.
    run.end = [&dialog](int code) { dialog.EndDialog(code); };
    const int result = static_cast<int>(PT::LoggedDoModal(dialog, "CMD::imdPo"));
    run.end = nullptr;
    return result;
}

CKestraneApp::SScreens MakeClientScreens() {
    CKestraneApp::SScreens screens;
    screens.splash = [] { return std::make_unique<CKSSplashView>(); };
    screens.others = [](int index) -> std::unique_ptr<ISwapVw> {
        if (index == kScreenLobby)
            return std::make_unique<CKSLobbyView>();
        if (index == kScreenGame) {
            auto view = std::make_unique<CKSGameView>();
            view->SetTermsDialog(&RunGameTermsDialog);
            return view;
        }
        // Any index other than lobby or game is left to the pregame screens.
        return MakePregameScreen(index);
    };
    return screens;
}
