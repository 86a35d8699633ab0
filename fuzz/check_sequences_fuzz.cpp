// The web service's check gate and failure brake under sequences of requests: each input is a run of steps
// of four bytes, [what, address, player, time step], from a few addresses for a few players (among them
// logins of any length), on a gate and a brake with small bounds, as many clients' requests would come.
// A step enters a check (kept under way, or left at once), ends one kept, or tells the brake of a failure, a
// success or a refused check, or asks it. Nothing may crash; the gate's places, lanes and queues, and both
// records' entries and bytes, stay within their bounds; no check waits (nothing runs beside this thread);
// a player's success from an address leaves that address free to try him at once and known to him (a text
// longer than any login is no player), and failures never shut an address out longer than the longest wait.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "servers/web/check_gate.h"
#include "servers/web/failure_brake.h"

namespace {

using orbsrv::CheckGate;
using orbsrv::FailureBrake;

const char* const kAddresses[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3", "::1", "10.0.1.1", "10.0.1.2"};

std::string PlayerOf(uint8_t byte) {
    static const char* const kPlayers[] = {"bob", "BOB", "alice", "mallory", "", "x"};
    if (byte < 6)
        return kPlayers[byte];
    // Logins of many lengths, as a hostile form could name them.
    return std::string(static_cast<size_t>(byte) * 37, static_cast<char>('a' + byte % 26));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    orbsrv::CheckGateSettings gateSettings;
    gateSettings.parallel = 3;
    gateSettings.knownReserve = 1;
    gateSettings.doubtfulParallel = 1;
    gateSettings.burst = 3;
    gateSettings.refillMs = 50;
    gateSettings.addressBurst = 5;
    gateSettings.addressRefillMs = 20;
    gateSettings.queueWaitMs = 0;
    gateSettings.maxKeys = 12;
    gateSettings.maxBytes = 4096;
    orbsrv::BrakeSettings brakeSettings;
    brakeSettings.freeFailures = 2;
    brakeSettings.firstWaitMs = 10;
    brakeSettings.longestWaitMs = 200;
    brakeSettings.playerFreeFailures = 3;
    brakeSettings.playerRefillMs = 30;
    brakeSettings.knownAddresses = 2;
    brakeSettings.pairsPerAddress = 3;
    brakeSettings.maxAddresses = 4;
    brakeSettings.maxPlayers = 4;
    brakeSettings.maxBytes = 3000;
    CheckGate gate(gateSettings);
    FailureBrake brake(brakeSettings);
    std::vector<std::unique_ptr<CheckGate::Pass>> running;
    uint64_t admitted = 0;
    int64_t now = 1000000; // a steady clock's milliseconds
    for (size_t at = 0; at + 4 <= size && at < 4 * 512; at += 4) {
        const uint8_t what = data[at];
        const std::string address = kAddresses[data[at + 1] % 6];
        const std::string player = PlayerOf(data[at + 2]);
        // Mostly forward, now and then back (a clock is not to be trusted to go one way).
        now += data[at + 3] < 250 ? data[at + 3] : -static_cast<int64_t>(data[at + 3] - 249) * 7;
        switch (what % 8) {
        case 0:
        case 1: {
            const auto lane = static_cast<CheckGate::Lane>((what / 8) % 3);
            auto pass = std::make_unique<CheckGate::Pass>(gate.Enter(address, player, now, lane));
            if (pass->waited() && pass->refusal() == CheckGate::Refusal::None)
                fuzz::Fail(); // nothing could have given it its turn
            if (pass->refusal() == CheckGate::Refusal::TooMany && pass->waitMs() <= 0)
                fuzz::Fail();
            if (pass->refusal() == CheckGate::Refusal::None) {
                ++admitted;
                if (what % 8 == 0 && running.size() < 8)
                    running.push_back(std::move(pass));
            }
            break;
        }
        case 2:
            if (!running.empty())
                running.erase(running.begin() + static_cast<long>(data[at + 1] % running.size()));
            break;
        case 3:
            brake.Failed(address, player, now);
            break;
        case 4:
            brake.Succeeded(address, player, now);
            if (!player.empty() && player.size() <= FailureBrake::kMostTextBytes &&
                (brake.WaitMs(address, player, now) != 0 || !brake.Known(address, player)))
                fuzz::Fail();
            break;
        case 5:
            brake.Refused(address, player, now);
            break;
        case 6: {
            FailureBrake::Reason reason = FailureBrake::Reason::None;
            const int64_t waitMs = brake.WaitMs(address, player, now, &reason);
            if (waitMs < 0 || (waitMs == 0) != (reason == FailureBrake::Reason::None) ||
                (reason == FailureBrake::Reason::Address && waitMs > brakeSettings.longestWaitMs) ||
                (reason == FailureBrake::Reason::Player && waitMs > brakeSettings.playerRefillMs))
                fuzz::Fail();
            break;
        }
        case 7:
            (void)brake.Doubtful(address, now);
            (void)brake.Known(address, player);
            break;
        }
        const CheckGate::Counts counts = gate.Now();
        if (counts.running != static_cast<int>(running.size()) || counts.waiting != 0 ||
            counts.running > gateSettings.parallel ||
            counts.otherRunning > gateSettings.parallel - gateSettings.knownReserve ||
            counts.doubtfulRunning > gateSettings.doubtfulParallel ||
            counts.doubtfulRunning > counts.otherRunning || counts.admitted != admitted)
            fuzz::Fail();
        if (gate.BytesHeld() > gateSettings.maxBytes || gate.KeysKept() > gateSettings.maxKeys)
            fuzz::Fail();
        if (brake.BytesHeld() > brakeSettings.maxBytes ||
            brake.AddressesKept() > brakeSettings.maxAddresses ||
            brake.PlayersKept() > brakeSettings.maxPlayers)
            fuzz::Fail();
    }
    running.clear();
    if (gate.Now().running != 0)
        fuzz::Fail();
    return 0;
}
