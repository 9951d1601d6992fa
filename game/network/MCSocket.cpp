// BSD socket wrapper.
#include "game/network/MCSocket.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Owns one socket descriptor from creation until close() or the destructor, and passes the socket
// calls on to the system. Failures show as a negative or nonzero result, with the reason left in
// errno for getError(). The create methods return a heap object that the caller deletes.
MCSocket* MCSocket::createWithNoBlockTcp() {
    int fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (fd < 0) return nullptr;
    // The present flags are read first so that adding O_NONBLOCK keeps the others.
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        ::close(fd);
        return nullptr;
    }
    return new MCSocket(fd);
}

MCSocket* MCSocket::createWithTcp() {
    int fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (fd < 0) return nullptr;
    return new MCSocket(fd);
}

MCSocket::~MCSocket() {
    close();
}

void MCSocket::close() {
    if (fd_ >= 0) ::close(fd_);
    // The -1 makes a second close() do nothing, so a descriptor number the system has since reused
    // is not closed by mistake.
    fd_ = -1;
}

ssize_t MCSocket::send(const void* data, size_t n) {
    ssize_t r;
    do {
        r = ::send(fd_, data, n, MSG_NOSIGNAL);
    } while (r < 0 && errno == EINTR);
    return r;
}

ssize_t MCSocket::recv(void* data, size_t n) {
    ssize_t r;
    do {
        r = ::recv(fd_, data, n, 0);
    } while (r < 0 && errno == EINTR);
    return r;
}

int MCSocket::connect(const struct sockaddr* address, socklen_t len) {
    int r;
    do {
        r = ::connect(fd_, address, len);
        // An interrupted non-blocking connect goes on in the background.
        if (r < 0 && errno == EINTR) {
            // Reported as in progress, the attempt is waited for by the channel instead of being
            // given up for the next address.
            errno = EINPROGRESS;
            break;
        }
    } while (false);
    return r;
}

int MCSocket::pendingError(int* error) {
    socklen_t len = sizeof(*error);
    return getsockopt(fd_, SOL_SOCKET, SO_ERROR, error, &len) == 0 ? 0 : -1;
}

int MCSocket::getError() {
    // Read this straight after the failed call, since a later library call may overwrite errno.
    return errno;
}

int MCSocket::select(int n, fd_set* r, fd_set* w, fd_set* e, struct timeval* timeout) {
    return ::select(n, r, w, e, timeout);
}

int MCSocket::getaddrinfo(const char* host, const char* port, const struct addrinfo* hints,
                          struct addrinfo** res) {
    return ::getaddrinfo(host, port, hints, res);
}

void MCSocket::freeaddrinfo(struct addrinfo* res) {
    if (res) ::freeaddrinfo(res);
}
