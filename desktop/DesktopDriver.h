// Plays the desktop game as a player at the mouse would, frame by frame with a fixed frame time: the
// soak runs, the benchmarks and the tests of whole offline hands share it.
#pragma once

#include <functional>
#include <map>

#include "engine/base/Geometry.h"

class DesktopHost;
class InfoDialog;

namespace eng {
class MenuItem;
class Node;
}  // namespace eng

namespace GameOffline {
class CDlgGameResultEx;
class CGameSceneEx;
}  // namespace GameOffline

class DesktopDriver {
public:
    // How the own seat decides.
    enum class Seat {
        // Bids as high as allowed, robs, plays what the hint button picks, leads its lowest card, passes
        // when nothing beats the play on the table: every decision a mouse click.
        Hints,
        // The table's own automatic choice, as on auto-play (no clicks).
        AutoPlay,
    };

    explicit DesktopDriver(DesktopHost& host, float frameSeconds = 1.0f / 60);

    // One frame, polling nothing: only what the driver clicked reaches the game.
    void frame();
    void frames(int n);
    // A left click at a point of the design (origin bottom-left) as the window's mouse events.
    void click(const eng::Point& designPoint);
    // A click on the centre of a node, delivered by the next frame.
    void click(eng::Node* node);

    // What runs now, found in the running scene (a transition holds both scenes): null when absent.
    InfoDialog* mustDialog() const;
    GameOffline::CGameSceneEx* table() const;

    // From the start screen's dialog that offers offline play: presses its offline button and steps until
    // the offline table has entered and started its first hand. False when either never comes.
    bool goOffline(int maxFrames);

    // One decision of the own seat when it has one to make now; answers whether it made one.
    bool act(Seat how);

    // Steps, letting the own seat act, until the result dialog shows its buttons; null when the hand does
    // not end within maxFrames. afterFrame runs after every frame with the frame's number in the hand.
    GameOffline::CDlgGameResultEx* playHand(Seat how, int maxFrames,
                                            const std::function<void(int)>& afterFrame = nullptr);

    // The result dialog's continue button; false when it is not there to press.
    bool continueHand();

    // The slowest frame since the last reset, in milliseconds of the wall clock, and in milliseconds of
    // the processor time of the thread that steps it (which others' work on a busy machine does not swell).
    double worstFrameMs() const { return worstMs_; }
    double worstFrameCpuMs() const { return worstCpuMs_; }
    void resetWorstFrame() { worstMs_ = worstCpuMs_ = 0; }
    long framesStepped() const { return frames_; }
    // How often the driver pressed the table's button of this tag (bids, rob, pass, hint, play...).
    int presses(int tag) const;

private:
    static bool pressable(eng::MenuItem* item);
    bool clickIfPressable(eng::MenuItem* item);
    bool actByHints(GameOffline::CGameSceneEx* t);

    bool pressTable(GameOffline::CGameSceneEx* t, int tag);

    DesktopHost& host_;
    std::map<int, int> presses_;
    float dt_;
    double worstMs_ = 0, worstCpuMs_ = 0;
    long frames_ = 0;
};
