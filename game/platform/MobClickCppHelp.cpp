// The game's analytics calls over the analytics SDK.
#include "game/platform/MobClickCppHelp.h"

#include "sdk/analytics/MobClickCpp.h"

// Passes payments and events straight to the analytics SDK, giving the cash amount twice around a
// fixed 100; no state is kept, so matching beginEvent with endEvent is up to the caller.
void MobClickCppHelp::pay(double cash) {
    umeng::MobClickCpp::pay(cash, 100, cash);
}
void MobClickCppHelp::logEvent(const char* id) {
    umeng::MobClickCpp::event(id);
}
void MobClickCppHelp::logEvent(const char* id, std::map<std::string, std::string> attributes) {
    umeng::MobClickCpp::event(id, attributes, 0);
}
void MobClickCppHelp::beginEvent(const char* id) {
    umeng::MobClickCpp::beginEvent(id);
}
void MobClickCppHelp::endEvent(const char* id) {
    umeng::MobClickCpp::endEvent(id);
}
