// The TCP client.
#include "game/network/MCClientImpl.h"

#include <algorithm>
#include <cstring>

#include "game/network/MCAsyncNobDataSource.h"
#include "game/network/MCAsyncNobTask.h"
#include "game/network/MCCipherKey.h"
#include "game/network/MCNetworkTask.h"

// Carries requests from the main thread towards the network thread and brings what comes back to
// one sink. sendRequest numbers and encodes a message, and the finished frame goes into the data
// source's queue. Received bytes arrive through the relay, are cut into frames by the codec and
// reach the sink as REQUEST records; connection events take the same way as records of kind
// MC_KIND_EVENT. Data, connect and exception reports count only while their channel id is the
// current one. A hold taken per opened channel keeps the client alive until that channel's removal
// is reported.
MCClientImpl::MCClientImpl(const uint8_t* key) : codec_(this, key) {}

MCClientImpl* MCClientImpl::create(const char* host, const char* port, mc::MCClientNotify* notify,
                                   const uint8_t* key, mc::MCScheduler* scheduler) {
    if (!key) return nullptr;
    MCClientImpl* client = new MCClientImpl(key);
    if (!client->init(host, port, notify, scheduler)) {
        // No one else holds the client yet, so it is deleted outright; the destructor copes with
        // whatever part of init has run.
        delete client;
        return nullptr;
    }
    return client;
}

bool MCClientImpl::init(const char* host, const char* port, mc::MCClientNotify* notify,
                        mc::MCScheduler* scheduler) {
    if (!host || !port || !notify || !scheduler) return false;
    host_ = host;
    port_ = port;
    notify_ = notify;
    scheduler_ = scheduler;
    task_ = MCAsyncNobTask::getSharedAsyncNobTask();
    if (!task_) return false;
    dataSource_ = new MCAsyncNobDataSource(task_);
    networkTask_ = MCNetworkTask::create(this);
    if (!networkTask_) return false;
    // The relay comes autoreleased; this hold keeps it alive until the destructor releases it.
    networkTask_->retain();
    MCNetworkTask* relay = networkTask_;
    scheduler_->scheduleUpdate(networkTask_, [relay](float dt) { relay->update(dt); });
    // A channel that cannot be opened does not fail init: the client then exists with id -1 and
    // sendRequest answers -1.
    startChannel();
    return true;
}

MCClientImpl::~MCClientImpl() {
    cancelStep();
    if (networkTask_) {
        // The scheduled function keeps a bare pointer to the relay, so it must be taken off the
        // scheduler before the hold is released.
        scheduler_->unscheduleUpdate(networkTask_);
        networkTask_->release();
    }
    delete dataSource_;
}

void MCClientImpl::startChannel() {
    // Bytes of a frame cut off with the last connection belong to no frame of the next one.
    codec_.reset();
    channelId_ = task_->addChannelAsync(host_.c_str(), port_.c_str(), networkTask_, dataSource_);
    // With -1 nothing was posted, so no removal report would ever come to give a hold back.
    if (channelId_ != -1) retain();
}

void MCClientImpl::dropChannel() {
    if (channelId_ != -1) {
        // What the old channel still sends is read by no one: it must not wait in the relay,
        // ahead of the report that the channel is removed.
        networkTask_->giveUpChannel(channelId_);
        task_->removeChannelAsync(channelId_);
    }
    // From here on reports still queued for the old channel fail the id check; its hold stays
    // until onChannelRemoved.
    channelId_ = -1;
    connected_ = false;
    codec_.reset();
}

void MCClientImpl::cancelStep() {
    // scheduler_ is still null when init refused its arguments.
    if (scheduled_ && scheduler_) scheduler_->cancel(timer_);
    scheduled_ = false;
    timer_ = 0;
}

int MCClientImpl::sendRequest(int requestId, const void* data, int len, bool needResponse) {
    if (channelId_ == -1 || !connected_ || len < 0) return -1;
    int session = sequence_ + 1;
    if (!codec_.encode(1, requestId, data, len, 1, session, needResponse)) return -1;
    // The number is used up only once encoding has worked: after request 4, a failed encode leaves
    // 5 for the next request.
    sequence_ = session;
    return session;
}

long MCClientImpl::bytesWaiting() const {
    return networkTask_ ? networkTask_->bytesWaiting() : 0;
}

int MCClientImpl::reconnection(int maxTries) {
    // While a try is pending, a further call changes nothing, not even maxTries_.
    if (scheduled_ || destroyed_) return 0;
    maxTries_ = std::min(3, std::max(1, maxTries));
    // attempt_ counts the tries already begun, so 0, 1 and 2 pick 0, 2 and 5 seconds; larger
    // counts stay at 5.
    float delay = kReconnectDelays[std::min(std::max(attempt_, 0), 2)];
    scheduled_ = true;
    timer_ = scheduler_->scheduleOnce(delay, [this] { reconnectStep(); });
    return 0;
}

void MCClientImpl::reconnectStep() {
    // Cleared first, because reconnection() ignores calls while it is set and a failure of this
    // try must be able to schedule the next.
    scheduled_ = false;
    timer_ = 0;
    ++attempt_;
    // Frames still queued are sent on the new connection.
    dropChannel();
    startChannel();
}

