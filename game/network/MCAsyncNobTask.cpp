// The network thread's loop, inbox and outgoing-frame queues.
#include "game/network/MCAsyncNobTask.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

#include <mutex>
#include <new>

#include "game/network/MCAsyncNobDataSource.h"

namespace {

// Runs one shared network thread that polls its channels with select, while other threads hand it
// work as messages in an inbox. A post also writes to a pipe that select watches, so a waiting
// loop wakes up early. The loop alternates between the inbox and one turn over the channels, which
// finishes connects, receives, sends and tells delegates about failures. Ownership of channels and
// frames moves with the messages, so the queues and the channel map need no lock of their own.
MCAsyncNobTask* g_task = nullptr;
// Covers both creation and tear-down, so two first callers cannot start two threads. It stays held
// during the join, so code on the network thread must not call either static method then.
std::mutex g_taskMutex;

void freeBuffer(void* buffer) {
    delete static_cast<CBuffer*>(buffer);
}

// A failed channel is marked closed before its delegate hears of it, so no later turn selects it again.
void closeOnException(MCNoBlockTcpChannel* c, int type) {
    c->setState(MC_STATE_CLOSED);
    if (c->delegate()) c->delegate()->onException(c->id(), type);
}

}  // namespace

MCAsyncNobTask* MCAsyncNobTask::getSharedAsyncNobTask() {
    std::lock_guard<std::mutex> lock(g_taskMutex);
    if (g_task) return g_task;
    MCAsyncNobTask* task = new MCAsyncNobTask();
    task->inbox_ = MCLooper::create();
    // The pipe is opened before the thread starts, so the loop sees its final descriptors from the
    // first turn.
    task->openWake();
    if (task->inbox_) task->thread_ = MCThread::create(task);
    if (!task->thread_) {
        delete task;
        return nullptr;
    }
    // Published after the thread exists; a failed start leaves g_task null, and a later call tries
    // again.
    g_task = task;
    return g_task;
}

void MCAsyncNobTask::pugeAsyncNobTask() {
    std::lock_guard<std::mutex> lock(g_taskMutex);
    if (!g_task) return;
    // The loop uses the inbox and channels until it returns, so the task may be deleted only after
    // the join.
    g_task->stopAsync();
    g_task->thread_->join();
    delete g_task;
    g_task = nullptr;
}

MCAsyncNobTask::~MCAsyncNobTask() {
    // Channels still registered are freed here without an onChannelRemoved call.
    for (auto& entry : channels_) delete entry.second;
    delete inbox_;
    delete thread_;
    for (int fd : wake_)
        if (fd >= 0) close(fd);
}

void MCAsyncNobTask::openWake() {
    // Non-blocking ends keep a poster from hanging on a full pipe and let draining stop when it is
    // empty. A descriptor of FD_SETSIZE or more cannot go into an fd_set, so it counts as a
    // failure and both ends become -1.
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) == 0 && wake_[0] < FD_SETSIZE) return;
    for (int& fd : wake_) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

void MCAsyncNobTask::wake() {
    if (wake_[1] < 0) return;
    const char one = 1;
    // A full pipe is readable already: the byte that did not fit is not needed.
    ssize_t ignored = write(wake_[1], &one, 1);
    (void)ignored;
}

void MCAsyncNobTask::drainWake() {
    char bytes[64];
    // Several posts may have left a byte each. All are taken, or the next select would return at
    // once for messages already handled.
    while (read(wake_[0], bytes, sizeof(bytes)) > 0) {
    }
}

bool MCAsyncNobTask::wakeReady(fd_set* readSet) const {
    return wake_[0] >= 0 && FD_ISSET(wake_[0], readSet);
}

void MCAsyncNobTask::idle(int ms) {
    // Without a pipe nothing can cut the wait short, so a message may wait for the full time.
    if (wake_[0] < 0) {
        usleep(static_cast<useconds_t>(ms) * 1000);
        return;
    }
    fd_set readSet;
    FD_ZERO(&readSet);
    FD_SET(wake_[0], &readSet);
    // The whole time goes into the microseconds field, so ms must stay below 1000; 100 gives
    // 100000.
    struct timeval timeout = {0, ms * 1000};
    if (MCSocket::select(wake_[0] + 1, &readSet, nullptr, nullptr, &timeout) > 0) drainWake();
}

