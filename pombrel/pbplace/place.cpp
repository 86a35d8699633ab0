/*
 * Turns chat server replies into realms, their member lists and a lobby summary. LIST replies fill
 * the map of CPlaceManager, which owns the places and hands the available ones to its host.
 * CPlaceAgent holds the registrations for WHO, JOIN, PART and QUIT and passes each message to
 * whichever place is current, where the host decides whether a nick enters or leaves. CParseNames
 * gathers NAMES replies until the end reply and then reports or discards them. Each registrant
 * keeps its dispatcher and unregisters from it on destruction.
 */
#include "pombrel/pbplace/place.h"

#include <algorithm>
#include <istream>
#include <sstream>

#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptelements/lobby_enums.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"

namespace PT {

namespace {

// Log names outlive their objects.
const std::string& NounPlacesManager() {
    static const std::string name = "places manager";
    return name;
}

const std::string& NounParseNames() {
    static const std::string name = "parse names";
    return name;
}

// The tables store handlers in a common type, and InvokeIrc casts them back. Both casts must name
// the same class, because calling a member pointer through another type is undefined.
template <class T> using IrcHandler = void (T::*)(const CIrcMessage&);

struct SPlaceTables {
    std::vector<SDispRegServ> numerics;
    std::vector<SDispRegNick> commands;
};

// These handlers belong to CPlace although CPlaceAgent registers them; the agent can therefore
// forward them only to a CPlace.
const SPlaceTables& AgentTable() {
    static const SPlaceTables t{{{352, ToDispHandler<IrcHandler<CPlace>>(&CPlace::OnWhoReply)},
                                 {315, ToDispHandler<IrcHandler<CPlace>>(&CPlace::OnWhoEnd)}},
                                {{"JOIN", ToDispHandler<IrcHandler<CPlace>>(&CPlace::OnJoin)},
                                 {"PART", ToDispHandler<IrcHandler<CPlace>>(&CPlace::OnPart)},
                                 {"QUIT", ToDispHandler<IrcHandler<CPlace>>(&CPlace::OnQuit)}}};
    return t;
}

const std::vector<SDispRegServ>& ManagerTable() {
    static const std::vector<SDispRegServ> t{
        {321, ToDispHandler<IrcHandler<CPlaceManager>>(&CPlaceManager::OnListStart)},
        {322, ToDispHandler<IrcHandler<CPlaceManager>>(&CPlaceManager::OnListEntry)},
        {323, ToDispHandler<IrcHandler<CPlaceManager>>(&CPlaceManager::OnListEnd)},
        {1, ToDispHandler<IrcHandler<CPlaceManager>>(&CPlaceManager::OnWelcome)},
    };
    return t;
}

const std::vector<SDispRegServ>& NamesTable() {
    static const std::vector<SDispRegServ> t{
        {353, ToDispHandler<IrcHandler<CParseNames>>(&CParseNames::OnNames)},
        {366, ToDispHandler<IrcHandler<CParseNames>>(&CParseNames::OnNamesEnd)},
    };
    return t;
}

// Registration and removal must walk the same table with the same agent, or entries for a
// destroyed agent would remain.
template <class Table> void RegisterAll(const Table& table, IDispatcher& d, IDispAgent* agent) {
    for (const auto& entry : table)
        entry.RegisterWith(d, agent);
}
template <class Table> void UnregisterAll(const Table& table, IDispatcher& d, IDispAgent* agent) {
    for (const auto& entry : table)
        entry.UnregisterWith(d, agent);
}

// The trailing text up to its first line end.
std::string TrailingLine(const CIrcMessage& message) {
    const std::string& text = message.GetTrailing().GetText();
    // Without a line end the search gives npos, and substr then returns the whole text.
    return text.substr(0, text.find_first_of("\r\n"));
}

// Takes one non-blank character as the separator, whatever it is, then the number: ",12" gives 12,
// but " 12" loses its 1 to the separator and gives 2.
bool ReadField(std::istream& in, int32_t& value) {
    char separator = 0;
    return static_cast<bool>(in >> separator >> value);
}

} // namespace

// ---- place ----

CPlace::CPlace(IPlace* host, const std::string& name) : m_host(host), m_name(name) {
    Reset();
}

std::unique_ptr<CPlace> CPlace::Make_(IPlace* host, const std::string& name, const std::string& text) {
    auto place = std::make_unique<CPlace>(host, name);
    std::istringstream in(text);
    // An empty topic is refused like an unreadable one, so a channel without a description never
    // becomes a place here.
    if (text.empty() || !place->Read(in)) {
        Log(kLogSystem) << "Make_: Unreadable place: " << text << std::endl;
        return nullptr;
    }
    return place;
}

void CPlace::Reset() {
    m_title.clear();
    m_description.clear();
    m_versions[0] = m_versions[1] = 0;
    m_kind = kGameAny;
    m_mapKind = kNoMap;
    m_members.clear();
}

// Everything is read into locals first, so a failure leaves the place as it was. "Vale~Green
// hills~K,2,100,200" gives the title Vale, map 2 and versions 100 to 200; text after the last
// number is ignored.
bool CPlace::Read(std::istream& in) {
    std::string title, description;
    char letter = 0;
    int32_t map = 0, low = 0, high = 0;
    if (!std::getline(in, title, '~') || !std::getline(in, description, '~') || !(in >> letter) ||
        !ReadField(in, map) || !ReadField(in, low) || !ReadField(in, high))
        return false;
    // Unescaping comes after the split, so a tilde it produces stays part of the field.
    m_title = GetPlaceFieldEscaper().Unescape(title);
    m_description = GetPlaceFieldEscaper().Unescape(description);
    m_kind = GameKindFromCode(letter);
    m_mapKind = map;
    m_versions[0] = low;
    m_versions[1] = high;
    return true;
}

// Name, host and members stay, so pointers to this place and its list of who is present survive a
// refreshed topic.
void CPlace::TakeRealmFrom(const CPlace& other) {
    m_title = other.m_title;
    m_description = other.m_description;
    m_versions[0] = other.m_versions[0];
    m_versions[1] = other.m_versions[1];
    m_kind = other.m_kind;
    m_mapKind = other.m_mapKind;
}

// Both ends count: with 100 to 200, version 200 is available and 201 is not. A place that was only
// reset has the range 0 to 0.
bool CPlace::IsAvailable() const {
    const int64_t own = GetFileVersionNumber();
    return m_versions[0] <= own && own <= m_versions[1];
}

bool CPlace::IsNamed(const std::string& text) const {
    // Channel names match without regard to case, unlike nicks, which HasMember compares exactly.
    return EqualsNoCase(text, m_name);
}

bool CPlace::HasMember(const std::string& nick) const {
    return std::find(m_members.begin(), m_members.end(), nick) != m_members.end();
}

// Removing first keeps each nick in the list once and moves a returning one to the end: adding a
// to a, b, c gives b, c, a. The argument must not refer to an element of m_members, since the
// removal shifts them.
void CPlace::AddMember(const std::string& nick) {
    RemoveMember(nick);
    Log(kLogInfo) << "++AL(" << nick << ")." << std::endl;
    m_members.push_back(nick);
}

bool CPlace::RemoveMember(const std::string& nick) {
    auto it = std::find(m_members.begin(), m_members.end(), nick);
    if (it == m_members.end())
        return false;
    // Logged before the erase, while the entry still exists.
    Log(kLogInfo) << "--RL(" << nick << ")." << std::endl;
    m_members.erase(it);
    return true;
}

void CPlace::DropMember(const std::string& nick) {
    if (!RemoveMember(nick))
        Log(kLogInfo) << "?!RL(" << nick << "): not found!" << std::endl;
}

// Needs a dispatcher to be set. The WHO that follows the join asks for those already present; its
// replies reach OnWhoReply, and its end OnWhoEnd.
void CPlace::Join() {
    GetDispatcher()->Join(m_name);
    Send("WHO");
}

bool CPlace::Part() {
    IDispatcher* d = GetDispatcher();
    // The dispatcher leaves the channel itself when this is the one it holds; otherwise a plain
    // PART line goes out through the host. The result is the host's answer to the departure, not
    // whether the line was sent.
    if (d->GetChannel() == m_name)
        d->Part();
    else
        Send("PART");
    return m_host->iplDepart();
}

bool CPlace::Send(const std::string& command) {
    // For #vale, WHO becomes "WHO #vale".
    return m_host->iplSend(command + " " + m_name);
}

std::string CPlace::DumpText() const {
    std::string text = "CPl{";
    for (const std::string& nick : m_members)
        text += " " + nick;
    return text + " }";
}

void CPlace::OnWhoReply(const CIrcMessage& message) {
    if (!IsNamed(message.GetParam(0)))
        return;
    // The parameters count from the channel, so the nick is number 4.
    const std::string nick = message.GetParam(4);
    const std::string trailing = TrailingLine(message);
    // The hop count, then the person text with its leading blank.
    const size_t start = trailing.find_first_not_of(' ');
    // For "0 7,1500" the hop count ends at index 1 and the person text is " 7,1500". With no blank
    // after the count the text is empty, and the nick is still offered to the host.
    const size_t hopEnd = start == std::string::npos ? std::string::npos : trailing.find(' ', start);
    const std::string text = hopEnd == std::string::npos ? std::string() : trailing.substr(hopEnd);
    if (!nick.empty() && m_host->iplEnter(nick, text))
        AddMember(nick);
}

void CPlace::OnWhoEnd(const CIrcMessage& message) {
    if (!IsNamed(message.GetParam(0)))
        return;
    // Logged before the host hears of the arrival, so the line shows the members as WHO reported
    // them.
    Log(kLogInfo) << DumpText() << std::endl;
    m_host->iplArrive();
}

void CPlace::OnJoin(const CIrcMessage& message) {
    std::string line = TrailingLine(message);
    // The trailing text can carry both channel and person text, as in "#vale 7,1500". If it is
    // empty, the channel comes from the target and the person text stays empty.
    std::string channel = CSentence(line).GetWords(0, 0);
    std::string text = CSentence(line).GetWordsFrom(1);
    if (channel.empty()) {
        channel = message.GetTarget();
        text.clear();
    }
    if (!IsNamed(channel))
        return;
    const std::string& nick = message.GetSenderNick();
    if (!nick.empty() && m_host->iplEnter(nick, text))
        AddMember(nick);
}

// Looks for the channel in the target first and in the trailing text second, the reverse of
// OnJoin. Leaving this channel then has the same effect as quitting.
void CPlace::OnPart(const CIrcMessage& message) {
    std::string channel = message.GetTarget();
    if (channel.empty())
        channel = CSentence(TrailingLine(message)).GetWords(0, 0);
    if (IsNamed(channel))
        OnQuit(message);
}

// A QUIT names no channel, so it is offered to the host whatever place the sender was in; a nick
// that is not a member only causes a log line.
void CPlace::OnQuit(const CIrcMessage& message) {
    const std::string& nick = message.GetSenderNick();
    if (m_host->iplExit(nick))
        DropMember(nick);
}

void CPlace::InvokeIrc(DispHandler handler, const CIrcMessage& message) {
    (this->*DispHandlerAs<IrcHandler<CPlace>>(handler))(message);
}

int EffectiveGameKind(const CPlace& place, const CPerson& first, const CPerson& second) {
    const int kind = place.GetKind();
    // Only the kind "any" depends on the persons; other kinds are returned even when someone is
    // unrated. A rating of 0.4, or an unlisted person, is enough to make "any" unranked.
    if (kind == kGameAny && !(first.GetStats().IsRated() && second.GetStats().IsRated()))
        return kGameUnranked;
    return kind;
}

// ---- place manager ----

CPlaceManager::CPlaceManager(IPlaceManager* host)
    : CLogNoun(NounPlacesManager()), m_host(host), m_dispatcher(GetDispatcher()) {
    RegisterAll(ManagerTable(), *m_dispatcher, this);
}

CPlaceManager::~CPlaceManager() {
    UnregisterAll(ManagerTable(), *m_dispatcher, this);
}

std::unique_ptr<CPlace> CPlaceManager::CreatePlace(const std::string& name, const std::string& text) {
    return CPlace::Make_(m_host->iplmPlaceHost(), name, text);
}

// The topic is parsed before the map is touched, so an unreadable one leaves a known place with
// its old description.
void CPlaceManager::AddPlace(const std::string& name, const std::string& text) {
    std::unique_ptr<CPlace> place = CreatePlace(name, text);
    if (!place)
        return;
    auto it = m_places.find(name);
    if (it != m_places.end()) {
        // Updated in place: the local data may hold this place as the current one.
        it->second->TakeRealmFrom(*place);
        return;
    }
    m_places.emplace(name, std::move(place));
}

CPlace* CPlaceManager::Find(const std::string& name) const {
    // An exact lookup: a name in different case is not found, though IsNamed would accept it.
    auto it = m_places.find(name);
    return it == m_places.end() ? nullptr : it->second.get();
}

void CPlaceManager::OnListStart(const CIrcMessage&) {
    // Destroys the places before the host is told, so pointers from Find or an earlier list are no
    // longer valid.
    Clear();
    m_host->iplmListStart();
}

void CPlaceManager::OnListEntry(const CIrcMessage& message) {
    const std::string name = message.GetParam(0);
    const std::string text = TrailingLine(message);
    // Channels without a topic are not realms and are passed over.
    if (name.empty() || text.empty())
        return;
    AddPlace(name, text);
}

void CPlaceManager::OnListEnd(const CIrcMessage&) {
    // The order follows the channel names, not the titles. Places outside the version range are
    // left out of the list but can still be found by name.
    PlaceList list;
    for (const auto& [name, place] : m_places)
        if (place->IsAvailable())
            list.emplace_back(place->GetTitle(), place.get());
    m_host->iplmListEnd(list);
}

void CPlaceManager::OnWelcome(const CIrcMessage&) {
    m_host->iplmWelcome();
}

void CPlaceManager::InvokeIrc(DispHandler handler, const CIrcMessage& message) {
    (this->*DispHandlerAs<IrcHandler<CPlaceManager>>(handler))(message);
}

// ---- place agent ----

CPlaceAgent::CPlaceAgent(IPlaceAgent* host) : m_host(host), m_dispatcher(GetDispatcher()) {
    RegisterAll(AgentTable().numerics, *m_dispatcher, this);
    RegisterAll(AgentTable().commands, *m_dispatcher, this);
}

CPlaceAgent::~CPlaceAgent() {
    UnregisterAll(AgentTable().numerics, *m_dispatcher, this);
    UnregisterAll(AgentTable().commands, *m_dispatcher, this);
}

void CPlaceAgent::InvokeIrc(DispHandler handler, const CIrcMessage& message) {
    // Asked anew for each message, so the current place may change without registering again; with
    // no place the message is dropped.
    if (CPlace* place = m_host->ipaCurrentPlace())
        place->InvokeIrc(handler, message);
}

// ---- NAMES collector ----

CParseNames::CParseNames(IParseNames* host)
    : CLogNoun(NounParseNames()), m_host(host), m_dispatcher(GetDispatcher()) {
    RegisterAll(NamesTable(), *m_dispatcher, this);
    Reset();
}

CParseNames::~CParseNames() {
    UnregisterAll(NamesTable(), *m_dispatcher, this);
}

// Leaves m_active alone, so the collector stays switched on from one summary to the next.
void CParseNames::Reset() {
    m_realmLines.clear();
    m_gameLines.clear();
    m_total = 0;
}

void CParseNames::OnNames(const CIrcMessage& message) {
    const std::string channel = message.GetParam(1);
    std::vector<std::string> names;
    std::istringstream words(TrailingLine(message));
    // Operators are dropped before counting, so they affect neither the total nor the test for two
    // players.
    for (std::string nick; words >> nick;)
        if (!IsOperatorNick(nick))
            names.push_back(nick);
    if (IsGameChannelName(channel)) {
        // A game is listed only with exactly two names, as "amy vs. bob"; its players do not add
        // to the total.
        if (names.size() == 2)
            m_gameLines.emplace_back(channel, names[0] + " vs. " + names[1]);
        return;
    }
    const CPlace* place = m_host->ipnFindPlace(channel);
    if (!place)
        return;
    std::string joined;
    for (const std::string& nick : names)
        joined += (joined.empty() ? "" : " ") + nick;
    // A realm holding "amy bob" adds 2 and one line; a realm with no names left still gets a line
    // with empty text.
    m_total += static_cast<int32_t>(names.size());
    m_realmLines.emplace_back(place->GetTitle(), joined);
}

void CParseNames::OnNamesEnd(const CIrcMessage&) {
    // Names are gathered even while inactive, so the reset must run in both cases, or old lines
    // would show up in the next summary.
    if (m_active)
        m_host->ipnSummary(m_realmLines, m_gameLines, m_total);
    Reset();
}

void CParseNames::InvokeIrc(DispHandler handler, const CIrcMessage& message) {
    (this->*DispHandlerAs<IrcHandler<CParseNames>>(handler))(message);
}

} // namespace PT
