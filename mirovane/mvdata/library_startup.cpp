#include "mirovane/mvdata/library_startup.h"

#include <optional>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/installed_home.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/core/debug.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "sdkx/module_paths.h"
#include "sdkx/stand_ins.h"

namespace {

SLibraryServices g_services;
SLogSink_PT_ g_sink;
bool g_started = false;

} // namespace

void SLogSink_PT_::WriteLine(const std::string& line) {
    Log(kLogInfo) << line << std::endl;
}

void SetLibraryServices(SLibraryServices services) {
    g_services = std::move(services);
}

const SLibraryServices& GetLibraryServices() {
    return g_services;
}

bool StartLibrary(const std::string& key, FolderSetUpFn folderSetUp, MinimumScreenFn minimumScreen) {
    g_started = false;
    // COM has no counterpart here; the steps keep their order.
    {
        SRegistry debug(std::string(), "Debug", SRegistry::kCreate);
        if (!debug.QueryString("MemCheckAlways", std::string()).empty())
            SetHeapCheckAlways(true);
    }
    InitModulePaths();
    // An installed client runs as the program of its player's home, whose bin is the installation's: the
    // folders and the install branch are worked out as for a program in a home's bin, and the start-up log
    // goes to the player's state folder, not beside the program in the read-only installation.
    std::string initFolder = GetProgramFolder();
    if (const std::optional<MV::SInstalledHome> installed = MV::SetUpInstalledHome(initFolder)) {
        SetProgramFolder(JoinDataPath(installed->home, "bin"));
        initFolder = installed->state;
    }
    const std::string programFolder = GetProgramFolder();

    PT::logstream& log = TheLogStream();
    log.SetFileName("Init-" + key, initFolder, std::string());
    log.SetThreshold(kLogTrace);
    Log(kLogInfo) << " Initializing " << key << " in " << programFolder << std::endl;

    if (!LoadVersionInfo())
        return false;
    Log(kLogInfo) << " Version " << GetVersionText() << " (" << GetPrivateBuild() << ")" << std::endl;

    bool folders = folderSetUp ? folderSetUp(nullptr) : InitGameDirectories(nullptr);
    if (!folders) {
        Log(kLogSystem) << "StartLibrary: no valid installation folder" << std::endl;
        return false;
    }
    if (g_services.setUpServerTable && !g_services.setUpServerTable()) {
        Log(kLogSystem) << "StartLibrary: the server table could not be set up" << std::endl;
        return false;
    }

    log.SetFileName(key, GetDataDir(MV::kGDirLogs, kDirBranch), std::string());
    {
        SRegistry debug(std::string(), "Debug", SRegistry::kCreate);
        log.SetThreshold(debug.Query("LogLevel", kLogInfo));
    }
    Log(kLogInfo) << "---------"
                  << " Launching " << GetFileDescription() << " " << GetVersionText() << " ("
                  << GetPrivateBuild() << ")"
                  << " "
                  << "---------" << std::endl;

    SetSdkxLogSink(&g_sink);
    // Failures found in the platform layer belong in the program's log.
    plat::SetLogSink([](int level, const std::string& line) { Log(level) << line << std::endl; });

    if (!LoadMessages())
        return false;

    if (minimumScreen) {
        if (g_services.checkScreenSize) {
            if (!g_services.checkScreenSize(minimumScreen()))
                return false;
        } else {
            Log(kLogInfo) << "StartLibrary: no screen check available" << std::endl;
        }
    }

    if (g_services.initSockets && !g_services.initSockets()) {
        MakeSquawkSentry(kLogAlways, 0) << MsgText("CantInitSockets");
        return false;
    }

    CreateTaskbarList();
    g_started = true;
    return true;
}

void StopLibrary() {
    ReleaseTaskbarList();
    SetSdkxLogSink(nullptr);
    plat::SetLogSink({});
    g_started = false;
}

bool IsLibraryStarted() {
    return g_started;
}
