// The desktop payment plug-in: records each payment and answers it from its own thread.
#include "sdk/plugins/ProtocolIAP.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/services/UserDefault.h"

namespace plugins {

namespace {

// Records the payments asked for and answers them from a worker thread. payForProduct picks the
// result on the caller's thread and answerLater queues it, starting the worker at the first one;
// answerLoop takes the answers in order and calls the listener. One mutex guards the listener, the
// record, the queue and the flags. wake_ tells the worker of an answer or of stopping, idle_ tells
// waiters that the queue has drained.
std::string lowered(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Matches anywhere in the key and in any letter case, so "orderSign" is hidden, and so is a
// harmless "keyboard".
bool looksSecret(const std::string& key) {
    static const char* const kWords[] = {"sign", "key", "trade", "pwd", "password", "token", "secret"};
    const std::string name = lowered(key);
    for (const char* word : kWords) {
        if (name.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::string describeProductInfo(const TProductInfo& product) {
    std::string out = "{";
    for (const auto& entry : product) {
        // Size 1 means only the brace is there, so the first entry gets no comma: id=7 and
        // sign=abcd give {"id": "7", "sign": <4 bytes>}.
        if (out.size() > 1) out += ", ";
        out += "\"" + entry.first + "\": ";
        if (looksSecret(entry.first)) {
            out += "<" + std::to_string(entry.second.size()) + " bytes>";
        } else {
            out += "\"" + entry.second + "\"";
        }
    }
    return out + "}";
}

ProtocolIAP::~ProtocolIAP() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so the worker cannot miss the wake-up between testing the flag and
        // going to sleep.
        stopping_ = true;
        answers_.clear();
    }
    wake_.notify_all();
    // Not joinable when no payment was ever queued, as the thread starts with the first.
    if (thread_.joinable()) thread_.join();
}

void ProtocolIAP::configDeveloperInfo(const DeveloperInfo& info) {
    PluginProtocol::configDeveloperInfo(info);
    eng::log("%s: developer information %s", name_.c_str(), describeProductInfo(info).c_str());
}

void ProtocolIAP::setResultListener(PayResultListener* listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = listener;
}

PayResultListener* ProtocolIAP::getResultListener() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return listener_;
}

void ProtocolIAP::payForProduct(TProductInfo product) {
    // The settings store belongs to the main thread: the answer is chosen here, given on the plug-in's
    // thread.
    const std::string wanted = eng::UserDefault::getInstance().getStringForKey("plugin_pay_result", "cancel");
    PayResultCode code = kPayCancel;
    const char* message = "payment cancelled";
    if (wanted == "success") {
        code = kPaySuccess;
        message = "payment succeeded";
    } else if (wanted == "failure") {
        code = kPayFail;
        message = "payment failed";
    } else if (wanted != "cancel") {
        eng::log("%s: plugin_pay_result \"%s\" is none of success, failure, cancel: the payment is cancelled",
                 name_.c_str(), wanted.c_str());
    }
    eng::log("%s: pay for %s, answering %s", name_.c_str(), describeProductInfo(product).c_str(), message);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A copy is recorded, because the map itself is moved into the answer below.
        asked_.push_back(product);
    }
    answerLater(code, message, std::move(product));
}

std::vector<TProductInfo> ProtocolIAP::productsAsked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
}

void ProtocolIAP::answerLater(PayResultCode code, std::string message, TProductInfo product) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        answers_.push_back(Answer{code, std::move(message), std::move(product)});
        // Started under the lock, so two callers cannot both start a worker.
        if (!thread_.joinable()) thread_ = std::thread(&ProtocolIAP::answerLoop, this);
    }
    wake_.notify_one();
}

void ProtocolIAP::waitUntilAnswered() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the answer being given has already left it, and answering_
    // stands for that one.
    idle_.wait(lock, [this] { return stopping_ || (answers_.empty() && !answering_); });
}

void ProtocolIAP::answerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !answers_.empty(); });
        if (stopping_) break;
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        answering_ = true;
        // Read for each answer, so a newly set listener gets the next one.
        PayResultListener* listener = listener_;
        lock.unlock();
        // Outside the lock: the listener may ask the plug-in for anything, even another payment.
        if (listener) listener->onPayResult(answer.code, answer.message.c_str(), answer.product);
        lock.lock();
        answering_ = false;
        // A payment asked from inside the listener is queued by now and keeps the waiters waiting.
        if (answers_.empty()) idle_.notify_all();
    }
    answering_ = false;
    // Releases waiters whose answers were dropped by stopping.
    idle_.notify_all();
}

}  // namespace plugins
