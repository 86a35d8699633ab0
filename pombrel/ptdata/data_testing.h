// Test helpers: settings in a temporary store, an installation tree in a temporary folder, and the current
// directory, folder table and program folder put back afterwards.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/machine.h"
#include "platform/core/settings.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_testing.h"

namespace orbtest {

class DataEnv {
public:
    DataEnv()
        : m_cwd(plat::CurrentDirectory()), m_store(std::make_unique<plat::SettingsStore>(m_dir / "config")) {
        SetRegistryStore(m_store.get());
        ResetDataDirsForTest();
        SetProgramFolderForTest(std::string());
        PT::SetHomeFolderPrompt({});
    }
    ~DataEnv() {
        plat::SetCurrentDirectory(m_cwd);
        PT::SetHomeFolderPrompt({});
        SetProgramFolderForTest(std::string());
        ResetDataDirsForTest();
        SetRegistryStore(nullptr);
    }
    DataEnv(const DataEnv&) = delete;
    DataEnv& operator=(const DataEnv&) = delete;

    const std::string& Root() const { return m_dir.Path(); }
    std::string operator/(const std::string& leaf) const { return m_dir / leaf; }
    plat::SettingsStore& Store() { return *m_store; }

    // root/<name> with the given sub-folders; answers its path.
    std::string MakeTree(const std::string& name, std::initializer_list<const char*> folders) const {
        std::string top = m_dir / name;
        std::filesystem::create_directories(top);
        for (const char* f : folders)
            std::filesystem::create_directories(top + "/" + f);
        return top;
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        orbtest::WriteFile(path, text);
    }

private:
    TempDir m_dir;
    std::string m_cwd;
    std::unique_ptr<plat::SettingsStore> m_store;
};

} // namespace orbtest
