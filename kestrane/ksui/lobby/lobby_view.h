// The lobby screen (screen 3): realm chooser, person list, chat, status and name lines, the selected
// person's header and statistics, the challenge button and six toggles. While it is shown it owns the
// lobby mediator and the challenge machine, and it is their host: the mediator's view of the screen and
// the challenge machine's names, sending, timers and the two challenge dialogs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kestrane/ksapp/ks_swap_view.h"
#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvcontrols/chat_controls.h"
#include "mirovane/mvimage/image_arch.h"
#include "mirovane/mvlobby/challenge_fsm.h"
#include "platform/ui/controls.h"
#include "pombrel/pblobby/lobby_mediator.h"

// The person list tells the lobby whom the player selected (null: nobody).
class ILobbyListCtrl {
public:
    virtual ~ILobbyListCtrl() = default;
    virtual void SelectPerson(PT::CPerson* person) = 0;
};

// The list of persons in the current realm, newest on top; each row carries its person (not owned).
class CLobbyListCtrl : public plat::ListBox {
public:
    explicit CLobbyListCtrl(ILobbyListCtrl* callback) : m_callback(callback) {}
    // Colours, the row painter and the image lists of the "lobby" archive (row pictures and state icons).
    void Initialise();
    // Lets go of the archive's image lists (the rows then show no pictures).
    void ReleaseImages();
    const MVUI::SImageListTrio& GetImageLists() const { return m_images; }
    // Null gives -1; a listed person moves to the top.
    int AddPerson(PT::CPerson* person);
    // Nobody is reported selected before a selected row goes.
    void RemovePerson(PT::CPerson* person);
    void UpdatePersonState(PT::CPerson* person);
    int FindPerson(const PT::CPerson* person) const;
    PT::CPerson* GetPerson(int row) const;
    PT::CPerson* GetSelectedPerson() const { return GetPerson(GetCurSel()); }
    // Selects a row and reports its person, as a click does.
    void SelectRow(int row);

protected:
    void OnReflect(uint16_t code) override;

private:
    void DrawRow_(plat::DC& dc, const plat::DrawItemInfo& info);
    ILobbyListCtrl* m_callback;
    MVUI::SImageListTrio m_images; // borrowed from the image-archive cache
};

// The challenge button: its look follows the challenge machine and the selected person.
class CChallengeButton : public CBmpEnaButton {
public:
    void SetChallengeState(int fsmState, bool challengeable, const std::string& name);
    int GetLook() const { return m_look; }
    const std::string& GetCaption() const { return m_caption; }
    int GetCaptionFont() const { return m_font; }
    // How often the look changed (repaints with the same state change nothing).
    int GetChanges() const { return m_changes; }
    void DrawOverlay(plat::DC& dc) override;

private:
    int m_look = 2;
    std::string m_name;
    std::string m_caption;
    int m_font = 0;
    int m_changes = 0;
};

