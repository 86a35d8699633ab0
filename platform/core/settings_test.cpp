/*
 * Checks SettingsStore against real files in a temporary folder, from defaults and typed values to
 * locking, concurrent processes and failed writes. The fixture gives each test its own folder and
 * store and collects log lines, so a test can also demand silence. Where a result must have
 * reached the disk, a second store on the same folder reads it without the first one's cache. The
 * test of concurrent writers starts this same program again and takes the writer's role when an
 * environment variable is set. The last tests, on paths, need no store.
 */
#include "platform/core/settings.h"

#include "platform/core/debug.h"
#include "platform/core/file_testing.h"
#include "platform/core/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed; a later log line would otherwise write into a dead object.
        m_previous = SetLogSink([this](int level, const std::string& line) {
            m_log.push_back({level, line});
        });
    }
    void TearDown() override { SetLogSink(m_previous); }

    orbtest::TempDir m_dir;
    // Needs m_dir declared before it: members are initialised in order of declaration, and the
    // store is built from that folder's path.
    SettingsStore m_store{m_dir.Path()};
    std::vector<std::pair<int, std::string>> m_log;
    LogSink m_previous;
};

TEST_F(SettingsTest, MissingFileGivesDefaultsSilently) {
    SettingValue v;
    EXPECT_EQ(m_store.QueryValue("Options", "Sound", v), ENOENT);
    // Without a file even the product key is absent; reading does not create it.
    EXPECT_FALSE(m_store.KeyExists(""));
    EXPECT_EQ(m_store.GetDword("Debug", "LogLevel", 5u), 5u);
    EXPECT_EQ(m_store.GetString("", "FontName", "Arial"), "Arial");
    EXPECT_TRUE(m_log.empty());
    EXPECT_FALSE(FileExists(m_store.FilePath().string()));
}

TEST_F(SettingsTest, WritesNeedAnExistingKey) {
    EXPECT_EQ(m_store.SetValue("Options", "Sound", SettingValue::String("on")), ENOENT);
    EXPECT_FALSE(m_store.KeyExists("Options"));
    bool created = false;
    EXPECT_EQ(m_store.CreateKey("Options", &created), 0);
    EXPECT_TRUE(created);
    // The different letter case must find the key made above, so created has to change back to
    // false.
    EXPECT_EQ(m_store.CreateKey("options", &created), 0);
    EXPECT_FALSE(created);
    EXPECT_TRUE(m_store.KeyExists("")); // the product key comes with its sections
    EXPECT_EQ(m_store.SetValue("Options", "Sound", SettingValue::String("on")), 0);
    EXPECT_EQ(m_store.GetString("OPTIONS", "sound", ""), "on");
    // The key exists here, so EINVAL can only come from the type None.
    EXPECT_EQ(m_store.SetValue("Options", "Bad", SettingValue{}), EINVAL);

    // A single call has to make three levels; the checks on "A" and "a\b" show the two parents.
    EXPECT_EQ(m_store.CreateKey("A\\B\\C"), 0);
    EXPECT_TRUE(m_store.KeyExists("A"));
    EXPECT_TRUE(m_store.KeyExists("a\\b"));
    EXPECT_TRUE(m_store.SetDword("A\\B", "n", 1));
    // Removes the whole branch, "A\B\C" included, and must leave its neighbour "Options" in place.
    EXPECT_EQ(m_store.DeleteKey("A"), 0);
    EXPECT_FALSE(m_store.KeyExists("A\\B\\C"));
    EXPECT_TRUE(m_store.KeyExists("Options"));
}

