// Card data: loading a card-data cache of 1 100 cards and computing the spell-cost checksum.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "orbhold/scard/card_manager.h"

namespace {

constexpr int kCards = 1100;

// The folder is made on the first call and the path kept for the rest of the process.
// create_directories accepts a folder left by an earlier run.
std::filesystem::path BenchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / "orbhold-carddata-bench";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// A cache of 1 100 cards (ids 1..1096 and four helpers) and a cost table for every card.
const std::string& CachePath() {
    // The initializer of a static local runs once, so the file is written on the first call, and
    // later calls only return the path. Callers fetch it before their timed loop, which keeps the
    // writing out of the measurement.
    static const std::string path = [] {
        std::filesystem::path p = BenchFolder() / "Bench.ncd";
        std::ofstream out(p, std::ios::binary);
        CCardManager cm;
        for (int i = 0; i < kCards; ++i) {
            // The first 1096 records get ids 1 to 1096; the last four, i = 1096 to 1099, get 5192
            // to 5195.
            int id = i < 1096 ? i + 1 : 4096 + i;
            CCardData& rec = cm.GetOrAddCardData(id);
            rec.nameId = id;
            rec.helperId = id % 7 == 0 ? 4096 + id % 4 : 0;
            rec.defn.id = id;
            // Every fiftieth card points at the one before it, so 50 gets 49; the others get 0.
            rec.defn.equivalentId = id % 50 == 0 ? id - 1 : 0;
            rec.defn.spellType = 1 + id % 5;
            // Sets exactly one of eight bits: id 10 gives 1 << 2, which is 4.
            rec.defn.targetType = 1 << (id % 8);
            rec.defn.artFile = std::to_string(id) + ".bm_";
            rec.defn.name = "Card number " + std::to_string(id) + " of the bench";
        }
        // The stream is closed when the lambda returns, so the file is complete before any caller
        // sees its path.
        cm.WriteCardData(out);
        return p.string();
    }();
    return path;
}

const std::string& CostPath() {
    static const std::string path = [] {
        std::filesystem::path p = BenchFolder() / "Bench.nsc";
        // Binary mode keeps the explicit "\r\n" line ends as written on every platform.
        std::ofstream out(p, std::ios::binary);
        out << "**\r\n";
        // One row for each id below the limit, whether or not the card cache has that card. Id 13
        // gives "13:1:1:2:1".
        for (int id = 1; id < kCardIdLimit; ++id)
            out << id << ':' << id % 4 << ':' << id % 3 << ':' << 1 + id % 12 << ':' << id % 4 << "\r\n";
        out << "**\r\n";
        return p.string();
    }();
    return path;
}

// A new manager in each iteration makes every load start from an empty table; its construction and
// destruction are timed as well.
void BM_LoadCardDataCache(benchmark::State& state) {
    const std::string& path = CachePath();
    for (auto _ : state) {
        CCardManager cm;
        cm.SetCardDataPath(path);
        bool ok = cm.LoadCardData();
        benchmark::DoNotOptimize(ok);
        // A complete load is expected to leave 1101 entries, one more than the number of cards
        // written.
        if (!ok || cm.GetCardTable().size() != kCards + 1)
            state.SkipWithError("card data did not load");
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_LoadCardDataCache)->Unit(benchmark::kMicrosecond);

void BM_LoadSpellCosts(benchmark::State& state) {
    const std::string& path = CostPath();
    for (auto _ : state) {
        CCardManager cm;
        // Capturing by reference is sound because path refers to the static string inside
        // CostPath, which outlives every manager.
        cm.SetCostsRequestFactory([&path] { return std::make_unique<CCachedCostsRequest>(path); });
        bool ok = cm.LoadSpellCosts("", "", 1);
        benchmark::DoNotOptimize(ok);
        if (!ok)
            state.SkipWithError("costs did not load");
    }
    // Counts cost rows rather than cards: ids start at 1 and stop before kCardIdLimit.
    state.SetItemsProcessed(state.iterations() * (kCardIdLimit - 1));
}
BENCHMARK(BM_LoadSpellCosts)->Unit(benchmark::kMicrosecond);

// Both loads happen once, before the loop, so only the checksum is timed. Items are counted by the
// size of the loaded table, not by kCards.
void BM_SpellCostChecksum(benchmark::State& state) {
    CCardManager cm;
    cm.SetCardDataPath(CachePath());
    cm.LoadCardData();
    const std::string& path = CostPath();
    cm.SetCostsRequestFactory([&path] { return std::make_unique<CCachedCostsRequest>(path); });
    if (!cm.LoadSpellCosts("", "", 1)) {
        state.SkipWithError("costs did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(cm.GetSpellCostChecksum());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cm.GetCardTable().size()));
}
BENCHMARK(BM_SpellCostChecksum)->Unit(benchmark::kMicrosecond);

} // namespace
