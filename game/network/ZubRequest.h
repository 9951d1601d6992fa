// The received message or connection event handed to a TCP client's sink, and its context head.
#pragma once

// kind 1 = connection event (request id 3 connected, 2 failed or lost, 4 closed
// by the peer); 2 = reply (request id = the server's result code); any other
// kind = push (request id = push id).
struct REQUEST {
    int nKind;
    int nReserved0;
    int nRequestID;
    int nReserved[4];
    int nDataLen;
    char* pData;  // owned by the client; freed when the sink returns
};

// The second int is the session number that a reply answers (0 for events).
struct _tagCONTEXT_HEAD {
    int nReserved0;
    int nSessionID;
    int nReserved[4];
};

enum {
    MC_KIND_EVENT = 1,
    MC_KIND_REPLY = 2,
    MC_EVENT_UNREADABLE = 0,
    MC_EVENT_FAILED = 2,
    MC_EVENT_CONNECTED = 3,
    MC_EVENT_CLOSED = 4,
    // The result code of a reply that succeeded, on the lobby link and on every game server.
    MC_RESULT_OK = 10,
};

// Frees the payload and nulls the data pointer; the record stays with its owner.
void ZubClearRequest(REQUEST* request);
// Copies the record; dst gets its own copy of the payload (null when empty).
void ZubCopyRequest(REQUEST* dst, const REQUEST* src);