// Another process holds the lock file (a writer under way): a key already in the file is there at once, a
// new key waits for the writer.
TEST_F(SettingsTest, AnExistingKeyIsNotWaitedForBehindAWriter) {
    ASSERT_EQ(m_store.CreateKey("Options"), 0);
    // flock belongs to the open file, so this descriptor shuts out the one the store opens for
    // itself, just as another process would.
    const int lockFd =
        open((m_store.FilePath().string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lockFd, 0);
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);
    auto existing = std::async(std::launch::async, [this] { return m_store.CreateKey("options"); });
    // This key is not in the file, so the call has to go through Modify_ and block on the lock.
    auto fresh = std::async(std::launch::async, [this] { return m_store.CreateKey("Fresh"); });
    // The five seconds are only an upper bound for a slow machine; the call is expected to return
    // at once. The 200 milliseconds below are spent in full when the lock works.
    const bool existingAtOnce = existing.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    const bool freshWaited = fresh.wait_for(std::chrono::milliseconds(200)) == std::future_status::timeout;
    // Released before the results are judged: the futures of std::async wait for their threads
    // when destroyed, so the blocked call must be let go first.
    flock(lockFd, LOCK_UN);
    close(lockFd);
    EXPECT_TRUE(existingAtOnce) << "an existing key waited for the lock";
    EXPECT_TRUE(freshWaited) << "a new key was made without the lock";
    EXPECT_EQ(existing.get(), 0);
    EXPECT_EQ(fresh.get(), 0);
    EXPECT_TRUE(m_store.KeyExists("Fresh"));
}

TEST_F(SettingsTest, TypesAreKeptAndAWrongTypeGivesTheDefault) {
    ASSERT_TRUE(m_store.SetString("Options", "Sound", "on"));
    // The largest 32-bit number shows that the value passes through the decimal text of the file
    // without losing its upper bits or sign.
    ASSERT_TRUE(m_store.SetDword("", "KSPort", 0xFFFFFFFFu));
    SettingValue v;
    ASSERT_EQ(m_store.QueryValue("Options", "Sound", v), 0);
    EXPECT_EQ(v.type, SettingType::String);
    // The length is given because a plain literal would end at its first zero, and the terminating
    // zero is the point of the check.
    EXPECT_EQ(v.Bytes(), std::string("on\0", 3));
    ASSERT_EQ(m_store.QueryValue("", "KSPort", v), 0);
    EXPECT_EQ(v.type, SettingType::Dword);
    EXPECT_EQ(v.Bytes(), std::string("\xFF\xFF\xFF\xFF", 4));

    EXPECT_EQ(m_store.GetDword("", "KSPort", 7), 0xFFFFFFFFu);
    EXPECT_TRUE(m_log.empty());
    // The value exists but is a string, so the default comes with one log line at level 2. Reading
    // the missing value at the end of this test is silent by contrast.
    EXPECT_EQ(m_store.GetDword("Options", "Sound", 7), 7u);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].first, 2);
    EXPECT_NE(m_log[0].second.find("Sound"), std::string::npos);
    EXPECT_NE(m_log[0].second.find("unexpected type 1"), std::string::npos);
    EXPECT_EQ(m_store.GetString("", "KSPort", "x"), "x");
    EXPECT_EQ(m_log.size(), 2u);

    // Rewriting with another type replaces the value.
    ASSERT_TRUE(m_store.SetDword("Options", "Sound", 1));
    // The number now stands under the same name, so the old string was replaced and no second
    // entry was added.
    EXPECT_EQ(m_store.GetDword("Options", "Sound", 7), 1u);
    EXPECT_EQ(m_store.DeleteValue("Options", "Sound"), 0);
    EXPECT_EQ(m_store.DeleteValue("Options", "Sound"), ENOENT);
    EXPECT_EQ(m_store.GetDword("Options", "Sound", 7), 7u);
}

