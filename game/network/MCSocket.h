// Thin wrapper of one BSD socket descriptor and the socket calls the network thread makes.
#pragma once

#include <netdb.h>
#include <sys/select.h>
#include <sys/types.h>

#include <string>

class MCSocket {
public:
    // An IPv4 stream socket set non-blocking; null on failure.
    static MCSocket* createWithNoBlockTcp();
    static MCSocket* createWithTcp();
    ~MCSocket();
    MCSocket(const MCSocket&) = delete;
    MCSocket& operator=(const MCSocket&) = delete;

    int fd() const { return fd_; }
    // Never raises SIGPIPE; interrupted calls are retried.
    ssize_t send(const void* data, size_t n);
    ssize_t recv(void* data, size_t n);
    int connect(const struct sockaddr* address, socklen_t len);
    // 0 and the pending error in *error, or -1 when it cannot be read.
    int pendingError(int* error);
    void close();
    static int getError();

    static int select(int n, fd_set* r, fd_set* w, fd_set* e, struct timeval* timeout);
    static int getaddrinfo(const char* host, const char* port, const struct addrinfo* hints,
                           struct addrinfo** res);
    static void freeaddrinfo(struct addrinfo* res);
    static void startUp() {}
    static void cleanUp() {}

private:
    explicit MCSocket(int fd) : fd_(fd) {}
    int fd_;
};

class MCSocketException {
public:
    explicit MCSocketException(int code) : code_(code) {}
    int code() const { return code_; }
    const std::string& message() const { return message_; }

private:
    int code_;
    std::string message_;
};
