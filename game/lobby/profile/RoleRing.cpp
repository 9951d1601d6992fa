// The portrait carousel's rules.
#include "game/lobby/profile/RoleRing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rolering {

namespace {
// Works out the carousel in turn units, with no drawing. A swipe, a tap or an arrow asks for
// units, stepRing moves them frame by frame from moveCount to movePart, and place turns movePart
// into an item's position, size and darkness. movePart is not wrapped, so what reads it has to
// take any turn, negative ones too.
constexpr double kPi = 3.14159265358979323846;
constexpr double kFlickFar = 513.4283;
constexpr double kFlickMid = 410.742626953125;
constexpr int kFlickFrames = 3;
constexpr int kQuickFrames = 5;
// The zone's half sizes at full scale.
constexpr float kZoneHalfWidth = 185;
constexpr float kZoneHalfHeight = 261;
}  // namespace

RingState& ring() {
    static RingState state;
    return state;
}

void resetRing() {
    ring() = RingState();
}

Placement place(int item, int part, float cx, float cy) {
    static const double X0[4] = {1, 0, -1, 0}, X1[4] = {-1, -1, 1, 1};
    static const double Y0[4] = {-1, 1, -1, 1}, Y1[4] = {1, 1, -1, -1};
    const double theta = item * kPi / 4 + part * kPi / 288;
    const double u = item * kH + part * kH / 72;
    // k counts quarter rounds, and q folds it into 0..3 for negative turns too. Within a quarter v
    // runs in a straight line between kR, 0 and -kR instead of along a cosine.
    const double k = std::floor(u / kT);
    const int q = ((static_cast<long long>(k) % 4) + 4) % 4;
    const double v = X0[q] * kR + X1[q] * (u - k * kT) * (kR / kT);
    const double y = cy - (Y0[q] * (-40 / kR) * v + Y1[q] * (-40));
    const double c2 = std::cos(2 * theta), s2 = std::sin(2 * theta);
    // At rest even items follow the cosine term and odd ones v, so items 0 to 4 stand about 411,
    // 257, 0, -257 and -411 from cx.
    const double x = cx + (0.8 * kR * std::cos(theta)) * c2 * c2 + v * s2 * s2;
    Placement p;
    p.x = static_cast<float>(x);
    p.y = static_cast<float>(y);
    // y runs from cy - 40 at the back to cy + 40 in front. At turn 0 item 2 gets about scale 1 and
    // opacity 0, item 0 about 0.5 and 100, item 6 about 0 and 200.
    p.scale = static_cast<float>((y - (cy - 40)) / 80);
    p.z = static_cast<int>(p.y);
    p.opacity = static_cast<int>((1 - p.scale) * 200);
    return p;
}

int frontTag(int part) {
    // Truncating remainder and division: a negative part gives a negative t, which the mask folds back.
    const int t = (part % kFullTurn) / kStep;
    // Turn 72 gives (10 - 1) & 7 = 1, tag 2001; turn -72 gives 11 & 7 = 3, tag 2003.
    return kFirstItemTag + ((10 - t) & 7);
}

int roleOfItem(int item, int avatarId) {
    if (avatarId == 0) return item + 1;
    // For role 3, item 2, in front at turn 0, gets (2 + 3 + 5) % 8 + 1 = 3.
    return ((item + avatarId + 5) % kItems + kItems) % kItems + 1;
}

Turn swipe(float dx, int frames) {
    Turn turn;
    if (std::fabs(dx) <= kTapDistance || frames >= kIgnoredFrames) return turn;
    turn.forward = dx < 0;
    // From 6 frames on a swipe turns one item, at 4 or 5 two; up to 3 the distance decides.
    if (frames > kQuickFrames) {
        turn.count = kStep;
    } else if (frames > kFlickFrames) {
        turn.count = 2 * kStep;
    } else if (std::fabs(dx) > kFlickFar) {
        turn.count = 6 * kStep;
        turn.perFrame = 12;
    } else if (std::fabs(dx) > kFlickMid) {
        turn.count = 4 * kStep;
        turn.perFrame = 8;
    } else {
        turn.count = 2 * kStep;
    }
    return turn;
}

Zone zoneOf(const Placement& p) {
    return {p.x - kZoneHalfWidth * p.scale, p.x + kZoneHalfWidth * p.scale, p.y - kZoneHalfHeight * p.scale,
            p.y + kZoneHalfHeight * p.scale};
}

int tapTurn(const Zone z[5], float x, float y) {
    auto inY = [y](const Zone& zone) { return y > zone.bottom && y < zone.top; };
    // The cards overlap, so a side card counts only in the strip its inner neighbour leaves free.
    // Cards on the left give negative turns.
    if (inY(z[0]) && x > z[0].left && x < z[1].left) return -2 * kStep;
    if (inY(z[1]) && x > z[1].left && x < z[2].left) return -kStep;
    if (inY(z[2]) && x > z[2].left && x < z[2].right) return 0;
    if (inY(z[3]) && x > z[2].right && x < z[3].right) return kStep;
    if (inY(z[4]) && x > z[3].right && x < z[4].right) return 2 * kStep;
    return 0;
}

bool stepRing(RingState& state) {
    if (state.moveCount <= 0) {
        state.moveCount = 0;
        return false;
    }
    // The last frame takes just what is left, say 4 instead of 6. At least 1 unit goes each time,
    // so a turn ends even at speed 0.
    const int by = std::max(1, std::min(state.moveItem, state.moveCount));
    state.moveCount -= by;
    state.movePart += state.forward ? by : -by;
    return true;
}

void arrow(RingState& state, bool forward) {
    if (state.moveCount != 0 && state.forward != forward) return;
    state.forward = forward;
    state.moveCount += kStep;
}

}  // namespace rolering
