// The persons of the lobby: one user as this client knows him (nick, brag, announced state bits, local
// flags, ranking statistics, badge) and the manager that owns them all by nick. Persons are made from the
// person text the chat server attaches to a user on JOIN and WHO; BRAG and STATE messages update them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "pombrel/ptlog/lognoun.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace PT {

class CPerson;

// State bits a user announces, and the flag only this client keeps.
constexpr int32_t kStateDeclineAll = 1;
constexpr int32_t kStateAway = 2;
constexpr int32_t kLocalMuted = 4;
// Statistics flags.
constexpr int32_t kStatsUnlisted = 0x40;
constexpr int32_t kStatsPrivileged = 2 | 8;

struct SPlayerRecord {
    int32_t counts[4] = {0, 0, 0, 0};
    std::istream& Read(std::istream& in);
};

struct SPlayerStats {
    int32_t flags = 0;
    SPlayerRecord record;
    double rating = 0.0;
    int32_t position = 1;
    int32_t rankedCount = 1;
    int32_t numberA = 0;
    int32_t percent = 0;
    int32_t numberB = 0;

    bool IsPublic() const { return (flags & kStatsUnlisted) == 0; }
    bool IsRated() const { return IsPublic() && rating >= 0.5; }
    int RankIndex() const;
    const std::string& RankTitle() const;
    // Any non-blank character separates two numbers; digit grouping of the stream's locale never applies.
    std::istream& Read(std::istream& in);
};

const std::string& RankTitle(int index);
int RatingLevel(int rating);
int ComputeRank(int rating, int position, int rankedCount);

// What a person needs of the lobby.
class IPerson {
public:
    virtual ~IPerson() = default;
    virtual void ipeChanged(CPerson& person) = 0;
    // The name of the current place, empty when there is none.
    virtual std::string ipePlaceName() = 0;
    virtual void ipeRedraw() = 0;
    virtual bool ipeBrag(const std::string& placeName, const std::string& text) = 0;
    virtual bool ipeSend(const std::string& target, const std::string& verb, const std::string& text) = 0;
    virtual void ipeWelcome(CPerson& person) = 0;
};

// A host with no effects (for reading logged person texts).
class SNull_IPerson : public IPerson {
public:
    void ipeChanged(CPerson&) override {}
    std::string ipePlaceName() override { return std::string(); }
    void ipeRedraw() override {}
    bool ipeBrag(const std::string&, const std::string&) override { return true; }
    bool ipeSend(const std::string&, const std::string&, const std::string&) override { return true; }
    void ipeWelcome(CPerson&) override {}
};

class CPerson : public JDispAgent {
public:
    CPerson(IPerson* host, const std::string& name);
    // Null (and a level-1 log line) for an unreadable person text.
    static std::unique_ptr<CPerson> Make_(IPerson* host, const std::string& name, const std::string& text);

    void Reset();
    std::istream& Read(std::istream& in);
    bool ReadText(const std::string& text);

    const std::string& GetName() const { return m_name; }
    const std::string& GetBrag() const { return m_brag; }
    void SetBrag(const std::string& text) { m_brag = text; }
    int32_t GetStateBits() const { return m_stateBits; }
    int32_t GetLocalFlags() const { return m_localFlags; }
    uint32_t GetBadge() const { return m_badge; }
    SPlayerStats& GetStats() { return m_stats; }
    const SPlayerStats& GetStats() const { return m_stats; }
    bool HasStateBits(int32_t bits) const { return (m_stateBits & bits) == bits; }
    bool HasLocalFlags(int32_t bits) const { return (m_localFlags & bits) == bits; }
    bool IsListed() const;
    bool IsPrivileged() const { return (m_stats.flags & kStatsPrivileged) != 0; }

    void SetStateBits(int32_t bits, bool on);
    void SetLocalFlags(int32_t bits, bool on);
    bool SendState(int kind, const std::string& target);
    bool SendBrag(const std::string& text);

    void OnBrag(const std::string& text);
    void OnState(const std::string& text);

    void InvokePriv(DispHandler handler, const CIrcPrivMsg& message) override;

private:
    IPerson* m_host;
    std::string m_name;
    std::string m_brag;
    int32_t m_stateBits = 0;
    int32_t m_localFlags = 0;
    SPlayerStats m_stats;
    uint32_t m_badge = 0;
};

class IPersonManager {
public:
    virtual ~IPersonManager() = default;
    virtual IPerson* ipmPersonHost() = 0;
};

class CPersonManager : public CLogNoun, public JDispAgent {
public:
    explicit CPersonManager(IPersonManager* host);
    ~CPersonManager() override;
    CPersonManager(const CPersonManager&) = delete;
    CPersonManager& operator=(const CPersonManager&) = delete;

    virtual std::unique_ptr<CPerson> CreatePerson(const std::string& name, const std::string& text);
    CPerson* FindOrCreate(const std::string& name, const std::string& text);
    CPerson* Find(const std::string& name) const;
    void Clear() { m_persons.clear(); }
    bool IsMuted(const std::string& name) const;
    uint32_t GetBadgeOf(const std::string& name) const;
    const SPlayerStats& GetStatsOf(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<CPerson>>& GetPersons() const { return m_persons; }

    // The muted list: form 1 the legacy bytes (read only), form 2 the text section.
    void Load(int form, std::istream& in);
    void Save(int form, std::ostream& out) const;
    std::string DumpText() const;
    void LogDump() const;

    void InvokePriv(DispHandler handler, const CIrcPrivMsg& message) override;

private:
    CPerson* FindQuiet_(const std::string& name) const;
    void Mute_(const std::string& name);

    IPersonManager* m_host;
    IDispatcher* m_dispatcher;
    std::map<std::string, std::unique_ptr<CPerson>> m_persons;
};

} // namespace PT
