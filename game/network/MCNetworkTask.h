// Main-thread relay of one TCP client: the network thread posts channel events, each frame delivers one.
#pragma once

#include <atomic>

#include "engine/base/Ref.h"
#include "game/network/MCChannel.h"
#include "game/network/MCLooper.h"

// Main-side message kinds.
enum {
    MC_MAIN_DATA = 1,
    MC_MAIN_SENT = 2,
    MC_MAIN_EXCEPTION = 3,
    MC_MAIN_CONNECTED = 4,
    MC_MAIN_REMOVED = 5,
};

// What the relay holds is bounded: a server that sends faster than one piece a frame would
// otherwise fill memory, and every queued piece would stand between the client and the report
// that its channel is gone.
class MCNetworkTask : public eng::Ref, public MCHandler, public MCChannelDelegate {
public:
    // Received bytes waiting for the main thread; a piece that would pass this breaks the link.
    static constexpr long kMaxHeldBytes = 4L << 20;

    // A new autoreleased relay whose deliveries go to target; null on failure.
    static MCNetworkTask* create(MCChannelDelegate* target);
    bool init(MCChannelDelegate* target);
    ~MCNetworkTask() override;

    // The per-frame update: at most one message is delivered. Pieces of a given-up channel are
    // freed, and reports of frames sent are handed on, on the way without taking the frame's
    // delivery.
    void update(float dt);
    // Main thread: the client no longer wants pieces of this channel (or of any earlier one, since
    // a client's channel ids only grow); those queued go at the next update, later ones are not kept.
    void giveUpChannel(int channelId);
    int handleMessage(MCMessage* message) override;
    // Received bytes of channels not given up that are queued for the coming updates.
    long bytesWaiting();

    // Network-thread side: each call posts one message.
    int onDataRecived(const char* data, int len, int channelId) override;
    int onDataSent(int channelId) override;
    int onException(int channelId, int type) override;
    int onConnected(int channelId) override;
    int onChannelRemoved(int channelId) override;
    int onResume() override;
    int onPause() override;
    bool isPaused() override { return paused_; }

    MCNetworkTask() = default;

private:
    int post(int type, int first, int second, void* data = nullptr);
    bool givenUp(int channelId) const { return channelId <= givenUpTo_; }

    MCLooper* looper_ = nullptr;
    MCChannelDelegate* target_ = nullptr;
    std::atomic<bool> paused_{false};
    std::atomic<long> held_{0};
    std::atomic<int> givenUpTo_{0};
};
