// The TCP client as the lobby and the game modes use it, its sink and its factory.
#pragma once

#include <string>

#include "game/network/ZubRequest.h"

namespace mc {

class MCClient {
public:
    virtual ~MCClient() = default;
    // The request's session number (1, 2, 3 ...), or -1 when not connected.
    virtual int sendRequest(int requestId, const void* data, int len, bool needResponse) = 0;
    // Starts a series of at most maxTries (1..3) reconnection tries, 0 / 2 / 5 s apart.
    virtual int reconnection(int maxTries) = 0;
    virtual int disconnect() = 0;
    // Disconnects and gives the creator's hold up; the client goes once its last channel is removed.
    virtual int destroy() = 0;
    virtual int resume() = 0;
    virtual int pause() = 0;
};

// head and request are valid for the duration of the call only; a sink that
// keeps the payload copies it.
class MCClientNotify {
public:
    virtual ~MCClientNotify() = default;
    virtual void onDataReceived(MCClient* client, _tagCONTEXT_HEAD* head, REQUEST* request) = 0;
};

class MCClientFactory {
public:
    // The cipher key shared with the servers, as 32 hexadecimal digits, that every client made from
    // here on encrypts with; the application hands it in from its settings. Other text leaves no key
    // (false). The factory keeps its own copy.
    static bool setCipherKey(const std::string& hex);
    static bool hasCipherKey();
    // Connects by itself. Null when the client cannot be made: no main scheduler
    // set, no valid cipher key handed in, or the network thread cannot start.
    static MCClient* createClient(const char* host, const char* port, MCClientNotify* notify);
};

class MCLibaray {
public:
    static void pugeMcLibaray();
};

}  // namespace mc
