// orbhold-web: runs the web service (HTTPS) until SIGTERM or SIGINT.
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

#include "servers/web/web_service.h"

namespace {

int Usage() {
    std::cerr
        << "usage: orbhold-web --root DIR --cert FILE --key FILE [--bind HOST] [--port N] [--product NAME]\n"
           "                   [--accounts STORE] [--costs FILE] [--www HOST:PORT]...\n"
           "                   [--lobby HOST:PORT]... [--log FILE] [--token-seconds N]\n"
           "                   [--free-failures N] [--failure-wait-ms N]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    orbsrv::WebOptions options;
    std::string bind = "127.0.0.1";
    std::string logPath;
    int port = 8480;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc)
            return Usage();
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--root")
            options.root = value;
        else if (key == "--bind")
            bind = value;
        else if (key == "--port")
            port = std::atoi(value.c_str());
        else if (key == "--product")
            options.product = value;
        else if (key == "--accounts")
            options.accountsPath = value;
        else if (key == "--costs")
            options.costsPath = value;
        else if (key == "--www")
            options.www.push_back(value);
        else if (key == "--lobby")
            options.lobby.push_back(value);
        else if (key == "--log")
            logPath = value;
        else if (key == "--cert")
            options.certFile = value;
        else if (key == "--key")
            options.keyFile = value;
        else if (key == "--token-seconds")
            options.tokenSeconds = std::atoll(value.c_str());
        else if (key == "--free-failures")
            options.brake.freeFailures = std::atoi(value.c_str());
        else if (key == "--failure-wait-ms")
            options.brake.firstWaitMs = std::atoll(value.c_str());
        else
            return Usage();
    }
    if (options.root.empty() || port <= 0 || port > 65535 || options.tokenSeconds <= 0 ||
        options.brake.freeFailures < 0 || options.brake.firstWaitMs <= 0)
        return Usage();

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
