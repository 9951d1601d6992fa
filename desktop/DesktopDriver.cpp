// The desktop game played by mouse clicks and typing with a fixed frame time.
#include "desktop/DesktopDriver.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Node.h"
#include "engine/services/HttpClient.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/MainScene.h"
#include "game/table/CCard.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CGameScene.h"
#include "game/rules/CGameData.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

namespace {

// The result dialog on top: the one of the hand before may still be playing its exit under it.
CDlgGameResult* resultDialog(CGameScene* t) {
    // Searches from the back, so the newest dialog with the result tag decides. If that one is not
    // a CDlgGameResult the cast gives null and nothing under it is tried.
    const auto& stack = t->getStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->getTag() == CGameScene::kTagResult) return dynamic_cast<CDlgGameResult*>(*it);
    return nullptr;
}

// The topmost of its kind: the last one found in drawing order.
template <typename T>
void lastIn(eng::Node* node, T*& found) {
    // A pre-order walk that overwrites found at each hit, so a deeper or later node replaces an
    // earlier one. found is not cleared here: the caller starts it at null.
    if (!node) return;
    if (T* hit = dynamic_cast<T*>(node)) found = hit;
    for (eng::Node* child : node->getChildren()) lastIn<T>(child, found);
}

// A web request, or a game server's reply awaited on a link that is up: game time waits for either, as a
// player's does, so that how fast a peer answers never decides what the game's clocks see. A link that is
// down answers nothing, and its time-outs run on.
bool requestUnderWay() {
    if (eng::HttpClient::getInstance()->pendingCount() > 0) return true;
    CGameRequest* request = CGameRequest::instance();
    // All four must hold for a reply to count as awaited. Once the request is offline or a link is
    // counted lost, this is false and stepUntil goes back to frames that move the clocks.
    return CGameResponse::instance()->GetStatus() != 0 && request->GetClient() && !request->IsOffline() &&
           CGameNotify::LostLinkCount() == 0;
}

// Processor time of the calling thread only, so both readings of a difference must come from the
// same thread. 2 s and 500,000,000 ns give 2500 ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One hidden ancestor hides the node, hence the walk up to the root. Only visibility flags count,
// not position. A null node answers true, so callers test for null first.
bool onScreen(const eng::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// True when the node or anything below it runs an action; a null node counts as still.
bool moving(eng::Node* node) {
    if (!node) return false;
    if (node->getNumberOfRunningActions() > 0) return true;
    for (eng::Node* child : node->getChildren())
        if (moving(child)) return true;
    return false;
}

}  // namespace

DesktopDriver::DesktopDriver(DesktopHost& host, float frameSeconds) : host_(host), dt_(frameSeconds) {}

// Null when there is no director. findIn and lastIn accept null, so the lookups built on this need
// no check of their own.
eng::Node* DesktopDriver::runningScene() {
    return eng::Director::hasInstance() ? eng::Director::getInstance()->getRunningScene() : nullptr;
}

// Only frames stepped here enter the worst times and the frame count. The zero-time frames of
// stepUntil go straight to the host and stay out of both.
void DesktopDriver::frame() {
    const double cpu0 = threadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    host_.frame(dt_);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    worstMs_ = std::max(worstMs_, ms);
    worstCpuMs_ = std::max(worstCpuMs_, threadCpuMs() - cpu0);
    ++frames_;
}

void DesktopDriver::frames(int n) {
    for (int i = 0; i < n && !host_.ended(); ++i) frame();
}

void DesktopDriver::click(const eng::Point& designPoint) {
    if (!eng::Director::hasInstance()) return;
    // Mouse events carry window pixels while callers think in design points, so the point is
    // converted before the events are filled in.
    const eng::Point pixel = eng::Director::getInstance()->pointsToPixels(designPoint);
    SDL_Event e = {};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;  // the mouse, not a finger's copy of it
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(pixel.x);
    e.button.y = static_cast<Sint32>(pixel.y);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    // Press and release go out back to back with no frame between them, sharing one event so that
    // both carry the same position.
    host_.handleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    host_.handleEvent(e);
}

void DesktopDriver::click(eng::Node* node) {
    if (!node) return;
    const eng::Size size = node->getContentSize();
    // The centre is in the node's own coordinates; the conversion brings in the transforms of its
    // parents before the point overload takes over.
    click(node->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2)));
}

void DesktopDriver::typeText(const std::string& utf8) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t n = eng::utf8SequenceAt(utf8, at);
        if (n == 0) n = 1;  // a byte that is not UTF-8 goes alone (the box drops it)
        SDL_Event e = {};
        e.type = SDL_TEXTINPUT;
        // The event was zeroed, so the copied bytes are already followed by the terminating zero.
        // A one-byte letter followed by a three-byte character makes two events, with at going 0,
        // 1, 4.
        std::memcpy(e.text.text, utf8.data() + at, n);
        host_.handleEvent(e);
        at += n;
    }
}

