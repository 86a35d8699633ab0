// The program's cursors 400 to 439 (drag cursors chosen by the casting services, the novice press, the
// lobby's hot spot), read from the interface art's cursor pictures and registered by id at start-up. A
// window asked for a cursor that is missing shows the arrow.
#pragma once

inline constexpr int kFirstProgramCursor = 400;
inline constexpr int kLastProgramCursor = 439;

// Registers every cursor picture found (a missing one is logged); answers how many were registered.
int RegisterProgramCursors();
