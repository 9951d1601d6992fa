// Main-thread relay of one TCP client.
#include "game/network/MCNetworkTask.h"

#include <new>

#include "engine/base/Log.h"

// Moves what happens on the network thread over to the client on the main thread. The reports
// about a channel become messages in looper_, and update, run by the scheduler, pops them and
// calls the matching method of target_. held_ is the count of data bytes queued: it grows when a
// piece is queued, shrinks when the piece is popped or discarded, and limits how much may pile up
// unread. Data of channels given up is skipped, while their other reports still get through.
MCNetworkTask* MCNetworkTask::create(MCChannelDelegate* target) {
    return eng::createAutoreleased<MCNetworkTask>(target);
}

bool MCNetworkTask::init(MCChannelDelegate* target) {
    target_ = target;
    looper_ = MCLooper::create();
    return looper_ != nullptr;
}

MCNetworkTask::~MCNetworkTask() {
    delete looper_;
}

void MCNetworkTask::update(float) {
    while (MCMessage* m = looper_->popMessage()) {
        bool stale = false;
        if (m->type == MC_MAIN_DATA) {
            // Stale pieces are subtracted too, since they were counted when queued.
            held_ -= m->first;
            stale = givenUp(m->second);
        }
        // The report that a frame went out hands the game nothing; taking the frame's delivery it
        // would hold the reply queued right behind it back by one more frame.
        const bool counts = !stale && m->type != MC_MAIN_SENT;
        if (!stale) handleMessage(m);
        delete m;
        // One message that counts ends the call: from sent, data, data the first two are handled
        // and the last waits for the next update.
        if (counts) return;
    }
}

void MCNetworkTask::giveUpChannel(int channelId) {
    // The mark only rises: giving up 5 and then 3 leaves it at 5.
    if (channelId > givenUpTo_) givenUpTo_ = channelId;
}

long MCNetworkTask::bytesWaiting() {
    return looper_->sum([this](const MCMessage& m) {
        return m.type == MC_MAIN_DATA && !givenUp(m.second) ? static_cast<long>(m.first) : 0L;
    });
}

int MCNetworkTask::handleMessage(MCMessage* m) {
    if (!target_) return 0;
    switch (m->type) {
        case MC_MAIN_DATA:
            return target_->onDataRecived(static_cast<const char*>(m->data), m->first, m->second);
        case MC_MAIN_SENT:
            return target_->onDataSent(m->first);
        case MC_MAIN_EXCEPTION:
            // Exceptions carry the type in first and the channel in second; the sent, connected
            // and removed messages carry the channel in first.
            return target_->onException(m->second, m->first);
        case MC_MAIN_CONNECTED:
            return target_->onConnected(m->first);
        case MC_MAIN_REMOVED:
            return target_->onChannelRemoved(m->first);
        default:
            return 0;
    }
}

int MCNetworkTask::post(int type, int first, int second, void* data) {
    MCMessage* m = new (std::nothrow) MCMessage();
    if (!m) {
        // post owns data from the moment it is called, so callers must not free it when 1 comes
        // back.
        mc_freeBytes(data);
        return 1;
    }
    m->type = type;
    m->first = first;
    m->second = second;
    m->data = data;
    m->freeData = data ? mc_freeBytes : nullptr;
    m->target = target_;
    return looper_->pushMessage(m);
}

int MCNetworkTask::onDataRecived(const char* data, int len, int channelId) {
    if (givenUp(channelId)) return 0;  // nobody will read it
    if (held_ + len > kMaxHeldBytes) {
        // The pieces held are of a link about to be broken: they go now, so the lost-link report
        // is the next thing the client hears.
        long dropped = 0;
        looper_->discard([&](const MCMessage& m) {
            if (m.type != MC_MAIN_DATA || m.second != channelId) return false;
            // Discarded pieces never reach update, so their bytes are added up here and taken off
            // held_ afterwards.
            dropped += m.first;
            return true;
        });
        held_ -= dropped;
        eng::log(
            "network: channel %d: the server sent more than %ld bytes the game has not read yet; "
            "link dropped",
            channelId, kMaxHeldBytes);
        return 1;
    }
    char* copy = mc_memndup(data, len);
    if (!copy) return 1;
    // Counted before posting, because the main thread may pop the piece and subtract its length as
    // soon as it is queued; a failed post takes it back.
    held_ += len;
    if (post(MC_MAIN_DATA, len, channelId, copy) != 0) {
        held_ -= len;
        return 1;
    }
    return 0;
}

int MCNetworkTask::onDataSent(int channelId) {
    return post(MC_MAIN_SENT, channelId, 0);
}
int MCNetworkTask::onException(int channelId, int type) {
    return post(MC_MAIN_EXCEPTION, type, channelId);
}
int MCNetworkTask::onConnected(int channelId) {
    return post(MC_MAIN_CONNECTED, channelId, 0);
}
int MCNetworkTask::onChannelRemoved(int channelId) {
    return post(MC_MAIN_REMOVED, channelId, 0);
}

int MCNetworkTask::onResume() {
    paused_ = false;
    return 0;
}

int MCNetworkTask::onPause() {
    paused_ = true;
    return 0;
}
