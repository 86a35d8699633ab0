// The web service under load (a program of its own, not a Google Benchmark): how long another player waits
// while others press on the service. Starts a private web service (orbhold-web) on a loopback port with a
// store whose accounts have the store's full password cost, and measures, with the goal of each beside it:
//   stall     a player's request (a new connection) while 200 idle connections from one address and 28
//             slow senders from another hold what they may. Goal: median under 100 ms, worst under 500 ms.
//   burst     another player's token while one player asks for his on 28 connections at once, against
//             his token alone (three trials; the best ratio). Goal: within 1.5 times of quiet, on a
//             machine with cores to spare (the service's four checks and the burst's clients need them).
//   guessing  another player's token while 40 addresses guess passwords of 40 accounts, each taking a
//             token of its own account after every four guesses (which clears its address's failures).
//             Goal: every token under 1 s.
// The tests assert what these guard by counting (servers/web/web_service_test.cpp): who was admitted, which
// checks waited; the times are here, because they depend on the machine.
//   web_load [--service-cpus LIST] [stall|burst|guessing]...   (all three when none is named)
// The service and the measuring player run on half of the processors the program may use, or on LIST
// ("0,1"), and the clients that press on it on the others.
#include <httplib.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/tls_wire_testing.h"
#include "pombrel/ptinfoservice/web_service_testing.h"
#include "servers/accounts/account_store.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The processors this program may use, split in two: the service and the player who measures on the first
// half (or on those --service-cpus names), the clients that press on the service on the rest, as other
// machines would be. With fewer than four, all share them.
struct Halves {
    cpu_set_t service, others;
};

std::vector<int> g_serviceCpus;

const Halves& Cpus() {
    static const Halves halves = [] {
        cpu_set_t all;
        CPU_ZERO(&all);
        sched_getaffinity(0, sizeof all, &all);
        std::vector<int> cpus;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &all))
                cpus.push_back(c);
        Halves h;
        h.service = all;
        h.others = all;
        if (!g_serviceCpus.empty()) {
            CPU_ZERO(&h.service);
            for (int c : g_serviceCpus) {
                CPU_SET(c, &h.service);
                CPU_CLR(c, &h.others);
            }
        } else if (cpus.size() >= 4) {
            CPU_ZERO(&h.service);
            CPU_ZERO(&h.others);
            for (size_t i = 0; i < cpus.size(); ++i)
                CPU_SET(cpus[i], i < cpus.size() / 2 ? &h.service : &h.others);
        }
        return h;
    }();
    return halves;
}

// The processor time the process has used, in seconds.
double CpuSeconds(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Every thread of the process on the service's half.
void PinService(int pid) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
        sched_setaffinity(std::stoi(task.path().filename().string()), sizeof(cpu_set_t), &Cpus().service);
}

void PinThisThread(const cpu_set_t& cpus) {
    pthread_setaffinity_np(pthread_self(), sizeof cpus, &cpus);
}

std::unique_ptr<httplib::SSLClient> ClientFrom(int port, const std::string& from) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    client->set_ca_cert_path(orbtest::TestTls().caFile.c_str());
    client->enable_server_certificate_verification(true);
    client->set_interface(from.c_str());
    client->set_connection_timeout(30);
    client->set_read_timeout(30);
    return client;
}

std::string TokenLine(httplib::SSLClient& client, const std::string& player, const std::string& password) {
    auto res = client.Post("/config/Orbhold/token", "player=" + player + "&password=" + password,
                           "application/x-www-form-urlencoded");
    if (!res)
        return "no answer";
    return res->body.substr(0, res->body.find("\r\n"));
}

