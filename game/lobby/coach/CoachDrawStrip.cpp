// The lucky draw's avatar strip.
#include "game/lobby/coach/CoachDrawStrip.h"

#include <algorithm>

namespace coach {

// Moves a strip leftwards in fixed steps and brings it to rest on a target cell. advance turns
// frame time into steps, and step lowers the offset, wraps it and, once a target is set, slows
// down. The slow-down begins at a wrap, so it starts from offset 0. A target of -1 means that no
// answer has come.
DrawStrip::DrawStrip(float cellWidth, int avatars)
    : cell_(cellWidth), avatars_(std::clamp(avatars, 0, kMaxAvatars)) {}

void DrawStrip::start() {
    state_ = kSpinning;
    speed_ = kStartSpeed;
    offset_ = content_ = 0;
    target_ = -1;
    stopping_ = false;
    carry_ = 0;
    waited_ = 0;
    steps_ = 0;
}

void DrawStrip::setResult(float cellEdge) {
    // With cells 100 wide and an edge of 1000 the target is 800: the window then shows 800 to
    // 1100, with the drawn cell, 900 to 1000, in its middle.
    if (state_ == kSpinning) target_ = cellEdge - 2 * cell_;
}

void DrawStrip::reset() {
    start();
    state_ = kIdle;
}

bool DrawStrip::timeOut() {
    if (state_ != kSpinning) return false;
    reset();
    return true;
}

int DrawStrip::speedFor(float rest) const {
    if (rest < cell_) return 5;
    if (rest < 3 * cell_) return 7;
    if (rest < 5 * cell_) return 9;
    if (rest < 7 * cell_) return 12;
    return 15;
}

bool DrawStrip::step() {
    if (state_ != kSpinning) return false;
    ++steps_;
    offset_ -= speed_;
    if (offset_ < wrapOffset()) {
        offset_ = content_ = 0;
        if (target_ != -1) stopping_ = true;
    } else {
        content_ = offset_;
    }
    if (!stopping_ || target_ == -1) return false;
    if (offset_ <= -target_) {
        content_ = -target_;
        state_ = kFinished;
        return true;
    }
    speed_ = speedFor(offset_ + target_);
    return false;
}

bool DrawStrip::advance(double dt) {
    if (state_ != kSpinning || dt <= 0) return false;
    carry_ += dt;
    if (target_ == -1) waited_ += dt;
    // A frame of exactly one step's length must not lose it to rounding (frame times are floats).
    constexpr double kSlack = 1e-6;
    while (carry_ + kSlack >= kStepTime) {
        carry_ -= kStepTime;
        if (step()) {
            carry_ = 0;
            return true;
        }
    }
    return false;
}

}  // namespace coach
