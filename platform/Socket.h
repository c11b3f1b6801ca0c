#pragma once
// TCP over IPv4 as the module connection and the simulator use it:
// non-blocking sockets whose errors come back as socket error numbers (the
// Windows Sockets numbering, which the module messages print), waits that end
// as soon as a socket is ready, a listening socket, and one wait over many.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// Wide enough for any platform's socket; NoSocket is none.
using SocketHandle = std::intptr_t;
inline constexpr SocketHandle NoSocket = -1;

// "A.B.C.D" in the strict dotted-decimal form, as address, the first number
// in the most significant byte. False for anything else.
bool ParseIPv4(const std::string& text, std::uint32_t& address);

class TcpSocket {
  public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;

    bool IsOpen() const { return handle_ != NoSocket; }
    SocketHandle Handle() const { return handle_; }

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
    // sent tells how much the system took. A peer that has gone gives an
    // error, never a signal that ends the program.
    int Send(const std::uint8_t* data, std::size_t length, std::size_t& sent);

    // Takes what has arrived, at most length bytes. Returns 0 (received may
    // be 0: the peer closed its side) or a socket error number
    // (SockErrWouldBlock: nothing there yet).
    int Receive(std::uint8_t* buffer, std::size_t length, std::size_t& received);

    // Without taking any data: has the peer closed or reset the connection?
    bool PeerClosed();

    // Throws away whatever has arrived and not been taken.
    void DiscardPending();

    // At most this many bytes wait in the system to be sent.
    void LimitSendBuffer(int bytes);
    // The next Close resets the connection instead of ending it in order.
    void ResetOnClose();

  private:
    friend class TcpListener;
    SocketHandle handle_ = NoSocket;
};

// What TcpListener::Accept found.
enum class AcceptResult {
    Accepted,
    NoneWaiting,   // nothing to accept, or a connection that went before it was taken
    OutOfResources // out of descriptors or memory: the connection waits in the backlog
};

class TcpListener {
  public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    SocketHandle Handle() const { return handle_; }

    // Listens on address and port with a deep backlog, so that in a flood of
    // connections the next honest one still finds room. 0, or the system's
    // error number; createFailed tells whether no socket could be made at all.
    int Listen(std::uint32_t address, std::uint16_t port, bool& createFailed);

    // Takes one waiting connection: non-blocking, Nagle's delay off, peer
    // set to "A.B.C.D:PORT". error holds the system's error number for
    // OutOfResources.
    AcceptResult Accept(TcpSocket& connection, std::string& peer, int& error);

  private:
    SocketHandle handle_ = NoSocket;
};

// The events of one socket in WaitForSockets, bits of SocketWatch.
inline constexpr unsigned SocketReadable = 1u;
inline constexpr unsigned SocketWritable = 2u;
inline constexpr unsigned SocketHungUp = 4u; // the peer has gone; what it sent may still be read
inline constexpr unsigned SocketFailed = 8u; // an error on the socket, or no socket at all

struct SocketWatch {
    SocketHandle Handle = NoSocket; // NoSocket: skipped
    unsigned Wanted = 0;            // SocketReadable and SocketWritable
    unsigned Happened = 0;          // set by WaitForSockets
};

// Waits at most timeoutMs for any watched socket's events. The number of
// sockets with events: 0 on timeout or when a signal came; -1 when the wait
// itself failed. SocketHungUp and SocketFailed are reported unasked.
int WaitForSockets(std::vector<SocketWatch>& watched, int timeoutMs);

// Wakes a WaitForSockets that watches Handle() for reading, from any thread
// or from a signal handler.
class SocketWaker {
  public:
    SocketWaker();
    ~SocketWaker();
    SocketWaker(const SocketWaker&) = delete;
    SocketWaker& operator=(const SocketWaker&) = delete;

    SocketHandle Handle() const { return read_; }
    // Safe in a signal handler.
    void Wake();

  private:
    SocketHandle read_ = NoSocket;
    SocketHandle write_ = NoSocket;
};
