// Checked values of the game state: an int counter and a spell cost, behaving like a plain int (32-bit,
// wrapping) and a plain CSpellCost so that both clients change them identically.
#pragma once

#include <cstdint>
#include <string>

#include "orbhold/scost/spell_cost.h"

class CCheckedInt {
public:
    CCheckedInt(int32_t value = 0) : m_value(value) {}
    int32_t Get() const { return m_value; }

    CCheckedInt& operator=(int32_t value);
    CCheckedInt& operator+=(int32_t n);
    CCheckedInt& operator-=(int32_t n);
    CCheckedInt& operator*=(int32_t n);
    CCheckedInt& operator/=(int32_t n); // truncates toward zero; by 0: internal error, value kept
    int32_t operator++();               // new value
    int32_t operator--();               // new value
    int32_t operator++(int);            // old value
    int32_t operator--(int);            // old value

private:
    int32_t m_value;
};

class CCheckedSpellCost : public CSpellCost {
public:
    CCheckedSpellCost() = default;
    CCheckedSpellCost(const CSpellCost& cost) : CSpellCost(cost) {}
    CCheckedSpellCost& operator=(const CSpellCost& cost);
    ~CCheckedSpellCost() override = default;

    // The text form (writing) for that house.
    std::string ToString(int house) const;
};
