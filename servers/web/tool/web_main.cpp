// orbhold-web: runs the web service (HTTPS) until SIGTERM or SIGINT.
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "servers/web/web_service.h"

int main(int argc, char** argv) {
    orbsrv::WebOptions options;
    std::string bind = "127.0.0.1";
    std::string logPath;
    int port = 8480;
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

    orbsrv::WebService service(options, log);
    std::string why;
    if (!service.Bind(bind, port, &why)) {
        std::cerr << "orbhold-web: " << why << "\n";
        return 1;
    }
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        service.Stop();
    });
    log << "orbhold-web listening on " << bind << ":" << port << std::endl;
    service.Run();
    // Run also ends when listening fails; wake the waiter so that it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
