// A TCP client stand-in that records every request sent through it, for the protocol layers' tests.
#pragma once

#include <string>
#include <vector>

#include "game/network/MCClient.h"

namespace nettest {

// Replaces the network calls of MCClient with bookkeeping: sendRequest appends a Sent record and
// hands out session numbers from 1 upward, while reconnection, disconnect and destroy note that
// they were called. A test runs the layer above and then reads these public members.
struct Sent {
    int msgId;
    std::vector<unsigned char> bytes;
    bool await;

    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

class FakeClient : public mc::MCClient {
public:
    int sendRequest(int requestId, const void* data, int len, bool needResponse) override {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        // Null data is recorded as empty bytes whatever len says.
        sent.push_back({requestId, p ? std::vector<unsigned char>(p, p + len) : std::vector<unsigned char>(),
                        needResponse});
        return nextSession++;
    }
    int reconnection(int maxTries) override {
        reconnects.push_back(maxTries);
        return 0;
    }
    int disconnect() override { return ++disconnects; }
    int destroy() override { return ++destroys; }
    int resume() override { return 0; }
    int pause() override { return 0; }

    std::vector<Sent> sent;
    std::vector<int> reconnects;
    int nextSession = 1;
    int disconnects = 0;
    int destroys = 0;
};

}  // namespace nettest
