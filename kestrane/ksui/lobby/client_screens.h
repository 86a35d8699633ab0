// The screens of the client's main frame as the program makes them: the splash screen first, then login,
// contents and lobby on demand and the game screen.
#pragma once

#include "kestrane/ksapp/ks_app.h"
#include "kestrane/ksui/gameview/game_view.h"

CKestraneApp::SScreens MakeClientScreens();

// The terms of the running game's challenge in the lobby's ponder dialog (the game menu's terms button); its
// buttons only close it.
int RunGameTermsDialog(MV::SChallengeData& terms, const PT::SPlayerStats* mine,
                       const PT::SPlayerStats* theirs, plat::Window* parent, SPonderRun& run);
