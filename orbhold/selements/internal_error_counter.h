// Test helper: counts the internal errors raised while it lives.
#pragma once

#include "orbhold/selements/internal_error.h"

class CInternalErrorCounter {
public:
    CInternalErrorCounter() : start_(GetInternalErrorCount()) {}
    long Count() const { return GetInternalErrorCount() - start_; }

private:
    long start_;
};
