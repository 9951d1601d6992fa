// Whether the configured web service answers at all, and a Java side that reports that as the network state.
#pragma once

#include <string>

#include "sdk/javaside/JavaCaller.h"

// True when a TCP connection to the address's host and port (http default 80, https 443) opens within the
// time; false for an empty or unreadable address.
bool WebServiceReachable(const std::string& url, int timeoutMs);

// Forwards every call, except that "isNetworkConnected" answers the flag: a desktop is always on a network,
// but without a reachable web service only offline play can work, and the start screen must say so.
class ReachabilityJavaSide : public jside::JavaCaller {
public:
    ReachabilityJavaSide(jside::JavaCaller* inner, bool reachable) : inner_(inner), reachable_(reachable) {}
    bool callStatic(const std::string& className, const std::string& method, const std::string& signature,
                    const std::vector<jside::JavaArg>& args, jside::JavaResult* result) override;
    void setReachable(bool reachable) { reachable_ = reachable; }

private:
    jside::JavaCaller* inner_;
    bool reachable_;
};
