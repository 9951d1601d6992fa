// One non-blocking TCP connection driven by the network thread.
#pragma once

#include <netdb.h>

#include <string>

#include "game/network/MCChannel.h"
#include "game/network/MCSocket.h"

// Name lookup as getaddrinfo; replaceable so tests resolve nothing off the machine.
using MCLookup = int (*)(const char* host, const char* port, const struct addrinfo* hints,
                         struct addrinfo** res);

class MCNoBlockTcpChannel : public MMCcpChannel {
public:
    // Idle selects (of about 10 ms each) a connect may wait before it fails.
    static constexpr int kConnectCountdown = 1000;
    // Received bytes are reported in pieces of at most this size.
    static constexpr int kRecvPiece = 2047;
    // Pieces read in one turn at most: a peer that sends without pause must not keep the thread
    // from its inbox (a removal waiting there) and from the other channels.
    static constexpr int kRecvPiecesPerTurn = 64;

    // Null when the socket cannot be created. Constructed on the main thread.
    static MCNoBlockTcpChannel* createWithHostPort(const char* host, const char* port, int id,
                                                   MCLookup lookup, int countdown);
    ~MCNoBlockTcpChannel() override;

    int initWithHostPort(const char* host, const char* port) override;
    // 0, or the exception type that ends the connection. recvData also ends it (socket error) when
    // the delegate refuses a piece, since a stream with a hole cannot be cut into frames.
    int sendData() override;
    int recvData() override;
    // 0 when connected or in progress, 1 when it failed (reported by the caller).
    int connect() override;
    int reConnect() override;
    int estimateConnectingTime() override;

    // The writable turn of a connecting channel.
    void finishConnect();

    int id() const { return id_; }
    int state() const { return state_; }
    void setState(int state) { state_ = state; }
    int fd() const { return socket_ ? socket_->fd() : -1; }
    void setDelegate(MCChannelDelegate* d) { delegate_ = d; }
    MCChannelDelegate* delegate() const { return delegate_; }
    void setDataSource(MCDataSource* d) { dataSource_ = d; }
    MCDataSource* dataSource() const { return dataSource_; }

private:
    MCNoBlockTcpChannel() = default;
    void fail(int type);
    int tryAddresses(struct addrinfo* from, bool resetCountdown);

    MCSocket* socket_ = nullptr;
    int state_ = MC_STATE_NEW;
    MCDataSource* dataSource_ = nullptr;
    MCChannelDelegate* delegate_ = nullptr;
    std::string host_;
    std::string port_;
    struct addrinfo* addresses_ = nullptr;
    struct addrinfo* current_ = nullptr;
    int countdown_ = kConnectCountdown;
    int initialCountdown_ = kConnectCountdown;
    int id_ = -1;
    MCLookup lookup_ = nullptr;
};
