// Plays the desktop game as a player at the mouse and the keyboard would, frame by frame with a fixed frame
// time: the soak runs, the benchmarks and the tests of whole hands of any mode and of the hall share it.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class CCardManager;
class DesktopHost;
class InfoDialog;
class MainScene;

namespace eng {
class MenuItem;
}  // namespace eng

class CDlgGameResult;
class CGameScene;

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
    // Typed text as the keyboard's text events, one character each (the box with the focus takes them).
    void typeText(const std::string& utf8);
    // A key pressed and released (Escape is the back key).
    void pressKey(SDL_Keycode key);

    // Steps until done() holds: false when it does not within maxFrames frames or wallMs of the wall clock.
    // While a request to the web service is under way, or a game server's reply is awaited on a link that
    // is up, the game's clocks stand still (frames of no time, a short real pause between them), so that
    // what a reply starts happens at the same game time in every run however slowly the peer answers, and no
    // waiting overlay or time-out of the game runs out.
    bool stepUntil(const std::function<bool()>& done, int maxFrames, int wallMs = 20000);

    // What runs now, found in the running scene (a transition holds both scenes): null when absent.
    InfoDialog* mustDialog() const;
    // The card table of any mode.
    CGameScene* table() const;
    // The table of one mode's kind (a mode's own table scene class).
    template <typename T>
    T* table() const {
        return dynamic_cast<T*>(table());
    }
    // The hall, once it runs alone (no slide under way).
    MainScene* hall() const;
    // The first node of the kind in the running scene, or null.
    template <typename T>
    T* find() const {
        return findIn<T>(runningScene());
    }
    static eng::Node* runningScene();

    // From the start screen's dialog that offers offline play: presses its offline button and steps until
    // the offline table has entered and started its first hand. False when either never comes.
    bool goOffline(int maxFrames);
    // From the hall: a click on its offline entry, then steps until the table has started its first hand.
    bool enterOffline(int maxFrames);
    // Closes what stands over the hall as a player would: the back key, or the panel's own button where the
    // back key leaves it. False when something stays.
    bool closeHallPanels();
    // Steps n frames of game time (the peers' replies awaited as stepUntil does).
    void settle(int n);
    // From the table: its leave button (the result dialog's when it shows, else the back key), the
    // question's confirm button, then steps until the hall runs alone. False when any of them never comes.
    bool leaveTable(int maxFrames);

    // One decision of the own seat when it has one to make now; answers whether it made one.
    bool act(Seat how);

    // Steps, letting the own seat act, until the result dialog shows its buttons; null when the hand does
    // not end within maxFrames. afterFrame runs after every frame with the frame's number in the hand.
    CDlgGameResult* playHand(Seat how, int maxFrames, const std::function<void(int)>& afterFrame = nullptr);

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
    // The plays and passes the own seat made by the hints in this driver's life. A server that moves its
    // seats at once can hand the turn back within the frame that took it, so counting the own turns by
    // what a frame shows misses some; counting the own moves does not.
    int playMoves() const { return playMoves_; }
    // Whether a card of the card view is still on its way (a deal's flight, a hand closing up).
    static bool cardsMoving(CCardManager* cards);

    static bool pressable(eng::MenuItem* item);
    // The first node of the kind in the tree under node (node itself included), or null.
    template <typename T>
    static T* findIn(eng::Node* node) {
        if (!node) return nullptr;
        if (T* hit = dynamic_cast<T*>(node)) return hit;
        for (eng::Node* child : node->getChildren())
            if (T* hit = findIn<T>(child)) return hit;
        return nullptr;
    }

private:
    bool untilTableRuns(int maxFrames);
    bool clickIfPressable(eng::MenuItem* item);
    bool actByHints(CGameScene* t);

    bool pressTable(CGameScene* t, int tag);

    DesktopHost& host_;
    std::map<int, int> presses_;
    int playMoves_ = 0;
    float dt_;
    double worstMs_ = 0, worstCpuMs_ = 0;
    long frames_ = 0;
};
