/*
 * Stores and loads a small document through PT::SerializeFileLocked, using real files in a
 * temporary folder. The document writes or reads itself through the archive and notes the schema
 * and context it was handed, so the tests can check the result, the error record, the bytes on
 * disk, the log lines and the message boxes against each other. The fixture supplies the log
 * capture, the folder and a scripted presenter that collects the boxes. The time-out test forks a
 * second process, which holds the path's lock while the parent tries to store.
 */
#include "pombrel/ptutilities/locked_file.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/path_lock.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/log_testing.h"

namespace fs = std::filesystem;
using orbtest::LogCapture;
using orbtest::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A small stored object: a name and a list of numbers; it remembers the schema and context it saw.
class CTestDoc : public plat::Serializable {
public:
    std::string name;
    std::vector<int32_t> values;
    int32_t seenSchema = 0;
    void* seenContext = nullptr;
    // A negative value turns the failure off. The throw comes before the value at this index is
    // written, so 0 fails right after the count.
    int failAfter = -1; // storing: throw after writing this many values

    const char* ClassName() const override { return "CTestDoc"; }
    // Both directions must keep the same order: name, count, values. Schema and context are noted
    // first, so they are set even when a later step throws.
    void Serialize(plat::Archive& ar) override {
        seenSchema = PT::KeepObjectSchema(ar);
        seenContext = ar.Context();
        if (ar.IsStoring()) {
            ar << name << static_cast<int32_t>(values.size());
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (failAfter >= 0 && static_cast<int>(i) == failAfter)
                    throw plat::ArchiveError("disk full");
                ar << values[i];
            }
        } else {
            int32_t n = 0;
            ar >> name >> n;
            // The count comes from the file, so it is checked before it sizes the vector. A value
            // takes four bytes: with 11 bytes left, 11 / 4 allows at most 2. Dividing the bytes
            // left, instead of multiplying n, keeps a huge count from overflowing.
            if (n < 0 || static_cast<std::size_t>(n) > ar.BytesLeft() / 4)
                throw plat::ArchiveBadDataError("bad count");
            values.resize(static_cast<std::size_t>(n));
            for (auto& v : values)
                ar >> v;
        }
    }
};

class LockedFile : public ::testing::Test {
protected:
    LogCapture log;
    TempDir dir;
    plat::ScriptedPresenter presenter;
    // Must stay below presenter: members are built in order and destroyed in reverse, so the scope
    // begins and ends while the presenter exists.
    plat::PresenterScope presenterScope{presenter};
};

// Store combines 0x1000 and 0x0001 to 0x1001. Mode 7 is neither direction and gets no create or
// write bit.
TEST(ArchiveOpenFlags, PerDirection) {
    EXPECT_EQ(PT::ArchiveOpenFlags(PT::kArchiveStore), PT::kFileCreate | PT::kFileWrite);
    EXPECT_EQ(PT::ArchiveOpenFlags(PT::kArchiveLoad), PT::kFileRead);
    EXPECT_EQ(PT::ArchiveOpenFlags(7), PT::kFileRead);
}

