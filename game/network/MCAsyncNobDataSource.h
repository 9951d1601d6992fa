// The queue of outgoing frames of one TCP client; its content belongs to the network thread.
#pragma once

#include <deque>

#include "game/network/MCChannel.h"

class MCAsyncNobTask;

class MCAsyncNobDataSource : public MCDataSource {
public:
    explicit MCAsyncNobDataSource(MCAsyncNobTask* task) : task_(task) {}
    ~MCAsyncNobDataSource() override { clear(); }

    CBuffer* waitingData() override { return queue_.empty() ? nullptr : queue_.front(); }
    bool isEmpty() override { return queue_.empty(); }
    int dataPushBack(CBuffer* buffer) override;
    void dataPopFront() override;
    void clear() override;

    // Main-thread side: hand a frame over / drop every queued frame, through the task's inbox.
    void dataPushBackAsync(CBuffer* buffer);
    void clearAsync();

private:
    MCAsyncNobTask* task_;
    std::deque<CBuffer*> queue_;
};
