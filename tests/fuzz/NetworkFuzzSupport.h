// What the fuzz targets that play a server share: a piece delivered to a handler as the network thread
// hands it over, and the little-endian words of a body.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "game/network/MCClient.h"
#include "game/network/ZubRequest.h"

namespace fuzz {

// One piece of the given kind, id (or result) and session to the handler, as from `client`.
inline void deliver(mc::MCClientNotify& notify, mc::MCClient* client, int kind, int id, int session,
                    const std::string& body) {
    REQUEST request;
    std::memset(&request, 0, sizeof request);
    request.nKind = kind;
    request.nRequestID = id;
    std::vector<char> copy(body.begin(), body.end());
    request.nDataLen = static_cast<int>(copy.size());
    request.pData = copy.empty() ? nullptr : copy.data();
    _tagCONTEXT_HEAD head;
    std::memset(&head, 0, sizeof head);
    head.nSessionID = session;
    notify.onDataReceived(client, &head, &request);
}

// The int at byte `at` of the body; 0 past its end.
inline int word(const std::string& body, std::size_t at) {
    int v = 0;
    if (body.size() >= at + 4) std::memcpy(&v, body.data() + at, 4);
    return v;
}

}  // namespace fuzz
