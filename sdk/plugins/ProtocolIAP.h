// The in-app payment protocol of the plug-in framework, its result listener and the desktop stand-in.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/plugins/PluginProtocol.h"

namespace plugins {

// What a payment ended with. A plug-in may report other values (a time-out, say): they mean none of these.
enum PayResultCode : int { kPaySuccess = 0, kPayFail = 1, kPayCancel = 2 };

// Everything a payment needs, as the caller fills it; the plug-in hands it back with its result.
typedef std::map<std::string, std::string> TProductInfo;

class PayResultListener {
public:
    virtual ~PayResultListener() = default;
    // Called on the plug-in's own thread, not necessarily the main one: copy what is kept, touch no node.
    // The message is valid during the call only.
    virtual void onPayResult(PayResultCode code, const char* message, const TProductInfo& product) = 0;
};

// The desktop stand-in pays for nothing: it records what it was asked (in memory and as one log line)
// and answers from a thread of its own, as the settings-store key "plugin_pay_result" says at the moment
// of the payment: "success", "failure" or "cancel" (the default; any other value is taken as it).
// The answering thread belongs to the plug-in: destroying the plug-in drops the answers not yet given
// and waits for the one being given, so no answer arrives after the plug-in is gone.
class ProtocolIAP : public PluginProtocol {
public:
    explicit ProtocolIAP(std::string name) : name_(std::move(name)) {}
    ~ProtocolIAP() override;
    ProtocolIAP(const ProtocolIAP&) = delete;
    ProtocolIAP& operator=(const ProtocolIAP&) = delete;

    std::string getPluginName() const override { return name_; }
    void configDeveloperInfo(const DeveloperInfo& info) override;

    // The listener must outlive the plug-in, or be replaced before it goes.
    void setResultListener(PayResultListener* listener);
    PayResultListener* getResultListener() const;

    virtual void payForProduct(TProductInfo product);

    // Every product map asked for so far, oldest first.
    std::vector<TProductInfo> productsAsked() const;
    // Blocks until every payment asked so far has been answered (tests; never called by the game).
    void waitUntilAnswered();

protected:
    // Hands the result to the listener on the answering thread (a plug-in of a test may answer at once
    // by calling the listener itself).
    void answerLater(PayResultCode code, std::string message, TProductInfo product);

private:
    struct Answer {
        PayResultCode code;
        std::string message;
        TProductInfo product;
    };
    void answerLoop();

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    PayResultListener* listener_ = nullptr;
    std::vector<TProductInfo> asked_;
    std::deque<Answer> answers_;
    bool answering_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// How the stand-in logs a map: every key, and the value unless the key looks like it names a secret
// (a sign, a key, a trade text, a password, a token), which shows as its length only.
std::string describeProductInfo(const TProductInfo& product);

}  // namespace plugins
