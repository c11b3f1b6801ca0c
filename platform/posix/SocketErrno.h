#pragma once
// The mapping from POSIX errno values onto the socket error numbers the
// module messages print (Socket.h).

// errno -> socket error number. A connect still under way (EINPROGRESS,
// EALREADY) counts as would-block, which is how the connect loop sees it.
// Values without a counterpart are returned unchanged.
int SocketErrorFromErrno(int errnoValue);
int ConnectErrorFromErrno(int errnoValue);
