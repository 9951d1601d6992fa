// Told by the talent dialog after each successful upgrade, so the screen that opened it can redraw.
#pragma once

class CTalentInfo;

class LearnListener {
public:
    virtual ~LearnListener() = default;
    // The talent record of the upgrade's reply.
    virtual void LearnSuccess(CTalentInfo* talent) = 0;
};
