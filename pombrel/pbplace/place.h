// The realms of the lobby. Every realm is a chat channel whose topic describes it; the place manager
// builds the realm list from the LIST reply, the current place follows who is in its channel, and the
// NAMES collector summarises the lobby (persons per realm, games in progress).
#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pombrel/pbperson/person.h"
#include "pombrel/ptlog/lognoun.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace PT {

// Declared early because the host interfaces and PlaceList below use pointers to it.
class CPlace;

// What a place asks of its owner. iplEnter and iplExit are gates: the place changes its member
// list only when they return true.
class IPlace {
public:
    virtual ~IPlace() = default;
    virtual bool iplSend(const std::string& line) = 0;
    // Called after the PART has been issued; its result becomes the result of CPlace::Part.
    virtual bool iplDepart() = 0;
    virtual void iplArrive() = 0;
    // The person text may be empty, when the server sent none with the nick.
    virtual bool iplEnter(const std::string& nick, const std::string& personText) = 0;
    virtual bool iplExit(const std::string& nick) = 0;
};

using PlaceList = std::vector<std::pair<std::string, CPlace*>>;

// Called in the order of a LIST reply: start once the old places are gone, then end with the
// available ones.
class IPlaceManager {
public:
    virtual ~IPlaceManager() = default;
    virtual IPlace* iplmPlaceHost() = 0;
    virtual void iplmListStart() = 0;
    // The pointers stay owned by the manager and end with its next Clear.
    virtual void iplmListEnd(const PlaceList& list) = 0;
    virtual void iplmWelcome() = 0;
};

using SummaryLines = std::deque<std::pair<std::string, std::string>>;

class IParseNames {
public:
    virtual ~IParseNames() = default;
    virtual CPlace* ipnFindPlace(const std::string& channel) = 0;
    // The first of each pair is a realm title or a game channel, the second the nicks. The lines
    // are cleared right after this call, so a host that needs them later must copy them.
    virtual void ipnSummary(const SummaryLines& realms, const SummaryLines& games, int32_t total) = 0;
};

class IPlaceAgent {
public:
    virtual ~IPlaceAgent() = default;
    // May return null, in which case the message is dropped.
    virtual CPlace* ipaCurrentPlace() = 0;
};

// One realm: the description read from its channel topic, plus the nicks now in the channel. It
// registers nothing itself; its handlers run when InvokeIrc is called with an entry from the
// agent's table.
class CPlace : public JDispAgent {
public:
    CPlace(IPlace* host, const std::string& name);
    // Null (and a level-1 log line) for an unreadable topic.
    static std::unique_ptr<CPlace> Make_(IPlace* host, const std::string& name, const std::string& text);

    void Reset();
    // "title~desc~K,map,lo,hi"; fails on a value that cannot be read.
    bool Read(std::istream& in);
    // Takes the realm's description (not the members) from a place of the same channel.
    void TakeRealmFrom(const CPlace& other);
    // Virtual, so a derived place can apply its own test when the manager builds the list.
    virtual bool IsAvailable() const;
    bool IsNamed(const std::string& text) const;
    bool HasMember(const std::string& nick) const;
    void AddMember(const std::string& nick);
    // False when the nick was not a member; DropMember does the same but logs that case instead.
    bool RemoveMember(const std::string& nick);
    void DropMember(const std::string& nick);
    void Join();
    bool Part();
    bool Send(const std::string& command);
    std::string DumpText() const;

    void OnWhoReply(const CIrcMessage& message);
    void OnWhoEnd(const CIrcMessage& message);
    void OnJoin(const CIrcMessage& message);
    void OnPart(const CIrcMessage& message);
    void OnQuit(const CIrcMessage& message);

    void InvokeIrc(DispHandler handler, const CIrcMessage& message) override;

