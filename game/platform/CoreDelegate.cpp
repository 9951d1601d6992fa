// The identity provider over the Java bridge and the session record.
#include "game/platform/CoreDelegate.h"

#include "game/platform/JniUtils.h"
#include "game/platform/SessionRecord.h"

// Answers identity queries by forwarding device ids and file paths to the JniUtils functions and
// user data to the current session record. Ids wanted in a caller's buffer are either written
// there by the bridge or passed through JniUtils_copyId. The session record is fetched anew on
// each call, so a record that appears later is picked up without any setup here.
void CoreDelegate::getSystemIdQK(char* dst) {
    JniUtils_getSystemIdQK(dst);
}
void CoreDelegate::getImeiQK(char* dst) {
    JniUtils_getImeiQK(dst);
}
void CoreDelegate::getSystemId(char* dst) {
    JniUtils_getSystemId(dst);
}
void CoreDelegate::getDeviceId(char* dst) {
    JniUtils_copyId(dst, JniUtils_getDeviceId());
}
void CoreDelegate::getLine1Number(char* dst) {
    JniUtils_copyId(dst, JniUtils_getLine1Number());
}
std::string CoreDelegate::getMacAddess() {
    return JniUtils_getMacAddess();
}
std::string CoreDelegate::getImei() {
    return JniUtils_getImei();
}
std::string CoreDelegate::getImsi() {
    return JniUtils_getImsi();
}
std::string CoreDelegate::getSystemId() {
    return JniUtils_getSystemId2();
}
std::string CoreDelegate::getSimSerialNumber() {
    return JniUtils_getSimSerialNumber();
}

int CoreDelegate::getUserId() {
    ISessionRecord* record = SessionRecord_get();
    return record ? record->sessionUserId() : 0;
}

// The record's own pointer is handed on without a copy, so how long it stays valid depends on the
// record.
const char* CoreDelegate::getUserName() {
    ISessionRecord* record = SessionRecord_get();
    return record ? record->sessionUserName() : "";
}

const char* CoreDelegate::getNickName() {
    ISessionRecord* record = SessionRecord_get();
    return record ? record->sessionNickName() : "";
}

const char* CoreDelegate::getTicket() {
    ISessionRecord* record = SessionRecord_get();
    return record ? record->sessionTicket() : "";
}

std::string CoreDelegate::getCommonFilePath() {
    return JniUtils_getCommonFilePath();
}
std::string CoreDelegate::getCommonUslPath() {
    return JniUtils_getCommonUslPath();
}
