// Start-up and shut-down of the shared libraries, in a fixed order, before any window: platform services,
// the program's own path, the "Init-<key>" log, the version block (which names the settings tree), the
// data folders, the server table, the real log "<key>" in the log folder and its level, the message
// dictionary, the screen check, sockets and the taskbar. A failed step ends the start-up with false and
// the program quits (with a non-zero exit code).
#pragma once

#include <functional>
#include <string>

#include "platform/core/geometry.h"
#include "pombrel/ptdata/data_dirs.h"
#include "sdkx/log_sink.h"

// The library's log sink: each line of the class-library extensions becomes one level-5 log message.
struct SLogSink_PT_ : sdkx::ISdkxLogSink {
    void WriteLine(const std::string& line) override;
};

// The folder set-up: takes an optional folder test, answers success.
using FolderSetUpFn = bool (*)(const PT::RDirValid* test);
// The smallest acceptable screen.
using MinimumScreenFn = CSize (*)();

// Services that later layers provide to the start-up; each left empty is skipped (the step succeeds).
struct SLibraryServices {
    // Fills the server table; a false answer ends the start-up.
    std::function<bool()> setUpServerTable;
    // Compares the screen with the minimum and offers help when it is smaller; false ends the start-up.
    std::function<bool(CSize minimum)> checkScreenSize;
    // Starts the socket support; false squawks "CantInitSockets" and ends the start-up.
    std::function<bool()> initSockets;
};
void SetLibraryServices(SLibraryServices services);
const SLibraryServices& GetLibraryServices();

// key: "Lobby" for the client, "Forlane" for the deck builder; it names the log files only. Without a
// folder set-up InitGameDirectories runs with no test; without a screen function the screen is not
// compared. True when every step succeeded.
bool StartLibrary(const std::string& key, FolderSetUpFn folderSetUp = nullptr,
                  MinimumScreenFn minimumScreen = nullptr);
void StopLibrary();
// True between a successful StartLibrary and StopLibrary.
bool IsLibraryStarted();
