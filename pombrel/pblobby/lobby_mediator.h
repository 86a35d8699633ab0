// The spine of the lobby client: owns every lobby object that listens to the chat server (the NAMES
// collector, the notice, billboard and test parsers, the place manager, the local data with its persons
// and chat) and is the one host they all call back, turning each call into a request to the transport or
// a call of the lobby screen.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/loop/event_loop.h"
#include "pombrel/pblobby/local_chat.h"
#include "pombrel/pblobby/local_data.h"
#include "pombrel/pbperson/person.h"
#include "pombrel/pbplace/place.h"
#include "pombrel/ptagent/parse_notice.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptlog/lognoun.h"

namespace PT {

// The lobby screen as the mediator sees it.
class ILobbyView {
public:
    using FileNamer = std::function<std::string(const std::string& login, const std::string& suffix)>;
    virtual ~ILobbyView() = default;
    virtual plat::MessageTarget* GetView() = 0;
    virtual void Redraw() = 0;
    // May return an empty function; the mediator tests it before calling.
    virtual FileNamer GetUserFileNamer() = 0;
    virtual void ReadLobbySection(int schema, std::istream& in) = 0;
    virtual void WriteLobbySection(int schema, std::ostream& out) = 0;
    // Notices, billboard and test lines arrive with colour 0; chat lines bring the colour chosen
    // by the chat object.
    virtual void ShowChatLine(const std::string& speaker, const std::string& text, COLORREF colour) = 0;
    virtual void UpdateStatus(const SummaryLines& realms, const SummaryLines& games, int32_t total) = 0;
    // The mediator ignores the answer when a notice asks to leave.
    virtual bool LeaveLobby() = 0;
    // Called when a list is complete. Closing the connection sends no empty list, so the view can
    // still show realms whose places are gone; a choice from it must go through the mediator's
    // EnterPlace, which checks it.
    virtual void SetRealmList(const PlaceList& list) = 0;
    // Comes on departure, on a closed connection and on a reconnection, so it may be called when
    // the list is already empty.
    virtual void ClearPersons() = 0;
    // The flags are the local person's, not the place's.
    virtual void OnEnterPlace(int32_t flags, const std::string& title) = 0;
    // Called only for listed persons. The mediator does not check whether the person is already on
    // the screen.
    virtual int AddPerson(CPerson& person) = 0;
    // Unlike AddPerson this is not filtered by IsListed, so it can name a person the screen never
    // showed.
    virtual bool RemovePerson(CPerson& person) = 0;
    // Forwarded for any person that reports a change, listed or not.
    virtual void UpdatePerson(CPerson& person) = 0;
};

// What the socket needs from its owner: one call after the connection was closed on request.
class ILobbySocket {
public:
    virtual ~ILobbySocket() = default;
    virtual void ilsClosed() = 0;
};

// The lobby's side of the process-wide connection.
class CLobbySocket : public CLogNoun {
public:
    explicit CLobbySocket(ILobbySocket* host);
    // Leaves the channel but keeps the connection open, since it belongs to the process and not to
    // this object. A later socket can therefore reuse it without a new login.
    ~CLobbySocket() override { LeaveChannel(); }
    // A copy would share the one connection, and its destruction would take the original out of
    // its channel.
    CLobbySocket(const CLobbySocket&) = delete;
    CLobbySocket& operator=(const CLobbySocket&) = delete;

