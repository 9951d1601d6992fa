// The waiting overlay every CTopLayer carries: swallows every touch while a request is pending,
// shows a board with a spinner after a delay, and reports a time-out to its listener.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

// Told when a wait runs out. Implemented by CTopLayer and overridden by the scene bases.
class UnexpectionListener {
public:
    virtual void waitingTimeout() = 0;

protected:
    ~UnexpectionListener() = default;
};

class UnexpectionLayer : public eng::Layer {
public:
    enum { kTagSpinner = 2000, kTagBoard = 2001, kTagCaption = 2002 };

    // listener may be null; it is not owned and must outlive the overlay (it is its parent).
    static UnexpectionLayer* create(UnexpectionListener* listener);
    bool init(UnexpectionListener* listener);

    // Both timers count from this call. A running wait keeps its timers and caption. A non-null
    // text becomes the caption and stays so until the next text is given.
    virtual void startUnexpectionAni(float delay, float timeout, const char* text);
    virtual void stopUnexpectionAni();
    virtual void ShowIcon(bool show);

    // Shown: touches on at the modal priority; hidden: touches off, icons hidden.
    void setVisible(bool visible) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool isWaiting() const { return isVisible(); }
    std::string caption() const;

protected:
    void showTimer(float dt);
    void timeOver(float dt);

    UnexpectionListener* m_pListener = nullptr;
};
