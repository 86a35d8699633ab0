// The two records a lobby challenge hands to a game: the launch descriptor (which session, the two
// players, server, game channel, side) and the challenge parameters the two players agreed on (realm,
// map, kinds, layout, clock, versions, option words). Both print themselves as log records and read
// themselves back; the challenge parameters also travel as the payloads of CHAL, COUNTER and ACPT.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>

#include "mirovane/mvlobby/challenge_clock.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptlog/logrecord.h"

namespace MV {

enum EnumSessionKind : int {
    kSessionNone = 0,
    kSessionGame = 1,
    kSessionTrainer = 2,
    kSessionLogViewer = 3,
    kSessionAI = 4
};

enum EnumChallengeState : int {
    kChallengeNone = 0,
    kChallengeConnecting = 1,
    kChallengeIdle = 2,
    kChallengeComposing = 3,
    kChallengeChal = 4,
    kChallengePondering = 5,
    kChallengeAmending = 6,
    kChallengeCounter = 7,
    kChallengeAcpt = 8,
    kChallengeDcln = 9,
    kChallengePlaying = 10,
    kChallengeStateCount = 11
};

enum EnumLayout : int { kLayoutClassic = 0, kLayoutSymmetric = 1 };

// Names throw std::out_of_range for a value outside their table.
const std::string& SessionKindName(int kind);
bool IsNetworkKind(int kind);
const std::string& StateName(int state);
// NONE for an unknown name.
int StateFromName(const std::string& name);
// A layout outside 0..1 (or an unknown letter) is reported and taken as Classic.
char LayoutCode(int layout);
int LayoutFromCode(char letter);
const std::string& LayoutName(int layout);
const std::string& LayoutShortName(int layout);

// The log-record base of this library's records: category "mvlobby".
class RYio : public PT::RLio {
public:
    const std::string& Category() const override;
};

class SServerPlayData : public RYio {
public:
    SServerPlayData();
    SServerPlayData(EnumSessionKind kind, const std::string& server, const std::string& channel);
    // A network game: the other fields from the PLAY text; IsValid() tells whether it could be read.
    explicit SServerPlayData(const std::string& text);
    // A game against the computer; sideChoice 0 random, 1 the local player is red, 2 blue.
    SServerPlayData(const std::string& localName, const std::string& opponentName, int sideChoice,
                    const std::string& channel);

    const std::string& Tag() const override;
    // Fails when one of the first five fields is missing; the side word is optional.
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;

    EnumSessionKind GetSessionKind() const { return m_kind; }
    bool IsValid() const { return m_valid; }

    EnumSessionKind m_kind = kSessionNone;
    std::string m_localName = "Player";
    std::string m_opponentName = "Trainer";
    PT::CInfoServer m_server{"Trainer", 0};
    std::string m_channel = "#tr";
    bool m_localIsRed = false;

private:
    bool m_valid = true;
};

// Reads a launch text into the descriptor.
bool ReadServerPlayData(const std::string& text, SServerPlayData& data);

class SChallengeData : public RYio, public PT::INinjaManager {
public:
    SChallengeData();
    SChallengeData(const std::string& login, const std::string& realm, const std::string& channel,
                   int mapKind, uint32_t optionBits);
    // A new lobby challenge to another person in a realm: allowedKind is the effective game kind of the
    // realm for the two of them.
    static std::unique_ptr<SChallengeData> NewChallenge(const std::string& otherLogin,
                                                        const std::string& realm, const std::string& channel,
                                                        int allowedKind);
    SChallengeData(const SChallengeData&) = delete;
    SChallengeData& operator=(const SChallengeData&) = delete;

    const std::string& Tag() const override;
    // The log form. Fails (and the record is not usable) on a missing field or an undefined clock.
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override;

    // Payload of CHAL and COUNTER. Reading fails on a missing field, a clock letter naming no clock or a
    // state outside the table; the caller then drops the record.
    std::ostream& WriteChallenge(std::ostream& out) const;
    bool ReadChallenge(std::istream& in);
    // Payload of ACPT.
    std::ostream& WriteAccept(std::ostream& out, const std::string& login) const;
    bool ReadAccept(std::istream& in);

    void SetPlaying() { m_state = kChallengePlaying; }
    bool AllowsUnranked() const { return (m_allowedKind & 1) != 0; }
    bool AllowsRanked() const { return (m_allowedKind & 2) != 0; }
    void CopyLocalOptionsToOpponent() { m_options[1 - LocalSlot()] = m_options[LocalSlot()]; }
    int LocalSlot() const { return m_exchange & 1; }

    // PT::INinjaManager: the local word; what only one side asked for; both asked for every bit.
    void SetOptions(uint32_t bits) override { m_options[LocalSlot()] = bits; }
    std::pair<uint32_t, uint32_t> GetDifferences() const override;
    bool HasOptions(uint32_t mask) const override;

    int m_state = kChallengeNone;
    std::string m_sl;
    std::string m_realm;
    std::string m_channel;
    int m_mapKind = -1;
    int m_allowedKind = 1;
    int m_gameKind = 1;
    int m_layout = kLayoutSymmetric;
    std::unique_ptr<BChallengeClock> m_clock;
    int m_version = 0;
    char m_formLetter = 'D';
    int m_exchange = 0;
    uint32_t m_options[2] = {0, 0xFFFFFFFFu};

private:
    void StoreReceived_(int exchange, uint32_t word);
};

} // namespace MV
