// The lobby's readers of what other clients and the server send: person texts (JOIN and WHO), realm
// topics (LIST), challenge and acceptance payloads (CHAL, COUNTER, ACPT) and launch texts (PLAY). Any
// bytes are taken without fault; a challenge that reads is written and read back with the same fields.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/pbperson/person.h"
#include "pombrel/pbplace/place.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string input(fuzz::AsText(data, size));

    PT::SNull_IPerson none;
    if (auto person = PT::CPerson::Make_(&none, "fuzz", input)) {
        (void)person->GetStats().RankTitle();
        person->ReadText(input);
    }
    if (auto place = PT::CPlace::Make_(nullptr, "#fuzz", input))
        (void)place->IsAvailable();

    MV::SChallengeData challenge;
    std::istringstream chal(input);
    if (challenge.ReadChallenge(chal)) {
        if (challenge.m_state < 0 || challenge.m_state > 10 || !challenge.m_clock)
            fuzz::Fail();
        std::ostringstream once;
        challenge.WriteChallenge(once);
        MV::SChallengeData again;
        std::istringstream back(once.str());
        // A counter a million exchanges on is refused (the reader's bound): only there may it not read back.
        const bool readBack = again.ReadChallenge(back);
        if (!readBack && challenge.m_exchange + 1 < 1000000)
            fuzz::Fail();
        // Each message counts one more exchange; everything else arrives as it was.
        if (readBack && (again.m_exchange != challenge.m_exchange + 1 || again.m_realm != challenge.m_realm ||
                         again.m_channel != challenge.m_channel || again.m_sl != challenge.m_sl ||
                         again.m_state != challenge.m_state || again.m_mapKind != challenge.m_mapKind ||
                         again.m_clock->GetKind() != challenge.m_clock->GetKind()))
            fuzz::Fail();
    }
    MV::SChallengeData accepted;
    std::istringstream acpt(input);
    if (accepted.ReadAccept(acpt) && !accepted.m_clock)
        fuzz::Fail();
    MV::SChallengeData logged;
    std::istringstream log(input);
    if (logged.ReadBody(log)) {
        std::ostringstream out;
        logged.WriteBody(out);
    }
    MV::SServerPlayData play(input);
    std::ostringstream out;
    play.WriteBody(out);
    return 0;
}
