// errno values as socket error numbers.
#include "posix/SocketErrno.h"

#include "Socket.h"

#include <cerrno>

namespace {

// One table row: an errno value and the socket error number it becomes.
struct ErrnoMapping {
    int Errno;
    int Error;
};

// EAGAIN and EWOULDBLOCK are the same value on Linux; both are listed in case.
constexpr ErrnoMapping ErrnoMappings[] = {
    {EINTR, 10004},        {EBADF, 10009},           {EACCES, 10013},
    {EFAULT, 10014},       {EINVAL, 10022},          {EMFILE, 10024},
    {ENFILE, 10024},       {EWOULDBLOCK, 10035},     {EAGAIN, 10035},
    {EINPROGRESS, 10036},  {EALREADY, 10037},        {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},
    {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},    {EAFNOSUPPORT, 10047},
    {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},
    {ENETUNREACH, 10051},  {ENETRESET, 10052},       {ECONNABORTED, 10053},
    {ECONNRESET, 10054},   {ENOBUFS, 10055},         {ENOMEM, 10055},
    {EISCONN, 10056},      {ENOTCONN, 10057},        {ESHUTDOWN, 10058},
    {EPIPE, 10058},        {ETOOMANYREFS, 10059},    {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061}, {ELOOP, 10062},           {ENAMETOOLONG, 10063},
    {EHOSTDOWN, 10064},    {EHOSTUNREACH, 10065},
};

} // namespace

// A linear search where the first match wins. Several errno values share a number, as EMFILE and
// ENFILE both give 10024, so the mapping cannot be reversed.
int SocketErrorFromErrno(int errnoValue) {
    for (const ErrnoMapping& entry : ErrnoMappings) {
        if (entry.Errno == errnoValue) {
            return entry.Error;
        }
    }
    return errnoValue;
}

// The in-progress states of a connect become SockErrWouldBlock before the table is searched, so
// EINPROGRESS never yields its table value 10036 here.
int ConnectErrorFromErrno(int errnoValue) {
    if (errnoValue == EINPROGRESS || errnoValue == EALREADY || errnoValue == EWOULDBLOCK ||
        errnoValue == EAGAIN) {
        return SockErrWouldBlock;
    }
    return SocketErrorFromErrno(errnoValue);
}
