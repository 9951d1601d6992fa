// The merge, strengthen and draw pages until their own files land: each page shows empty, no
// coach can be placed in a slot, and their replies change nothing.
#include "engine/base/Log.h"
#include "game/lobby/coach/CoachLayer.h"

// Gives the three tab pages' methods bodies that do no work. The slot lookups answer with the
// values that stand for an empty page: null for a placed coach, -1 for the next free slot and
// false for a touch that met no card. The other methods return at once, so no request, timer or
// animation starts from them. C++ allows one definition of a member function per program, so a
// real body has to replace its stub.
void CoachLayer::bindCoachInfo1() {}
CaochMoveInfo* CoachLayer::getJoinCaochMoveInfo(int) const {
    return nullptr;
}
// A negative index means there is no room, so a valid slot tag must not be returned while
// addJoinCoach is empty.
int CoachLayer::getAddJoinCoachIndex() const {
    return -1;
}
void CoachLayer::addJoinCoach(MenuCoach*) {}
bool CoachLayer::removeJoinCoachAt(const eng::Point&) {
    return false;
}
void CoachLayer::bindHtBtn() {}
void CoachLayer::onHtCoach(eng::Ref*) {}
void CoachLayer::onHtCoachSure(eng::Ref*, unsigned int) {}
void CoachLayer::createJoinAni(float) {}
void CoachLayer::createJoinAni2(float) {}
void CoachLayer::stopJoinAni(float) {}
void CoachLayer::stopJoinAni2(float) {}
void CoachLayer::stopJoinAniDelay(float) {}
void CoachLayer::onGuideJoin_1(eng::Ref*, unsigned int) {}
void CoachLayer::onGuideJoin_2(eng::Ref*, unsigned int) {}
void CoachLayer::onGuideJoin_3(eng::Ref*, unsigned int) {}
void CoachLayer::onGuideJoin_4(eng::Ref*, unsigned int) {}
void CoachLayer::onGuide_2(eng::Ref*, unsigned int) {}
void CoachLayer::onGuide_3(eng::Ref*, unsigned int) {}
void CoachLayer::startJoinGuide() {}
void CoachLayer::joinCoachCallback(eng::Ref*) {}

void CoachLayer::bindCoachInfo2() {}
CaochMoveInfo* CoachLayer::getStrengCaochMoveInfo(int) const {
    return nullptr;
}
int CoachLayer::getAddStrengCoachIndex() const {
    return -1;
}
void CoachLayer::addStrengCoach(MenuCoach*) {}
// Reports that the touch took no card off the page.
bool CoachLayer::removeStrengCoachAt(const eng::Point&) {
    return false;
}
void CoachLayer::bindStrengBtn() {}
void CoachLayer::onStrengCoach(eng::Ref*) {}
void CoachLayer::onStrengCoachSure(eng::Ref*, unsigned int) {}
void CoachLayer::createStrengAni(float) {}
void CoachLayer::stopStrengAni(float) {}
void CoachLayer::stopStrengAniDelay(float) {}
void CoachLayer::onShowRule(eng::Ref*) {}
void CoachLayer::onHideRule(eng::Ref*) {}
// The answer is neither read nor retained, so nothing from it outlives the call.
void CoachLayer::strengCoachCallback(eng::Ref*) {}

void CoachLayer::bindCoachInfo3() {}
void CoachLayer::resetTest() {}
void CoachLayer::onTest(eng::Ref*) {}
void CoachLayer::updateTg(float) {}
void CoachLayer::stepTg() {}
void CoachLayer::onGoto1(eng::Ref*) {}
void CoachLayer::onGoto2(eng::Ref*) {}
void CoachLayer::onGoto3(eng::Ref*) {}
void CoachLayer::bindDrawResult(HttpCallBackInfo*) {}
void CoachLayer::waitingTimeout() {}
