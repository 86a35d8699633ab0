// Internal inconsistencies of the game (a null where an object is expected, an index outside a table) are
// reported with the source line and counted, and the code goes on with the neutral answer its caller
// gives; nothing aborts. Tests read the count (CInternalErrorCounter).
#pragma once

// Reports the failed check; always answers false so that callers can write
//   if (!KS_CHECK(group != nullptr)) return 0;
bool GameAssertFailed(const char* file, int line, const char* what);

#define KS_CHECK(cond) ((cond) ? true : GameAssertFailed(__FILE__, __LINE__, #cond))
#define KS_FAIL(what) GameAssertFailed(__FILE__, __LINE__, what)
