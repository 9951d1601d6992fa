// The one network thread: its inbox, its channels and the select loop that drives them.
#pragma once

#include <sys/select.h>

#include <atomic>
#include <map>

#include "game/network/MCLooper.h"
#include "game/network/MCNoBlockTcpChannel.h"
#include "game/network/MCThread.h"

class MCAsyncNobDataSource;

// Inbox message kinds.
enum {
    MC_MSG_ADD_CHANNEL = 1,
    MC_MSG_REMOVE_CHANNEL = 2,
    MC_MSG_PUSH_BUFFER = 4,
    MC_MSG_CLEAR_DATA = 6,
    MC_MSG_STOP = 7,
    MC_MSG_PAUSE = 8,
    MC_MSG_RESUME = 9,
};

class MCAsyncNobTask : public MCRunnable, public MCHandler {
public:
    // The process-wide task; the first call starts the network thread. Main thread only.
    static MCAsyncNobTask* getSharedAsyncNobTask();
    // Stops and joins the thread and forgets the task.
    static void pugeAsyncNobTask();

    // The new channel's id, or -1 when its socket cannot be created (nothing is posted then).
    int addChannelAsync(const char* host, const char* port, MCChannelDelegate* delegate,
                        MCDataSource* dataSource);
    void removeChannelAsync(int id);
    void notifyPauseAsync(MCChannelDelegate* delegate);
    void notifyResumeAsync(MCChannelDelegate* delegate);
    void stopAsync();
    // 0, or 1 when the inbox refused the message (it is freed then).
    int post(int type, int first, void* object, void* data = nullptr, void (*freeData)(void*) = nullptr);

    void run() override;
    int handleMessage(MCMessage* message) override;

    // For tests: the lookup and connect countdown given to channels created from now on.
    void setLookup(MCLookup lookup) { lookup_ = lookup; }
    void setConnectCountdown(int idleSelects) { countdown_ = idleSelects; }

    ~MCAsyncNobTask() override;

private:
    MCAsyncNobTask() = default;
    void turn();
    // The wake-up: a pipe whose read end is in every select, so that a message posted while the
    // thread waits is taken at once instead of after the time-out. Without it (the pipe could not
    // be made) the thread waits out its time-outs as before.
    void openWake();
    void wake();
    void drainWake();
    bool wakeReady(fd_set* readSet) const;
    // Waits up to ms for a post (sleeps without the wake-up).
    void idle(int ms);

    MCLooper* inbox_ = nullptr;
    std::map<int, MCNoBlockTcpChannel*> channels_;
    std::atomic<bool> stop_{false};
    std::atomic<int> idCounter_{0};
    MCThread* thread_ = nullptr;
    MCLookup lookup_ = nullptr;
    int countdown_ = MCNoBlockTcpChannel::kConnectCountdown;
    int wake_[2] = {-1, -1};
};