    // True means that a connection is open and the list request was sent, not that a list has
    // arrived.
    bool Connect(const SIrcLoginInfo& login);
    void Disconnect();
    bool SendLine(const std::string& line);
    bool SendList() { return SendLine("LIST"); }
    void LeaveChannel();
    bool Brag(const std::string& target, const std::string& text);
    bool SendPriv(const std::string& target, const std::string& verb, const std::string& text);

private:
    // Not owned. The host must outlive the socket, which holds here because the mediator owns it.
    ILobbySocket* m_host;
};

// One object plays every host role, so each helper gets the same mediator, seen through the
// interface it needs. It lives in two stages: after construction only the view is set, and the
// helpers exist from Connect on. Methods that test a pointer may be called in the first stage and
// answer null, false or an empty string; those that use m_localData, m_socket or a parser directly
// need Connect first.
class CLobbyMediator : public CLogNoun,
                       public ILobbySocket,
                       public IParseNames,
                       public IParseNotice,
                       public IParseBillboard,
                       public IParseTest,
                       public IPlaceManager,
                       public ILocalData,
                       public IPlace,
                       public IPersonManager,
                       public IPerson,
                       public ILocalChat {
public:
    // Keeps the view without owning it. The view must outlive the mediator, whose destructor can
    // still cause calls to it while it leaves the channel and saves.
    explicit CLobbyMediator(ILobbyView* view);
    ~CLobbyMediator() override;
    CLobbyMediator(const CLobbyMediator&) = delete;
    CLobbyMediator& operator=(const CLobbyMediator&) = delete;

    bool Connect(const SIrcLoginInfo& login);
    void ShowBillboard();
    void Disconnect();
    std::string GetLocalLogin() const;
    // False before Connect, even for a null person.
    bool IsLocal(const CPerson* person) const { return m_localData && m_localData->IsLocal(person); }
    CPerson* GetLocalPerson() const { return m_localData ? m_localData->GetLocalPerson() : nullptr; }
    CPerson* GetSelectedPerson() const { return m_localData ? m_localData->GetSelectedPerson() : nullptr; }
    // Needs Connect first, unlike the getters above, which test for the local data.
    void SelectPerson(CPerson* person) { m_localData->SelectPerson(person); }
    CPlace* GetCurrentPlace() const { return m_localData ? m_localData->GetCurrentPlace() : nullptr; }
    std::string GetCurrentPlaceDescription() const;
    // The pointer is null before Connect and stays valid only until the next Connect or the
    // mediator's end, so it should not be kept.
    CLocalData* GetLocalData() const { return m_localData.get(); }
    CPlaceManager* GetPlaceManager() const { return m_placeManager.get(); }
    // Only a place the lobby still has: the view's realm list may name places that a realm list the server
    // began again, or a closed connection, has ended.
    void EnterPlace(CPlace* place);
    // From here to GetTalkTarget the calls go straight to the local data without a null test, so
    // the screen may use them only after Connect.
    void EditChatColour() { m_localData->EditChatColour(); }
    void SetChatFlag(uint32_t kind, bool on) { m_localData->SetChatFlag(kind, on); }
    bool GetChatFlag(uint32_t kind) const { return m_localData->GetChatFlag(kind); }
    void SetPersonFlag(int32_t bits, bool on) { m_localData->SetPersonFlag(bits, on); }
    bool GetPersonFlag(int32_t bits) const { return m_localData->GetPersonFlag(bits); }
    std::string GetTalkTarget() const { return m_localData->GetTalkTarget(); }
    void SendChatText(const std::string& text);
    // Asks the server for the names; false before Connect or when the line could not be sent.
    bool SendNames();

    // The current place's title and channel, the selected person's login; the empty string (and a
    // level-1 log line naming the caller) when there is none.
    const std::string& GCPl_Name(const char* caller) const;
    // The channel is the place's GetName, as used in traffic with the server, while GCPl_Name
    // gives GetTitle, the text for the screen.
    const std::string& GCPl_Channel(const char* caller) const;
    const std::string& GCPe_Login(const char* caller) const;

    // ILobbySocket
    void ilsClosed() override;
    // IParseNames
    CPlace* ipnFindPlace(const std::string& channel) override;
    void ipnSummary(const SummaryLines& realms, const SummaryLines& games, int32_t total) override;
    // IParseNotice
    void inoShow(const std::string& speaker, const std::string& text) override;
    void inoLeave() override;
    void inoQuit() override;
    // IParseBillboard, IParseTest
    void ithShow(const std::string& speaker, const std::string& text) override;
    void ipbTestCommands() override;
    std::string iptLogin() override { return GetLocalLogin(); }
    // IPlaceManager
    IPlace* iplmPlaceHost() override { return this; }
    // A new list ends the current place before the old places can go, so the local data does not
    // keep a pointer to one of them.
    void iplmListStart() override;
    void iplmListEnd(const PlaceList& list) override;
    void iplmWelcome() override;
    // ILocalData
    IPersonManager* ildPersonHost() override { return this; }
    ILocalChat* ildChatHost() override { return this; }
    void ildRedraw() override { m_view->Redraw(); }
    std::string ildFileNamer(const std::string& login, const std::string& suffix) override;
    void ildReadExtra(int schema, std::istream& in) override { m_view->ReadLobbySection(schema, in); }
    void ildWriteExtra(int schema, std::ostream& out) override { m_view->WriteLobbySection(schema, out); }
    // IPlace
    bool iplSend(const std::string& line) override;
    // Also used by the mediator itself when the connection closes or comes back, hence its test
    // for the names collector. The answer is always true.
    bool iplDepart() override;
    void iplArrive() override;
    bool iplEnter(const std::string& nick, const std::string& personText) override;
    bool iplExit(const std::string& nick) override;
    // IPersonManager
    IPerson* ipmPersonHost() override { return this; }
    // IPerson
    void ipeChanged(CPerson& person) override { m_view->UpdatePerson(person); }
    std::string ipePlaceName() override;
    void ipeRedraw() override { m_view->Redraw(); }
    bool ipeBrag(const std::string& placeName, const std::string& text) override;
    bool ipeSend(const std::string& target, const std::string& verb, const std::string& text) override;
    void ipeWelcome(CPerson& person) override;
    // ILocalChat
    std::string ilcCC() override { return GCPl_Channel("CLM::ilcCC"); }
    // With nobody selected this gives an empty string and a log line, so the caller has to handle
    // an empty name.
    std::string ilcCL() override { return GCPe_Login("CLM::ilcCL"); }
    std::string ilcLogin() override { return GetLocalLogin(); }
    int ilcRights() override;
    bool ilcIsMuted(const std::string& nick) override;
    uint32_t ilcIconOf(const std::string& nick) override;
    bool ilcNames() override { return SendNames(); }
    bool ilcSend(const std::string& target, const std::string& verb, const std::string& text) override;
    void ilcRedraw() override { m_view->Redraw(); }
    void ilcShow(const std::string& speaker, const std::string& text, COLORREF colour) override;

private:
    // Set once in the constructor and used without a null test, so it must not be null.
    ILobbyView* m_view;
    // The helpers are declared in dependency order: the socket first, because others send through
    // it, and the local data last, because it refers to a place held by the place manager. The
    // destructor releases them in reverse; a new helper needs its place in both orders.
    std::unique_ptr<CLobbySocket> m_socket;
    std::unique_ptr<CParseNames> m_names;
    std::unique_ptr<CParseNotice> m_notice;
    std::unique_ptr<CParseBillboard> m_billboard;
    std::unique_ptr<CParseTest> m_test;
    std::unique_ptr<CPlaceManager> m_placeManager;
    std::unique_ptr<CLocalData> m_localData;
};

} // namespace PT
