// orbhold-web: runs the web service (HTTPS) until SIGTERM or SIGINT. With --keep-up a keeper process holds
// the listening socket and runs the service in a child, started again when it ends other than by a stop:
// the connections that come meanwhile wait in the socket's queue and are answered by the next.
#include <netdb.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "servers/web/web_service.h"

namespace {

// A socket listening on host:port, or -1 with the reason.
int ListenOn(const std::string& host, int port, std::string& why) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr) {
        why = "cannot resolve " + host;
        return -1;
    }
    const int fd = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    int yes = 1;
    const bool ok = fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
                    ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0;
    ::freeaddrinfo(found);
    if (!ok) {
        if (fd >= 0)
            ::close(fd);
        why = "cannot listen on " + host + ":" + std::to_string(port);
        return -1;
    }
    return fd;
}

std::string EndOf(int status) {
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

// The keeper: runs `serve` in a child until a stop signal, starting it again when it ends otherwise (after
// a short pause; given up when it ends at its start three times in a row). The child ends with the keeper.
int Keep(const sigset_t& stopSignals, std::ostream& log, int (*serve)(void*), void* arg) {
    using Clock = std::chrono::steady_clock;
    const pid_t keeper = ::getpid();
    int quickEnds = 0;
    for (;;) {
        log.flush();
        std::cout.flush();
        std::cerr.flush();
        const Clock::time_point started = Clock::now();
        const pid_t child = ::fork();
        if (child < 0)
            return 1;
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != keeper)
                ::_exit(1);
            ::_exit(serve(arg));
        }
        int status = 0;
        for (;;) {
            timespec step{0, 200 * 1000 * 1000};
            const int sig = ::sigtimedwait(&stopSignals, nullptr, &step);
            if (sig == SIGTERM || sig == SIGINT) {
                ::kill(child, SIGTERM);
                ::waitpid(child, &status, 0);
                return 0;
            }
            if (::waitpid(child, &status, WNOHANG) == child)
                break;
        }
        quickEnds = Clock::now() - started < std::chrono::seconds(3) ? quickEnds + 1 : 0;
        if (quickEnds >= 3) {
            log << "orbhold-web: the service ended at its start three times (" << EndOf(status)
                << "); giving up" << std::endl;
            return 1;
        }
        log << "orbhold-web: the service ended (" << EndOf(status) << "); starting it again" << std::endl;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

struct SServe {
    const orbsrv::WebOptions* options;
    std::ostream* log;
    const sigset_t* stopSignals;
    std::string bind;
    int port;
    int listening; // -1: bind here
};

// The service until a stop signal; the exit status.
int Serve(void* arg) {
    const SServe& s = *static_cast<const SServe*>(arg);
    orbsrv::WebService service(*s.options, *s.log);
    std::string why;
    if (s.listening >= 0 ? !service.Adopt(s.listening, &why) : !service.Bind(s.bind, s.port, &why)) {
        std::cerr << "orbhold-web: " << why << "\n";
        return 1;
    }
    const sigset_t stopSignals = *s.stopSignals;
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        service.Stop();
    });
    *s.log << "orbhold-web listening on " << s.bind << ":" << s.port << std::endl;
    service.Run();
    // Run also ends when listening fails; wake the waiter so that it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    orbsrv::WebOptions options;
    std::string bind = "127.0.0.1";
    std::string logPath;
    int port = 8480;
    bool keepUp = false;
    CLI::App app(
        "The web service: the configuration site, documents, web links and the card site, over HTTPS.",
        "orbhold-web");
    app.set_version_flag("--version", std::string("orbhold-web ") + ORB_VERSION);
    app.add_option("--root", options.root, "the document root: config/..., urls.txt")->required();
    app.add_option("--cert", options.certFile, "the server's certificate (PEM)");
    app.add_option("--key", options.keyFile, "its private key (PEM)");
    app.add_option("--bind", bind, "the address to listen on (default 127.0.0.1)");
    app.add_option("--port", port, "the port (default 8480)")->check(CLI::Range(1, 65535));
    app.add_option("--product", options.product, "the product's name in the configuration site");
    app.add_option("--accounts", options.accountsPath, "the account store");
    app.add_option("--costs", options.costsPath, "the spell-cost table the card site answers with");
    app.add_option(
           "--www", options.www,
           "a web server line of the configuration site, when the root has no configuration (repeatable)")
        ->allow_extra_args(false);
    app.add_option("--lobby", options.lobby,
                   "a chat server line of the configuration site, HOST:PORT (repeatable)")
        ->allow_extra_args(false);
    app.add_flag("--keep-up", keepUp,
                 "a keeper holds the socket and starts the service again when it ends other than by a stop");
    app.add_option("--log", logPath, "the log file (default standard output)");
    app.add_option("--token-seconds", options.tokenSeconds, "how long a card-site token holds")
        ->check(CLI::PositiveNumber);
    app.add_option("--free-failures", options.brake.freeFailures, "failed logins before the brake")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--failure-wait-ms", options.brake.firstWaitMs, "the brake's first wait")
        ->check(CLI::PositiveNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return app.exit(e);
        std::cerr << "orbhold-web: " << e.what() << " (see --help)\n";
        return 2;
    }

    // A player's brake for the addresses he has not logged in from follows the address's: four times the
    // free failures, and one back each five first waits.
    options.brake.playerFreeFailures = 4 * options.brake.freeFailures;
    options.brake.playerRefillMs = 5 * options.brake.firstWaitMs;

    std::ofstream logFile;
    if (!logPath.empty()) {
        logFile.open(logPath, std::ios::app);
        if (!logFile) {
            std::cerr << "orbhold-web: cannot write " << logPath << "\n";
            return 1;
        }
    }
    std::ostream& log = logPath.empty() ? std::cout : logFile;

    // Signals are taken by one thread that stops the server; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    SServe serve{&options, &log, &stopSignals, bind, port, -1};
    if (!keepUp)
        return Serve(&serve);
    std::string why;
    serve.listening = ListenOn(bind, port, why);
    if (serve.listening < 0) {
        std::cerr << "orbhold-web: " << why << "\n";
        return 1;
    }
    return Keep(stopSignals, log, Serve, &serve);
}