    const std::string& GetTitle() const { return m_title; }
    const std::string& GetDescription() const { return m_description; }
    const std::string& GetName() const { return m_name; }
    int32_t GetLowVersion() const { return m_versions[0]; }
    int32_t GetHighVersion() const { return m_versions[1]; }
    const std::vector<std::string>& GetMembers() const { return m_members; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetMapKind() const { return m_mapKind; }

private:
    // Not owned, and used without a null test.
    IPlace* m_host;
    std::string m_title;
    std::string m_description;
    std::string m_name;
    // Lowest and highest program version admitted, both included.
    int32_t m_versions[2] = {0, 0};
    // Each nick once, in order of arrival, with case kept.
    std::vector<std::string> m_members;
    // The constructor calls Reset, which replaces this value and the next with kGameAny and
    // kNoMap.
    int32_t m_kind = 3;
    int32_t m_mapKind = -1;
};

// The game two persons may play in a place: "any" is unranked unless both are rated.
int EffectiveGameKind(const CPlace& place, const CPerson& first, const CPerson& second);

// Owns the places by channel name. Registered with the dispatcher for its whole life, so it is not
// copyable: a copy's destructor would remove registrations it never made.
class CPlaceManager : public CLogNoun, public JDispAgent {
public:
    explicit CPlaceManager(IPlaceManager* host);
    ~CPlaceManager() override;
    CPlaceManager(const CPlaceManager&) = delete;
    CPlaceManager& operator=(const CPlaceManager&) = delete;

    // Virtual, so a derived manager can make its own kind of place. A null result means the topic
    // was refused, and AddPlace then stores nothing.
    virtual std::unique_ptr<CPlace> CreatePlace(const std::string& name, const std::string& text);
    void AddPlace(const std::string& name, const std::string& text);
    CPlace* Find(const std::string& name) const;
    void Clear() { m_places.clear(); }
    const std::map<std::string, std::unique_ptr<CPlace>>& GetPlaces() const { return m_places; }

    void OnListStart(const CIrcMessage& message);
    void OnListEntry(const CIrcMessage& message);
    void OnListEnd(const CIrcMessage& message);
    void OnWelcome(const CIrcMessage& message);

    void InvokeIrc(DispHandler handler, const CIrcMessage& message) override;

private:
    IPlaceManager* m_host;
    // Kept from construction so that the destructor unregisters from the same dispatcher, even if
    // another has been set since; that dispatcher must outlive this object.
    IDispatcher* m_dispatcher;
    std::map<std::string, std::unique_ptr<CPlace>> m_places;
};

// A fixed registrant in front of changing places: it stays registered while the host swaps the
// current place.
class CPlaceAgent : public JDispAgent {
public:
    explicit CPlaceAgent(IPlaceAgent* host);
    ~CPlaceAgent() override;
    CPlaceAgent(const CPlaceAgent&) = delete;
    CPlaceAgent& operator=(const CPlaceAgent&) = delete;

    void InvokeIrc(DispHandler handler, const CIrcMessage& message) override;

private:
    IPlaceAgent* m_host;
    IDispatcher* m_dispatcher;
};

// Collects between two end replies. SetActive decides whether the next end reply reports to the
// host or just discards what was gathered.
class CParseNames : public CLogNoun, public JDispAgent {
public:
    explicit CParseNames(IParseNames* host);
    ~CParseNames() override;
    CParseNames(const CParseNames&) = delete;
    CParseNames& operator=(const CParseNames&) = delete;

    void Reset();
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    void OnNames(const CIrcMessage& message);
    void OnNamesEnd(const CIrcMessage& message);

    void InvokeIrc(DispHandler handler, const CIrcMessage& message) override;

private:
    IParseNames* m_host;
    IDispatcher* m_dispatcher;
    bool m_active = false;
    SummaryLines m_realmLines;
    SummaryLines m_gameLines;
    // Counts names in known realms, without operators and without players in game channels.
    int32_t m_total = 0;
};

} // namespace PT