TEST_F(SettingsTest, AnyTextSurvivesTheFile) {
    // Each pair aims at something the file format could trip over: separators, brackets, comment
    // signs, percent signs, outer spaces, line ends, bytes above 0x7F and empty strings. For
    // example "one\r\ntwo\n" is stored as "one%0D%0Atwo%0A", and the empty name gives a line that
    // starts with '='.
    const std::pair<std::string, std::string> cases[] = {
        {"Chat:login", "plain"},   {"a=b", "x=y"},
        {"[odd]", "[section]"},    {";comment", "#not a comment"},
        {"pct%41", "100%41"},      {" spaced ", "  lead and trail  "},
        {"lines", "one\r\ntwo\n"}, {"utf8 \xC3\xA9", "caf\xC3\xA9"},
        {"", "default value"},     {"empty", ""},
    };
    for (const auto& [name, text] : cases)
        ASSERT_TRUE(m_store.SetString("Chat:login\\Deep", name, text)) << name;
    SettingsStore other(m_dir.Path()); // a fresh reader parses the file
    for (const auto& [name, text] : cases)
        EXPECT_EQ(other.GetString("Chat:login\\Deep", name, "?"), text) << name;
    // The count shows that no two names fell together and no line was split into further values.
    EXPECT_EQ(other.ValueNames("Chat:login\\Deep").size(), std::size(cases));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(SettingsTest, FileIsReplacedWholeAndForeignLinesAreKept) {
    ASSERT_EQ(MakeDirectories(m_dir.Path()), 0);
    // A file as if written by hand: a value before the first header, which belongs to the product
    // key, a comment, a line without '=', a negative number and CR LF line ends.
    ASSERT_TRUE(AtomicWriteFile(m_store.FilePath().string(),
                                "FontName=sz:Times\n[Debug]\n; a note\nLogLevel=dword:3\ngarbage line\n"
                                "Count=dword:-1\n[Options]\r\nSound=sz:off\r\n"));
    EXPECT_EQ(m_store.GetString("", "FontName", ""), "Times");
    EXPECT_EQ(m_store.GetDword("debug", "LogLevel", 0), 3u);
    EXPECT_EQ(m_store.GetString("Options", "Sound", ""), "off"); // CR LF lines too
    SettingValue v;
    EXPECT_EQ(m_store.QueryValue("Debug", "Count", v), ENOENT); // not a 32-bit number: not a value
    // The count also shows the cache at work: four reads came before it, yet each bad line was
    // logged once, so the file was parsed once.
    EXPECT_EQ(m_log.size(), 2u);                                // the two lines not understood

    struct stat before {};
    ASSERT_EQ(stat(m_store.FilePath().c_str(), &before), 0);
    // The value must differ from the 3 in the file, since storing an equal one would not write at
    // all.
    ASSERT_TRUE(m_store.SetDword("Debug", "LogLevel", 4));
    struct stat after {};
    ASSERT_EQ(stat(m_store.FilePath().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino); // a new file renamed into place, not rewritten in place

    auto text = ReadWholeFile(m_store.FilePath().string());
    ASSERT_TRUE(text);
    // These searches ask only that the lines are still there. Their place may change, because a
    // key's kept lines are written after its values.
    EXPECT_NE(text->find("; a note\n"), std::string::npos);
    EXPECT_NE(text->find("garbage line\n"), std::string::npos);
    EXPECT_NE(text->find("LogLevel=dword:4\n"), std::string::npos);
    EXPECT_EQ(m_store.GetString("", "FontName", ""), "Times");
    // Nothing but the file and its lock file is left in the folder.
    auto entries = ListFiles(m_dir.Path() + "/*");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Orbhold.ini");
    EXPECT_EQ(entries[1].name, "Orbhold.ini.lock");
}

TEST_F(SettingsTest, RepeatedWritesKeepTheFileSize) {
    // The file's own header line must not come back as a kept comment: the file would grow with every
    // write until it is too large to read.
    ASSERT_TRUE(m_store.SetDword("Debug", "LogLevel", 1));
    ASSERT_TRUE(m_store.SetString("Options", "Realm", "North"));
    const std::string path = m_store.FilePath().string();
    // The size is taken with LogLevel 1 and Realm "North"; both are put back after the loop, so
    // the two sizes compare equal content.
    const auto firstSize = FileSize(path);
    ASSERT_TRUE(firstSize);
    for (uint32_t i = 0; i < 50; ++i) {
        // The numbers alternate between 2 and 3 and the texts between "South" and "North", so each
        // call changes the value and forces a write while the length stays the same.
        ASSERT_TRUE(m_store.SetDword("Debug", "LogLevel", 2 + i % 2));
        ASSERT_TRUE(m_store.SetString("Options", "Realm", i % 2 ? "North" : "South"));
    }
    ASSERT_TRUE(m_store.SetDword("Debug", "LogLevel", 1));
    ASSERT_TRUE(m_store.SetString("Options", "Realm", "North"));
    EXPECT_EQ(FileSize(path), firstSize);
    auto text = ReadWholeFile(path);
    ASSERT_TRUE(text);
    const std::string header = text->substr(0, text->find('\n') + 1);
    ASSERT_EQ(header.front(), ';');
    // The search starts at 1 to pass over the header at position 0.
    EXPECT_EQ(text->find(header, 1), std::string::npos); // one header line, no copies

    // A file that collected copies loses them at the next write.
    ASSERT_TRUE(AtomicWriteFile(path, header + header + *text));
    // 7 differs from the stored 1; with an equal value nothing would be written and the copies
    // would stay.
    ASSERT_TRUE(m_store.SetDword("Debug", "LogLevel", 7));
    text = ReadWholeFile(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find(header, 1), std::string::npos);
}

TEST_F(SettingsTest, AWriteStartsFromTheFileAsItIsNow) {
    // Another writer changed the file within one clock tick without changing its size: the stamp of the
    // earlier read still matches, but a write must not put the old value back.
    ASSERT_TRUE(m_store.SetDword("K", "A", 1));
    // This read fills the cache of m_store with A as 1, the stale parse that the later write must
    // not start from.
    ASSERT_EQ(m_store.GetDword("K", "A", 0), 1u);
    const std::string path = m_store.FilePath().string();
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    auto text = ReadWholeFile(path);
    ASSERT_TRUE(text);
    // The digit is the ninth character of "A=dword:1", hence at + 8 below. Swapping one digit for
    // another keeps the size.
    const size_t at = text->find("A=dword:1\n");
    ASSERT_NE(at, std::string::npos);
    (*text)[at + 8] = '2';
    // Opened and truncated in place, not renamed over, so the inode stays the same as well.
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text->data(), text->size()), static_cast<ssize_t>(text->size()));
    // Puts the modification time back to what the cached stamp holds. The change time cannot be
    // set this way; it follows the clock.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);

    // Writes B only. A must come out as 2, which needs SetValue to parse the file again under the
    // lock.
    ASSERT_TRUE(m_store.SetDword("K", "B", 5));
    SettingsStore other(m_dir.Path());
    EXPECT_EQ(other.GetDword("K", "A", 0), 2u);
    EXPECT_EQ(other.GetDword("K", "B", 0), 5u);
}

