// The interface of an in-process game server that answers the table's requests while offline.
#pragma once

class CGameServerBase {
public:
    virtual ~CGameServerBase() = default;
    // Answers before it returns, through the mode's notification handler, as a server would.
    virtual void OnRequest(int msgId, void* body, int len) = 0;
};
