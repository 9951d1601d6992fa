// Interfaces of the network thread's channels: the channel, its event sink and its queue of outgoing frames.
#pragma once

#include "game/network/CBuffer.h"

// Exception types reported by a channel.
enum {
    MC_EXC_UNREADABLE = -1,  // the connect result could not be read from the socket
    MC_EXC_SOCKET = 1,       // socket error, connect failure or connect time-out
    MC_EXC_CLOSED = 2,       // closed by the peer
};

// Channel states.
enum {
    MC_STATE_CLOSED = 1,
    MC_STATE_NEW = 2,
    MC_STATE_CONNECTING = 3,
    MC_STATE_CONNECTED = 4,
    MC_STATE_WOULD_BLOCK = 5,
};

// Called on the network thread.
class MCChannelDelegate {
public:
    virtual ~MCChannelDelegate() = default;
    virtual int onDataRecived(const char* data, int len, int channelId) = 0;
    virtual int onDataSent(int channelId) = 0;
    virtual int onException(int channelId, int type) = 0;
    virtual int onConnected(int channelId) = 0;
    virtual int onChannelRemoved(int channelId) = 0;
    virtual int onResume() = 0;
    virtual int onPause() = 0;
    virtual bool isPaused() = 0;
};

class MCDataSource {
public:
    virtual ~MCDataSource() = default;
    virtual CBuffer* waitingData() = 0;
    virtual bool isEmpty() = 0;
    // 1 (and nothing queued) for null, else 0.
    virtual int dataPushBack(CBuffer* buffer) = 0;
    virtual void dataPopFront() = 0;
    virtual void clear() = 0;
};

class MCChannel {
public:
    virtual ~MCChannel() = default;
};

class MMCcpChannel : public MCChannel {
public:
    virtual int initWithHostPort(const char* /*host*/, const char* /*port*/) { return 0; }
    virtual int sendData() { return 0; }
    virtual int recvData() { return 0; }
    ~MMCcpChannel() override = default;
    virtual int connect() { return 0; }
    virtual int reConnect() { return 0; }
    virtual int estimateConnectingTime() { return 0; }
};
