// Progress over a sprite: a radial sweep from twelve o'clock, or a bar growing from a midpoint.
#pragma once

#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"

namespace eng {

enum class ProgressTimerType { Radial, Bar };

// Percentage 0..100. Radial sweeps clockwise (counter-clockwise when reversed) around the
// midpoint. Bar: along each axis the shown part is (1 - rate) + rate x percentage of the size,
// placed so that the midpoint stays put (midpoint (0, 0) with rate (1, 0) grows from the left).
class ProgressTimer : public Node {
public:
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setType(ProgressTimerType type) {
        type_ = type;
        raiseFrameChange();
    }
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Point& p) {
        midpoint_ = p;
        raiseFrameChange();
    }
    void setBarChangeRate(const Point& rate) {
        rate_ = rate;
        raiseFrameChange();
    }
    void setReverseDirection(bool on) {
        reverse_ = on;
        raiseFrameChange();
    }
    void setSprite(Sprite* sprite);

    void draw(RenderContext& context) override;
    std::string describe() const override;

private:
    void drawBar(RenderContext& context);
    void drawRadial(RenderContext& context);

    Sprite* sprite_ = nullptr;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percentage_ = 0;
    Point midpoint_{0.5f, 0.5f};
    Point rate_{1, 1};
    bool reverse_ = false;
};

// Moves a progress timer's percentage from where it is to the given value.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float to_ = 0, from_ = 0;
};

}  // namespace eng
