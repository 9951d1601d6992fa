// The bridge's calls made on a real Java VM through JNI.
#pragma once

#include <jni.h>

#include <string>

#include "sdk/javaside/JavaCaller.h"

// Looks up static methods by class, name and signature on every call (the game calls the Java
// side rarely), clearing the pending Java exception when a lookup or a call fails, and releases
// every local reference it takes. Text arguments go to the VM as modified UTF-8 made from
// well-formed UTF-8 (anything else becomes U+FFFD); returned strings come back as UTF-8. A thread
// that is not attached to the VM is attached on its first call.
class JniJavaCaller : public jside::JavaCaller {
public:
    explicit JniJavaCaller(JavaVM* vm) : vm_(vm) {}

    bool callStatic(const std::string& className, const std::string& method, const std::string& signature,
                    const std::vector<jside::JavaArg>& args, jside::JavaResult* result) override;

    JNIEnv* env();

private:
    JavaVM* vm_;
};

// A Java string as UTF-8: empty for null or when the VM cannot hand out its characters (the pending
// exception is then cleared, so the caller's next JNI call is allowed).
std::string JniStringToUtf8(JNIEnv* env, jstring s);
