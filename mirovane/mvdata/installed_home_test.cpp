#include "mirovane/mvdata/installed_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "mirovane/mvdata/game_dirs.h"
#include "pombrel/ptdata/data_testing.h"

namespace {

namespace fs = std::filesystem;
using orbtest::DataEnv;

// The XDG folders and HOME of a player who never ran the game, under the test's folder; put back after.
class PlayerEnv {
public:
    explicit PlayerEnv(const std::string& root) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("HOME", (root + "/user").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root + "/user/data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root + "/user/cache").c_str(), 1);
        ::unsetenv("XDG_STATE_HOME"); // the default below HOME
    }
    ~PlayerEnv() {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (m_saved[i])
                ::setenv(kNames[i], m_saved[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }

private:
    static constexpr const char* kNames[] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};
    std::vector<std::optional<std::string>> m_saved;
};

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An installation: <prefix>/bin (the programs) and the shared home, read-only, in <prefix>/share/orbhold.
class InstalledHomeTest : public ::testing::Test {
protected:
    DataEnv env;
    PlayerEnv player{env.Root()};
    fs::path prefix = env / "prefix";
    fs::path shared = prefix / "share/orbhold";
    fs::path data = env / "user/data/Orbhold";

    void SetUp() override {
        fs::create_directories(prefix / "bin");
        Write(shared / "bin/bitmaps/a.bmp", "art");
        Write(shared / "Help/index.htm", "help");
        Write(shared / "Cache/Orbhold.ncd", "cards");
        Write(shared / "Cache/red.dacl", "a sample collection");
        Write(shared / "Decks/red/sample.dck", "deck");
        for (auto it = fs::recursive_directory_iterator(shared); it != fs::end(it); ++it)
            fs::permissions(it->path(),
                            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
    }
    void TearDown() override {
        for (auto it = fs::recursive_directory_iterator(shared); it != fs::end(it); ++it)
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add);
    }
};

TEST_F(InstalledHomeTest, ThePlayersHomeLinksTheInstallationAndKeepsTheirFilesInTheXdgFolders) {
    const auto installed = MV::SetUpInstalledHome((prefix / "bin").string());
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->home, data.string());
    EXPECT_EQ(installed->state, env / "user/.local/state/Orbhold");
    // The shared parts are the installation's; what the player writes goes to the XDG folders.
    EXPECT_EQ(fs::read_symlink(data / "bin"), shared / "bin");
    EXPECT_EQ(fs::read_symlink(data / "Help"), shared / "Help");
    EXPECT_EQ(fs::read_symlink(data / "Logs"), env / "user/.local/state/Orbhold/Logs");
    EXPECT_EQ(fs::read_symlink(data / "Cache"), env / "user/cache/Orbhold");
    EXPECT_EQ(Read(data / "Cache/Orbhold.ncd"), "cards");
    EXPECT_FALSE(fs::exists(data / "Cache/red.dacl")) << "the downloaded collection is the player's";
    EXPECT_EQ(Read(data / "Decks/red/sample.dck"), "deck");
    EXPECT_FALSE(fs::is_symlink(data / "Decks/red/sample.dck"));
    // The copied decks and folders are the player's to change, and new files go where the player writes.
    std::ofstream(data / "Decks/red/sample.dck") << "changed";
    EXPECT_EQ(Read(data / "Decks/red/sample.dck"), "changed");
    Write(data / "Decks/red/new.dck", "new");
    Write(data / "Logs/Lobby.txt", "log");
    EXPECT_EQ(Read(env / "user/.local/state/Orbhold/Logs/Lobby.txt"), "log");
    // The game takes the home as an installation: it holds bin and Cache.
    EXPECT_TRUE(MV::SHomeBinCache().IsValid(installed->home));
}

TEST_F(InstalledHomeTest, ALaterStartKeepsThePlayersChoicesAndMendsWhatWentMissing) {
    ASSERT_TRUE(MV::SetUpInstalledHome((prefix / "bin").string()));
    fs::remove(data / "Decks/red/sample.dck");
    fs::remove_all(env / "user/cache/Orbhold"); // the player cleared the cache
    fs::remove(data / "Help");
    fs::create_directory_symlink(env / "elsewhere", data / "Help"); // an installation that moved
    ASSERT_TRUE(MV::SetUpInstalledHome((prefix / "bin").string()));
    EXPECT_FALSE(fs::exists(data / "Decks/red/sample.dck")) << "a removed sample deck stays removed";
    EXPECT_EQ(Read(data / "Cache/Orbhold.ncd"), "cards");
    EXPECT_EQ(fs::read_symlink(data / "Help"), shared / "Help");
}

TEST(InstalledHome, AProgramWithoutAnInstallationBesideItHasNone) {
    DataEnv env;
    PlayerEnv player{env.Root()};
    // A build tree's program, a prefix whose shared home lacks Cache, no folder at all.
    const std::string build = env.MakeTree("build", {"kestrane/ksapp", "home/bin", "home/Cache"});
    const std::string half = env.MakeTree("half", {"bin", "share/orbhold/bin"});
    for (const std::string& program : {build + "/kestrane/ksapp", half + "/bin", std::string()}) {
        EXPECT_EQ(MV::InstalledSharedHome(program), "") << program;
        EXPECT_FALSE(MV::SetUpInstalledHome(program)) << program;
    }
    EXPECT_FALSE(fs::exists(env / "user/data/Orbhold")) << "nothing is made for a program not installed";
}

} // namespace
