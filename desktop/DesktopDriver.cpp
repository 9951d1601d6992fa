// The desktop game played by mouse clicks with a fixed frame time.
#include "desktop/DesktopDriver.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>

#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/widgets/MenuItem.h"
#include "game/modes/offline/CDlgGameResultEx.h"
#include "game/modes/offline/CGameSceneEx.h"
#include "game/table/CCard.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/rules/CGameData.h"
#include "game/ui/InfoDialog.h"

namespace {

using GameOffline::CDlgGameResultEx;
using GameOffline::CGameSceneEx;

template <typename T>
T* findIn(eng::Node* node) {
    if (!node) return nullptr;
    if (T* hit = dynamic_cast<T*>(node)) return hit;
    for (eng::Node* child : node->getChildren())
        if (T* hit = findIn<T>(child)) return hit;
    return nullptr;
}

// The topmost of its kind: the last one found in drawing order.
template <typename T>
void lastIn(eng::Node* node, T*& found) {
    if (!node) return;
    if (T* hit = dynamic_cast<T*>(node)) found = hit;
    for (eng::Node* child : node->getChildren()) lastIn<T>(child, found);
}

eng::Node* runningScene() {
    return eng::Director::hasInstance() ? eng::Director::getInstance()->getRunningScene() : nullptr;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool onScreen(const eng::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace

DesktopDriver::DesktopDriver(DesktopHost& host, float frameSeconds) : host_(host), dt_(frameSeconds) {}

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
    const eng::Point pixel = eng::Director::getInstance()->pointsToPixels(designPoint);
    SDL_Event e = {};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;  // the mouse, not a finger's copy of it
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(pixel.x);
    e.button.y = static_cast<Sint32>(pixel.y);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    host_.handleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    host_.handleEvent(e);
}

void DesktopDriver::click(eng::Node* node) {
    if (!node) return;
    const eng::Size size = node->getContentSize();
    click(node->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2)));
}

InfoDialog* DesktopDriver::mustDialog() const {
    InfoDialog* found = nullptr;
    lastIn<InfoDialog>(runningScene(), found);
    return found;
}

CGameSceneEx* DesktopDriver::table() const {
    return findIn<CGameSceneEx>(runningScene());
}

bool DesktopDriver::pressable(eng::MenuItem* item) {
    return item && item->isEnabled() && onScreen(item);
}

bool DesktopDriver::clickIfPressable(eng::MenuItem* item) {
    if (!pressable(item)) return false;
    click(item);
    frame();
    return true;
}

bool DesktopDriver::goOffline(int maxFrames) {
    InfoDialog* dialog = mustDialog();
    if (!dialog) return false;
    eng::MenuItem* offline = dialog->MenuItem(InfoDialog::kTagOk);
    if (!clickIfPressable(offline)) return false;
    for (int f = 0; f < maxFrames && !host_.ended(); ++f) {
        CGameSceneEx* t = table();
        if (t && (t->GetStatus() & CGameScene::kRunning)) return true;
        frame();
    }
    return false;
}

int DesktopDriver::presses(int tag) const {
    const auto it = presses_.find(tag);
    return it == presses_.end() ? 0 : it->second;
}

bool DesktopDriver::pressTable(CGameSceneEx* t, int tag) {
    if (!clickIfPressable(t->GetButton(tag))) return false;
    ++presses_[tag];
    return true;
}

bool DesktopDriver::actByHints(CGameSceneEx* t) {
    // Bidding: the highest bid the table allows.
    for (int i = 3; i >= 0; --i)
        if (pressTable(t, CGameScene::kTagBid0 + i)) return true;
    if (pressTable(t, CGameScene::kTagRob)) return true;
    if (pressTable(t, CGameScene::kTagNoBigger)) return true;
    eng::MenuItem* play = t->GetButton(CGameScene::kTagThrow);
    if (!play || !onScreen(play)) return false;
    if (pressTable(t, CGameScene::kTagTip)) {
        // The hint picked the cards (or passed by itself when none beat the table).
        if (t->GetData()->m_Turn != 1) return true;
    } else if (t->GetData()->m_LastPlayer == -1) {
        // Leading, where the table offers no hint: the lowest card, touched on its visible edge.
        CCardsBatch* hand = t->GetCardManager()->GetHandRow(1);
        const int n = hand ? hand->GetCardsCount() : 0;
        for (int i = 0; i < n; ++i) {
            CCard* card = hand->GetCardByIndex(i);
            if (!card || card->IsSelect() == (i == n - 1)) continue;
            click(card->convertToWorldSpace(eng::Point(12, card->getContentSize().height / 2)));
            frame();
        }
    }
    if (pressTable(t, CGameScene::kTagThrow)) return true;
    return pressTable(t, CGameScene::kTagPass);
}

bool DesktopDriver::act(Seat how) {
    CGameSceneEx* t = table();
    if (!t || t->DealCardIng() || !(t->GetStatus() & CGameScene::kRunning) || t->GetData()->m_Turn != 1)
        return false;
    if (how == Seat::Hints) return actByHints(t);
    for (int tag :
         {CGameScene::kTagBid0, CGameScene::kTagNoRob, CGameScene::kTagNoBigger, CGameScene::kTagThrow})
        if (eng::MenuItem* item = t->GetButton(tag); item && onScreen(item)) {
            t->OnAutoPlay();
            return true;
        }
    return false;
}

CDlgGameResultEx* DesktopDriver::playHand(Seat how, int maxFrames,
                                          const std::function<void(int)>& afterFrame) {
    for (int f = 0; f < maxFrames && !host_.ended(); ++f) {
        frame();
        if (afterFrame) afterFrame(f);
        CGameSceneEx* t = table();
        if (!t) return nullptr;
        if (CDlgGameResultEx* d = t->GetResultDialog())
            if (pressable(d->GetButton(CDlgGameResultEx::kTagContinue))) return d;
        act(how);
    }
    return nullptr;
}

bool DesktopDriver::continueHand() {
    CGameSceneEx* t = table();
    CDlgGameResultEx* d = t ? t->GetResultDialog() : nullptr;
    return d && clickIfPressable(d->GetButton(CDlgGameResultEx::kTagContinue));
}
