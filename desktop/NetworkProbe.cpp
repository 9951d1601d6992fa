// A bounded TCP connect to the web service's address, and the Java side that reports it.
#include "desktop/NetworkProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

// Splits an http or https address into host and port, resolves the host and tries its addresses in
// turn until one accepts a connection. Nothing is sent over it, so true means an open port and not
// a working service. The Java side below answers the network question from the flag it holds and
// passes other calls to the inner caller, or answers false when it has none.
bool WebServiceReachable(const std::string& url, int timeoutMs) {
    std::string rest;
    std::string port;
    if (url.compare(0, 7, "http://") == 0) {
        rest = url.substr(7);
        port = "80";
    } else if (url.compare(0, 8, "https://") == 0) {
        rest = url.substr(8);
        port = "443";
    } else {
        return false;
    }
    rest = rest.substr(0, rest.find('/'));
    std::string host = rest;
    const std::size_t colon = rest.rfind(':');
    if (colon != std::string::npos && rest.find(']') == std::string::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
    }
    // Digits only: getaddrinfo would also take a service name here.
    if (host.empty() || port.empty() || port.find_first_not_of("0123456789") != std::string::npos)
        return false;

    addrinfo hints = {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return false;
    bool open = false;
    // The time limit holds for each address: three silent ones at 1000 ms take about 3 seconds,
    // and the name lookup comes on top.
    for (addrinfo* a = found; a && !open; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            open = true;
        } else {
            // The socket does not block, so connect usually returns before the outcome is known.
            // Writable means the attempt has ended; SO_ERROR then tells a refusal from a
            // connection.
            pollfd p = {fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            if (::poll(&p, 1, timeoutMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                error == 0)
                open = true;
        }
        ::close(fd);
    }
    freeaddrinfo(found);
    return open;
}

bool ReachabilityJavaSide::callStatic(const std::string& className, const std::string& method,
                                      const std::string& signature, const std::vector<jside::JavaArg>& args,
                                      jside::JavaResult* result) {
    if (method == "isNetworkConnected" && signature == "()Z") {
        if (result) result->flag = reachable_;
        return true;
    }
    return inner_ && inner_->callStatic(className, method, signature, args, result);
}
