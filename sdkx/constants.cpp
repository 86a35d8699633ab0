/*
 * Function-local statics, built on first call, so initialisers in other source files can use them
 * too.
 */
#include "sdkx/constants.h"

const std::string& GetEmptyString() {
    static const std::string empty;
    return empty;
}

const plat::CPoint& ZeroPoint() {
    static const plat::CPoint zero;
    return zero;
}

const plat::CSize& ZeroSize() {
    static const plat::CSize zero;
    return zero;
}
