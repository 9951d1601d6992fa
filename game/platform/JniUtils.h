// Bridge to the static methods of the activity class "com/tolvo/mobile/CommonActivity", one function each.
#pragma once

#include <string>

namespace jside {
class JavaCaller;
}

// The Java side the bridge talks to (a real VM, the desktop's answers or a test fake); not owned.
// Without one, every function answers its fallback. Main thread only, like the functions below.
void JniUtils_setJavaCaller(jside::JavaCaller* caller);
jside::JavaCaller* JniUtils_getJavaCaller();

// A missing method never fails the game: texts answer "" ("100001" for the two client ids),
// numbers 0, flags false, and the buffer forms leave the caller's zeroed 32-byte buffer alone.
// The buffer forms copy at most 31 bytes, without a terminator.
// Results returned as const char* belong to an autoreleased engine string: valid for this frame.
void JniUtils_exitTip(int fromBackKey);
std::string JniUtils_getDeviceId();
std::string JniUtils_getImei();
std::string JniUtils_getImsi();
std::string JniUtils_getSimSerialNumber();
std::string JniUtils_getSystemId2();
std::string JniUtils_getMacAddess();
std::string JniUtils_getLine1Number();
const char* JniUtils_getClientChannelId();
const char* JniUtils_getAppClientId();
int JniUtils_getIsSimCardSupported();
int JniUtils_getBuildNo();
int JniUtils_getUMENG_ID();
const char* JniUtils_getUMENG_CHANNEL();
const char* JniUtils_getUMENG_APPKEY();
std::string JniUtils_getCommonFilePath();
std::string JniUtils_getCommonUslPath();
void JniUtils_getSystemId(char* dst);
void JniUtils_getSystemIdQK(char* dst);
void JniUtils_getImeiQK(char* dst);
bool JniUtils_isNetworkConnected();
int JniUtils_getNetWorkSignal();
int JniUtils_getPowerPercent();
void JniUtils_showWebView(const char* url, int x, int y, int width, int height, int kind);
void JniUtils_hideWebView();
// Only http and https addresses are handed on: the address comes from the server.
void JniUtils_openAppOrUrl(const char* url, int mode, int a, int b);
void JniUtils_updateApk(const char* path, int kind);
bool JniUtils_ifUpdate(int kind);
std::string JniUtils_getVersionName();
void JniUtils_callHelp(const char* phone);
const char* JniUtils_getPackageName();
bool JniUtils_onCopyOldPackage(const char* path);
void JniUtils_patch(const char* oldApk, const char* newApk, const char* patchFile);
bool JniUtils_initallApk(const char* path);
bool JniUtils_rename(const char* from, const char* to);
float JniUtils_getAvailableExternalMemorySize();

// Copies at most 31 bytes of text into a 32-byte buffer, without a terminator.
void JniUtils_copyId(char* dst, const std::string& text);
// True for an absolute http or https address without spaces or control characters.
bool JniUtils_isWebAddress(const char* url);
