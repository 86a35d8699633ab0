#include "orbhold/scost/checked.h"

#include <limits>

#include "orbhold/selements/internal_error.h"

// Both clients must get the same value, so every operation wraps in unsigned 32-bit arithmetic instead of
// relying on signed overflow.
namespace {
int32_t Wrap(uint32_t v) {
    return static_cast<int32_t>(v);
}
uint32_t U(int32_t v) {
    return static_cast<uint32_t>(v);
}
} // namespace

CCheckedInt& CCheckedInt::operator=(int32_t value) {
    m_value = value;
    return *this;
}

CCheckedInt& CCheckedInt::operator+=(int32_t n) {
    m_value = Wrap(U(m_value) + U(n));
    return *this;
}

CCheckedInt& CCheckedInt::operator-=(int32_t n) {
    m_value = Wrap(U(m_value) - U(n));
    return *this;
}

CCheckedInt& CCheckedInt::operator*=(int32_t n) {
    m_value = Wrap(U(m_value) * U(n));
    return *this;
}

CCheckedInt& CCheckedInt::operator/=(int32_t n) {
    if (n == 0) {
        ReportInternalError("checked", "division by zero");
        return *this;
    }
    if (n == -1)
        m_value = Wrap(0u - U(m_value)); // the lowest value stays itself, as 32-bit wrapping gives
    else
        m_value /= n;
    return *this;
}

int32_t CCheckedInt::operator++() {
    *this += 1;
    return m_value;
}

int32_t CCheckedInt::operator--() {
    *this -= 1;
    return m_value;
}

int32_t CCheckedInt::operator++(int) {
    int32_t old = m_value;
    *this += 1;
    return old;
}

int32_t CCheckedInt::operator--(int) {
    int32_t old = m_value;
    *this -= 1;
    return old;
}

CCheckedSpellCost& CCheckedSpellCost::operator=(const CSpellCost& cost) {
    CSpellCost::operator=(cost);
    return *this;
}

std::string CCheckedSpellCost::ToString(int house) const {
    return WriteTextForm(house);
}
