// The deck-open dialog: a file dialog for ".dck" files that, when the player's collection is known, offers a
// "Build Me a Deck!" button (in place of Cancel) building a deck automatically and putting its name into the
// file-name field; and the program's deck dialogs as the deck choice and the automatic build use them.
#pragma once

#include <memory>
#include <string>

#include "orbhold/sui/common/auto_deck.h"
#include "orbhold/sui/common/deck_checkout.h"
#include "pombrel/pbui/post_file_dialog.h"

class CCardCollection;
namespace plat {
class Window;
}

inline constexpr int kBuildDeckButton = 741;

// Whether and how the open dialog builds decks.
class IBuildSelect {
public:
    virtual ~IBuildSelect() = default;
    virtual void SetCommandId(int id) = 0;
    // Whether the dialog wires and shows a build button with this id.
    virtual bool IsBuildCommand(int id) const = 0;
    // Shows the build button where Cancel was (Cancel is hidden).
    virtual void PlaceBuildButton(plat::FileDialog& dialog) = 0;
    // The whole build; true tells the dialog to put path into its file-name field.
    virtual bool Build(plat::Window* parent, std::string& path) = 0;
};

// Without a collection: no button, no build.
class SBS_Null : public IBuildSelect {
public:
    void SetCommandId(int) override {}
    bool IsBuildCommand(int) const override { return false; }
    void PlaceBuildButton(plat::FileDialog&) override {}
    bool Build(plat::Window*, std::string&) override { return false; }
};

class SBuildMeADeck : public IBuildSelect {
public:
    explicit SBuildMeADeck(const CCardCollection* collection) : m_collection(collection) {}
    void SetCommandId(int id) override { m_id = id; }
    bool IsBuildCommand(int id) const override { return id != 0 && id == m_id; }
    void PlaceBuildButton(plat::FileDialog& dialog) override;
    // The house dialog, then the build (BuildMeADeck).
    bool Build(plat::Window* parent, std::string& path) override;

private:
    const CCardCollection* m_collection;
    int m_id = 0;
};

std::unique_ptr<IBuildSelect> CreateBuildSelect(const CCardCollection* collection);

// The house dialog as the automatic build asks for a house.
class CHouseDialogChooser : public IHouseChooser {
public:
    explicit CHouseDialogChooser(plat::Window* parent) : m_parent(parent) {}
    bool ChooseHouse(int preselected, int& house, std::string& deckName) override;

private:
    plat::Window* m_parent;
};

class CDeckOpenBuildDlg : public CPostFileDialog {
public:
    CDeckOpenBuildDlg(const CCardCollection* collection, const std::string& title,
                      const std::string& initialDir, plat::Window* parent);
    ~CDeckOpenBuildDlg() override;
    IBuildSelect& Strategy() { return *m_build; }
    // What the build button does: the build from an empty path; its answer's path goes into the name field.
    void OnBuild();

protected:
    void OnPostInitDialog() override;

private:
    std::unique_ptr<IBuildSelect> m_build;
    plat::Window* m_parent;
};

// The program's deck dialogs for the deck choice (each run through the traced modal loop).
class CDeckChoiceDialogs : public IDeckChoiceUi {
public:
    explicit CDeckChoiceDialogs(plat::Window* parent) : m_parent(parent) {}
    int ChooseDeckFile(const std::string& title, const std::string& folder, CCardCollection* owned,
                       std::string& path) override;
    int RemoveCards(const CCollEdict& edict, int mode) override;

private:
    plat::Window* m_parent;
};
