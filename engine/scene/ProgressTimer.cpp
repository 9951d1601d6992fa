// Progress timers.
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"

namespace eng {

// Returns null for a null sprite; otherwise the timer is autoreleased, so the caller must retain
// it or add it to a parent to keep it.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* p = new ProgressTimer();
    if (!p->initWithSprite(sprite)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) return false;
    anchor_ = Point(0.5f, 0.5f);
    setSprite(sprite);
    return true;
}

// Retaining first matters when the same sprite is set again and this timer holds its last
// reference. The size is copied here, so a later resize of the sprite is not followed.
void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    raiseFrameChange();
    if (sprite_) setContentSize(sprite_->getContentSize());
}

void ProgressTimer::setPercentage(float p) {
    // Comparing after clamping means that 130 on a full timer changes nothing and asks for no new
    // frame.
    const float clamped = std::clamp(p, 0.0f, 100.0f);
    if (clamped == percentage_) return;
    percentage_ = clamped;
    raiseFrameChange();
}

// The sprite only lends its texture, texture rectangle and blend function; colour and opacity come
// from this node's context.
void ProgressTimer::draw(RenderContext& context) {
    if (!sprite_ || !sprite_->getTexture() || percentage_ <= 0) return;
    if (type_ == ProgressTimerType::Bar)
        drawBar(context);
    else
        drawRadial(context);
}

void ProgressTimer::drawBar(RenderContext& context) {
    float p = percentage_ / 100.0f;
    Size s = contentSize_;
    // For a 200 x 40 sprite at 25% with rate (1, 0), fx is 0.25 and fy is 1, so a 50 x 40 part is
    // shown.
    float fx = (1 - rate_.x) + rate_.x * p, fy = (1 - rate_.y) + rate_.y * p;
    float w = s.width * fx, h = s.height * fy;
    Point mid = reverse_ ? Point(1 - midpoint_.x, 1 - midpoint_.y) : midpoint_;
    // The midpoint shares out the hidden space: with 150 hidden, mid.x = 0 places the part at 0
    // and mid.x = 1 at 150. Reversing swaps these ends.
    float x = (s.width - w) * mid.x, y = (s.height - h) * mid.y;
    float f = Director::getInstance()->getContentScaleFactor();
    // Points times f give texture pixels. The vertical flip puts a 10-high part at y = 0 of a
    // 40-high sprite at row 30 of its rectangle.
    Rect tr = sprite_->getTextureRect();
    // Texture rows run downwards.
    Rect src((tr.origin.x + x) * f, (tr.origin.y + (s.height - y - h)) * f, w * f, h * f);
    context.drawTextureIn(sprite_->getTexture(), src, Rect(x, y, w, h), false, false, context.displayedColor,
                          context.displayedOpacity, sprite_->getBlendFunc());
}

// Builds a fan of separate triangles around the midpoint, split at multiples of 45 degrees. At 30%
// the sweep is 108 degrees, so the angles are 0, 45, 90 and 108, giving three triangles.
void ProgressTimer::drawRadial(RenderContext& context) {
    Size s = contentSize_;
    Point c(s.width * midpoint_.x, s.height * midpoint_.y);
    float sweep = 2 * 3.14159265f * percentage_ / 100.0f;
    // Points on the box's edge along directions from the centre, from twelve o'clock.
    auto edge = [&](float a) {
        // Sine for x and cosine for y make angle 0 point up and grow clockwise.
        float dx = std::sin(a), dy = std::cos(a);
        float tx = dx > 1e-6f ? (s.width - c.x) / dx : dx < -1e-6f ? -c.x / dx : 1e9f;
        float ty = dy > 1e-6f ? (s.height - c.y) / dy : dy < -1e-6f ? -c.y / dy : 1e9f;
        // The nearer side is the one hit; 1e9 rules out a side the ray runs along. In a 100 x 60
        // box from its centre, 45 degrees meets the top at (80, 60).
        float t = std::min(tx, ty);
        return Point(c.x + dx * t, c.y + dy * t);
    };
    std::vector<float> angles = {0};
    for (int k = 1; k <= 8; ++k) {
        float a = k * 3.14159265f / 4;
        if (a < sweep) angles.push_back(a);
    }
    angles.push_back(sweep);
    float f = Director::getInstance()->getContentScaleFactor();
    Texture2D* t = sprite_->getTexture();
    Rect tr = sprite_->getTextureRect();
    float tw = static_cast<float>(t->pixelsWide()), th = static_cast<float>(t->pixelsHigh());
    auto uv = [&](const Point& p) {
        return Point((tr.origin.x + p.x) * f / tw, (tr.origin.y + (s.height - p.y)) * f / th);
    };
    std::vector<Point> pos, uvs;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        // Negated angles mirror the sweep to counter-clockwise.
        float a0 = reverse_ ? -angles[i] : angles[i];
        float a1 = reverse_ ? -angles[i + 1] : angles[i + 1];
        Point p0 = edge(a0), p1 = edge(a1);
        for (const Point& p : {c, p0, p1}) {
            pos.push_back(p);
            uvs.push_back(uv(p));
        }
    }
    Color4B col(context.displayedColor, context.displayedOpacity);
    std::vector<Color4B> colors(pos.size(), col);
    context.drawTriangles(t, pos, uvs, colors, sprite_->getBlendFunc());
}

std::string ProgressTimer::describe() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "ProgressTimer %.1f%% ", percentage_);
    // Drops the first five characters of the base text, which must be at least that long, as
    // substr throws otherwise.
    return buf + Node::describe().substr(5);
}

ProgressTo* ProgressTo::create(float d, float p) {
    return createAutoreleased<ProgressTo>(d, p);
}
bool ProgressTo::init(float d, float p) {
    to_ = p;
    return initWithDuration(d);
}
// The start value is read when the action starts, not when it is created. A target that is no
// ProgressTimer gives 0, and update then leaves it alone.
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    from_ = timer ? timer->getPercentage() : 0;
    // A full timer going to 100 again starts from empty, as a repeating cool-down does.
    if (from_ == 100 && to_ == 100) from_ = 0;
}
void ProgressTo::update(float t) {
    // Linear: from 20 to 80 at t = 0.5 gives 50. setPercentage clamps, so a goal of 150 from 0 is
    // full at two thirds of the time.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace eng
