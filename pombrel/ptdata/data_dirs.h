// Folder kinds: every data file is addressed by a kind and a path relative to the kind's folder. The kinds
// form a tree rooted in the installation ("home") folder, which the player confirms once and the settings
// remember. An install branch (a second copy of the program in home/<branch>/bin) gets its own logs,
// caches, program files and decks below home/<branch>.
//
// Relative names may be written with '\' (as the data tables do); they are turned into '/' here, and a
// name that does not exist exactly is also matched without regard to letter case.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace PT {

// Test of a home folder: the setting that holds it, its default, and the prompt of the folder question.
class RDirValid {
public:
    RDirValid(std::string valueName, std::string defaultValue, std::string prompt)
        : m_valueName(std::move(valueName)), m_default(std::move(defaultValue)), m_prompt(std::move(prompt)) {
    }
    virtual ~RDirValid() = default;
    virtual bool IsValid(const std::string& path) const = 0;

    const std::string& ValueName() const { return m_valueName; }
    const std::string& DefaultValue() const { return m_default; }
    const std::string& Prompt() const { return m_prompt; }

private:
    std::string m_valueName;
    std::string m_default;
    std::string m_prompt;
};

// Asks the player to pick any existing file (the title is the prompt); false when the player cancels.
// The program installs its file dialog; without one the question is answered with Cancel.
using FilePrompt = std::function<bool(const std::string& title, std::string& chosenFile)>;
void SetHomeFolderPrompt(FilePrompt prompt);

// The home-folder chooser: reads the remembered folder (dropping trailing separators and writing the
// cleaned value back) and asks until the test accepts a folder or the player cancels.
class CRD {
public:
    explicit CRD(const RDirValid& test);
    ~CRD();
    CRD(const CRD&) = delete;
    CRD& operator=(const CRD&) = delete;

    // True once the path passes the test; the current directory is the same afterwards.
    bool Validate();
    const std::string& GetPath() const { return m_path; }

private:
    const RDirValid& m_test;
    std::string m_path;
};

} // namespace PT

// One folder kind.
struct RDataDir {
    int32_t parent = -1;    // kind of the containing folder; -1 for a root kind
    std::string name;       // below the parent (may hold '\'); for a root kind its absolute path once set
    int32_t flags = 0;      // 1 shared by all branches, 2 each branch has its own
    int32_t create = 0;     // nonzero: created at set-up
    std::string mainPath;   // absolute, empty until computed
    std::string branchPath; // absolute, empty unless a branch is installed
};

// The first four fields, as the static tables hold them.
struct RDataDirSeed {
    int32_t parent;
    const char* name;
    int32_t flags;
    int32_t create;
};

// Location flags of GetDataDir / FindDataFiles.
constexpr int kDirMain = 1;
constexpr int kDirBranch = 2;

// Main path, or the name when the main path is empty (a root kind).
const std::string& GetDirMain(const RDataDir& record);
// Branch path when set, else GetDirMain.
const std::string& GetDirPath(const RDataDir& record);
// With flag 2 GetDirPath, else GetDirMain; a kind outside the table gives the shared empty string.
const std::string& GetDataDir(int kind, int flags);
// The record of a kind, or null.
const RDataDir* GetDataKind(int kind);
int GetDataKindCount();

void EnsureDataKinds(int kind);
void SetDataDirName(int kind, const std::string& text);
// Copies parent, name, flags and create of each seed into kinds first, first + 1, ...
void AddDataKinds(int first, const RDataDirSeed* seeds, size_t count);
template <size_t N> void AddDataKinds(int first, const RDataDirSeed (&seeds)[N]) {
    AddDataKinds(first, seeds, N);
}

// The start-up set-up: font name, kind 0 (the program's folder), the home folder (through the test when
// given), the install branch, every kind's paths, then the folders to create. False when the player
// refused to name a valid home folder.
bool InitDataDirectories(const PT::RDirValid* homeTest);

const std::string& GetInstallBranch();
// The running program's folder, without a trailing separator (kind 0, the "Init-" log, the install
// branch, the deck builder's path).
std::string GetProgramFolder();
// Runs as if the program were in that folder (empty: the real folder again): an installed client is the
// program of its player's home.
void SetProgramFolder(const std::string& folder);
// Tests: the same.
void SetProgramFolderForTest(const std::string& folder);
const std::string& GetFontName();
void SetFontName(const std::string& text);

// The branch from the program's folder and the home folder: the program folder past the beginning it has in
// common with home (letter case aside), without a final "bin" (the name of kind 5), and of that the last
// folder name. Empty for home itself and home/bin; "2" for home2/bin, "orbhold" for /opt/orbhold/bin. A
// program neither inside home nor in a bin folder (a development build's) has none.
std::string ComputeInstallBranch(const std::string& programFolder, const std::string& home);

// Full path of an existing file (not a folder) of the kind, or empty. The branch location is tried first.
// A name whose last character is 'P', '_' or 'p' is also tried with it replaced by '_', 'p' or '_'
// (".bmp" finds ".bm_" and the reverse). Kind -1 takes the name as a path of its own.
std::string FindDataFile(int kind, const std::string& relativePath);

// Files of the kind that match a wildcard pattern ('*' and '?'), main location with flag 1 (or flag 2 when
// the kind has no branch path), then the branch location with flag 2; the filter, when given, keeps a
// path when it answers true. Sorted by name within each folder.
std::vector<std::string> FindDataFiles(int kind, const std::string& pattern,
                                       const std::function<bool(const std::string&)>& filter, int flags);

// The names the game library's callers use.
inline const std::string& GetFolder(int kind, int flags) {
    return GetDataDir(kind, flags);
}
inline void RegisterFolderKinds(int first, const RDataDirSeed* seeds, size_t count) {
    AddDataKinds(first, seeds, count);
}
inline bool InitDirectories(const PT::RDirValid* homeTest) {
    return InitDataDirectories(homeTest);
}
inline std::vector<std::string> ListFilesOfKind(int kind, const std::string& pattern, int flags) {
    return FindDataFiles(kind, pattern, {}, flags);
}

// Joins a folder and a relative name written with '\' or '/' into one path with '/'.
std::string JoinDataPath(const std::string& folder, const std::string& relative);

// Tests: back to the seeded table (kinds 0-5), empty branch, font "Arial".
void ResetDataDirsForTest();
