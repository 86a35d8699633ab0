// The web service's routes on fuzzed requests, over TLS on loopback to the service in this process: the
// configuration file, documents and their paths, link redirects, card requests with their query, and the
// token form. The input's first line is the method (GET or POST), the second the request target, the rest
// a POSTed body. The request target also goes to the log's query decoding and the document path check.
// Nothing may crash or hang; no request is answered with a server error, and a logged target is one line.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "fuzz/fuzz_common.h"
#include "platform/core/file_testing.h"
#include "platform/core/process_testing.h"
#include "platform/net/tls_testing.h"
#include "servers/accounts/account_store.h"
#include "servers/web/web_service.h"

namespace {

struct SService {
    std::ostringstream log;
    std::unique_ptr<orbsrv::WebService> web;
    std::unique_ptr<httplib::SSLClient> client;
};

// The service writes a response's head and body apart; on loopback the second part then waits for the
// client's delayed acknowledgement (40 ms), which made a request take 25 ms. Connections the listening
// socket accepts take its TCP_NODELAY, set here from outside (the service's options are its own).
void NoDelayOnListener(int port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in address{};
        socklen_t length = sizeof address;
        int listening = 0;
        socklen_t size = sizeof listening;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            address.sin_family == AF_INET && ntohs(address.sin_port) == port &&
            getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening) {
            const int on = 1;
            if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0)
                return;
        }
    }
    fuzz::Fail();
}

// One service for the whole run: its root, a store with one player, the spell costs and the link names.
SService& Service() {
    static SService* const service = [] {
        auto* s = new SService;
        const std::string root = (fuzz::TempDir() / "web").string();
        std::filesystem::create_directories(root + "/config/docs");
        orbtest::WriteFile(root + "/config/servers", "www w.example:8480\nlobby l.example:6667\n");
        orbtest::WriteFile(root + "/config/docs/readme.txt", "read me\n");
        orbtest::WriteFile(root + "/config/alice.txt", "alice's own\n");
        orbtest::WriteFile(root + "/urls.txt",
                           "HelpLogin https://help.example/login\nHome http://home.example/\n");
        orbtest::WriteFile(root + "/costs.txt", "# id:first:second:house:rarity\n101:3:0:1:2\n102:1:1:2:1\n");
        {
            orbsrv::AccountStore store;
            store.SetHashCost(orbsrv::HashCost{1, 8, 1});
            if (!store.Open(root + "/accounts.db") || !store.Add("alice", "Secret-pw1") ||
                !store.SetCardCount("alice", 101, 2))
                fuzz::Fail();
        }
        const orbtest::TestCertificates& tls = orbtest::TestTls();
        orbsrv::WebOptions options;
        options.root = root;
        options.accountsPath = root + "/accounts.db";
        options.costsPath = root + "/costs.txt";
        options.certFile = tls.server.certFile;
        options.keyFile = tls.server.keyFile;
        // One address asks everything here, as fast as it can: neither the brake nor the check gate may hold
        // back an input for the ones before it (it would wait up to a second, and answer otherwise alone).
        options.brake.freeFailures = 1 << 30;
        options.checks.burst = 1 << 30;
        options.checks.addressBurst = 1 << 30;
        s->web = std::make_unique<orbsrv::WebService>(options, s->log);
        const int port = orbtest::PickFreePort();
        std::string why;
        if (!s->web->Bind("127.0.0.1", port, &why))
            fuzz::Fail();
        NoDelayOnListener(port);
        std::thread([s] { s->web->Run(); }).detach();
        s->client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
        s->client->enable_server_certificate_verification(false);
        s->client->set_keep_alive(true);
        s->client->set_tcp_nodelay(true);
        s->client->set_read_timeout(5, 0);
        return s;
    }();
    return *service;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    SService& s = Service();
    std::istringstream in{std::string(fuzz::AsText(data, size))};
    std::string method, target;
    std::getline(in, method);
    std::getline(in, target);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string logged = orbsrv::LoggedTarget(target);
    for (char c : logged)
        if (static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) > 126)
            fuzz::Fail();
    (void)orbsrv::IsSafeDocumentPath(target);
    // The client library takes only a target that can go on a request line.
    if (target.empty() || target[0] != '/' ||
        target.find_first_of(std::string(" \r\n\0", 4)) != std::string::npos)
        return 0;
    httplib::Result res = method == "POST" ? s.client->Post(target, body, "application/x-www-form-urlencoded")
                                           : s.client->Get(target);
    if (res && res->status >= 500)
        fuzz::Fail();
    s.log.str(std::string());
    return 0;
}