void DesktopDriver::pressKey(SDL_Keycode key) {
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    host_.handleEvent(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    host_.handleEvent(e);
}

bool DesktopDriver::stepUntil(const std::function<bool()>& done, int maxFrames, int wallMs) {
    // The wall-clock limit is what ends a wait for a reply that never comes, since waiting turns
    // do not raise stepped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wallMs);
    int stepped = 0;
    // The condition is tested before the limits: one that already holds succeeds without a frame,
    // and one that comes true on the last allowed frame still counts.
    while (!done()) {
        if (host_.ended() || stepped >= maxFrames || std::chrono::steady_clock::now() > deadline)
            return false;
        if (requestUnderWay()) {
            struct timespec pause = {0, 2 * 1000 * 1000};
            nanosleep(&pause, nullptr);
            host_.frame(0);  // delivers the reply once it came, moves no clock
            continue;
        }
        frame();
        ++stepped;
    }
    return true;
}

InfoDialog* DesktopDriver::mustDialog() const {
    InfoDialog* found = nullptr;
    // Dialogs can lie over each other, so this takes the last one in drawing order, where findIn
    // would give the first.
    lastIn<InfoDialog>(runningScene(), found);
    return found;
}

CGameScene* DesktopDriver::table() const {
    return findIn<CGameScene>(runningScene());
}

MainScene* DesktopDriver::hall() const {
    eng::Node* scene = runningScene();
    // During a transition there is no hall to report, which lets callers wait for a non-null
    // result as the sign that the slide is over.
    if (!scene || dynamic_cast<eng::TransitionScene*>(scene)) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* found = dynamic_cast<MainScene*>(child)) return found;
    return nullptr;
}

bool DesktopDriver::pressable(eng::MenuItem* item) {
    return item && item->isEnabled() && onScreen(item);
}

bool DesktopDriver::clickIfPressable(eng::MenuItem* item) {
    if (!pressable(item)) return false;
    click(item);
    // Steps a frame at once, so callers see the state after the click has had a frame to act.
    frame();
    return true;
}

bool DesktopDriver::goOffline(int maxFrames) {
    InfoDialog* dialog = mustDialog();
    if (!dialog) return false;
    eng::MenuItem* offline = dialog->MenuItem(InfoDialog::kTagOk);
    if (!clickIfPressable(offline)) return false;
    return untilTableRuns(maxFrames);
}

bool DesktopDriver::untilTableRuns(int maxFrames) {
    return stepUntil(
        [this] {
            CGameScene* t = table();
            return t && (t->GetStatus() & CGameScene::kRunning);
        },
        maxFrames);
}

bool DesktopDriver::enterOffline(int maxFrames) {
    MainScene* h = hall();
    eng::Node* entry = h ? h->getEntryPicture(MainScene::kTargetOffline) : nullptr;
    if (!entry) return false;
    click(entry);
    return untilTableRuns(maxFrames);
}

void DesktopDriver::settle(int n) {
    int k = 0;
    stepUntil([&] { return k++ >= n; }, n + 1);
}

bool DesktopDriver::closeHallPanels() {
    settle(30);
    // The hall is looked up afresh each time because any step may replace it. Five tries bound the
    // loop when panels keep coming.
    for (int tries = 0; tries < 5 && hall() && !hall()->getStack().empty(); ++tries) {
        const std::size_t before = hall()->getStack().size();
        pressKey(SDLK_ESCAPE);
        settle(20);
        // A shorter stack means the back key closed something. Otherwise the first menu item found
        // in the top panel is clicked instead.
        if (!hall() || hall()->getStack().size() < before) continue;
        eng::MenuItem* button = findIn<eng::MenuItem>(hall()->getStack().back());
        if (!pressable(button)) return false;
        click(button);
        settle(20);
    }
    return hall() && hall()->getStack().empty();
}

bool DesktopDriver::leaveTable(int maxFrames) {
    CGameScene* t = table();
    if (!t) return false;
    CDlgGameResult* result = resultDialog(t);
    if (result && pressable(result->GetLeaveButton())) {
        clickIfPressable(result->GetLeaveButton());
    } else {
        // The table keeps its players while the deal runs: the back key waits for its end.
        if (!stepUntil([this] { return table() && !table()->DealCardIng(); }, maxFrames)) return false;
        pressKey(SDLK_ESCAPE);
        frame();
    }
    // Both ways out lead to the same question, so its confirm button is awaited here, until it is
    // visible and enabled.
    if (!stepUntil([this] { return mustDialog() && pressable(mustDialog()->MenuItem(InfoDialog::kTagOk)); },
                   maxFrames))
        return false;
    clickIfPressable(mustDialog()->MenuItem(InfoDialog::kTagOk));
    return stepUntil([this] { return hall() != nullptr; }, maxFrames);
}

