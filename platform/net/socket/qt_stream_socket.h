// The stream socket on QtNetwork: QSslSocket's signals become WM_SOCKET_READ / WM_SOCKET_CLOSE posted
// through the event loop, so they are handled on the user-interface thread like any window message, and a
// handler that pumps messages still hears of new data. With TLS asked for, the connection is encrypted by
// Qt's TLS backend (OpenSSL on Debian) and the server's certificate must chain to the authorities given and
// name the host connected to; any certificate error refuses the connection. Needs a QCoreApplication and
// the Qt event loop.
#pragma once

#include <memory>

#include "platform/net/stream_socket.h"

namespace plat {

std::unique_ptr<StreamSocket> MakeQtStreamSocket();
// Installs MakeQtStreamSocket as the factory of CreateStreamSocket.
void UseQtStreamSockets();

} // namespace plat
