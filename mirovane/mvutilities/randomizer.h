// The game's own random generator and per-class serial numbers.
//
// Both clients carry out every turn on their own and compare a checksum, so every draw that changes the
// game must come out the same on both machines: YDRandomizer is a decimal linear congruential generator
// whose whole state is one number. Tags and the log level never change a value.
#pragma once

#include <cstdint>
#include <string>

namespace MV {

// An object that carries an instance number.
class IInstanceIndex {
public:
    virtual ~IInstanceIndex() = default;
    virtual int GetIndex() const = 0;
    virtual void SetIndex(int index) = 0;
};

// Marker base: one per class T, no members.
template <class T> class TInstanceHmark : public IInstanceIndex {};

// Gives every object of class T a serial number: 1 for the first, then 2, 3, ... The counter is one
// process-wide integer per T; it is never decreased by construction, so numbers are not reused. Game set-up
// resets it (ResetInstanceCounter) so that a second game in the same process numbers as the first did.
template <class T> class TInstanceIndex : public TInstanceHmark<T> {
public:
    TInstanceIndex() : m_index(TakeNextIndex_()) {}
    // A copy is a new object and takes its own number; assignment keeps the target's number.
    TInstanceIndex(const TInstanceIndex&) : m_index(TakeNextIndex_()) {}
    TInstanceIndex& operator=(const TInstanceIndex&) { return *this; }
    ~TInstanceIndex() override = default;

    int GetIndex() const override { return m_index; }
    void SetIndex(int index) override { m_index = index; }

    // The number the last object of T took (0 before any).
    static int LastInstanceIndex() { return static_cast<int>(Counter_()); }
    // Per-game reset of the class's counter; the next object takes value + 1.
    static void ResetInstanceCounter(int value = 0) { Counter_() = static_cast<uint32_t>(value); }

protected:
    // For classes whose objects start without a number (they number themselves later).
    struct NoIndex {};
    explicit TInstanceIndex(NoIndex) : m_index(0) {}

private:
    static uint32_t& Counter_() {
        static uint32_t counter = 0;
        return counter;
    }
    static int TakeNextIndex_() { return static_cast<int>(++Counter_()); }

    int m_index;
};

} // namespace MV

// (a * b) mod 100000000 without overflow.
uint32_t MulMod(uint32_t a, uint32_t b);

class YDRandomizer : public MV::TInstanceIndex<YDRandomizer> {
public:
    static constexpr uint32_t kModulus = 100000000u;
    static constexpr uint32_t kMultiplier = 31415821u;
    static constexpr uint32_t kMaxBound = 199999u; // largest n for a scaled Roll
    static constexpr uint32_t kRaw = 0xFFFFFFFFu;  // Roll(kRaw) (that is, -1) gives the raw Next value

    // Takes the next serial number of the class; traces "@".
    explicit YDRandomizer(uint32_t seed = 0);
    YDRandomizer(const YDRandomizer&) = delete;
    YDRandomizer& operator=(const YDRandomizer&) = delete;
    // Traces " ~".
    ~YDRandomizer() override;

    // Replaces the state; answers the previous one. Traces "=".
    uint32_t SetSeed(uint32_t seed);
    uint32_t GetSeed() const { return m_state; }
    int GetRollCount() const { return m_rollCount; }

    // Advances the state and answers it: 0 to 99999999.
    uint32_t Next();

    // n = -1: the raw Next value. 0 <= n <= 199999: a value 0..n scaled from the high four digits of the
    // draw. Larger n: a programming error; the state is answered without a draw. Every call is counted and
    // traced (level 6) with the tag, which names the caller ("CGroup", "CRandomTerrain", "SRandom").
    int Roll(uint32_t n, const char* tag = "");

private:
    void Trace_(const char* marker, const std::string& suffix) const;

    uint32_t m_state;
    int m_rollCount = 0;
};

// Seeds the C library's generator with a value that differs between runs (never for game decisions);
// answers the seed.
unsigned SeedCRandom();

// Seconds elapsed in the current year, in UTC.
int SecondsOfYear();
