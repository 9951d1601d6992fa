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

class MCNetworkTask : public eng::Ref, public MCHandler, public MCChannelDelegate {
public:
    // A new autoreleased relay whose deliveries go to target; null on failure.
    static MCNetworkTask* create(MCChannelDelegate* target);
    bool init(MCChannelDelegate* target);
    ~MCNetworkTask() override;

    // The per-frame update: at most one message is delivered.
    void update(float dt);
    int handleMessage(MCMessage* message) override;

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

    MCLooper* looper_ = nullptr;
    MCChannelDelegate* target_ = nullptr;
    std::atomic<bool> paused_{false};
};
