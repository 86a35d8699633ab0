// The bodies of the game messages the two clients exchange: their value records, writers and readers.
// A writer fills a message list and sets its type and transport flags; a reader takes the lines in order.
// A missing line reads as empty and leaves its fields as they were; a number that does not parse leaves its
// field and the rest of its line unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kestrane/msgfactory/order_chains.h"
#include "pombrel/ptwire/game_messages.h"

class YDStringList;
class SStringListReader;

// The message numbers are the table's (pombrel/ptwire/game_messages.h). The end of a game (40-43) and a
// draw offer (50) have no body.

// The list flags: the first scrambles the message on the wire, the second marks it urgent.
void SetScrambledType(YDStringList& list, int32_t type);
void SetUrgent(YDStringList& list);
bool IsScrambled(const YDStringList& list);
bool IsUrgent(const YDStringList& list);

struct SVerMismatch {
    std::string what; // empty when both sides agree
    int32_t local = 0;
    int32_t remote = 0;
    char direction = 0; // '<' or none
};

// Test tooling: the handshake announces this version instead of the program's own (0: the program's own),
// so that two builds of different versions can be played against each other without building twice.
void SetAnnouncedVersion(int32_t version);

// The program version and the checksum of the spell-cost table, compared at the start of a game.
class SHasVer_ {
public:
    SHasVer_();
    virtual ~SHasVer_() = default;
    virtual std::string ToString() const;
    int32_t GetVersion() const { return m_version; }
    // Computed on first need and kept; a sum read from a message is kept as read.
    int32_t GetSum() const;
    void SetVersion(int32_t version) { m_version = version; }
    void SetSum(int32_t sum) { m_sum = sum; }
    bool Matches(const SHasVer_& other) const;
    SVerMismatch Compare(const SHasVer_& other) const;

private:
    int32_t m_version;
    mutable int32_t m_sum = 0;
};

struct SMsgInit_ : SHasVer_ {
    SMsgInit_(std::string name = {}, int32_t house = 0) : m_name(std::move(name)), m_house(house) {}
    std::string ToString() const override;
    std::string m_name;
    int32_t m_house;
};

struct SMsgRedInit_ : SMsgInit_ {
    using SMsgInit_::SMsgInit_;
};

struct SMsgBlueInit_ : SMsgInit_ {
    // Seed 1.
    SMsgBlueInit_() : m_seed(1) {}
    // The seed is the calendar time in seconds.
    SMsgBlueInit_(std::string name, int32_t house);
    uint32_t m_seed;
};

struct SWhoInit_ {
    SWhoInit_() = default;
    SWhoInit_(int32_t who, bool flag) : m_who(who), m_flag(flag) {}
    virtual ~SWhoInit_() = default;
    virtual void Write(YDStringList& list) const;
    virtual void Read(SStringListReader& reader);
    void ToOpponentView();
    int32_t m_who = -1;
    bool m_flag = false;
};

struct SHasTurn_ {
    explicit SHasTurn_(int32_t turn = 0) : m_turn(turn) {}
    virtual ~SHasTurn_() = default;
    virtual void Write(YDStringList& list) const;
    virtual void Read(SStringListReader& reader);
    int32_t m_turn;
};

// Message 20: one player's orders of a turn. Each chain is absent when the player gave no order of it.
class CMsgGameOrders : public SWhoInit_, public SHasTurn_ {
public:
    CMsgGameOrders() = default;
    CMsgGameOrders(int32_t who, bool edge, int32_t turn) : SWhoInit_(who, edge), SHasTurn_(turn) {}
    void Write(YDStringList& list) const override;
    void Read(SStringListReader& reader) override;
    std::unique_ptr<CTrainChain> m_training;
    std::unique_ptr<CSpellChain> m_spells;
    std::unique_ptr<CMoveChain> m_moves;
    // A chain that did not read is dropped and noted here.
    bool m_damaged = false;
};

struct SHasTime_ : SHasTurn_ {
    SHasTime_(uint32_t time = 0, int32_t code = -1, int32_t turn = 0)
        : SHasTurn_(turn), m_time(time), m_code(code) {}
    void Write(YDStringList& list) const override;
    void Read(SStringListReader& reader) override;
    uint32_t m_time;
    int32_t m_code;
};

struct SMsgGameAtL_ : SHasTime_ {
    using SHasTime_::SHasTime_;
};
struct SMsgGameAtM_ : SHasTime_ {
    using SHasTime_::SHasTime_;
};

struct SMsgGameClock_ : SHasTime_ {
    SMsgGameClock_() = default;
    SMsgGameClock_(uint32_t time, int32_t code, int32_t turn, int32_t value, std::string text)
        : SHasTime_(time, code, turn), m_value(value), m_text(std::move(text)) {}
    int32_t m_value = 0;
    std::string m_text;
};

struct SMsgGameSum_ {
    int32_t m_component = -1;
    std::string m_text;
};

struct SMsgRelay_ {
    std::string m_first;
    std::string m_second;
    int32_t m_number = 0;
};

struct SMsgScry_ {
    std::string m_heading;
    std::string m_body;
};

YDStringList& WriteRelayedCommand(YDStringList& list, const SMsgRelay_& msg);
SStringListReader& ReadRelayedCommand(SStringListReader& reader, SMsgRelay_& msg);
YDStringList& WriteRedInit(YDStringList& list, const SMsgInit_& msg);
SStringListReader& ReadRedInit(SStringListReader& reader, SMsgInit_& msg);
YDStringList& WriteBlueInit(YDStringList& list, const SMsgBlueInit_& msg);
SStringListReader& ReadBlueInit(SStringListReader& reader, SMsgBlueInit_& msg);
YDStringList& WriteScry(YDStringList& list, const SMsgScry_& msg);
YDStringList& WriteChecksumMsg(YDStringList& list, const SMsgGameSum_& msg);
SStringListReader& ReadChecksumMsg(SStringListReader& reader, SMsgGameSum_& msg);
YDStringList& WriteAtLMsg(YDStringList& list, const SMsgGameAtL_& msg);
SStringListReader& ReadAtLMsg(SStringListReader& reader, SMsgGameAtL_& msg);
YDStringList& WriteAtMMsg(YDStringList& list, const SMsgGameAtM_& msg);
SStringListReader& ReadAtMMsg(SStringListReader& reader, SMsgGameAtM_& msg);
YDStringList& WriteClockMsg(YDStringList& list, const SMsgGameClock_& msg);
SStringListReader& ReadClockMsg(SStringListReader& reader, SMsgGameClock_& msg);
