/*
 * Keeps one process-wide table of folder kinds, turns it into absolute paths at start-up and finds
 * data files through it. Callers first register their own kinds, then InitDataDirectories settles
 * the program folder and the home folder, derives the install branch from the two and computes
 * each child path from its parent's. Until that has run, a kind answers with its bare name. The
 * lookups then try the path of the branch and that of the main installation, while CRD handles the
 * question for the home folder and stores the answer in the settings.
 */
#include "pombrel/ptdata/data_dirs.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "platform/core/files.h"
#include "platform/core/machine.h"
#include "platform/loop/modal.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/dir_sentry.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptdata/shared_text.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptlog/modal_trace.h"
#include "pombrel/ptutilities/os_utilities.h"
#include "sdkx/constants.h"
#include "sdkx/module_paths.h"
#include "sdkx/paths.h"

namespace {

// The position in this table is the kind number that callers and the parent column use, so rows
// can't be reordered. ComputeInstallBranch also reads the name of row 5. A parent must stand
// before its children, because paths are computed in one forward pass.
const RDataDirSeed kSeedKinds[] = {
    {-1, "", 1, 0},     // 0 the program's folder, set at start
    {-1, "", 1, 0},     // 1 the installation ("home"), set at start
    {1, "Help", 1, 1},  // 2
    {1, "Logs", 2, 1},  // 3
    {1, "Cache", 2, 1}, // 4
    {1, "bin", 2, 1},   // 5
};

struct SDirState_ {
    std::vector<RDataDir> kinds;
    std::string branch;
    std::string fontName = "Arial";
    std::string programFolder; // set by tests only
    PT::FilePrompt prompt;

    SDirState_() { Seed(); }
    // Replaces the records outright, so kinds added later and computed paths disappear. The
    // branch, font, program folder and prompt are left as they are.
    void Seed() {
        kinds.assign(std::size(kSeedKinds), RDataDir());
        for (size_t i = 0; i < std::size(kSeedKinds); ++i) {
            kinds[i].parent = kSeedKinds[i].parent;
            kinds[i].name = kSeedKinds[i].name;
            kinds[i].flags = kSeedKinds[i].flags;
            kinds[i].create = kSeedKinds[i].create;
        }
    }
};

// Built on the first call, so code that runs during static initialization already finds a seeded
// table.
SDirState_& State() {
    static SDirState_ state;
    return state;
}

// The cast matters: std::tolower has undefined behaviour for a negative char, which a non-ASCII
// letter can be.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Stops at one character, so that the root "/" survives.
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// The file a candidate path names (exact, then ignoring letter case), or empty.
std::string ExistingFile(const std::string& candidate) {
    std::string resolved = plat::ResolvePath(candidate);
    return plat::FileExists(resolved) ? resolved : std::string();
}

// The candidate, or its ".bmp"/".bm_" twin.
std::string TestCandidate(const std::string& candidate) {
    std::string found = ExistingFile(candidate);
    if (!found.empty())
        return found;
    // A name without an extension gets no twin: "ma_" must not be answered by a file called "map".
    std::string ext = PathExtension(candidate);
    if (ext.size() < 2)
        return std::string();
    std::string twin = candidate;
    // Looks at the last character only, not at the whole extension. "Pic.bmp" becomes "Pic.bm_"
    // and the reverse; the way back can use a small 'p' because ExistingFile ignores letter case.
    char& last = twin.back();
    if (last == 'P' || last == 'p')
        last = '_';
    else if (last == '_')
        last = 'p';
    else
        return std::string();
    return ExistingFile(twin);
}

// The open-file question as a modal dialog, so that the modal trace logs it.
class SPromptDialog_ : public plat::ModalDialog {
public:
    // The prompt is kept by reference, so it must outlive the dialog; the title is copied.
    SPromptDialog_(const PT::FilePrompt& prompt, const std::string& title)
        : m_prompt(prompt), m_title(title) {}
    intptr_t DoModal() override {
        if (!m_prompt) {
            Log(kLogFailure) << "CRD: no file dialog to ask for the installation folder" << std::endl;
            return plat::IDCANCEL;
        }
        // An accepted answer without a file name counts as Cancel, so the caller never has to
        // derive a folder from empty text.
        return m_prompt(m_title, m_chosen) && !m_chosen.empty() ? plat::IDOK : plat::IDCANCEL;
    }
    // Nothing to end: DoModal returns the result itself once the prompt has answered.
    void EndDialog(intptr_t) override {}
    const std::string& Chosen() const { return m_chosen; }

private:
    const PT::FilePrompt& m_prompt;
    std::string m_title;
    std::string m_chosen;
};

} // namespace

