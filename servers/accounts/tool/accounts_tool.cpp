// orbhold-accounts: the account store's admin tool. Passwords are read from standard input (first line),
// never from the command line, so that they stay out of process lists and shell histories.
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "servers/accounts/account_store.h"

namespace {

int Usage() {
    std::cerr << "usage: orbhold-accounts --db FILE [--hash-time N] [--hash-memory KIB] COMMAND\n"
                 "  add LOGIN        add an account; the password is read from standard input\n"
                 "  passwd LOGIN     set an account's password (read from standard input)\n"
                 "  disable LOGIN    refuse the account's logins\n"
                 "  enable LOGIN     accept them again\n"
                 "  list             list the accounts\n";
    return 2;
}

std::string ReadPassword() {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        std::cerr << "Password: " << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << "\n";
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool ReadNumber(const char* text, uint32_t& out) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (!end || *end || v == 0 || v > (1u << 24))
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string db;
    orbsrv::HashCost cost;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (i + 1 >= argc)
            return Usage();
        if (!std::strcmp(argv[i], "--db"))
            db = argv[i + 1];
        else if (!std::strcmp(argv[i], "--hash-time") && ReadNumber(argv[i + 1], cost.timeCost))
            continue;
        else if (!std::strcmp(argv[i], "--hash-memory") && ReadNumber(argv[i + 1], cost.memoryKiB))
            continue;
        else
            return Usage();
    }
    if (db.empty() || i >= argc)
        return Usage();
    const std::string command = argv[i];
    const std::string login = i + 1 < argc ? argv[i + 1] : std::string();

    orbsrv::AccountStore store;
    store.SetHashCost(cost);
    std::string why;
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
    } else if ((command == "disable" || command == "enable") && !login.empty()) {
        ok = store.SetDisabled(login, command == "disable", &why);
    } else {
        return Usage();
    }
    if (!ok)
        std::cerr << "orbhold-accounts: " << why << "\n";
    return ok ? 0 : 1;
}
