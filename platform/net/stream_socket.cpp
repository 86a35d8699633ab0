/*
 * Holds one process-wide socket maker, empty at first, which installing swaps and creating calls.
 */
#include "platform/net/stream_socket.h"

#include <utility>

namespace plat {

namespace {
// Built on first use, so static initializers elsewhere can already install a maker.
StreamSocketFactory& Factory() {
    static StreamSocketFactory factory;
    return factory;
}
} // namespace

StreamSocket::~StreamSocket() = default;

StreamSocketFactory SetStreamSocketFactory(StreamSocketFactory factory) {
    StreamSocketFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

std::unique_ptr<StreamSocket> CreateStreamSocket() {
    // Tested first because calling an empty std::function throws.
    return Factory() ? Factory()() : nullptr;
}

} // namespace plat