bool DesktopDriver::cardsMoving(CCardManager* cards) {
    if (!cards) return false;
    for (int view = 0; view < 3; ++view)
        if (moving(cards->GetHandRow(view)) || moving(cards->GetThrowRow(view))) return true;
    return moving(cards->GetBottomRow());
}

int DesktopDriver::presses(int tag) const {
    // Looks up without inserting, so asking about a tag never pressed adds no entry.
    const auto it = presses_.find(tag);
    return it == presses_.end() ? 0 : it->second;
}

bool DesktopDriver::pressTable(CGameScene* t, int tag) {
    // The count rises only for a click really sent; a missing, hidden or disabled button leaves it
    // alone.
    if (!clickIfPressable(t->GetButton(tag))) return false;
    ++presses_[tag];
    return true;
}

bool DesktopDriver::actByHints(CGameScene* t) {
    // Bidding: the highest bid the table allows.
    for (int i = 3; i >= 0; --i)
        if (pressTable(t, CGameScene::kTagBid0 + i)) return true;
    // Each successful press ends the call, so one call makes at most one decision, and the order
    // of these tests is the order of preference.
    if (pressTable(t, CGameScene::kTagRob)) return true;
    if (pressTable(t, CGameScene::kTagNoBigger)) return true;
    eng::MenuItem* play = t->GetButton(CGameScene::kTagThrow);
    // Visible is enough here: the play button may be disabled until cards are picked, and
    // pressTable checks that later.
    if (!play || !onScreen(play)) return false;
    if (pressTable(t, CGameScene::kTagTip)) {
        // The hint picked the cards (or passed by itself when none beat the table).
        if (t->GetData()->m_Turn != 1) return ++playMoves_, true;
    } else if (t->GetData()->m_LastPlayer == -1) {
        // Leading, where the table offers no hint: the lowest card, touched on its visible edge once the
        // hand has closed up (a touch on a card still on its way lands on its neighbour).
        CCardsBatch* hand = t->GetCardManager()->GetHandRow(1);
        // Answering false leaves the decision open, so playHand tries again after its next frame.
        if (moving(hand)) return false;
        const int n = hand ? hand->GetCardsCount() : 0;
        for (int i = 0; i < n; ++i) {
            CCard* card = hand->GetCardByIndex(i);
            // Skips cards already in the wanted state, which is the last one selected and the
            // others not. With 17 cards, index 16 is clicked if unselected, and indexes 0 to 15
            // only if selected.
            if (!card || card->IsSelect() == (i == n - 1)) continue;
            click(card->convertToWorldSpace(eng::Point(12, card->getContentSize().height / 2)));
            frame();
        }
    }
    // Passing is tried only when the play button cannot be pressed. Either press counts as one
    // move.
    if (pressTable(t, CGameScene::kTagThrow) || pressTable(t, CGameScene::kTagPass))
        return ++playMoves_, true;
    return false;
}

bool DesktopDriver::act(Seat how) {
    CGameScene* t = table();
    // The own seat is number 1. Nothing is decided while cards are being dealt, before the table
    // runs or on another's turn.
    if (!t || t->DealCardIng() || !(t->GetStatus() & CGameScene::kRunning) || t->GetData()->m_Turn != 1)
        return false;
    if (how == Seat::Hints) return actByHints(t);
    // Any one of these buttons on screen shows that a choice is pending. They serve only as a sign
    // here: the table makes the choice itself, once, and no click is sent.
    for (int tag :
         {CGameScene::kTagBid0, CGameScene::kTagNoRob, CGameScene::kTagNoBigger, CGameScene::kTagThrow})
        if (eng::MenuItem* item = t->GetButton(tag); item && onScreen(item)) {
            t->OnAutoPlay();
            return true;
        }
    return false;
}

CDlgGameResult* DesktopDriver::playHand(Seat how, int maxFrames, const std::function<void(int)>& afterFrame) {
    // The limit counts turns of this loop; clicks made inside act step frames of their own on top.
    for (int f = 0; f < maxFrames && !host_.ended(); ++f) {
        frame();
        if (afterFrame) afterFrame(f);
        // Fetched again after each frame, since the table can go away in between; without one the
        // hand is given up with null.
        CGameScene* t = table();
        if (!t) return nullptr;
        if (CDlgGameResult* d = resultDialog(t))
            if (pressable(d->GetContinueButton())) return d;
        act(how);
    }
    return nullptr;
}

bool DesktopDriver::continueHand() {
    CGameScene* t = table();
    CDlgGameResult* d = t ? resultDialog(t) : nullptr;
    // A dialog whose button is not yet pressable answers false and can be asked again after more
    // frames.
    return d && clickIfPressable(d->GetContinueButton());
}
