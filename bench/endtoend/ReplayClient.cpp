// The floor of a module operation: a client that does nothing but send the
// requests another client sent, recorded, and wait for each reply. No
// project, no template, no image is built; what is left is the process's
// start, the connection and the module's answers.
//   replay-client ADDRESS CAPTURE
// CAPTURE holds the connections in order, each as a 32-bit little-endian
// byte count and the requests sent on it. Exit status 0 when every request
// got its whole reply, 1 otherwise.

#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::uint16_t Port = 42889;
constexpr std::size_t HeaderBytes = 12;

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (unsigned i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

// A message's length, header included, from the first two bytes of its header.
std::size_t MessageLength(const char* header) {
    return static_cast<unsigned char>(header[0]) |
           static_cast<std::size_t>(static_cast<unsigned char>(header[1])) << 8;
}

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool ReceiveAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        ssize_t got = ::recv(fd, data, size, 0);
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool Exchange(int fd, const char* request) {
    if (!SendAll(fd, request, MessageLength(request))) {
        return false;
    }
    char reply[HeaderBytes + 65536];
    if (!ReceiveAll(fd, reply, HeaderBytes)) {
        return false;
    }
    const std::size_t length = MessageLength(reply);
    return length >= HeaderBytes && ReceiveAll(fd, reply + HeaderBytes, length - HeaderBytes);
}

bool Replay(const char* address, const std::string& requests) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(Port);
    if (fd < 0 || ::inet_pton(AF_INET, address, &to.sin_addr) != 1 ||
        ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        return false;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    bool ok = true;
    for (std::size_t at = 0; ok && at + HeaderBytes <= requests.size();
         at += MessageLength(&requests[at])) {
        ok = MessageLength(&requests[at]) >= HeaderBytes && Exchange(fd, &requests[at]);
    }
    ::close(fd);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: replay-client ADDRESS CAPTURE\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::string capture{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (std::size_t at = 0; at + 4 <= capture.size();) {
        const std::uint32_t size = Le32(capture, at);
        if (!Replay(argv[1], capture.substr(at + 4, size))) {
            std::fprintf(stderr, "replay-client: connection %zu failed\n", at);
            return 1;
        }
        at += 4 + size;
    }
    return 0;
}