// A writer of the race below: a fresh process, since a child forked from this one (which may run other
// threads) can inherit a lock held at the fork and hang.
static int RunSettingsWriter(const char* spec) {
    const std::string text(spec);
    // The argument is "folder:number". The split is at the last colon, so a folder name may
    // contain colons itself.
    const size_t colon = text.rfind(':');
    SettingsStore mine(text.substr(0, colon));
    const std::string p = text.substr(colon + 1);
    int failures = 0;
    // SetValue does not create keys, so the parent must have made "Race" before starting the
    // writers. Names such as "p2v7" differ between processes, so each lost one shows in the final
    // count.
    for (int i = 0; i < 25; ++i)
        failures += mine.SetValue("Race", "p" + p + "v" + std::to_string(i),
                                  SettingValue::Dword(static_cast<uint32_t>(i))) != 0;
    return failures == 0 ? 0 : 1;
}

TEST_F(SettingsTest, ConcurrentWritersLoseNothing) {
    // In a started child the variable is set and the test acts as a writer; without this branch
    // each child would start children of its own.
    if (const char* spec = getenv("ORB_SETTINGS_WRITER")) {
        const int status = RunSettingsWriter(spec);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir.Path(), ignored); // this process's own, unused
        // Leaves without running destructors or the test framework's closing report, which is why
        // the child's own folder is removed by hand above. The parent reads the result from the
        // exit status.
        _exit(status);
    }
    // Several processes write distinct values into the same key at the same time; a read-modify-write that
    // is not under the lock would drop some of them.
    constexpr int kProcesses = 4;
    // Must match the loop in RunSettingsWriter: four processes with 25 values each make the 100
    // names expected below.
    constexpr int kValues = 25;
    ASSERT_EQ(m_store.CreateKey("Race"), 0);
    std::vector<std::string> env;
    // Settings for the test framework, such as sharding, could keep the child from running this
    // test or redirect its reports, so they are not passed on. An old writer variable is dropped
    // too, so that the one added below is the only one.
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "GTEST_", 6) != 0 && strncmp(*e, "ORB_SETTINGS_WRITER=", 20) != 0)
            env.emplace_back(*e);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        std::vector<std::string> childEnv = env;
        childEnv.push_back("ORB_SETTINGS_WRITER=" + m_dir.Path() + ":" + std::to_string(p));
        // Holds pointers into the strings of childEnv, so that vector must be complete before this
        // loop and stay alive until posix_spawn has returned.
        std::vector<char*> envp;
        for (std::string& e : childEnv)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe";
        // Limits the child to this very test, so the filter has to be changed together with the
        // test's name.
        std::string filter = "--gtest_filter=SettingsTest.ConcurrentWritersLoseNothing";
        char* argv[] = {exe.data(), filter.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // All writers must have ended before the values are counted.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(m_store.ValueNames("Race").size(), static_cast<size_t>(kProcesses * kValues));
    for (int p = 0; p < kProcesses; ++p)
        EXPECT_EQ(m_store.GetDword("Race", "p" + std::to_string(p) + "v" + std::to_string(kValues - 1), 99),
                  static_cast<uint32_t>(kValues - 1));
}

