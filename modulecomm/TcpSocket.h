#pragma once
// The little of POSIX sockets the module connection needs: a non-blocking TCP
// client socket whose errors come back as socket error numbers
// (SocketErrors.h), with waits that end as soon as the socket is ready.

#include <cstddef>
#include <cstdint>

class TcpSocket {
  public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // A non-blocking stream socket with Nagle's delay off, so that each
    // request leaves at once. Returns 0 or a socket error number.
    int Create();
    void Close();

    // Starts or continues a connect. 0 = connected now; SockErrWouldBlock =
    // still under way; SockErrIsConnected = an earlier attempt completed.
    int Connect(const char* dottedAddress, std::uint16_t port);

    // Without starting another attempt: how the connect under way stands.
    // 0 = connected; SockErrWouldBlock = still under way; else its error.
    int ConnectResult();

    // Wait at most timeoutMs for the socket to become writable (a pending
    // connect finished or failed) or readable (data or end of stream).
    // True when it did; false on timeout.
    bool WaitWritable(int timeoutMs);
    bool WaitReadable(int timeoutMs);

    // One send of the whole buffer. Returns 0 or a socket error number;
    // sent tells how much the system took.
    int Send(const std::uint8_t* data, std::size_t length, std::size_t& sent);

    // Takes what has arrived, at most length bytes. Returns 0 (received may
    // be 0: the peer closed its side) or a socket error number
    // (SockErrWouldBlock: nothing there yet).
    int Receive(std::uint8_t* buffer, std::size_t length, std::size_t& received);

    // Without taking any data: has the peer closed or reset the connection?
    bool PeerClosed();

    // Throws away whatever has arrived and not been taken.
    void DiscardPending();

  private:
    int fd_ = -1;
};