class CKSLobbyView : public CKSSwapView,
                     public ILobbyListCtrl,
                     public IChatEdit,
                     public PT::ILobbyView,
                     public MV::IChallengeFsm {
public:
    static constexpr int kRealms = 140;
    static constexpr int kPersons = 141;
    static constexpr int kChallenge = 142;
    static constexpr int kWhosOn = 143;
    static constexpr int kHelp = 144;
    static constexpr int kReturn = 145;
    static constexpr int kChatEdit = 146;
    static constexpr int kSend = 147;
    static constexpr int kChatDisplay = 66666;
    // Posted once the lobby is up: the offer to take up a game a stopped client of this player left.
    static constexpr int kOfferResume = 170;

    // An open challenge dialog: how to end it from outside, and the code it was ended with.
    struct SOpenDialog {
        std::function<void(int)> end;
        int endedWith = 0;
    };
    // The dialogs the lobby runs, replaceable by tests: they get the record and the open-dialog slot (to
    // fill its end) and answer the dialog's code.
    using DialogRunner = std::function<int(MV::SChallengeData&, SOpenDialog&)>;

    CKSLobbyView();
    ~CKSLobbyView() override;

    // Creates the challenge machine and the mediator and connects; false (and neither left) on failure.
    bool Initialize() override;
    // Disconnects and deletes the mediator, then the machine; safe to repeat.
    bool Destroy() override;
    void OnOK() override;
    void OnInitialUpdate() override;
    void DrawForeground(plat::DC& dc) override;

    PT::CLobbyMediator* GetMediator() const { return m_mediator.get(); }
    MV::CChallengeFsm* GetFsm() const { return m_fsm.get(); }
    CLobbyListCtrl& GetPersonList() { return m_persons; }
    CChallengeButton& GetChallengeButton() { return m_challenge; }
    plat::ComboBox& GetRealmChooser() { return m_realms; }
    CChatDisplay& GetChatDisplay() { return m_chat; }
    CBmpCheckButton& GetToggle(int control);
    // The toggle captions drawn at the last paint, in table order.
    const std::vector<std::string>& GetCaptions() const { return m_captions; }
    void SetComposeRunner(DialogRunner run) { m_composeRunner = std::move(run); }
    void SetPonderRunner(DialogRunner run) { m_ponderRunner = std::move(run); }
    // Ends the open ponder dialog from outside with a code (3 left, 5 withdrawn).
    bool IsPonderOpen() const { return m_ponderOpen != nullptr; }
    // The tag editor (a test's in place of the dialog): IDOK with the edited text, or cancel.
    using TagEditRunner = std::function<int(std::string& text)>;
    void SetTagEditRunner(TagEditRunner run) { m_tagEditRunner = std::move(run); }
    // Opens a web link by name (a test's in place of the browser).
    using LinkOpener = std::function<bool(const std::string& name)>;
    void SetLinkOpener(LinkOpener open) { m_linkOpener = std::move(open); }
    // A click on the background's hot spots (client pixels); true when one was there.
    bool OnHotSpot(CPoint pt);
    void OnLButtonUp(uint32_t flags, CPoint pt) override;
    void OnMouseMove(uint32_t flags, CPoint pt) override;

    // Commands.
    void OnRealmChosen();
    void OnChallengePressed();
    void OnPersonDoubleClick();
    void OnReturn();
    // The server ended the session for good (the account logged in again elsewhere, and the player was told
    // so): the lobby's challenge dialogs close and, once no dialog of the lobby is open, the lobby goes back
    // to the contents page, from where the player may enter it again.
    void OnSessionEnded();
    void OnToggle(int control);
    // A game against another client that a stopped client of this player left unfinished a short while ago
    // (its log says so): the player may go back to it. Offered once while the program runs.
    void OfferResume();
    // Decides the toggles and the challenge button as a repaint does (also without a window).
    void UpdateControls();

    // ILobbyListCtrl, IChatEdit
    void SelectPerson(PT::CPerson* person) override;
    void SendChatLine(const std::string& line) override;

    // PT::ILobbyView
    plat::MessageTarget* GetView() override { return this; }
    void Redraw() override;
    FileNamer GetUserFileNamer() override;
    void ReadLobbySection(int schema, std::istream& in) override;
    void WriteLobbySection(int schema, std::ostream& out) override;
    void ShowChatLine(const std::string& speaker, const std::string& text, COLORREF colour) override;
    void UpdateStatus(const PT::SummaryLines& realms, const PT::SummaryLines& games, int32_t total) override;
    bool LeaveLobby() override;
    void SetRealmList(const PT::PlaceList& list) override;
    void ClearPersons() override;
    void OnEnterPlace(int32_t flags, const std::string& title) override;
    int AddPerson(PT::CPerson& person) override;
    bool RemovePerson(PT::CPerson& person) override;
    void UpdatePerson(PT::CPerson& person) override;

    // MV::IChallengeFsm
    bool iIsMuted(const std::string& login) override;
    bool iIsPresent(const std::string& login) override;
    std::string iLocalLogin() override;
    int iLocalStateBits() override;
    std::string iSelectedLogin() override;
    std::unique_ptr<MV::SChallengeData> iNewChallengeData() override;
    bool iSend(const std::string& target, const std::string& verb, const std::string& payload) override;
    plat::MessageTarget* iGetHost() override { return this; }
    void iRedraw() override { Redraw(); }
    int iCDM(MV::SChallengeData& record) override;
    int iPDM(MV::SChallengeData& record) override;
    bool iWithdrawn(const std::string& login, int code) override;
    bool iLaunchGame(std::unique_ptr<MV::SChallengeData> record, const std::string& playText) override;

protected:
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void OnDestroy() override;

private:
    // After a dialog of the lobby closed: an ended session now leaves the lobby.
    void LeaveIfSessionEnded_();
    int RunDialog_(SOpenDialog*& slot, const DialogRunner& run, MV::SChallengeData& record,
                   const char* trace);
    int RunComposeDialog_(MV::SChallengeData& record);
    int RunPonderDialog_(MV::SChallengeData& record);
    PT::CPerson* FindPerson_(const std::string& login) const;
    void EditTag_();
    void OpenVendorAd_();
    bool OpenLink_(const std::string& name);

    // Declared so that the engines go before the controls they call.
    CLobbyListCtrl m_persons;
    CChallengeButton m_challenge;
    CBitmapButton m_whosOn, m_help, m_return, m_send;
    CChatDisplay m_chat;
    CChatEdit m_chatEdit;
    CBmpCheckButton m_toggles[6];
    plat::ComboBox m_realms;
    std::unique_ptr<MV::CChallengeFsm> m_fsm;
    std::unique_ptr<PT::CLobbyMediator> m_mediator;
    std::vector<std::string> m_captions;
    DialogRunner m_composeRunner, m_ponderRunner;
    SOpenDialog* m_composeOpen = nullptr;
    SOpenDialog* m_ponderOpen = nullptr;
    TagEditRunner m_tagEditRunner;
    LinkOpener m_linkOpener;
    bool m_tagEditOpen = false;
    bool m_sessionEnded = false;
};
