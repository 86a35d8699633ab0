// The web service on the raw bytes of one connection, as they come inside TLS from any client (not only the
// requests a well-formed client builds): the request parser, the check of each request's framing, the
// routes and their password and token checks, answered in this process without TLS (WebService::Answer).
// The input's first byte picks the client's address among a few, the rest is what the connection brings.
// Nothing may crash or hang. Every answer is a whole HTTP/1.1 answer, none a server error; nothing is
// answered after an answer that ends the connection (400 and the parser's other refusals), nor more
// answers than requests could be made of the bytes; and every log line is one line.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "platform/core/file_testing.h"
#include "platform/net/tls_testing.h"
#include "servers/accounts/account_store.h"
#include "servers/web/web_service.h"

namespace {

struct SService {
    std::ostringstream log;
    std::unique_ptr<orbsrv::WebService> web;
};

// One service for the whole run: a root, a store with one player (cheap hashes), the spell costs and the
// link names. The shares of checks are wide, so that one run's inputs do not shut each other out.
SService& Service() {
    static SService* const service = [] {
        auto* s = new SService;
        const std::string root = (fuzz::TempDir() / "web-bytes").string();
        std::filesystem::create_directories(root + "/config/docs");
        orbtest::WriteFile(root + "/config/servers", "www w.example:8480\nlobby l.example:6667\n");
        orbtest::WriteFile(root + "/config/docs/readme.txt", "read me\n");
        orbtest::WriteFile(root + "/urls.txt", "HelpLogin https://help.example/login\n");
        orbtest::WriteFile(root + "/costs.txt", "101:3:0:1:2\n");
        {
            orbsrv::AccountStore store;
            store.SetHashCost(orbsrv::HashCost{1, 8, 1});
            if (!store.Open(root + "/accounts.db") || !store.Add("alice", "Secret-pw1") ||
                !store.SetCardCount("alice", 101, 2))
                fuzz::Fail();
        }
        orbsrv::WebOptions options;
        options.root = root;
        options.accountsPath = root + "/accounts.db";
        options.costsPath = root + "/costs.txt";
        options.certFile = orbtest::TestTls().server.certFile;
        options.keyFile = orbtest::TestTls().server.keyFile;
        options.brake.freeFailures = 1 << 30;
        options.brake.playerFreeFailures = 1 << 30;
        options.checks.burst = options.checks.addressBurst = 1 << 20;
        s->web = std::make_unique<orbsrv::WebService>(options, s->log);
        std::string why;
        if (!s->web->Open(&why))
            fuzz::Fail();
        return s;
    }();
    return *service;
}

bool EndsConnection(int status) {
    return status == 400 || status == 411 || status == 413 || status == 414 || status == 415 ||
           status == 416 || status == 417 || status == 431 || status >= 500;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    if (size == 0)
        return 0;
    SService& s = Service();
    static const char* const kAddresses[] = {"127.0.0.1", "10.0.0.2", "10.0.0.3", "::1"};
    const std::string address = kAddresses[data[0] % 4];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string out = s.web->Answer(bytes, address);
    // Each answer: a status line, headers, a blank line, a body of its length (interim 100s included).
    size_t at = 0, answers = 0;
    bool ended = false;
    while (at < out.size()) {
        if (ended || out.compare(at, 9, "HTTP/1.1 ") != 0)
            fuzz::Fail();
        const int status = std::atoi(out.c_str() + at + 9);
        const size_t head = out.find("\r\n\r\n", at);
        if (head == std::string::npos || status < 100 || status >= 600 || (status >= 500 && status != 503))
            fuzz::Fail();
        size_t length = 0;
        const size_t field = out.find("\r\nContent-Length: ", at);
        if (field != std::string::npos && field < head)
            length = std::strtoul(out.c_str() + field + 18, nullptr, 10);
        // An answer to HEAD has its length and no body: the next answer, or the end, follows at once.
        if (head + 4 == out.size() || out.compare(head + 4, 9, "HTTP/1.1 ") == 0)
            length = 0;
        if (head + 4 + length > out.size())
            fuzz::Fail();
        at = head + 4 + length;
        if (status >= 200) {
            ++answers;
            ended = EndsConnection(status);
        }
    }
    // A request takes a line ended by LF at least.
    size_t lines = 0;
    for (char c : bytes)
        lines += c == '\n' ? 1 : 0;
    if (answers > lines + 1)
        fuzz::Fail();
    const std::string log = s.log.str();
    for (size_t line = 0; line < log.size();) {
        const size_t end = log.find('\n', line);
        if (end == std::string::npos)
            fuzz::Fail();
        for (size_t i = line; i < end; ++i)
            if (log[i] == '\r' || log[i] == '\0')
                fuzz::Fail();
        line = end + 1;
    }
    s.log.str(std::string());
    return 0;
}
