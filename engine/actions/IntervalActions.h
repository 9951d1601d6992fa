// Timed node changes: move, scale, rotate, fade, tint, jump, delay and the card-flip camera.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    bool init(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point end_, start_, delta_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    bool init(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    Point delta_, start_;
};

// Per axis; a target scale of 0 is allowed (a collapse animation).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

// Turns straight from the current angle to the given one, without taking the shortest way:
// a target of 720 from 0 makes two whole turns (the falling cards rely on this).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0, start_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float delta);
    bool init(float duration, float delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

private:
    float delta_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, unsigned char opacity);
    bool init(float duration, unsigned char opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float from_ = 255, to_ = 255;
};

// From 0 to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    void startWithTarget(Node* target) override;
    Action* reverse() const override;
};

// From fully opaque to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;
    Action* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, unsigned char r, unsigned char g, unsigned char b);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_, from_;
};

// Hops along the offset: `jumps` arcs of the given height, ending at start + offset.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Point& offset, float height, int jumps);
    bool init(float duration, const Point& offset, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

private:
    Point offset_, start_;
    float height_ = 0;
    int jumps_ = 1;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    Action* reverse() const override { return create(duration_); }
};

// A flat stand-in for a camera orbiting the node: the turn about the vertical axis (angle Z plus
// its change) shows as the cosine of the angle on the node's x scale, so a 0 -> 90 turn narrows
// the node to an edge and 90 -> 180 brings it back mirrored. Radius and angle X are kept but do
// not change the picture.
class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    bool init(float duration, float angleZ, float deltaAngleZ);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    float angleZ_ = 0, deltaZ_ = 0, baseScaleX_ = 1;
};

}  // namespace eng