namespace PT {

void SetHomeFolderPrompt(FilePrompt prompt) {
    State().prompt = std::move(prompt);
}

// Keeps a reference to the test, which must therefore outlive the chooser. The setting is written
// only if trimming changed it, so an already clean value causes no write.
CRD::CRD(const RDirValid& test) : m_test(test) {
    SRegistry reg(std::string(), std::string(), SRegistry::kCreate);
    m_path = reg.QueryString(test.ValueName(), test.DefaultValue());
    std::string cleaned = m_path;
    while (!cleaned.empty() && (cleaned.back() == '\\' || cleaned.back() == '/'))
        cleaned.pop_back();
    if (cleaned != m_path) {
        m_path = cleaned;
        reg.SetString(test.ValueName(), m_path);
    }
}

CRD::~CRD() = default;

bool CRD::Validate() {
    // Declared outside the loop to cover every round of the dialog and both ways out.
    CDirSentry keep;
    while (!m_test.IsValid(m_path)) {
        SPromptDialog_ dialog(State().prompt, m_test.Prompt());
        if (LoggedDoModal(dialog, "CRD::Validate()") != plat::IDOK)
            return false;
        // The player picks a file, but its folder is what counts. It is stored before the loop
        // tests it, so a rejected folder followed by Cancel remains in the setting and is the
        // first one tested next time.
        m_path = GetDialogFolder(dialog.Chosen());
        SRegistry reg(std::string(), std::string(), SRegistry::kCreate);
        reg.SetString(m_test.ValueName(), m_path);
    }
    return true;
}

} // namespace PT

const std::string& GetDirMain(const RDataDir& record) {
    return record.mainPath.empty() ? record.name : record.mainPath;
}

// The fallback lets callers ask for the branch path without knowing whether a branch is installed
// or whether the kind is shared.
const std::string& GetDirPath(const RDataDir& record) {
    return record.branchPath.empty() ? GetDirMain(record) : record.branchPath;
}

const std::string& GetDataDir(int kind, int flags) {
    const RDataDir* record = GetDataKind(kind);
    if (!record)
        return GetEmptyString();
    return (flags & kDirBranch) ? GetDirPath(*record) : GetDirMain(*record);
}

// The pointer leads into the table's vector. Adding kinds may reallocate it, so don't keep the
// pointer, or a reference from GetDataDir, across AddDataKinds, EnsureDataKinds or SetDataDirName.
const RDataDir* GetDataKind(int kind) {
    const auto& kinds = State().kinds;
    if (kind < 0 || static_cast<size_t>(kind) >= kinds.size())
        return nullptr;
    return &kinds[static_cast<size_t>(kind)];
}

int GetDataKindCount() {
    return static_cast<int>(State().kinds.size());
}

// Only grows the table. Gaps are filled with default records, which have parent -1 and no name, so
// the path computation passes over them.
void EnsureDataKinds(int kind) {
    if (kind < 0)
        return;
    auto& kinds = State().kinds;
    if (kinds.size() < static_cast<size_t>(kind) + 1)
        kinds.resize(static_cast<size_t>(kind) + 1);
}

// For a root kind the new name is effective at once, since its main path stays empty. A child kind
// keeps its computed paths until InitDataDirectories runs again.
void SetDataDirName(int kind, const std::string& text) {
    if (kind < 0)
        return;
    EnsureDataKinds(kind);
    State().kinds[static_cast<size_t>(kind)].name = text;
}

void AddDataKinds(int first, const RDataDirSeed* seeds, size_t count) {
    if (first < 0 || count == 0)
        return;
    // Grows the table once, up front, so that the references taken in the loop stay valid. Seven
    // seeds from kind 6 on need the kinds up to 6 + 7 - 1 = 12.
    EnsureDataKinds(first + static_cast<int>(count) - 1);
    for (size_t i = 0; i < count; ++i) {
        RDataDir& record = State().kinds[static_cast<size_t>(first) + i];
        record.parent = seeds[i].parent;
        record.name = seeds[i].name ? seeds[i].name : "";
        record.flags = seeds[i].flags;
        record.create = seeds[i].create;
    }
}

// Leading separators of the relative name are dropped, so it always lands below the folder:
// "/h/Orb" and "\bin\maps" give "/h/Orb/bin/maps". With an empty folder the name is returned as it
// is, apart from the slashes.
std::string JoinDataPath(const std::string& folder, const std::string& relative) {
    std::string rel = plat::ToSlashes(relative);
    if (folder.empty())
        return rel;
    std::string out = plat::ToSlashes(folder);
    if (out.back() != '/')
        out += '/';
    size_t start = 0;
    while (start < rel.size() && rel[start] == '/')
        ++start;
    return out + rel.substr(start);
}