TEST_F(LockedFile, StoreThenLoadWithSchemaAndContext) {
    const std::string path = dir / "deck.dck";
    CTestDoc out;
    out.name = "Life";
    out.values = {12, 12, 400};
    int owner = 0;
    ASSERT_TRUE(PT::SerializeFileLocked(out, path, PT::kArchiveStore, nullptr, &owner, 30));
    EXPECT_EQ(out.seenSchema, 30);
    EXPECT_EQ(out.seenContext, &owner);

    CTestDoc in;
    ASSERT_TRUE(PT::SerializeFileLocked(in, path, PT::kArchiveLoad));
    // The file was stored under schema 30 and still loads with -1, so the schema comes from the
    // request and is not kept in the file.
    EXPECT_EQ(in.seenSchema, -1); // no schema given: the archive's own
    EXPECT_EQ(in.name, "Life");
    EXPECT_THAT(in.values, ElementsAre(12, 12, 400));
    CTestDoc in30;
    ASSERT_TRUE(PT::SerializeFileLocked(in30, path, PT::kArchiveLoad, nullptr, nullptr, 30));
    EXPECT_EQ(in30.seenSchema, 30);
    EXPECT_EQ(log.Text(), "");
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(LockedFile, StoreReplacesAnExistingFileWithoutLeavingTemporaries) {
    const std::string path = dir / "coll.dat";
    // The unnamed stream closes at the end of the statement, so all 1000 bytes are on disk before
    // the store. The new contents are shorter, so a leftover tail would show in the size.
    std::ofstream(path) << std::string(1000, 'x');
    // A file renamed into place brings its own permissions, so the store has to carry these over
    // from the old file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    CTestDoc doc;
    doc.name = "n";
    ASSERT_TRUE(PT::SerializeFileLocked(doc, path, PT::kArchiveStore));
    // One length byte, one character and a four-byte count of zero make 6 bytes.
    EXPECT_EQ(fs::file_size(path), 1u + 1u + 4u);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST_F(LockedFile, FailedStoreKeepsTheOldFile) {
    const std::string path = dir / "coll.dat";
    CTestDoc good;
    good.name = "old";
    good.values = {1};
    ASSERT_TRUE(PT::SerializeFileLocked(good, path, PT::kArchiveStore));
    const std::string before = orbtest::ReadFile(path);

    CTestDoc bad;
    bad.values = {1, 2, 3};
    bad.failAfter = 2;
    PT::SFileError err;
    // Values 1 and 2 are written, then the third throws. The archive error must become writeFailed
    // and reach neither the target file nor the caller as an exception.
    EXPECT_FALSE(PT::SerializeFileLocked(bad, path, PT::kArchiveStore, &err));
    EXPECT_EQ(err.cause, PT::SFileError::writeFailed);
    EXPECT_EQ(orbtest::ReadFile(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    EXPECT_THAT(log.Bodies(), ElementsAre("Couldn't write " + path + ": disk full"));
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(LockedFile, MissingFileWithoutRecordShowsTheBox) {
    const std::string path = dir / "missing.dck";
    CTestDoc doc;
    EXPECT_FALSE(PT::SerializeFileLocked(doc, path, PT::kArchiveLoad));
    EXPECT_THAT(log.Bodies(), ElementsAre("Couldn't open in mode 1: " + path));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_THAT(presenter.Boxes()[0].text, HasSubstr(path));
}

TEST_F(LockedFile, MissingFileWithRecordFillsItAndShowsNoBox) {
    const std::string path = dir / "missing.dck";
    CTestDoc doc;
    PT::SFileError err;
    EXPECT_FALSE(PT::SerializeFileLocked(doc, path, PT::kArchiveLoad, &err));
    EXPECT_EQ(err.cause, PT::SFileError::fileNotFound);
    EXPECT_EQ(err.fileName, path);
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_EQ(log.Bodies().size(), 1u);
}

TEST_F(LockedFile, StoreIntoMissingFolderIsAnOpenFailure) {
    const std::string path = dir / "no/such/folder.dck";
    CTestDoc doc;
    PT::SFileError err;
    EXPECT_FALSE(PT::SerializeFileLocked(doc, path, PT::kArchiveStore, &err));
    // A store reports a missing folder with the same cause as a load of a missing file.
    EXPECT_EQ(err.cause, PT::SFileError::fileNotFound);
    EXPECT_THAT(log.Bodies(), ElementsAre("Couldn't open in mode 0: " + path));
}

// Every prefix of a good file, and some junk, is refused cleanly.
TEST_F(LockedFile, TruncatedOrCorruptFilesNeverCrash) {
    const std::string path = dir / "deck.dck";
    CTestDoc out;
    out.name = std::string(300, 'n'); // a two-part length prefix
    out.values = {1, 2, 3};
    ASSERT_TRUE(PT::SerializeFileLocked(out, path, PT::kArchiveStore));
    const std::string whole = orbtest::ReadFile(path);
    int refused = 0;
    // The length stops one short of the whole file, so each round is a real truncation. A cut
    // inside the values meets the count check: three values need 12 bytes, and 11 left allow only
    // 2. Cuts inside the name or the count must be refused by the archive itself.
    for (std::size_t len = 0; len < whole.size(); ++len) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, len);
        CTestDoc in;
        PT::SFileError err;
        if (!PT::SerializeFileLocked(in, path, PT::kArchiveLoad, &err)) {
            EXPECT_EQ(err.cause, PT::SFileError::badData) << len;
            ++refused;
        }
    }
    EXPECT_EQ(refused, static_cast<int>(whole.size()));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "\xFF\xFF\xFF\xFF\xFF\xFF\xFF";
    CTestDoc junk;
    EXPECT_FALSE(PT::SerializeFileLocked(junk, path, PT::kArchiveLoad));
    // The loop passed a record in each round and so showed no box; the single box belongs to the
    // junk file.
    ASSERT_EQ(presenter.Boxes().size(), 1u); // no record given: the box
    EXPECT_THAT(log.Bodies().back(), ::testing::StartsWith("Couldn't read " + path + ": "));
}

TEST_F(LockedFile, TimesOutWhileAnotherProcessHoldsTheLock) {
    const std::string path = dir / "busy.dck";
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child must drop its own copy of the write end, or its read below would never see the
        // pipe close.
        close(release[1]);
        // Same file, written with the other separator: the same lock.
        std::string other = path;
        std::replace(other.begin(), other.end(), '/', '\\');
        plat::PathLock lock(plat::PathLock::NameForPath(other));
        bool ok = lock.Lock(plat::PathLock::kInfinite);
        (void)!write(ready[1], ok ? "1" : "0", 1);
        char c;
        (void)!read(release[0], &c, 1);
        // Ends the child without running the rest of the test or the lock's destructor; the lock
        // goes free with the process.
        _exit(0);
    }
    // With the unused ends closed, the read below returns 0 instead of hanging if the child dies
    // early.
    close(ready[1]);
    close(release[0]);
    char c = 0;
    // Waiting for the child's byte makes sure the lock is held before the store is tried.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');

    CTestDoc doc;
    PT::SSerializeRequest req;
    req.object = &doc;
    req.path = path;
    req.mode = PT::kArchiveStore;
    // The request form is used because the other overload takes no time-out; 50 ms replaces the
    // default 30 seconds.
    req.timeoutMs = 50;
    PT::SFileError err;
    req.error = &err;
    EXPECT_FALSE(PT::SerializeFileLocked(req));
    EXPECT_EQ(err.cause, PT::SFileError::lockTimeout);
    EXPECT_FALSE(fs::exists(path)); // not touched

    // Closing the last write end wakes the child. The waitpid has to come before the final store,
    // which needs the child gone and its lock free.
    close(release[1]);
    close(ready[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_THAT(log.Bodies(), ElementsAre("Timed out waiting for: " + path));
    EXPECT_TRUE(PT::SerializeFileLocked(req)); // free again
}

} // namespace
