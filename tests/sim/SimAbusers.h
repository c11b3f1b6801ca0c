#pragma once
// Clients that misuse telva-sim on purpose (idle, never reading, sending
// garbage) and an honest one that times its exchanges, for the abuse test
// and the longer abuse run (scripts/abuse-sim).

#include "ModuleConnection.h"

#include <string>

// A TCP connection to address:42889, started without waiting for it to
// complete; -1 when no socket could be made. receiveBuffer nonzero: the
// receive buffer is made that small first, so that unread replies back up
// into the simulator sooner.
int StartConnection(const std::string& address, int receiveBuffer = 0);

// Whether the connection is established within waitMs.
bool WaitConnected(int fd, int waitMs);

// Whether the peer has closed the connection (end of stream or reset),
// waiting at most waitMs; anything it sent before is read and dropped.
bool ClosedByPeer(int fd, int waitMs);

// Whether the peer has closed or reset the connection, without reading
// anything: for a client that must not read.
bool PeerHungUp(int fd);

// Sends count requests for a whole image chunk (4 KB replies each) and never
// reads a reply. Returns how many went out before the connection failed or
// stopped taking them for waitMs.
unsigned SendUnreadRequests(int fd, unsigned count, int waitMs);

// Sends bytes no module command starts with (a header with a length below
// the header's own size); true when they went out.
bool SendGarbage(int fd);

// "address:port" of the connection's own end, as the simulator names its peer.
std::string LocalName(int fd);

// One exchange as the programs make it: a 4 KB image read with the programs'
// command timeout. Its result ("" = answered) and how long it took.
struct TimedExchange {
    std::string Result;
    double Ms = 0;
};
TimedExchange HonestRead(ModuleConnection& connection);
