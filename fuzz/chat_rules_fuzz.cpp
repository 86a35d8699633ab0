// The chat server's own readers of what clients send: the NICK challenge, PONG and PASS arguments, GMSG
// texts, private-message texts, and the referee's game bookkeeping driven by them. Any bytes are taken
// without fault; a challenge the server accepts always yields a key text the cipher can use, and a GMSG
// text deciphered and enciphered again comes back unchanged.
#include <cstdint>
#include <ctime>
#include <string>

#include "fuzz/fuzz_common.h"
#include "servers/chat/chat_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    static const orbsrv::chat::STransport t = orbsrv::chat::STransport::Defaults();
    const std::string input(fuzz::AsText(data, size));
    const size_t lf = input.find('\n');
    const std::string first = input.substr(0, lf);
    const std::string rest = lf == std::string::npos ? std::string() : input.substr(lf + 1);

    PT::CScramblerRandom random(static_cast<uint32_t>(size));
    orbsrv::chat::SChallenge challenge;
    if (orbsrv::chat::MakeServerChallenge(t, first, random, challenge)) {
        if (!t.tables.IsUsableKey(challenge.keyText) || challenge.clientChallenge.size() != 11)
            fuzz::Fail();
        std::string password;
        orbsrv::chat::DecodePassword(t, challenge.keyText, rest, password);
        (void)orbsrv::chat::CheckPong(t, challenge.keyText, rest);
        std::string text = rest;
        if (orbsrv::chat::Decipher(t, challenge.keyText, text)) {
            std::string again = text;
            if (!orbsrv::chat::Encipher(t, challenge.keyText, again) || again != rest)
                fuzz::Fail();
        }
        // A GMSG text: whatever its urgent words, enciphering what was deciphered gives it back.
        std::string game = rest;
        if (orbsrv::chat::DecipherGameText(t, challenge.keyText, game)) {
            std::string again = game;
            if (!orbsrv::chat::EncipherGameText(t, challenge.keyText, again) ||
                !orbsrv::chat::DecipherGameText(t, challenge.keyText, again) || again != game)
                fuzz::Fail();
        }
    }

    const orbsrv::chat::SPrivText priv = orbsrv::chat::ReadPrivText(first);
    if (priv.verb.find_first_of("_ ") != std::string::npos)
        fuzz::Fail();
    orbsrv::chat::CReferee referee(1);
    if (referee.OpenGame("#gc1", "alice", "bob")) {
        referee.OnJoin("#gc1", "alice");
        referee.OnJoin("#gc1", rest.substr(0, 30));
        referee.OnGameMessage("#gc1", "alice", priv.pieceType);
        referee.OnGameMessage("#gc1", rest.substr(0, 30), priv.pieceType);
        referee.OnLeave("#gc1", "alice", 100);
        if (referee.OnTick(1000).size() > 1)
            fuzz::Fail();
    }
    return 0;
}