// Returns 0 when the message is queued, else 1. data is given up in both cases, so callers must
// not free it after a refusal, while object stays theirs to clean up.
int MCAsyncNobTask::post(int type, int first, void* object, void* data, void (*freeData)(void*)) {
    MCMessage* m = new (std::nothrow) MCMessage();
    if (!m) {
        if (freeData && data) freeData(data);
        return 1;
    }
    m->type = type;
    m->first = first;
    m->object = object;
    m->data = data;
    m->freeData = freeData;
    m->target = this;
    if (inbox_->pushMessage(m) != 0) return 1;
    // Woken after the push, so the loop finds the message when it looks.
    wake();
    return 0;
}

int MCAsyncNobTask::addChannelAsync(const char* host, const char* port, MCChannelDelegate* delegate,
                                    MCDataSource* dataSource) {
    int id = idCounter_ + 1;
    MCNoBlockTcpChannel* channel =
        MCNoBlockTcpChannel::createWithHostPort(host, port, id, lookup_, countdown_);
    if (!channel) return -1;
    // A failed creation uses up no id, but a refused post does.
    idCounter_ = id;
    // Both are set before the post, because the network thread may take the channel as soon as it
    // is queued.
    channel->setDelegate(delegate);
    channel->setDataSource(dataSource);
    if (post(MC_MSG_ADD_CHANNEL, 0, channel) != 0) {
        delete channel;
        return -1;
    }
    // The channel now belongs to the network thread, so the caller gets an id instead of a
    // pointer. A later connect failure arrives through the delegate.
    return id;
}

void MCAsyncNobTask::removeChannelAsync(int id) {
    post(MC_MSG_REMOVE_CHANNEL, id, nullptr);
}
void MCAsyncNobTask::notifyPauseAsync(MCChannelDelegate* delegate) {
    post(MC_MSG_PAUSE, 0, delegate);
}
void MCAsyncNobTask::notifyResumeAsync(MCChannelDelegate* delegate) {
    post(MC_MSG_RESUME, 0, delegate);
}
void MCAsyncNobTask::stopAsync() {
    post(MC_MSG_STOP, 0, nullptr);
}

int MCAsyncNobTask::handleMessage(MCMessage* m) {
    switch (m->type) {
        case MC_MSG_ADD_CHANNEL: {
            auto* channel = static_cast<MCNoBlockTcpChannel*>(m->object);
            // Registered before connecting, so a channel that fails stays in the map as closed
            // until a remove message deletes it.
            channels_[channel->id()] = channel;
            // connect() reports its own immediate success; a failure is reported here, once.
            if (channel->connect() == 1) closeOnException(channel, MC_EXC_SOCKET);
            break;
        }
        case MC_MSG_REMOVE_CHANNEL: {
            auto it = channels_.find(m->first);
            if (it == channels_.end()) break;
            // Saved before the channel is deleted; the delegate is told after the erase, when the
            // id is already gone from the map.
            MCChannelDelegate* delegate = it->second->delegate();
            delete it->second;
            channels_.erase(it);
            if (delegate) delegate->onChannelRemoved(m->first);
            break;
        }
        case MC_MSG_PUSH_BUFFER: {
            auto* source = static_cast<MCDataSource*>(m->object);
            // Data still set is freed with the message, so the pointer is cleared once the queue
            // owns the buffer.
            if (source->dataPushBack(static_cast<CBuffer*>(m->data)) == 0) m->data = nullptr;  // now queued
            break;
        }
        case MC_MSG_CLEAR_DATA:
            static_cast<MCDataSource*>(m->object)->clear();
            break;
        case MC_MSG_STOP:
            stop_ = true;
            break;
        case MC_MSG_PAUSE:
            static_cast<MCChannelDelegate*>(m->object)->onPause();
            break;
        case MC_MSG_RESUME:
            static_cast<MCChannelDelegate*>(m->object)->onResume();
            break;
        default:
            break;
    }
    return 0;
}

void MCAsyncNobTask::run() {
    while (!stop_) {
        inbox_->excute(*this);
        // Checked again so that a stop message ends the loop without one more wait in select.
        if (stop_) return;
        turn();
    }
}

