// The environment of the whole-session targets (the chat connection, the lobby, the game), made once per
// process instead of once per input: a settings store whose keys all exist up front (an option read then
// never writes the file), the data folders, the transport settings and the seeded scrambler. Reset() puts
// back, before every input, what an input may have changed: the settings file, the files of the data
// folder, the folders' table, the current directory, the scrambler's spare keys and its random numbers,
// the remembered operators and the parse test. Each input so meets the state the first one met, and a
// finding replays alone (the replay runs its inputs one after another in one process too).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "fuzz/fuzz_common.h"
#include "platform/core/file_testing.h"
#include "platform/core/machine.h"
#include "platform/core/settings.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptcommservice/transport_settings.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace fuzz {

class SessionEnv {
public:
    // The one environment of the process, reset for this input.
    static SessionEnv& ForInput() {
        static SessionEnv* const env = new SessionEnv; // outlives every input; its folder goes with TempDir()
        env->Reset();
        return *env;
    }

    // The data folder (what orbtest::DataEnv::Root() is to a test); emptied for every input.
    const std::string& Root() const { return m_root; }

    // What the process-wide objects keep of an input after it ended, dropped at its end: the dispatcher's
    // game channel, its pieces and its peer (a later Connect keeps them), and the boxes shown. An input
    // then frees what it made, and libFuzzer has no cause to run it again for a leak.
    static void EndInput() {
        PT::IDispatcher* d = PT::GetDispatcher();
        d->SetChannel(std::string());
        d->SetGamePeer(std::string());
        Presenter().Clear();
    }

private:
    SessionEnv() : m_root((TempDir() / "session").string()), m_cwd(plat::CurrentDirectory()) {
        std::filesystem::create_directories(m_root);
        OpenStore();
        // Every key of the client's table, so that reading an option (which makes its key first) finds it.
        for (const SRegistryValue* v = RegistryValuesBegin(); v != RegistryValuesEnd(); ++v)
            if (m_store->CreateKey(v->section) != 0)
                Fail();
        m_settings = orbtest::ReadFile(m_store->FilePath().string());
        PT::ReloadTransportSettings();
    }

    void OpenStore() {
        SetRegistryStore(nullptr);
        m_store = std::make_unique<plat::SettingsStore>(std::filesystem::path(m_root) / "config");
        SetRegistryStore(m_store.get());
    }

    void Reset() {
        const std::string file = m_store->FilePath().string();
        if (orbtest::ReadFile(file) != m_settings) {
            // A new store object too: its cached parse must not outlive the file it was read from.
            orbtest::WriteFile(file, m_settings);
            OpenStore();
            PT::ReloadTransportSettings();
        }
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_root, ec))
            if (entry.path().filename() != "config")
                std::filesystem::remove_all(entry.path(), ec);
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(m_root) / "config", ec))
            if (entry.path().filename() != "Orbhold.ini" && entry.path().filename() != "Orbhold.ini.lock")
                std::filesystem::remove_all(entry.path(), ec);
        if (plat::CurrentDirectory() != m_cwd)
            plat::SetCurrentDirectory(m_cwd);
        ResetDataDirsForTest();
        SetProgramFolderForTest(std::string());
        PT::SetHomeFolderPrompt({});
        const PT::STransportSettings& transport = PT::GetTransportSettings();
        PT::SetSpareScramblerKey(0, transport.spareKeys[0]);
        PT::SetSpareScramblerKey(1, transport.spareKeys[1]);
        PT::SeedScramblerRandom(12345);
        PT::ForgetOperatorNicksForTest();
        PT::ResetParseTestForTest();
    }

    std::string m_root;
    std::string m_cwd;
    std::unique_ptr<plat::SettingsStore> m_store;
    std::string m_settings; // the settings file as every input meets it
};

// At the top of a whole-session input: the shared set-up, the environment reset, and the end of the input
// when it goes out of scope.
class Session {
public:
    Session() : m_env((Setup(), SessionEnv::ForInput())) {}
    ~Session() { SessionEnv::EndInput(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& Root() const { return m_env.Root(); }

private:
    SessionEnv& m_env;
};

} // namespace fuzz
