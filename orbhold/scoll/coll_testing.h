// Shared set-up of the collection tests: a private settings folder, a temporary folder per test, a log file
// the test can read back, a recording presenter, all card sets enabled, and a card table of test cards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/card_testing.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/server_collection.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptlog/logstream.h"

namespace orbtest {

// A card of the test table: id, house, first and second mana amounts, equivalent id.
struct TestCard {
    int id;
    int house;
    int first = 1;
    int second = 0;
    int equivalent = 0;
};

class CollTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        GetLocalNinjaManager().SetOptions(63);
        SetNinjaManager(nullptr);
        GetCardManager().Reset();
        RegisterCollectionClasses();
    }
    void TearDown() override {
        SetCollRequestFactory({});
        GetCardManager().Reset();
        CardTest::TearDown();
    }

    static void AddCards(const std::vector<TestCard>& cards) {
        for (const TestCard& c : cards) {
            CCardData& data = GetCardManager().GetOrAddCardData(c.id);
            data.defn.id = c.id;
            data.defn.equivalentId = c.equivalent;
            data.defn.name = "Card" + std::to_string(c.id);
            data.cost.SetForHouse(c.house, c.first, c.second, 0);
        }
    }
};

// "0A000000 00" -> bytes (blanks ignored).
inline std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text)
        if (c != ' ')
            digits += c;
    for (size_t k = 0; k + 1 < digits.size(); k += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(k, 2), nullptr, 16)));
    return out;
}

inline std::vector<uint8_t> Store(CCardCollection& c, int32_t schema) {
    plat::Archive ar;
    ar.SetObjectSchema(schema);
    c.Serialize(ar);
    return ar.TakeBuffer();
}

inline void Load(CCardCollection& c, const std::vector<uint8_t>& bytes, int32_t schema) {
    plat::Archive ar{std::span<const uint8_t>(bytes)};
    ar.SetObjectSchema(schema);
    c.Serialize(ar);
}

// The order list as card ids.
inline std::vector<int> OrderIds(const CCardCollection& c) {
    std::vector<int> ids;
    for (size_t k = 0; k < c.OrderLength(); ++k)
        ids.push_back(c.GetCardIdAt(k));
    return ids;
}

} // namespace orbtest