int MCClientImpl::disconnect() {
    // A disconnected client must not reconnect behind its owner's back.
    cancelStep();
    attempt_ = 0;
    // Unlike a reconnection, a disconnect throws away the frames still queued.
    if (channelId_ != -1) dataSource_->clearAsync();
    dropChannel();
    return 0;
}

int MCClientImpl::destroy() {
    // A second pass would autorelease again and give up a hold that belongs to a channel.
    if (destroyed_) return 0;
    destroyed_ = true;
    if (channelId_ != -1) disconnect();
    cancelStep();
    autorelease();
    return 0;
}

int MCClientImpl::resume() {
    task_->notifyResumeAsync(networkTask_);
    return 0;
}

int MCClientImpl::pause() {
    task_->notifyPauseAsync(networkTask_);
    return 0;
}

void MCClientImpl::onProtobufEncodeSuccess(CBuffer* frame) {
    dataSource_->dataPushBackAsync(frame);
}

void MCClientImpl::onProtobufDecodeSuccess(int msgType, CBuffer* payload, int requestId, int sessionId,
                                           bool) {
    _tagCONTEXT_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.nSessionID = sessionId;
    REQUEST request;
    std::memset(&request, 0, sizeof(request));
    request.nKind = msgType;
    request.nRequestID = requestId;
    if (payload) {
        uint32_t n = payload->GetBufferLen();
        if (n > 0) {
            request.pData = new char[n];
            payload->Read(request.pData, n);
            request.nDataLen = static_cast<int>(n);
        }
        // The payload belongs to this method, so it is deleted even when empty; pData then stays
        // null and nDataLen 0.
        delete payload;
    }
    notify_->onDataReceived(this, &head, &request);
    ZubClearRequest(&request);
}

void MCClientImpl::deliverEvent(int code) {
    _tagCONTEXT_HEAD head;
    std::memset(&head, 0, sizeof(head));
    REQUEST request;
    std::memset(&request, 0, sizeof(request));
    request.nKind = MC_KIND_EVENT;
    request.nRequestID = code;
    notify_->onDataReceived(this, &head, &request);
}

int MCClientImpl::onDataRecived(const char* data, int len, int channelId) {
    if (channelId_ == -1 || channelId != channelId_) return 0;
    // Decoding can call the sink, which may disconnect or replace the channel; the second id check
    // keeps a failure of the old stream from being blamed on the new one.
    if (codec_.decode(data, len) < 0 && channelId == channelId_) {
        // The stream can no longer be cut into frames: the link is as good as lost.
        onException(channelId, MC_EXC_SOCKET);
    }
    return 0;
}

int MCClientImpl::onDataSent(int) {
    return 0;
}

int MCClientImpl::onConnected(int channelId) {
    if (channelId_ == -1 || channelId != channelId_) return 0;
    // A working link ends the series, so the next one starts again without delay.
    attempt_ = 0;
    connected_ = true;
    deliverEvent(MC_EVENT_CONNECTED);
    return 0;
}

int MCClientImpl::onException(int channelId, int type) {
    // A late event of a channel already replaced or removed says nothing about the current one.
    if (channelId_ == -1 || channelId != channelId_) return 0;
    connected_ = false;
    // Inside a series the sink is not told of failures before the last. With maxTries_ 3, the
    // first failed try schedules one after 2 s, the second one after 5 s, and the third falls
    // through to the report below. A failure outside a series has attempt_ 0 and is reported at
    // once.
    if (attempt_ > 0 && attempt_ < maxTries_) {
        reconnection(maxTries_);
        return 0;
    }
    // Reset before the sink is told, since it may call reconnection() from inside the event and
    // must get a fresh series.
    attempt_ = 0;
    // An unreadable connect result is a failed connect too: the sinks retry on 2.
    int code = type == MC_EXC_CLOSED ? MC_EVENT_CLOSED : MC_EVENT_FAILED;
    int id = channelId_;
    deliverEvent(code);
    // The sink may have disconnected or replaced the channel already.
    if (channelId_ == id) dropChannel();
    return 0;
}

int MCClientImpl::onChannelRemoved(int) {
    // The id is not checked: a replaced channel has its own hold from startChannel, which must be
    // given back too.
    autorelease();
    return 0;
}

namespace mc {

namespace {
MCScheduler* g_scheduler = nullptr;
uint8_t g_key[16];
bool g_hasKey = false;
}  // namespace

void setMainScheduler(MCScheduler* scheduler) {
    g_scheduler = scheduler;
}
MCScheduler* mainScheduler() {
    return g_scheduler;
}

bool MCClientFactory::setCipherKey(const std::string& hex) {
    g_hasKey = MCParseCipherKey(hex, g_key);
    // A failed parse leaves g_key as it was, so the previous key is wiped here.
    if (!g_hasKey) std::memset(g_key, 0, sizeof(g_key));
    return g_hasKey;
}

bool MCClientFactory::hasCipherKey() {
    return g_hasKey;
}

MCClient* MCClientFactory::createClient(const char* host, const char* port, MCClientNotify* notify) {
    if (!g_hasKey) return nullptr;
    return MCClientImpl::create(host, port, notify, g_key, g_scheduler);
}

void MCLibaray::pugeMcLibaray() {
    MCAsyncNobTask::pugeAsyncNobTask();
}

}  // namespace mc
