// Chat traffic: parsing the lines the server sends, reading private messages (deciphering GMSG text), and
// the scrambler's round trip on a game-message piece.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptcommservice/transport_settings.h"

namespace {

const std::vector<std::string>& Lines() {
    static const std::vector<std::string> lines = {
        "PING :srv.example",
        ":srv.example 001 bob :Welcome to the realms",
        ":srv.example 353 bob = #Realm1 :alice carol dave erin frank grace heidi ivan judy mallory",
        ":alice!alice@host.example PRIVMSG #Realm1 :CHAT_good_game_everyone",
        ":alice!alice@host.example PRIVMSG #gc12 :URGENT G_20_7__!0.0*14*13__1*0_3_1_~4101+4102~_2_",
        ":alice!alice@host.example QUIT :Quit: alice[host.example] left",
    };
    return lines;
}

const std::string& KeyText() {
    static const std::string key = [] {
        std::string k = PT::GetScramblerKey(PT::EnumScramblerKey::Server);
        return k;
    }();
    return key;
}

void BM_ParseLine(benchmark::State& state) {
    plat::SetDebugOutput(false);
    const auto& lines = Lines();
    size_t i = 0;
    for (auto _ : state) {
        PT::CIrcMessage m(lines[i++ % lines.size()]);
        benchmark::DoNotOptimize(m.GetNumeric());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseLine);

void BM_JournalForm(benchmark::State& state) {
    const auto& lines = Lines();
    std::vector<PT::CIrcMessage> parsed(lines.begin(), lines.end());
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(parsed[i++ % parsed.size()].GetLogText());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JournalForm);

// A scrambled game-message piece as it arrives: parse, decipher, split verb and rest.
void BM_ReadGmsgLine(benchmark::State& state) {
    const std::string payload(static_cast<size_t>(state.range(0)), 'a');
    const std::string line =
        ":alice!alice@host.example " + PT::CIrcPrivData("#gc12", "", "G", payload, 1).MakeLine(KeyText());
    for (auto _ : state) {
        PT::CIrcPrivMsg m(line, KeyText());
        benchmark::DoNotOptimize(m.GetVerb());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_ReadGmsgLine)->Arg(40)->Arg(400);

void BM_ScrambleRoundTrip(benchmark::State& state) {
    const PT::SScramblerTables& tables = PT::GetScramblerTables();
    std::string text(static_cast<size_t>(state.range(0)), 'x');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = tables.At(static_cast<int>(i % PT::SScramblerTables::kAlphabetSize));
    for (auto _ : state) {
        PT::ScrambleText(text, KeyText(), tables);
        PT::UnscrambleText(text, KeyText(), tables);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScrambleRoundTrip)->Arg(40)->Arg(430);

void BM_ConfoundRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = "password-26-chars-at-most";
        PT::ConfoundCString(text);
        PT::UnconfoundCString(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConfoundRoundTrip);

} // namespace
