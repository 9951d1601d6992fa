// Starts the local test web server (tests/peers/http_test_server.py) and stops it with the test.
#pragma once

#include <string>

#include "tests/engine_services/ScriptPeer.h"

class HttpPeer {
public:
    // The port is 0 when the server did not come up within a few seconds.
    HttpPeer() : peer_("tests/peers/http_test_server.py") { port_ = peer_.readPort(); }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    ScriptPeer peer_;
    int port_ = 0;
};
