// The turn clock: a two-digit countdown with a per-second step callback, a time-up callback and a warning.
#pragma once

#include "engine/base/Callbacks.h"
#include "engine/scene/Sprite.h"

class CSprNumber;

class CClock : public eng::Sprite {
public:
    enum { kTagNumber = 2000, kTagWarning = 3000 };
    static constexpr const char* kFace = "g_game_clock0.png";

    // Counts and calls back whether or not its sheet loaded (its pictures are then placeholders).
    static CClock* create();
    bool init() override;

    // Restarts the count from seconds; the callbacks get the clock. Either may be null.
    void start(int seconds, eng::Ref* target, eng::SEL_MenuHandler timeUp, eng::SEL_MenuHandler step);
    void stop();
    int getTime() const { return m_nTime; }
    // Shown from the next step on.
    void setTime(int seconds) { m_nTime = seconds; }
    // Plays the warning animation once; the clock's own picture comes back after it.
    void WarningAction();
    // Idles once the time is up, until the next start.
    void sendMsgToServer(float dt);

    // Null when the clock's digit strip is missing.
    CSprNumber* GetNumber() const { return m_pNumber; }

protected:
    void step(float dt);
    void Show();

    eng::Ref* m_pTarget = nullptr;
    eng::SEL_MenuHandler m_pfnTimeUp = nullptr;
    eng::SEL_MenuHandler m_pfnStep = nullptr;
    int m_nTime = 0;
    CSprNumber* m_pNumber = nullptr;
};
