// The lucky draw's avatar strip without a window: the spin, the lap the answer arrives in, the
// slow-down to the drawn coach's cell, the failure and the time-out.
#pragma once

namespace coach {

class DrawStrip {
public:
    enum State { kIdle = 0, kSpinning = 1, kFinished = 2 };
    // One step every 0.01 s of frame time; a frame runs as many as fit and carries the rest,
    // so the strip keeps its speed however long the frames are.
    static constexpr double kStepTime = 0.01;
    static constexpr int kMaxAvatars = 20;
    // The strip repeats its first cells at its end, so the last window looks like the first.
    static constexpr int kRepeats = 3;
    // The drawn coach goes into this cell (or the last one of a shorter strip).
    static constexpr int kDrawnCell = 10;
    static constexpr int kStartSpeed = 15;
    // The waiting overlay of a draw: shown after 0.1 s, given up after 20 s.
    static constexpr float kOverlayDelay = 0.1f;
    static constexpr float kOverlayTimeout = 20.0f;

    // cellWidth is the avatar cell's width a; avatars the number of valid avatar ids.
    DrawStrip(float cellWidth, int avatars);

    float cellWidth() const { return cell_; }
    int avatars() const { return avatars_; }
    float stripWidth() const { return (avatars_ + kRepeats) * cell_; }
    // Past this offset the window shows the repeated cells: the strip jumps back to 0.
    float wrapOffset() const { return kRepeats * cell_ - stripWidth(); }
    int drawnCell() const { return avatars_ < kDrawnCell ? avatars_ : kDrawnCell; }
    // The right edge of the drawn coach's cell in strip coordinates.
    float drawnCellEdge() const { return cell_ * drawnCell(); }

    // A new spin: offset 0, no target, full speed.
    void start();
    // The drawn coach's cell edge is known: the strip stops with that cell in the middle of the
    // three-cell window, in the first lap that begins from now. Ignored unless spinning.
    void setResult(float cellEdge);
    // A failed purchase: back to idle at offset 0.
    void reset();
    // The waiting overlay timed out (its answer never came): a spinning draw ends as failed and
    // resets (true); a stopped or idle strip stays as it is (false).
    bool timeOut();
    // Spinning for the overlay's whole time-out without an answer. The overlay may be gone before
    // (a network failure hides every overlay of the scene), so the strip keeps its own count.
    bool overdue() const { return state_ == kSpinning && target_ == -1 && waited_ >= kOverlayTimeout; }

    // One step; true when this step stopped the strip.
    bool step();
    // The steps a frame of dt seconds holds; true when the strip stopped in them.
    bool advance(double dt);

    State state() const { return state_; }
    bool spinning() const { return state_ == kSpinning; }
    float offset() const { return offset_; }
    // Where the view's content is: the offset, or exactly -target once stopped.
    float contentOffset() const { return content_; }
    float target() const { return target_; }
    int speed() const { return speed_; }
    bool stopping() const { return stopping_; }
    long steps() const { return steps_; }

private:
    int speedFor(float rest) const;

    float cell_;
    int avatars_;
    State state_ = kIdle;
    int speed_ = kStartSpeed;
    float offset_ = 0;
    float content_ = 0;
    float target_ = -1;
    bool stopping_ = false;
    double carry_ = 0;
    double waited_ = 0;
    long steps_ = 0;
};

}  // namespace coach
