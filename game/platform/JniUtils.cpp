// Bridge to the static methods of the activity class, with a fallback for every missing method.
#include "game/platform/JniUtils.h"

#include <cstring>
#include <strings.h>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "sdk/javaside/JavaCaller.h"

namespace {

// Gives the game plain functions for the activity's static methods. A public function supplies the
// Java name, signature and arguments to a helper chosen by result type, and the helper goes
// through call() to the one shared s_caller. When call() answers false, the helper turns that into
// its fallback, so callers see no error. JniUtils_setJavaCaller has to run first for real answers.
// The class name uses slashes, as JNI's FindClass expects.
const char* const kActivity = "com/tolvo/mobile/CommonActivity";
const char* const kText = "()Ljava/lang/String;";

// Null until JniUtils_setJavaCaller runs. Only the pointer is kept, so whoever owns the object
// must set null or another caller before destroying it.
jside::JavaCaller* s_caller = nullptr;

using jside::JavaArg;
using jside::JavaResult;

// False means either that no caller is set or that the call failed; the helpers do not tell the
// two apart.
bool call(const char* method, const char* signature, const std::vector<JavaArg>& args, JavaResult* result) {
    return s_caller && s_caller->callStatic(kActivity, method, signature, args, result);
}

std::string text(const char* method) {
    JavaResult r;
    return call(method, kText, {}, &r) ? r.text : std::string();
}

// The fallback replaces a failed call, not an empty answer: a Java method that returns "" yields
// "" and not "100001". The engine string keeps the characters alive after the local result is
// gone.
const char* engineText(const char* method, const char* fallback) {
    JavaResult r;
    return eng::String::create(call(method, kText, {}, &r) ? r.text : std::string(fallback))->getCString();
}

// A failed call and a genuine answer of 0 look the same to the caller.
int number(const char* method) {
    JavaResult r;
    return call(method, "()I", {}, &r) ? r.number : 0;
}

void copied(const char* method, char* dst) {
    JavaResult r;
    // dst is written only after a successful call, so on failure it keeps what the caller put
    // there.
    if (dst && call(method, kText, {}, &r)) JniUtils_copyId(dst, r.text);
}

bool flag(const char* method, const char* signature, const std::vector<JavaArg>& args) {
    JavaResult r;
    // The flag counts only if the call itself succeeded, so false may mean "no" or "not answered".
    return call(method, signature, args, &r) && r.flag;
}

void action(const char* method, const char* signature, const std::vector<JavaArg>& args) {
    JavaResult r;
    call(method, signature, args, &r);
}

}  // namespace

void JniUtils_setJavaCaller(jside::JavaCaller* caller) {
    s_caller = caller;
}
jside::JavaCaller* JniUtils_getJavaCaller() {
    return s_caller;
}

void JniUtils_copyId(char* dst, const std::string& text) {
    if (!dst) return;
    // A 36-character text loses its last 5 characters; a 10-character one fills bytes 0 to 9 and
    // leaves the rest as it was, so the caller's zeroing ends the text.
    const std::size_t n = text.size() < 31 ? text.size() : 31;
    std::memcpy(dst, text.data(), n);
}

