// The bridge's calls made on a real Java VM through JNI.
#include "game/platform/JniJavaCaller.h"

#include "game/platform/ModifiedUtf8.h"

namespace {

// Runs one static Java method for the bridge on the calling thread. env() supplies the thread's
// JNIEnv, callStatic resolves class and method, converts the arguments, picks the JNI call by
// return type and releases its references. JniStringToUtf8 turns a returned string into UTF-8.
// clearFailure tells whether an exception was pending and removes it, since JNI forbids most calls
// while one is pending.
bool clearFailure(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

std::string JniStringToUtf8(JNIEnv* env, jstring s) {
    if (!env || !s) return std::string();
    const jsize n = env->GetStringLength(s);
    const jchar* units = env->GetStringChars(s, nullptr);
    if (!units) {
        clearFailure(env);
        return std::string();
    }
    // The length is passed along because JNI does not promise a terminator after the characters.
    // The conversion must finish before the release, which ends the right to read units.
    std::string text =
        jtext::utf16ToUtf8(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(n));
    env->ReleaseStringChars(s, units);
    return text;
}

JNIEnv* JniJavaCaller::env() {
    if (!vm_) return nullptr;
    void* e = nullptr;
    const jint got = vm_->GetEnv(&e, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(e);
    // Only a detached thread can be helped by attaching; another code, such as an unsupported JNI
    // version, gives null.
    if (got != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    return attached;
}

bool JniJavaCaller::callStatic(const std::string& className, const std::string& method,
                               const std::string& signature, const std::vector<jside::JavaArg>& args,
                               jside::JavaResult* result) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = e->FindClass(className.c_str());
    if (!cls || clearFailure(e)) return false;
    jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id || clearFailure(e)) {
        e->DeleteLocalRef(cls);
        return false;
    }
    // values runs parallel to args, while strings holds just the created references, so that they
    // can be deleted after the call.
    std::vector<jvalue> values(args.size());
    std::vector<jstring> strings;
    bool ready = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].kind == jside::JavaArg::Kind::Int) {
            values[i].i = args[i].number;
            continue;
        }
        jstring s = e->NewStringUTF(jtext::toModifiedUtf8(args[i].text).c_str());
        if (!s || clearFailure(e)) {
            ready = false;
            break;
        }
        strings.push_back(s);
        values[i].l = s;
    }
    jside::JavaResult scratch;
    // A caller that wants no answer may pass null; the branches below then write into scratch.
    jside::JavaResult& r = result ? *result : scratch;
    bool called = false;
    if (ready) {
        // The return type is the character after the last ')': "()Ljava/lang/String;" gives 'L'
        // and "(I)V" gives 'V'. A signature without one counts as void.
        const std::size_t close = signature.rfind(')');
        const char kind =
            close == std::string::npos || close + 1 >= signature.size() ? 'V' : signature[close + 1];
        const jvalue* a = values.empty() ? nullptr : values.data();
        switch (kind) {
            case 'I':
                r.number = e->CallStaticIntMethodA(cls, id, a);
                break;
            case 'Z':
                r.flag = e->CallStaticBooleanMethodA(cls, id, a) == JNI_TRUE;
                break;
            case 'F':
                r.real = e->CallStaticFloatMethodA(cls, id, a);
                break;
            case 'L': {
                jobject o = e->CallStaticObjectMethodA(cls, id, a);
                // Any object result is read as a string, so an 'L' signature must return
                // java.lang.String. The text is not fetched while an exception is pending.
                if (!e->ExceptionCheck()) r.text = JniStringToUtf8(e, static_cast<jstring>(o));
                if (o) e->DeleteLocalRef(o);
                break;
            }
            default:
                e->CallStaticVoidMethodA(cls, id, a);
                break;
        }
        // A method that threw answers like a missing one: the caller's fallback stands.
        called = !clearFailure(e);
        if (!called) r = jside::JavaResult();
    }
    for (jstring s : strings) e->DeleteLocalRef(s);
    e->DeleteLocalRef(cls);
    return called;
}
