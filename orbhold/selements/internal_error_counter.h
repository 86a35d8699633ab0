// Test helper: counts the internal errors raised while it lives.
#pragma once

#include "orbhold/selements/internal_error.h"

class CInternalErrorCounter {
public:
    CInternalErrorCounter() : m_start(GetInternalErrorCount()) {}
    long Count() const { return GetInternalErrorCount() - m_start; }

private:
    long m_start;
};
