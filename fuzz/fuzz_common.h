// Shared set-up of the fuzz targets: a private temporary folder (settings, written inputs), no debug echo,
// no log sink output, and a scripted presenter so that no message box ever waits for a player.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/debug.h"
#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"

namespace fuzz {

// The process's temporary folder, made on first use and removed at a normal exit (libFuzzer ends some runs
// with _Exit, which leaves it behind). Neither object is destroyed by the exit sequence itself. Unless
// TMPDIR names another place it is in memory (/dev/shm): the targets write files for every input, and a
// disk's file system would spend more on them than the reader does.
inline const std::filesystem::path& TempDir() {
    static orbtest::TempDir* const dir = [] {
        const char* base = std::getenv("TMPDIR");
        if ((!base || !*base) && access("/dev/shm", W_OK | X_OK) == 0)
            setenv("TMPDIR", "/dev/shm", 1);
        auto* made = new orbtest::TempDir;
        std::filesystem::create_directories(*made / "config");
        setenv("ORBHOLD_CONFIG_DIR", (*made / "config").c_str(), 1);
        std::atexit([] { delete dir; });
        return made;
    }();
    static const std::filesystem::path* const path = new std::filesystem::path(dir->Path());
    return *path;
}

// The presenter every box goes to; its record is cleared for each input.
inline plat::ScriptedPresenter& Presenter() {
    static plat::ScriptedPresenter presenter;
    return presenter;
}

// Call at the start of every input.
inline void Setup() {
    static const bool once = [] {
        TempDir();
        plat::SetDebugOutput(false);
        plat::SetLogSink([](int, const std::string&) {});
        static plat::PresenterScope scope(Presenter());
        return true;
    }();
    (void)once;
    Presenter().Clear();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Writes the bytes to a file of the temporary folder and answers its path.
inline std::string WriteTempFile(const std::string& name, std::string_view bytes) {
    const std::filesystem::path path = TempDir() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        std::abort(); // the harness itself failed: not a finding of the target
    return path.string();
}

// An oracle failed: the target misbehaved without crashing.
[[noreturn]] inline void Fail() {
    std::abort();
}

} // namespace fuzz
