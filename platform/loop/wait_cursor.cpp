/*
 * Holds the installed cursor maker; a scope calls it once and keeps the token, or keeps none
 * without a maker.
 */
#include "platform/loop/wait_cursor.h"

#include <utility>

namespace plat {

namespace {

WaitCursorMaker& Maker() {
    static WaitCursorMaker maker;
    return maker;
}

} // namespace

WaitCursorMaker SetWaitCursorMaker(WaitCursorMaker maker) {
    return std::exchange(Maker(), std::move(maker));
}

ScopedWaitCursor::ScopedWaitCursor() {
    if (Maker())
        m_token = Maker()();
}

} // namespace plat
