#include "kestrane/ksui/lobby/client_screens.h"

#include "kestrane/ksui/gameview/game_view.h"
#include "kestrane/ksui/lobby/lobby_view.h"
#include "kestrane/ksui/views/pregame_screens.h"

CKestraneApp::SScreens MakeClientScreens() {
    CKestraneApp::SScreens screens;
    screens.splash = [] { return std::make_unique<CKSSplashView>(); };
    screens.others = [](int index) -> std::unique_ptr<ISwapVw> {
        if (index == kScreenLobby)
            return std::make_unique<CKSLobbyView>();
        if (index == kScreenGame)
            return std::make_unique<CKSGameView>();
        return MakePregameScreen(index);
    };
    return screens;
}