bool JniUtils_isWebAddress(const char* url) {
    if (!url) return false;
    const std::size_t scheme = strncasecmp(url, "http://", 7) == 0    ? 7
                               : strncasecmp(url, "https://", 8) == 0 ? 8
                                                                      : 0;
    if (scheme == 0 || url[scheme] == '\0' || url[scheme] == '/') return false;
    for (const char* p = url; *p; ++p) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // refused as control characters; this way UTF-8 text passes.
        const auto c = static_cast<unsigned char>(*p);
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

void JniUtils_exitTip(int fromBackKey) {
    action("exitTip", "(I)V", {JavaArg::Int(fromBackKey)});
}
std::string JniUtils_getDeviceId() {
    return text("getDeviceId");
}
std::string JniUtils_getImei() {
    return text("getImei");
}
std::string JniUtils_getImsi() {
    return text("getImsi");
}
std::string JniUtils_getSimSerialNumber() {
    return text("getSimSerialNumber");
}
// Asks the same Java method as JniUtils_getSystemId, but returns the whole text instead of at most
// 31 bytes.
std::string JniUtils_getSystemId2() {
    return text("getSystemId");
}
std::string JniUtils_getMacAddess() {
    return text("getMacAddess");
}
std::string JniUtils_getLine1Number() {
    return text("getLine1Number");
}
const char* JniUtils_getClientChannelId() {
    return engineText("getClientChannelId", "100001");
}
const char* JniUtils_getAppClientId() {
    return engineText("getAppClientId", "100001");
}
int JniUtils_getIsSimCardSupported() {
    return number("getIsSimCardSupported");
}
int JniUtils_getBuildNo() {
    return number("getBuildNo");
}
int JniUtils_getUMENG_ID() {
    return number("getUMENG_ID");
}
const char* JniUtils_getUMENG_CHANNEL() {
    return engineText("getUMENG_CHANNEL", "");
}
const char* JniUtils_getUMENG_APPKEY() {
    return engineText("getUMENG_APPKEY", "");
}
std::string JniUtils_getCommonFilePath() {
    return text("getCommonFilePath");
}
std::string JniUtils_getCommonUslPath() {
    return text("getCommonUslPath");
}
void JniUtils_getSystemId(char* dst) {
    copied("getSystemId", dst);
}
void JniUtils_getSystemIdQK(char* dst) {
    copied("getSystemIdQK", dst);
}
void JniUtils_getImeiQK(char* dst) {
    copied("getImeiQK", dst);
}
bool JniUtils_isNetworkConnected() {
    return flag("isNetworkConnected", "()Z", {});
}
int JniUtils_getNetWorkSignal() {
    return number("getNetWorkSignal");
}
int JniUtils_getPowerPercent() {
    return number("getPowerPercent");
}

void JniUtils_showWebView(const char* url, int x, int y, int width, int height, int kind) {
    // The signature must match the argument list in order and number, here one string and five
    // ints, because the values are handed over without further checks.
    action("showWebView", "(Ljava/lang/String;IIIII)V",
           {JavaArg::Text(url), JavaArg::Int(x), JavaArg::Int(y), JavaArg::Int(width), JavaArg::Int(height),
            JavaArg::Int(kind)});
}

void JniUtils_hideWebView() {
    action("hideWebView", "()V", {});
}

void JniUtils_openAppOrUrl(const char* url, int mode, int a, int b) {
    // Checked before anything reaches Java; a null address is refused here too.
    if (!JniUtils_isWebAddress(url)) {
        eng::log("openAppOrUrl: refused an address that is not http or https");
        return;
    }
    action("openAppOrUrl", "(Ljava/lang/String;III)V",
           {JavaArg::Text(url), JavaArg::Int(mode), JavaArg::Int(a), JavaArg::Int(b)});
}

void JniUtils_updateApk(const char* path, int kind) {
    action("updateApk", "(Ljava/lang/String;I)V", {JavaArg::Text(path), JavaArg::Int(kind)});
}

bool JniUtils_ifUpdate(int kind) {
    return flag("ifUpdate", "(I)Z", {JavaArg::Int(kind)});
}
std::string JniUtils_getVersionName() {
    return text("getVersionName");
}
void JniUtils_callHelp(const char* phone) {
    action("callHelp", "(Ljava/lang/String;)V", {JavaArg::Text(phone)});
}
const char* JniUtils_getPackageName() {
    // The Java method is named getCurrentPackageName, unlike this function.
    return engineText("getCurrentPackageName", "");
}

bool JniUtils_onCopyOldPackage(const char* path) {
    return flag("onCopyOldPackage", "(Ljava/lang/String;)Z", {JavaArg::Text(path)});
}

// A void call, so nothing about success comes back here; a patch result enters the game through
// the native onPatchFinishedNotify.
void JniUtils_patch(const char* oldApk, const char* newApk, const char* patchFile) {
    action("patch", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           {JavaArg::Text(oldApk), JavaArg::Text(newApk), JavaArg::Text(patchFile)});
}

bool JniUtils_initallApk(const char* path) {
    return flag("initallApk", "(Ljava/lang/String;)Z", {JavaArg::Text(path)});
}

bool JniUtils_rename(const char* from, const char* to) {
    return flag("rename", "(Ljava/lang/String;Ljava/lang/String;)Z",
                {JavaArg::Text(from), JavaArg::Text(to)});
}

float JniUtils_getAvailableExternalMemorySize() {
    JavaResult r;
    // Calls directly because none of the helpers returns a float; 0 also stands for a failed call.
    return call("getAvailableExternalMemorySize", "()F", {}, &r) ? r.real : 0.0f;
}
