// The screens of the client's main frame as the program makes them: the splash screen first, then login,
// contents and lobby on demand and the game screen.
#pragma once

#include "kestrane/ksapp/ks_app.h"

CKestraneApp::SScreens MakeClientScreens();
