// (target, member function) callbacks of the shapes the screens use, bound to engine objects.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Member functions of any engine object, cast to the base so one type fits every class. The
// target must really be of the class the member was taken from (the macros below cast).
typedef void (Ref::*SEL_CallFunc)();
typedef void (Ref::*SEL_CallFuncN)(Node*);
typedef void (Ref::*SEL_CallFuncO)(Ref*);
typedef void (Ref::*SEL_MenuHandler)(Ref*);
typedef void (Ref::*SEL_SCHEDULE)(float);
typedef void (Ref::*SEL_CallFuncOU)(Ref*, unsigned int);

// A stored (target, member) pair. It does not retain the target: the owner of the pair makes
// sure the target outlives it (close targets and listeners remove themselves when they go).
template <typename Sel>
struct Callback {
    Ref* target = nullptr;
    Sel selector = nullptr;

    Callback() = default;
    Callback(Ref* t, Sel s) : target(t), selector(s) {}
    explicit operator bool() const { return target && selector; }
    bool operator==(const Callback& o) const { return target == o.target && selector == o.selector; }

    template <typename... Args>
    void operator()(Args&&... args) const {
        if (target && selector) (target->*selector)(static_cast<Args&&>(args)...);
    }
};

}  // namespace eng

#define callfunc_selector(SEL) static_cast<eng::SEL_CallFunc>(&SEL)
#define callfuncN_selector(SEL) static_cast<eng::SEL_CallFuncN>(&SEL)
#define callfuncO_selector(SEL) static_cast<eng::SEL_CallFuncO>(&SEL)
#define menu_selector(SEL) static_cast<eng::SEL_MenuHandler>(&SEL)
#define schedule_selector(SEL) static_cast<eng::SEL_SCHEDULE>(&SEL)
#define callfuncOU_selector(SEL) static_cast<eng::SEL_CallFuncOU>(&SEL)