// Makes one select pass: sorts the channels into descriptor sets by state, waits briefly, then
// serves those that are ready.
void MCAsyncNobTask::turn() {
    if (channels_.empty()) {
        idle(100);
        return;
    }
    fd_set readSet, writeSet, exceptSet;
    FD_ZERO(&readSet);
    FD_ZERO(&writeSet);
    FD_ZERO(&exceptSet);
    int highest = -1;
    bool any = false;
    for (auto& entry : channels_) {
        MCNoBlockTcpChannel* c = entry.second;
        int fd = c->fd();
        int state = c->state();
        if (state == MC_STATE_CLOSED || fd < 0 || fd >= FD_SETSIZE) continue;
        // A socket turns writable when its connect has finished or when a full send buffer has
        // room again, so both states wait for writing.
        if (state == MC_STATE_CONNECTING || state == MC_STATE_WOULD_BLOCK) {
            FD_SET(fd, &writeSet);
        } else if (state == MC_STATE_CONNECTED) {
            // While frames are queued the channel is watched for writing instead of reading;
            // incoming data is picked up once its queue is empty.
            if (c->dataSource() && !c->dataSource()->isEmpty())
                FD_SET(fd, &writeSet);
            else
                FD_SET(fd, &readSet);
        } else {
            continue;  // a new channel has not been connected yet
        }
        FD_SET(fd, &exceptSet);
        if (fd > highest) highest = fd;
        any = true;
    }
    // With no channel to watch, waiting on the pipe keeps the loop from spinning.
    if (!any) {
        idle(100);
        return;
    }
    if (wake_[0] >= 0) {
        FD_SET(wake_[0], &readSet);
        if (wake_[0] > highest) highest = wake_[0];
    }
    // Messages still queued are taken in the next turns without waiting for the channels.
    const bool queued = inbox_->sum([](const MCMessage&) { return 1L; }) > 0;
    struct timeval timeout = {0, queued ? 0 : 10 * 1000};
    int ready = MCSocket::select(highest + 1, &readSet, &writeSet, &exceptSet, &timeout);
    if (ready == 0) {
        // Only a select that waited its whole time-out is an idle one of a connect's countdown.
        if (queued) return;
        for (auto& entry : channels_) {
            if (entry.second->state() == MC_STATE_CONNECTING) entry.second->estimateConnectingTime();
        }
        return;
    }
    if (ready < 0) return;
    if (wakeReady(&readSet)) {
        drainWake();
        // A post woke the select: with no channel ready the turn ends and the message is taken now.
        if (--ready == 0) return;
    }
    // The map does not change during this loop: removals arrive as messages, which are handled
    // between turns, so a delegate may ask for one from its callback.
    for (auto& entry : channels_) {
        MCNoBlockTcpChannel* c = entry.second;
        int fd = c->fd();
        if (fd < 0 || fd >= FD_SETSIZE || c->state() == MC_STATE_CLOSED) continue;
        if (FD_ISSET(fd, &readSet)) {
            // A non-zero result doubles as the exception type given to the delegate. The continue
            // keeps the same failure from being reported again through exceptSet.
            int r = c->recvData();
            if (r != 0) {
                closeOnException(c, r);
                continue;
            }
        }
        if (FD_ISSET(fd, &writeSet)) {
            if (c->state() == MC_STATE_CONNECTING) {
                c->finishConnect();
                // A connect that has just succeeded falls through to sendData in the same turn;
                // any other outcome waits.
                if (c->state() != MC_STATE_CONNECTED) continue;
            } else if (c->state() == MC_STATE_WOULD_BLOCK) {
                // Back to connected, so that the interrupted sending is tried again below.
                c->setState(MC_STATE_CONNECTED);
            }
            if (c->state() == MC_STATE_CONNECTED && c->sendData() != 0) {
                closeOnException(c, MC_EXC_SOCKET);
                continue;
            }
        }
        if (FD_ISSET(fd, &exceptSet)) closeOnException(c, MC_EXC_SOCKET);
    }
}

// Takes ownership when it returns 0; a null buffer is refused with 1.
int MCAsyncNobDataSource::dataPushBack(CBuffer* buffer) {
    if (!buffer) return 1;
    queue_.push_back(buffer);
    return 0;
}

void MCAsyncNobDataSource::dataPopFront() {
    if (queue_.empty()) return;
    // Popping also frees the frame, so a pointer obtained from waitingData must not be used
    // afterwards.
    delete queue_.front();
    queue_.pop_front();
}

void MCAsyncNobDataSource::clear() {
    while (!queue_.empty()) dataPopFront();
}

// The caller gives the buffer up in each case; without a task it is deleted at once.
void MCAsyncNobDataSource::dataPushBackAsync(CBuffer* buffer) {
    if (!task_) {
        delete buffer;
        return;
    }
    // A refused post frees the buffer with the message.
    task_->post(MC_MSG_PUSH_BUFFER, 0, this, buffer, freeBuffer);
}

void MCAsyncNobDataSource::clearAsync() {
    if (task_) task_->post(MC_MSG_CLEAR_DATA, 0, this);
}
