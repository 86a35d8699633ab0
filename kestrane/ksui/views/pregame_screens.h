// The pre-game screens of the main frame: 0 splash (log in, create an account, exit), 1 login (account
// name, password, tag) and 2 the contents page, a local HTML page whose "app:" links are program commands.
#pragma once

#include <memory>
#include <string>

#include "kestrane/ksapp/ks_swap_view.h"
#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvcontrols/chat_controls.h"
#include "platform/ui/controls.h"

// Opens a page of the game's site; says so in a box when no browser starts.
bool OpenSiteLink(const std::string& linkName);

class CKSSplashView : public CKSSwapView {
public:
    static constexpr int kLogin = 120;
    static constexpr int kCreateAccount = 121;
    static constexpr int kTrainer = 122;
    static constexpr int kExit = 123;

    CKSSplashView();
    ~CKSSplashView() override;
    void OnInitialUpdate() override;
    void OnOK() override { OnLogin(); }

    void OnLogin();
    void OnCreateAccount();
    // The tutorial; the splash screen stays (it is never released).
    void OnTrainer();
    void OnExit();

protected:
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    CBitmapButton m_login, m_createAccount, m_exit, m_trainer;
};

class CKSLoginView : public CKSSwapView {
public:
    static constexpr int kAccount = 124;
    static constexpr int kPassword = 125;
    static constexpr int kTag = 126;
    static constexpr int kContinue = 127;
    static constexpr int kBack = 128;
    static constexpr int kHelp = 129;

    CKSLoginView();
    ~CKSLoginView() override;
    void OnInitialUpdate() override;
    void OnOK() override { OnContinue(); }
    void OnCancel() override { OnBack(); }

    // Cleans the three edits, refuses empty fields, stores the credentials and goes to the contents page.
    bool OnContinue();
    void OnHelp();
    bool OnBack();
    // The edits (their texts stand for what the player typed when there are no windows).
    CMaskedEdit& Edit(int id);

protected:
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    CMaskedEdit m_account, m_password, m_tag;
    CBitmapButton m_continue, m_back, m_help;
};

class CKSContentsView : public plat::HtmlView, public IKSSwapVw {
public:
    CKSContentsView();
    ~CKSContentsView() override;

    bool Create(int index, BSwapVwManager* manager) override;
    plat::Window* GetWnd() override { return this; }
    void DestroyWnd() override { DestroyWindow(); }
    void OnOK() override { OnPlay(); }
    void OnCancel() override { OnBack(); }
    // Runs the command of the table; false (nothing done) for a name that is not in it.
    bool OnAppCommand(const std::string& command) override;

    void OnBuildDeck();
    // With the Debug text TrainerLogViewer set, shows or hides the log viewer instead of starting the
    // tutorial.
    void OnTrainer();
    void OnAI();
    void OnPlay();
    void OnBuyCards();
    void OnTrading();
    void OnHelp();
    void OnBack();

private:
    bool m_entering = false;
};

// The factory of screens 1 and 2 (the lobby and the game screen are not made here).
std::unique_ptr<ISwapVw> MakePregameScreen(int index);
