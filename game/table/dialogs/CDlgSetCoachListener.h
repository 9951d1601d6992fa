// What the coach choice dialog reports to the room that opened it; apart from the dialog, so that a room's
// header needs none of the dialog's widgets.
#pragma once

#include "game/rules/CoachInfo.h"

// The record handed over is a copy of the chosen coach, valid for the call.
class CDlgSetCoachListener {
public:
    virtual void DlgSetCoachSave(tagCOACH_INFO* coach) = 0;
    virtual void DlgSetCoachStart(tagCOACH_INFO* coach) = 0;

protected:
    ~CDlgSetCoachListener() = default;
};
