// The TCP client: numbers requests, relays messages and connection events to its sink, reconnects on request.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "game/network/MCChannel.h"
#include "game/network/MCClient.h"
#include "game/network/MCScheduler.h"
#include "game/network/protobuf_codec.h"

class MCAsyncNobDataSource;
class MCAsyncNobTask;
class MCNetworkTask;

// Ownership: one hold for the creator (given up by destroy()) and one per
// channel opened, given up when the network thread reports it removed; holds
// are given up at the end of the frame. All operations run on the main thread.
class MCClientImpl : public eng::Ref,
                     public mc::MCClient,
                     public qz::mobile_proxy::protobuf_codec_delegate,
                     public MCChannelDelegate {
public:
    // Seconds before each try of a reconnection series.
    static constexpr float kReconnectDelays[3] = {0.0f, 2.0f, 5.0f};

    // Null when init fails. key: the 16-byte cipher key shared with the server.
    static MCClientImpl* create(const char* host, const char* port, mc::MCClientNotify* notify,
                                const uint8_t* key, mc::MCScheduler* scheduler);
    bool init(const char* host, const char* port, mc::MCClientNotify* notify, mc::MCScheduler* scheduler);

    int sendRequest(int requestId, const void* data, int len, bool needResponse) override;
    int reconnection(int maxTries) override;
    int disconnect() override;
    int destroy() override;
    int resume() override;
    int pause() override;

    void onProtobufDecodeSuccess(int msgType, CBuffer* payload, int requestId, int sessionId,
                                 bool echoWait) override;
    void onProtobufEncodeSuccess(CBuffer* frame) override;

    int onDataRecived(const char* data, int len, int channelId) override;
    int onDataSent(int channelId) override;
    int onException(int channelId, int type) override;
    int onConnected(int channelId) override;
    int onChannelRemoved(int channelId) override;
    int onResume() override { return 0; }
    int onPause() override { return 0; }
    bool isPaused() override { return false; }

    int channelId() const { return channelId_; }
    bool connected() const { return connected_; }
    bool reconnectionScheduled() const { return scheduled_; }
    // Bytes the network thread has received that the coming frames have still to decode.
    long bytesWaiting() const;

private:
    MCClientImpl(const uint8_t* key);
    ~MCClientImpl() override;
    void startChannel();
    void reconnectStep();
    void cancelStep();
    void deliverEvent(int code);
    void dropChannel();

    MCAsyncNobDataSource* dataSource_ = nullptr;
    MCNetworkTask* networkTask_ = nullptr;
    int channelId_ = -1;
    qz::mobile_proxy::protobuf_codec codec_;
    mc::MCClientNotify* notify_ = nullptr;
    int sequence_ = 0;
    int attempt_ = 0;
    int maxTries_ = 3;
    bool scheduled_ = false;
    bool connected_ = false;
    std::string host_;
    std::string port_;

    MCAsyncNobTask* task_ = nullptr;
    mc::MCScheduler* scheduler_ = nullptr;
    int timer_ = 0;
    bool destroyed_ = false;
};