namespace {

// The length check comes first because std::equal reads b.size() characters from a without a bound
// of its own.
bool SameLetters(const std::string& a, size_t at, const std::string& b) {
    return a.size() >= at + b.size() &&
           std::equal(b.begin(), b.end(), a.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char x, char y) { return Lower(x) == Lower(y); });
}

// Whether the program runs from an installation: from inside the home folder, or from a folder named bin
// elsewhere. A program of a development build runs from its build tree on a home beside it, and is no
// second copy of an installation.
bool IsInstalledProgram(const std::string& programFolder, const std::string& home, const std::string& bin) {
    const std::string p = WithoutTrailingSeparators(programFolder);
    const std::string h = WithoutTrailingSeparators(home);
    // The character after the common part must be a separator; otherwise "/h/Orbit/bin" would pass
    // as lying inside "/h/Orb".
    if (!h.empty() && SameLetters(p, 0, h) && (p.size() == h.size() || IsPathSeparator(p[h.size()])))
        return true;
    const size_t cut = p.find_last_of("\\/:");
    const size_t leaf = cut == std::string::npos ? 0 : cut + 1;
    // Compares the length too, so only a folder named exactly like bin qualifies here, not
    // "cabin".
    return p.size() - leaf == bin.size() && SameLetters(p, leaf, bin);
}

} // namespace

// Works on characters rather than whole folders. For "/home/u/Orbhold2/bin" with home
// "/home/u/Orbhold" the common part ends after "Orbhold", the rest is "2/bin", cutting "bin"
// leaves "2/", and the last folder name is "2".
std::string ComputeInstallBranch(const std::string& programFolder, const std::string& home) {
    const std::string& bin = State().kinds[5].name;
    if (!IsInstalledProgram(programFolder, home, bin))
        return std::string();
    size_t common = 0;
    while (common < programFolder.size() && common < home.size() &&
           Lower(programFolder[common]) == Lower(home[common]))
        ++common;
    size_t start = common;
    while (start < programFolder.size() && IsPathSeparator(programFolder[start]))
        ++start;
    std::string rest = programFolder.substr(start);
    while (!rest.empty() && IsPathSeparator(rest.back()))
        rest.pop_back();
    // When the rest is shorter than bin, the offset is set to its end, which makes the comparison
    // fail instead of letting the subtraction wrap around. No separator is required before the
    // match, so "cabin" becomes "ca".
    if (SameLetters(rest, rest.size() >= bin.size() ? rest.size() - bin.size() : rest.size(), bin))
        rest.resize(rest.size() - bin.size());
    size_t last = rest.size();
    while (last > 0 && IsPathSeparator(rest[last - 1]))
        --last;
    // Nothing is left for home itself or home/bin, which means the main installation.
    if (last == 0)
        return std::string();
    // Only the last folder counts: "a/beta" gives "beta".
    size_t first = last;
    while (first > 0 && !IsPathSeparator(rest[first - 1]))
        --first;
    return rest.substr(first, last - first);
}

