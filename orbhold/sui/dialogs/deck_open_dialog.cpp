/*
 * Runs the deck-open dialog with its optional build button, and fits the house and card-removal
 * dialogs to the interfaces that the deck choice and the automatic build call. The collection
 * pointer decides once, in CreateBuildSelect, which strategy the open dialog holds. A press of the
 * button goes through OnBuild to that strategy and on to BuildMeADeck, which asks back for a house
 * through CHouseDialogChooser. The dialogs started here run through PT::LoggedDoModal.
 */
#include "orbhold/sui/dialogs/deck_open_dialog.h"

#include <filesystem>
#include <system_error>

#include "orbhold/sui/dialogs/deck_dialogs.h"
#include "platform/loop/modal.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/modal_trace.h"

namespace {

// The process's current folder for the life of the object; an empty or unusable folder changes nothing.
class SCurrentFolder {
public:
    explicit SCurrentFolder(const std::string& folder) {
        std::error_code error;
        if (folder.empty())
            return;
        // The old folder is read before anything changes: if that fails, the switch is not tried,
        // since there would be nothing to go back to.
        m_saved = std::filesystem::current_path(error);
        if (error)
            return;
        std::filesystem::current_path(folder, error);
        // Stays false when the switch fails, so the destructor restores only what was really
        // changed.
        m_changed = !error;
    }
    ~SCurrentFolder() {
        // Takes the failure of the restore as a value, because an exception leaving a destructor
        // would end the program.
        std::error_code error;
        if (m_changed)
            std::filesystem::current_path(m_saved, error);
    }
    SCurrentFolder(const SCurrentFolder&) = delete;
    SCurrentFolder& operator=(const SCurrentFolder&) = delete;

private:
    std::filesystem::path m_saved;
    bool m_changed = false;
};

// The file dialog as a modal dialog of the modal trace.
class CModalFile : public plat::ModalDialog {
public:
    CModalFile(CPostFileDialog& dialog, plat::Window* parent) : m_dialog(dialog), m_parent(parent) {}
    intptr_t DoModal() override { return m_dialog.DoModal(m_parent); }
    void EndDialog(intptr_t result) override { m_dialog.Dialog().Close(static_cast<int>(result)); }

private:
    // Borrowed, so the dialog must outlive this wrapper; ChooseDeckFile declares the dialog first
    // and it is therefore destroyed last.
    CPostFileDialog& m_dialog;
    plat::Window* m_parent;
};

} // namespace

void SBuildMeADeck::PlaceBuildButton(plat::FileDialog& dialog) {
    dialog.HideCancel();
}

bool SBuildMeADeck::Build(plat::Window* parent, std::string& path) {
    if (!m_collection)
        return false;
    CHouseDialogChooser chooser(parent);
    return BuildMeADeck(*m_collection, chooser, path);
}

std::unique_ptr<IBuildSelect> CreateBuildSelect(const CCardCollection* collection) {
    if (collection)
        return std::make_unique<SBuildMeADeck>(collection);
    return std::make_unique<SBS_Null>();
}

bool CHouseDialogChooser::ChooseHouse(int preselected, int& house, std::string& deckName) {
    CDeckSelectHouseDlg dialog(preselected, std::string(), m_parent);
    const intptr_t result = PT::LoggedDoModal(dialog, "SBMEAD_::Bu()");
    // Both outputs are written even when the dialog was cancelled, so a caller must check the
    // returned bool before using them.
    house = dialog.GetSelectedHouse();
    deckName = dialog.GetDeckName();
    return result != plat::IDCANCEL && result >= 0;
}

CDeckOpenBuildDlg::CDeckOpenBuildDlg(const CCardCollection* collection, const std::string& title,
                                     const std::string& initialDir, plat::Window* parent)
    : CPostFileDialog(true, "dck", std::string(), "Deck Files (*.dck)|*.dck", title, initialDir),
      m_build(CreateBuildSelect(collection)), m_parent(parent) {
    // The id has to be set before the question below: SBuildMeADeck starts with id 0 and would
    // answer false, leaving the dialog without its button.
    m_build->SetCommandId(kBuildDeckButton);
    if (m_build->IsBuildCommand(kBuildDeckButton))
        Dialog().AddButton(
            kBuildDeckButton, "Build Me a Deck!", [this](plat::FileDialog&) { OnBuild(); }, true);
}

CDeckOpenBuildDlg::~CDeckOpenBuildDlg() = default;

void CDeckOpenBuildDlg::OnPostInitDialog() {
    m_build->PlaceBuildButton(Dialog());
}

void CDeckOpenBuildDlg::OnBuild() {
    // A built deck's name is relative: it is stored in, and named from, the folder the dialog shows.
    const SCurrentFolder shown(Dialog().Folder());
    std::string path;
    // A false answer leaves the text in the file-name field as it was.
    if (m_build->Build(m_parent, path))
        SetFileNameText(path);
}

int CDeckChoiceDialogs::ChooseDeckFile(const std::string& title, const std::string& folder,
                                       CCardCollection* owned, std::string& path) {
    CDeckOpenBuildDlg dialog(owned, title, folder, m_parent);
    CModalFile modal(dialog, m_parent);
    const int result = static_cast<int>(PT::LoggedDoModal(modal, "COM()"));
    // On any other result the caller's path keeps its old value.
    if (result == plat::IDOK)
        path = dialog.GetPathName();
    return result;
}

int CDeckChoiceDialogs::RemoveCards(const CCollEdict& edict, int mode) {
    CDeckRemoveCardsDlg dialog(edict, mode, m_parent);
    return static_cast<int>(PT::LoggedDoModal(dialog, "CCO()"));
}
