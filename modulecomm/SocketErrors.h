#pragma once
// The texts of the socket error numbers (Socket.h) as the module messages
// print them.

#include "Socket.h"

#include <string>

// The text of a socket error number; "Unknown Socket Error %d" for others.
std::string SocketErrorText(int error);
