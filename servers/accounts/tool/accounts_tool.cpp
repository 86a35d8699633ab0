// orbhold-accounts: the account store's admin tool. Passwords are read from standard input (first line),
// never from the command line, so that they stay out of process lists and shell histories.
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "servers/accounts/account_store.h"
#include "servers/accounts/ranking.h"

namespace {

// Usage() and the --help footer both print this text, so the two cannot drift apart. It only
// describes the commands: the if chain in main decides which words are accepted, so a new command
// needs a change in both places.
const char* const kCommands =
    "Commands:\n"
    "  add LOGIN        add an account; the password is read from standard input\n"
    "  passwd LOGIN     set an account's password (read from standard input); its chat sessions end\n"
    "  disable LOGIN    refuse the account's logins; its chat sessions end\n"
    "  enable LOGIN     accept them again\n"
    "  list             list the accounts\n"
    "  card LOGIN ID N [ID N]...\n"
    "                   set the count of cards in the account's collection (0 removes one)\n"
    "  cards LOGIN      list the account's collection\n"
    "  person LOGIN BADGE STATS [BRAG]\n"
    "                   set what the lobby shows of the player (STATS: "
    "rating,w/l/d/a,a,p,b,pos/count,flags)\n"
    "  show LOGIN       print the player's badge, statistics and brag\n"
    "  games            list the chat server's games: channel, red, blue, ready sent, the two\n"
    "                   results, decided, when each player was lost (Unix seconds, 0 not)\n"
    "  forget-game CHANNEL\n"
    "                   forget a game: its players are told it is gone when they come back\n";

// Returns the exit status as well as printing, so main can end with `return Usage();`. Status 2
// means a command line that could not be used, while 1 means the store failed or refused the
// change.
int Usage() {
    std::cerr
        << "usage: orbhold-accounts --db FILE|postgresql://... [--hash-time N] [--hash-memory KIB]\n"
           "                        [--card-hash-start N] [--card-hash-modulus N] [--card-hash-addend N]\n"
           "                        COMMAND\n"
        << kCommands;
    return 2;
}

std::string ReadPassword() {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        // The prompt goes to standard error, which keeps standard output free of it, and is left
        // out when the input is a pipe or a file.
        std::cerr << "Password: " << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        // Echo is turned off in a copy, so that `saved` still holds the terminal's own settings to
        // put back after the read.
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // With echo off, the user's Enter did not move the cursor, so the line is ended here.
        std::cerr << "\n";
    }
    // getline removes only the "\n". Input with Windows line ends would otherwise leave a "\r" as
    // the password's last character.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Takes plain decimal digits from `least` to 16777216 and leaves `out` alone on failure. The first
// character must be a digit because strtoul itself accepts spaces and signs, and would turn "-1"
// into a huge value; this also refuses an empty text. "12x" fails because `end` stops at the x.
// The upper limit also lets callers cast the result to int without loss.
bool ReadNumber(const char* text, uint32_t& out, unsigned long least = 1) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (!end || *end || *text < '0' || *text > '9' || v < least || v > (1u << 24))
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string db;
    orbsrv::HashCost cost;
    orbsrv::CardHash cardHash;
    CLI::App app("The account store's admin tool. Passwords are read from standard input.",
                 "orbhold-accounts");
    app.set_version_flag("--version", std::string("orbhold-accounts ") + ORB_VERSION);
    app.add_option("--db", db, "the store: a SQLite file or a postgresql:// URI")->required();
    const auto range = CLI::Range(1u, 1u << 24);
    const auto from0 = CLI::Range(0u, 1u << 24);
    app.add_option("--hash-time", cost.timeCost, "argon2id passes")->check(range);
    app.add_option("--hash-memory", cost.memoryKiB, "argon2id memory in KiB")->check(range);
    app.add_option("--card-hash-start", cardHash.start, "the card tokens' hash: its start")->check(from0);
    app.add_option("--card-hash-modulus", cardHash.modulus, "its modulus")->check(range);
    app.add_option("--card-hash-addend", cardHash.addend, "its addend")->check(from0);
    // The command and its words: everything from the first word that is not an option.
    app.prefix_command();
    app.footer(kCommands);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as parse errors with exit code 0, and app.exit prints
        // their text. Real errors take the tool's own message and status 2.
        if (e.get_exit_code() == 0)
            return app.exit(e);
        std::cerr << "orbhold-accounts: " << e.what() << " (see --help)\n";
        return 2;
    }
    const std::vector<std::string> words = app.remaining();
    if (words.empty())
        return Usage();
    // Parsing stops at the first word the parser does not know, so a mistyped option before the
    // command arrives here as if it were the command.
    if (words[0].rfind("-", 0) == 0) {
        std::cerr << "orbhold-accounts: unknown option " << words[0] << " (see --help)\n";
        return 2;
    }
    // The words as the commands read them: argv[i] is the command.
    std::vector<char*> rest;
    rest.push_back(argv[0]);
    // These pointers borrow from `words`, which must stay unchanged while argv is in use. No null
    // entry ends the array, so every access has to be checked against argc.
    for (const std::string& word : words)
        rest.push_back(const_cast<char*>(word.c_str()));
    argc = static_cast<int>(rest.size());
    argv = rest.data();
    const int i = 1;
    const std::string command = argv[i];
    // The word after the command, empty when there is none. It is a login for most commands, but
    // forget-game takes it as the channel.
    const std::string login = i + 1 < argc ? argv[i + 1] : std::string();

    orbsrv::AccountStore store;
    store.SetHashCost(cost);
    store.SetCardHash(cardHash);
    std::string why;
    // The store opens before any password is asked for, so an unusable one is reported without a
    // prompt.
    if (!store.Open(db, &why)) {
        std::cerr << "orbhold-accounts: " << why << "\n";
        return 1;
    }
    bool ok = false;
    if (command == "list" && login.empty()) {
        for (const orbsrv::AccountInfo& a : store.List())
            std::cout << a.login << (a.disabled ? "\tdisabled\t" : "\tactive\t") << a.created << "\n";
        return 0;
    } else if (command == "add" && !login.empty()) {
        ok = store.Add(login, ReadPassword(), &why);
    } else if (command == "passwd" && !login.empty()) {
        ok = store.SetPassword(login, ReadPassword(), &why);
    } else if (command == "cards" && !login.empty() && i + 2 == argc) {
        for (const auto& [card, count] : store.Collection(login))
            std::cout << card << "\t" << count << "\n";
        return 0;
    } else if (command == "card" && !login.empty() && argc - i >= 4 && (argc - i) % 2 == 0) {
        std::vector<std::pair<int, int>> counts;
        // `card alice 7 2 9 0` makes argc - i equal to 6: the command, the login and two pairs. An
        // odd count would leave an ID without its number. All pairs are read before the store is
        // called, so one bad number changes nothing.
        for (int k = i + 2; k < argc; k += 2) {
            uint32_t card = 0, count = 0;
            if (!ReadNumber(argv[k], card) || !ReadNumber(argv[k + 1], count, 0))
                return Usage();
            counts.emplace_back(static_cast<int>(card), static_cast<int>(count));
        }
        ok = store.SetCardCounts(login, counts, &why);
    } else if (command == "person" && !login.empty() && (i + 4 == argc || i + 5 == argc)) {
        orbsrv::PersonInfo person;
        if (!ReadNumber(argv[i + 2], person.badge, 0))
            return Usage();
        person.stats = argv[i + 3];
        // The brag is a single word to this command, so one with spaces must be quoted in the
        // shell.
        person.brag = i + 5 == argc ? argv[i + 4] : "";
        // Counts ranked games could reach only: past them a ranked game would have no room to count.
        orbsrv::RankStats stats;
        // Only statistics that can be read are checked for range, and that check supplies the
        // reason in `why`. Text that ReadRankStats does not accept goes on to SetPerson, whose
        // result then decides.
        if (orbsrv::ReadRankStats(person.stats, stats) && !orbsrv::RankStatsInRange(stats, &why))
            ok = false;
        else
            ok = store.SetPerson(login, person, &why);
    } else if (command == "show" && !login.empty() && i + 2 == argc) {
        const orbsrv::PersonInfo person = store.Person(login);
        std::cout << person.badge << "\t" << person.stats << "\t" << person.brag << "\n";
        return 0;
    } else if (command == "games" && login.empty()) {
        std::vector<orbsrv::RefereeGame> games;
        if (!store.ListGames(games, &why)) {
            std::cerr << "orbhold-accounts: " << why << "\n";
            return 1;
        }
        for (const orbsrv::RefereeGame& g : games)
            std::cout << g.channel << "\t" << g.players[0] << "\t" << g.players[1] << "\t" << g.readySent
                      << "\t" << g.results[0] << "\t" << g.results[1] << "\t" << g.decided << "\t"
                      << g.lostAt[0] << "\t" << g.lostAt[1] << "\n";
        return 0;
    } else if (command == "forget-game" && !login.empty() && i + 2 == argc) {
        ok = store.ForgetGame(login, &why);
    } else if ((command == "disable" || command == "enable") && !login.empty()) {
        ok = store.SetDisabled(login, command == "disable", &why);
    } else {
        return Usage();
    }
    // Only the commands that change the store get here; those that print have already returned.
    if (!ok)
        std::cerr << "orbhold-accounts: " << why << "\n";
    return ok ? 0 : 1;
}