TEST_F(SettingsTest, AFailedWriteIsReportedAndChangesNothing) {
    // The store's folder is a file: nothing can be written there.
    const std::string blocker = m_dir / "not-a-folder";
    ASSERT_TRUE(AtomicWriteFile(blocker, "keep me"));
    SettingsStore broken(blocker);
    EXPECT_FALSE(broken.SetString("", "Home", "/x"));
    // The quick look at the file fails, so CreateKey goes on to Modify_, and the error of making
    // the folder comes back as the status.
    EXPECT_EQ(broken.CreateKey("Options"), ENOTDIR);
    EXPECT_EQ(broken.GetString("", "Home", "default"), "default");
    EXPECT_EQ(ReadWholeFile(blocker), "keep me");

    if (geteuid() != 0) { // root writes into read-only folders
        ASSERT_TRUE(m_store.SetString("", "Home", "/games/orbhold"));
        // The first write already made the lock file, so it can still be opened; what fails in the
        // read-only folder is putting a new settings file in place.
        ASSERT_EQ(chmod(m_dir.Path().c_str(), 0500), 0);
        EXPECT_FALSE(m_store.SetString("", "Home", "/elsewhere"));
        // Write permission is given back so that the folder can be cleaned up afterwards.
        chmod(m_dir.Path().c_str(), 0700);
        EXPECT_EQ(m_store.GetString("", "Home", ""), "/games/orbhold");
    }
}

TEST(SettingsPathTest, KeyPathsMapToSections) {
    EXPECT_EQ(SettingsStore::ProductKeyPath(), "SOFTWARE\\Orbhold\\Orbhold");
    // The fourth path shares its first 24 characters with the product key but has no backslash
    // after them, so it must stay a section of its own.
    const std::pair<const char*, const char*> cases[] = {
        {"SOFTWARE\\Orbhold\\Orbhold", ""},
        {"software\\orbhold\\ORBHOLD\\Options", "Options"},
        {"SOFTWARE\\Orbhold\\Orbhold\\Chat:me\\x", "Chat:me\\x"},
        {"SOFTWARE\\Orbhold\\OrbholdX", "SOFTWARE\\Orbhold\\OrbholdX"},
        {"Elsewhere", "Elsewhere"},
    };
    for (const auto& [path, section] : cases)
        EXPECT_EQ(SettingsStore::SectionOfKeyPath(path), section) << path;
}

TEST(SettingsPathTest, DefaultFolderFollowsTheEnvironment) {
    const char* saved = std::getenv("ORBHOLD_CONFIG_DIR");
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied before the environment is changed, because setenv and unsetenv may invalidate what
    // getenv returned. The old pointers are later only tested for null.
    std::string keep = saved ? saved : "", keepXdg = savedXdg ? savedXdg : "";
    unsetenv("ORBHOLD_CONFIG_DIR");
    setenv("XDG_CONFIG_HOME", "/x/config", 1);
    // Under XDG_CONFIG_HOME the product's folder is appended, while the store's own variable below
    // is used as given and wins though both are set.
    EXPECT_EQ(SettingsStore::DefaultFolder(), "/x/config/Orbhold");
    setenv("ORBHOLD_CONFIG_DIR", "/y/settings", 1);
    EXPECT_EQ(SettingsStore::DefaultFolder(), "/y/settings");
    // Restores the variables, telling unset from empty, since later tests in this process share
    // the environment.
    if (saved)
        setenv("ORBHOLD_CONFIG_DIR", keep.c_str(), 1);
    else
        unsetenv("ORBHOLD_CONFIG_DIR");
    if (savedXdg)
        setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace plat
