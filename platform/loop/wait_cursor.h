// The wait cursor for code below the window layer (a browser being started, a slow request): the window
// layer installs the real cursor once it runs; without windows nothing is shown.
#pragma once

#include <functional>
#include <memory>

namespace plat {

// Shows the wait cursor and answers a token whose end restores the previous cursor.
using WaitCursorMaker = std::function<std::shared_ptr<void>()>;
// Installs the maker (empty: none); answers the previous one.
WaitCursorMaker SetWaitCursorMaker(WaitCursorMaker maker);

// The wait cursor while the object lives.
class ScopedWaitCursor {
public:
    ScopedWaitCursor();
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

private:
    std::shared_ptr<void> m_token;
};

} // namespace plat
