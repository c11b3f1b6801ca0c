#pragma once
// Socket error numbers as the module messages print them (the Windows Sockets
// numbering), their texts, and the mapping from the platform's errno values.

#include <string>

inline constexpr int SockErrInterrupted = 10004;
inline constexpr int SockErrInvalidArgument = 10022;
inline constexpr int SockErrWouldBlock = 10035;
inline constexpr int SockErrInProgress = 10036;
inline constexpr int SockErrAlready = 10037;
inline constexpr int SockErrMessageTooLong = 10040;
inline constexpr int SockErrIsConnected = 10056;
inline constexpr int SockErrNotConnected = 10057;
inline constexpr int SockErrTimedOut = 10060;
inline constexpr int SockErrRefused = 10061;

// The text of a socket error number; "Unknown Socket Error %d" for others.
std::string SocketErrorText(int error);

// errno -> socket error number. A connect still under way (EINPROGRESS,
// EALREADY) counts as would-block, which is how the connect loop sees it.
// Values without a counterpart are returned unchanged.
int SocketErrorFromErrno(int errnoValue);
int ConnectErrorFromErrno(int errnoValue);