// A private folder with a store of full-cost accounts and a document.
class Site {
public:
    explicit Site(const std::vector<std::pair<std::string, std::string>>& accounts) {
        std::string templ = (std::filesystem::temp_directory_path() / "orbweb-load-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr)
            std::abort();
        m_root = templ;
        orbtest::WriteFile(m_root + "/config/cards/data.txt", "cards\n");
        orbsrv::AccountStore store;
        if (!store.Open(m_root + "/accounts.db"))
            std::abort();
        for (const auto& [login, password] : accounts)
            if (!store.Add(login, password))
                std::abort();
    }
    ~Site() { std::filesystem::remove_all(m_root); }
    const std::string& Root() const { return m_root; }
    std::string Store() const { return m_root + "/accounts.db"; }

private:
    std::string m_root;
};

// One address holds connections open without a word (no TLS hello), and another sends its request's
// headers a line at a time, never ending them; each connection the service drops comes again at once.
class Stall {
public:
    Stall(int port, int idle, int slow) : m_port(port), m_idle(idle), m_slow(slow) {
        m_thread = std::thread([this] { Run_(); });
    }
    ~Stall() {
        m_stop = true;
        m_thread.join();
    }

private:
    void Run_() {
        PinThisThread(Cpus().others);
        std::vector<int> idle(static_cast<size_t>(m_idle), -1);
        std::vector<std::unique_ptr<orbtest::TlsWire>> slow;
        for (int i = 0; i < m_slow; ++i) {
            slow.push_back(std::make_unique<orbtest::TlsWire>());
            slow.back()->SetSource("127.0.0.3");
        }
        int round = 0;
        while (!m_stop) {
            for (int& fd : idle) {
                char byte;
                if (fd >= 0 && ::recv(fd, &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN)
                    continue;
                if (fd >= 0)
                    ::close(fd);
                fd = orbtest::ConnectLoopback(m_port, "127.0.0.2");
            }
            for (auto& wire : slow) {
                if (!wire->IsOpen() || !wire->Send("X-Slow: " + std::to_string(++round) + "\r\n", 50)) {
                    if (wire->Connect(m_port, orbtest::TestTls().caFile, 200))
                        wire->Send("GET /config/servers HTTP/1.1\r\nHost: x\r\n", 50);
                }
                if (m_stop)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        for (int fd : idle)
            if (fd >= 0)
                ::close(fd);
    }

    int m_port, m_idle, m_slow;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

bool Stalls() {
    Site site(std::vector<std::pair<std::string, std::string>>{{"bob", "pw-bob"}});
    orbtest::WebServiceRun web(site.Root(), site.Store());
    if (!web.Started())
        return false;
    PinService(web.Process().Pid());
    std::vector<double> times;
    int failed = 0;
    {
        Stall stall(web.Port(), 200, 28);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const Clock::time_point until = Clock::now() + std::chrono::seconds(12);
        while (Clock::now() < until) {
            const Clock::time_point start = Clock::now();
            auto res = ClientFrom(web.Port(), "127.0.0.1")->Get("/config/cards/data.txt");
            if (res && res->status == 200)
                times.push_back(MillisecondsSince(start));
            else
                ++failed;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    std::printf("stall: a player's request during the stall: median %.1f ms, worst %.1f ms (%zu answered, %d "
                "not); goal: median under 100 ms, worst under 500 ms\n",
                Median(times), Worst(times), times.size(), failed);
    return failed == 0 && Median(times) < 100 && Worst(times) < 500;
}

bool Bursts() {
    std::vector<std::pair<std::string, std::string>> accounts;
    for (const char* suffix : {"", "2", "3"}) {
        accounts.emplace_back(std::string("red") + suffix, "pw-red");
        accounts.emplace_back(std::string("blue") + suffix, "pw-blue");
    }
    Site site(accounts);
    orbtest::WebServiceRun web(site.Root(), site.Store());
    if (!web.Started())
        return false;
    PinService(web.Process().Pid());
    // A pair of players per trial: a trial spends much of each player's share of checks, and the next
    // trial must meet the service as the first did.
    const auto trial = [&](const std::string& suffix) {
        const std::string red = "red" + suffix, blue = "blue" + suffix;
        const auto timedToken = [&] {
            const Clock::time_point start = Clock::now();
            const std::string line = TokenLine(*ClientFrom(web.Port(), "127.0.0.1"), blue, "pw-blue");
            return line == "** token" ? MillisecondsSince(start) : 1e9;
        };
        std::vector<double> alone, during;
        for (int i = 0; i < 3; ++i)
            alone.push_back(timedToken());
        std::atomic<bool> stop{false};
        std::atomic<int> issued{0};
        std::vector<std::thread> burst;
        for (int i = 0; i < 28; ++i)
            burst.emplace_back([&] {
                PinThisThread(Cpus().others);
                const auto client = ClientFrom(web.Port(), "127.0.0.2");
                while (!stop) {
                    const std::string line = TokenLine(*client, red, "pw-red");
                    issued += line == "** token" ? 1 : 0;
                    if (line == "no answer")
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double cpuBefore = CpuSeconds(web.Process().Pid());
        for (int i = 0; i < 5; ++i) {
            during.push_back(timedToken());
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        const double cpu = CpuSeconds(web.Process().Pid()) - cpuBefore;
        stop = true;
        for (std::thread& t : burst)
            t.join();
        for (int i = 0; i < 3; ++i)
            alone.push_back(timedToken());
        const double ratio = Median(during) / Median(alone);
        std::printf("burst: another player's token %.0f ms alone, %.0f ms during the burst (ratio %.2f); the "
                    "burst got %d tokens; the service used %.1f s of processor time in the burst's 10 s\n",
                    Median(alone), Median(during), ratio, issued.load(), cpu);
        return ratio;
    };
    double ratio = trial("");
    for (const char* suffix : {"2", "3"})
        ratio = std::min(ratio, trial(suffix));
    std::printf(
        "burst: the best ratio %.2f; goal: within 1.5 times of quiet, on a machine with cores to spare\n",
        ratio);
    return ratio < 1.5;
}

bool Guesses() {
    constexpr int kAddresses = 40;
    std::vector<std::pair<std::string, std::string>> accounts = {{"blue", "pw-blue"}};
    for (int i = 0; i < kAddresses; ++i) {
        accounts.emplace_back("victim" + std::to_string(i), "pw-victim");
        accounts.emplace_back("own" + std::to_string(i), "pw-own");
    }
    std::printf("guessing: making %zu accounts of the full cost\n", accounts.size());
    Site site(accounts);
    orbtest::WebServiceRun web(site.Root(), site.Store());
    if (!web.Started())
        return false;
    PinService(web.Process().Pid());
    std::vector<double> alone, during;
    const auto timedToken = [&] {
        const Clock::time_point start = Clock::now();
        const std::string line = TokenLine(*ClientFrom(web.Port(), "127.0.0.1"), "blue", "pw-blue");
        if (line != "** token")
            std::printf("guessing: another player's token refused: %s\n", line.c_str());
        return line == "** token" ? MillisecondsSince(start) : 1e9;
    };
    for (int i = 0; i < 3; ++i)
        alone.push_back(timedToken());
    std::atomic<bool> stop{false};
    std::atomic<int> checked{0}, refused{0};
    std::vector<std::thread> crowd;
    for (int i = 0; i < kAddresses; ++i)
        crowd.emplace_back([&, i] {
            PinThisThread(Cpus().others);
            const auto client = ClientFrom(web.Port(), "127.0.2." + std::to_string(i + 1));
            for (int n = 0; !stop; ++n) {
                const bool own = n % 5 == 4;
                const std::string line =
                    own ? TokenLine(*client, "own" + std::to_string(i), "pw-own")
                        : TokenLine(*client, "victim" + std::to_string(i), "guess" + std::to_string(n));
                if (line == "** token" || line == "!Unknown player or wrong password.")
                    ++checked;
                else
                    ++refused;
                if (line == "no answer")
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double cpuBefore = CpuSeconds(web.Process().Pid());
    const Clock::time_point until = Clock::now() + std::chrono::seconds(30);
    // One each 2 s, which his own share of checks allows.
    while (Clock::now() < until) {
        const Clock::time_point next = Clock::now() + std::chrono::seconds(2);
        during.push_back(timedToken());
        std::this_thread::sleep_until(next);
    }
    const double cpu = CpuSeconds(web.Process().Pid()) - cpuBefore;
    stop = true;
    for (std::thread& t : crowd)
        t.join();
    std::printf("guessing: the service used %.1f s of processor time in 30 s\n", cpu);
    // WEB_LOAD_LOG=1: the checks that ran, as the service logged them (who waited its turn).
    if (std::getenv("WEB_LOAD_LOG")) {
        std::istringstream log(web.LogText());
        for (std::string line; std::getline(log, line);)
            if (line.find(" check ") != std::string::npos && line.find("refused") == std::string::npos)
                std::printf("%s\n", line.c_str());
    }
    std::printf("guessing: each token of the other player, ms:");
    for (double t : during)
        std::printf(" %.0f", t);
    std::printf("\n");
    std::printf(
        "guessing: another player's token %.0f ms alone; during the guessing median %.0f ms, worst %.0f "
        "ms (%zu tokens); the crowd had %d checked and %d refused unchecked; goal: every token under "
        "1 s\n",
        Median(alone), Median(during), Worst(during), during.size(), checked.load(), refused.load());
    return Worst(during) < 1000;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--service-cpus" && i + 1 < argc) {
            // "0,1" or "0-1"
            std::istringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');) {
                const size_t dash = item.find('-');
                const int from = std::stoi(item.substr(0, dash));
                const int to = dash == std::string::npos ? from : std::stoi(item.substr(dash + 1));
                for (int c = from; c <= to; ++c)
                    g_serviceCpus.push_back(c);
            }
        } else {
            names.push_back(arg);
        }
    }
    PinThisThread(Cpus().service);
    if (names.empty())
        names = {"stall", "burst", "guessing"};
    bool met = true;
    for (const std::string& name : names) {
        if (name == "stall")
            met = Stalls() && met;
        else if (name == "burst")
            met = Bursts() && met;
        else if (name == "guessing")
            met = Guesses() && met;
        else {
            std::fprintf(stderr, "usage: web_load [--service-cpus LIST] [stall|burst|guessing]...\n");
            return 2;
        }
    }
    std::printf("%s\n", met ? "every goal met" : "a goal missed");
    return met ? 0 : 1;
}
