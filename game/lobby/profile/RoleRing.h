// The portrait carousel's rules without a window: the ring's path, the item in front, the roles
// the items carry, the turn a swipe or a tap asks for and one frame of turning.
#pragma once

namespace rolering {

constexpr int kItems = 8;
constexpr int kFirstItemTag = 2000;
constexpr int kFullTurn = 576;  // units of a whole turn
constexpr int kStep = 72;       // units of one item (45 degrees)
constexpr int kRestSpeed = 6;   // units a frame unless a flick asks for more
constexpr double kR = 513.4283;
constexpr double kT = 514.9841;
constexpr double kH = 257.49203;

// The ring's state, shared by the whole process (one carousel runs at a time).
struct RingState {
    int movePart = 0;           // the turn, in units
    int moveCount = 0;          // units still to turn
    int moveItem = kRestSpeed;  // units a frame
    bool forward = true;        // true adds to movePart
};
RingState& ring();
// Back to the start: no turn, at rest, the usual speed, forward.
void resetRing();

// Where item i (0..7) stands for a turn, around the centre (cx, cy).
struct Placement {
    float x = 0, y = 0, scale = 0;
    int z = 0;
    int opacity = 0;  // the darkening overlay's
};
Placement place(int item, int part, float cx, float cy);

// The tag of the item in front when the ring rests at the turn (a multiple of 72).
int frontTag(int part);
// The role id item i carries: i + 1 without a role, else the one that puts the role in front.
int roleOfItem(int item, int avatarId);

// A turn asked for: count units at perFrame a frame, forward or back; count 0 asks nothing.
struct Turn {
    int count = 0;
    int perFrame = kRestSpeed;
    bool forward = true;
};
constexpr float kTapDistance = 50;
constexpr int kIgnoredFrames = 60;
// A swipe of dx points that ended frames frames after it began (|dx| > kTapDistance).
Turn swipe(float dx, int frames);

// A tap zone: an item's place at turn 0, {left, right, bottom, top}.
struct Zone {
    float left = 0, right = 0, bottom = 0, top = 0;
};
Zone zoneOf(const Placement& p);
// The turn a tap at (x, y) asks for, with the zones of tags 2004, 2003, 2002, 2001, 2000 in order;
// bounds are exclusive.
int tapTurn(const Zone zones[5], float x, float y);

// One frame: turns by moveItem (never past what is left); answers whether the ring moved.
bool stepRing(RingState& state);
// An arrow press: adds one step when the ring rests or already turns that way.
void arrow(RingState& state, bool forward);

}  // namespace rolering
