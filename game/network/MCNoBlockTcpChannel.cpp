// One non-blocking TCP connection: connect, send the queued frames, receive in pieces.
#include "game/network/MCNoBlockTcpChannel.h"

#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

// Resolves the host, tries its addresses until one connect succeeds or is pending, then moves
// bytes between the socket, the delegate and the data source. connect() and reConnect() share
// tryAddresses(); a pending attempt ends either in finishConnect(), once the socket is writable,
// or when estimateConnectingTime() has used up the countdown. Those two report failure to the
// delegate themselves, while connect(), recvData() and sendData() return a code and leave the
// closing to the caller.
MCNoBlockTcpChannel* MCNoBlockTcpChannel::createWithHostPort(const char* host, const char* port, int id,
                                                             MCLookup lookup, int countdown) {
    MCSocket* socket = MCSocket::createWithNoBlockTcp();
    if (!socket) return nullptr;
    MCNoBlockTcpChannel* c = new MCNoBlockTcpChannel();
    c->socket_ = socket;
    c->id_ = id;
    c->lookup_ = lookup ? lookup : MCSocket::getaddrinfo;
    c->initialCountdown_ = c->countdown_ = countdown > 0 ? countdown : kConnectCountdown;
    c->initWithHostPort(host, port);
    return c;
}

MCNoBlockTcpChannel::~MCNoBlockTcpChannel() {
    delete socket_;
    MCSocket::freeaddrinfo(addresses_);
}

int MCNoBlockTcpChannel::initWithHostPort(const char* host, const char* port) {
    host_ = host ? host : "";
    port_ = port ? port : "";
    return 1;
}

// The state is closed before the delegate hears of it, so a delegate that looks at the channel
// sees it ended.
void MCNoBlockTcpChannel::fail(int type) {
    state_ = MC_STATE_CLOSED;
    if (delegate_) delegate_->onException(id_, type);
}

int MCNoBlockTcpChannel::tryAddresses(struct addrinfo* from, bool resetCountdown) {
    bool first = true;
    // current_ stays on the address in use when this returns 0 and is null once the list is used
    // up; reConnect() then starts again from the head.
    for (current_ = from; current_; current_ = current_->ai_next) {
        // A socket whose connect failed is in no defined state: each address gets a fresh one.
        if (!first || !socket_) {
            // Deleting the socket closes its descriptor, so fd() can give another number
            // afterwards.
            delete socket_;
            socket_ = MCSocket::createWithNoBlockTcp();
            if (!socket_) return 1;
        }
        first = false;
        if (socket_->connect(current_->ai_addr, current_->ai_addrlen) == 0) {
            state_ = MC_STATE_CONNECTED;
            if (delegate_) delegate_->onConnected(id_);
            return 0;
        }
        int e = MCSocket::getError();
        if (e == EINPROGRESS || e == EAGAIN) {
            // Only connect() asks for a full countdown; reConnect() goes on with what is left, so
            // repeated attempts share one time limit.
            if (resetCountdown) countdown_ = initialCountdown_;
            state_ = MC_STATE_CONNECTING;
            return 0;
        }
    }
    return 1;
}

int MCNoBlockTcpChannel::connect() {
    struct addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    MCSocket::freeaddrinfo(addresses_);
    addresses_ = nullptr;
    if (lookup_(host_.c_str(), port_.c_str(), &hints, &addresses_) != 0 || !addresses_) {
        addresses_ = nullptr;
        return 1;
    }
    return tryAddresses(addresses_, true);
}

int MCNoBlockTcpChannel::reConnect() {
    state_ = MC_STATE_NEW;
    return tryAddresses(current_ ? current_ : addresses_, false);
}

int MCNoBlockTcpChannel::estimateConnectingTime() {
    // With a countdown of 3 the first two calls only count down and the third one fails the
    // channel.
    if (countdown_-- <= 1) fail(MC_EXC_SOCKET);
    return 0;
}

void MCNoBlockTcpChannel::finishConnect() {
    int error = 0;
    // Writability says only that the attempt has ended; the socket's pending error tells success
    // (0) from a refused or timed-out connect.
    if (socket_->pendingError(&error) != 0) {
        fail(MC_EXC_UNREADABLE);
        return;
    }
    if (error != 0) {
        fail(MC_EXC_SOCKET);
        return;
    }
    state_ = MC_STATE_CONNECTED;
    if (delegate_) delegate_->onConnected(id_);
}

int MCNoBlockTcpChannel::recvData() {
    char piece[kRecvPiece + 1];
    for (int pieces = 0; pieces < kRecvPiecesPerTurn; ++pieces) {
        // The buffer has one byte more than recv() may fill, so each piece is followed by a zero
        // byte.
        std::memset(piece, 0, sizeof(piece));
        ssize_t n = socket_->recv(piece, kRecvPiece);
        if (n > 0) {
            if (delegate_ && delegate_->onDataRecived(piece, static_cast<int>(n), id_) != 0)
                return MC_EXC_SOCKET;
            continue;
        }
        if (n == 0) return MC_EXC_CLOSED;
        int e = MCSocket::getError();
        if (e == EAGAIN || e == EWOULDBLOCK || e == EINPROGRESS) return 0;
        return MC_EXC_SOCKET;
    }
    // At most 64 * 2047 = 131008 bytes are taken in one turn.
    return 0;  // the rest is read in the next turns
}

int MCNoBlockTcpChannel::sendData() {
    if (!dataSource_) return 0;
    CBuffer* front = dataSource_->waitingData();
    if (!front) return 0;
    for (;;) {
        uint32_t len = front->GetBufferLen();
        // An empty frame is popped and reported as sent without touching the socket.
        if (len == 0) {
            dataSource_->dataPopFront();
            if (delegate_) delegate_->onDataSent(id_);
            return 0;
        }
        ssize_t n = socket_->send(front->GetBuffer(), len);
        if (n < 0) {
            int e = MCSocket::getError();
            if (e == EAGAIN || e == EWOULDBLOCK || e == EINPROGRESS) {
                state_ = MC_STATE_WOULD_BLOCK;
                return 0;
            }
            return MC_EXC_SOCKET;
        }
        if (static_cast<uint32_t>(n) == len) {
            dataSource_->dataPopFront();
            if (delegate_) delegate_->onDataSent(id_);
            return 0;
        }
        // After a partial send only the unsent tail stays in front: of 5000 bytes with 3000 taken,
        // 2000 remain, and a later turn resumes there if the socket blocks.
        front->Delete(static_cast<uint32_t>(n));
    }
}
