// Instant actions.
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

// Builds actions that do all their work in update(), whose time argument they ignore: the
// call-back kinds call a member or function object, the others change the node running them. The
// call-back kinds retain their call target in init() and release it in the destructor. Node
// changes are skipped while target_ is null, and Show and Hide name each other as their reverse.
CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    return createAutoreleased<CallFunc>(target, selector);
}
CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}
bool CallFunc::init(Ref* target, SEL_CallFunc selector) {
    callTarget_ = target;
    selector_ = selector;
    if (callTarget_) callTarget_->retain();
    return true;
}
bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}
// Balances the retain in init(). The std::function form leaves callTarget_ null, so nothing is
// released for it.
CallFunc::~CallFunc() {
    if (callTarget_) callTarget_->release();
}
// The member call needs both target and selector; otherwise the function object is tried, and an
// empty one is skipped.
void CallFunc::update(float) {
    if (callTarget_ && selector_)
        (callTarget_->*selector_)();
    else if (function_)
        function_();
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    return createAutoreleased<CallFuncN>(target, selector);
}
bool CallFuncN::init(Ref* target, SEL_CallFuncN selector) {
    callTarget_ = target;
    selector_ = selector;
    if (callTarget_) callTarget_->retain();
    return true;
}
CallFuncN::~CallFuncN() {
    if (callTarget_) callTarget_->release();
}
void CallFuncN::update(float) {
    if (callTarget_ && selector_) (callTarget_->*selector_)(target_);
}

Show* Show::create() {
    return createAutoreleased<Show>();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
// Hides the node whatever its visibility was before Show ran.
Action* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Action* Hide::reverse() const {
    return Show::create();
}

Place* Place::create(const Point& p) {
    return createAutoreleased<Place>(p);
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace eng