// The order of steps is binding: both root names must be known before the branch, the branch
// before the paths, and the paths before any folder is created. Names already set for kinds 0 and
// 1 are kept, so a second call without a reset doesn't move them to another home.
bool InitDataDirectories(const PT::RDirValid* homeTest) {
    SDirState_& state = State();
    {
        SRegistry reg(std::string(), std::string(), SRegistry::kCreate);
        state.fontName = reg.QueryString("FontName", "Arial");
    }
    const std::string programFolder = GetProgramFolder();
    if (GetDataDir(0, kDirBranch).empty())
        SetDataDirName(0, programFolder);

    if (homeTest) {
        PT::CRD chooser(*homeTest);
        if (!chooser.Validate())
            return false;
        if (!chooser.GetPath().empty() && !plat::SetCurrentDirectory(chooser.GetPath()))
            Log(kLogFailure) << "InitDataDirectories: can't change to " << chooser.GetPath() << std::endl;
    }
    // Kind 1 takes the current directory, which is why the change into the chosen folder comes
    // first. Without a test, the directory the process is already in becomes home.
    if (GetDataDir(1, kDirBranch).empty())
        SetDataDirName(1, plat::CurrentDirectory());

    state.branch = ComputeInstallBranch(programFolder, GetDataDir(1, kDirBranch));

    for (size_t kind = 0; kind < state.kinds.size(); ++kind) {
        RDataDir& record = state.kinds[kind];
        record.mainPath.clear();
        record.branchPath.clear();
        if (record.parent < 0)
            continue;
        // Requiring a lower parent number guarantees that the parent's paths are finished, and it
        // rules out cycles.
        if (static_cast<size_t>(record.parent) >= kind) {
            Log(kLogFailure) << "InitDataDirectories: kind " << kind << " has a later parent "
                             << record.parent << std::endl;
            continue;
        }
        const RDataDir& parent = state.kinds[static_cast<size_t>(record.parent)];
        record.mainPath = JoinDataPath(GetDirMain(parent), record.name);
        if (state.branch.empty())
            continue;
        // A child of a branch folder follows it whatever its own flags: with branch "beta", bin
        // becomes home/beta/bin and a shared "bitmaps" below it home/beta/bin/bitmaps. Otherwise
        // only flag 2 inserts the branch name, so Help, with flag 1, gets no branch path and is
        // shared.
        if (!parent.branchPath.empty())
            record.branchPath = JoinDataPath(parent.branchPath, record.name);
        else if (record.flags == kDirBranch)
            record.branchPath = JoinDataPath(JoinDataPath(GetDirMain(parent), state.branch), record.name);
    }
    // Root kinds have neither path and so are not created here, even if their create field is set.
    for (const RDataDir& record : state.kinds) {
        if (!record.create)
            continue;
        if (!record.mainPath.empty())
            MkDirPath(record.mainPath);
        if (!record.branchPath.empty())
            MkDirPath(record.branchPath);
    }
    Log(kLogInfo) << "Data folders: home " << GetDataDir(1, kDirMain)
                  << (state.branch.empty() ? std::string() : ", branch " + state.branch) << std::endl;
    return true;
}

const std::string& GetInstallBranch() {
    return State().branch;
}

// A folder given to SetProgramFolder wins. Otherwise the module paths are initialized on first
// need, so this can be called before any other set-up.
std::string GetProgramFolder() {
    if (!State().programFolder.empty())
        return State().programFolder;
    if (GetModuleDirectory().empty())
        InitModulePaths();
    return WithoutTrailingSeparators(GetModuleDirectory());
}

void SetProgramFolder(const std::string& folder) {
    State().programFolder = WithoutTrailingSeparators(folder);
}

void SetProgramFolderForTest(const std::string& folder) {
    SetProgramFolder(folder);
}

const std::string& GetFontName() {
    return State().fontName;
}

void SetFontName(const std::string& text) {
    State().fontName = text;
}

// A miss in the branch is no failure: the main location is tried next, so a branch needs to hold
// only the files that differ.
std::string FindDataFile(int kind, const std::string& relativePath) {
    if (relativePath.empty())
        return std::string();
    if (kind == -1)
        return TestCandidate(relativePath);
    const RDataDir* record = GetDataKind(kind);
    if (!record)
        return std::string();
    if (!record->branchPath.empty()) {
        std::string found = TestCandidate(JoinDataPath(record->branchPath, relativePath));
        if (!found.empty())
            return found;
    }
    const std::string& main = GetDirMain(*record);
    // Without this stop, JoinDataPath would return the bare relative name and the search would run
    // in the current directory.
    if (main.empty())
        return std::string();
    return TestCandidate(JoinDataPath(main, relativePath));
}

// Results are collected, not merged: a file present in both locations appears twice, the main one
// first. With neither location flag set, a table kind gives an empty list.
std::vector<std::string> FindDataFiles(int kind, const std::string& pattern,
                                       const std::function<bool(const std::string&)>& filter, int flags) {
    std::vector<std::string> out;
    auto search = [&](const std::string& full) {
        for (const plat::DirEntry& e : plat::ListFiles(full)) {
            if (e.isDirectory)
                continue;
            if (!filter || filter(e.path))
                out.push_back(e.path);
        }
    };
    if (kind == -1) {
        search(pattern);
        return out;
    }
    const RDataDir* record = GetDataKind(kind);
    if (!record)
        return out;
    bool hasBranch = !record->branchPath.empty();
    // Flag 2 falls back to the main location when there is no branch path. Both flags together
    // still search it only once.
    if ((flags & kDirMain) || ((flags & kDirBranch) && !hasBranch)) {
        if (!GetDirMain(*record).empty())
            search(JoinDataPath(GetDirMain(*record), pattern));
    }
    if ((flags & kDirBranch) && hasBranch)
        search(JoinDataPath(record->branchPath, pattern));
    return out;
}

// Leaves the program folder and the prompt alone; a test that changed them has to reset them
// separately.
void ResetDataDirsForTest() {
    SDirState_& state = State();
    state.Seed();
    state.branch.clear();
    state.fontName = "Arial";
}
