// Steps of the desktop game that several desktop tests take the same way: frames left to settle, the
// login dialog waited for, then typed into by clicks as a player does, the starts of the own turn counted,
// the hall's tool bar, the day's sign-in, and a table's decorations held still for a photograph.
#pragma once

#include <string>
#include <vector>

#include "desktop/DesktopDriver.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/widgets/MenuItem.h"
#include "engine/services/UserDefault.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/signin/SigninLayer.h"
#include "game/session/Global.h"
#include "game/ui/widgets/TaskLayer.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CGameScene.h"
#include "game/table/coach/CMenuTalent.h"

namespace ddztest {

// The table's task light, every talent's flash and the seats' card warnings under node stopped at rest, and
// its particles (the coach's fires) hidden: they move from when the task's, the talent's, the play's or the
// luck's push came, which network timing decides, and particles draw from the random stream as well.
inline void holdTableStill(eng::Node* node) {
    if (!node) return;
    if (auto* table = dynamic_cast<CGameScene*>(node)) table->HoldTaskStill();
    if (auto* talent = dynamic_cast<CMenuTalent*>(node)) talent->HoldFlashStill();
    if (auto* particles = dynamic_cast<eng::ParticleSystem*>(node)) particles->setVisible(false);
    if (auto* warning = dynamic_cast<CCardWarning*>(node)) {
        // Its blinking started with the push that left a seat two cards or fewer: shown at full light.
        for (eng::Node* child : warning->getChildren()) {
            child->stopAllActions();
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) {
                sprite->setColor(eng::Color3B(255, 255, 255));
                sprite->setOpacity(255);
            }
        }
    }
    for (eng::Node* child : node->getChildren()) holdTableStill(child);
}

// Steps n frames of game time (the web service's replies awaited as stepUntil does).
inline bool settle(DesktopDriver& driver, int n) {
    int k = 0;
    return driver.stepUntil([&] { return k++ >= n; }, n + 1);
}

// The login dialog once its button can be pressed and its entrance has settled; null when it does not come.
inline LoginLayer* waitForLoginDialog(DesktopDriver& driver) {
    LoginLayer* login = nullptr;
    const bool shown = driver.stepUntil(
        [&] {
            login = driver.find<LoginLayer>();
            return login && DesktopDriver::pressable(login->getLoginButton());
        },
        2000);
    return shown && settle(driver, 20) ? login : nullptr;
}

// Name and password typed into the dialog's boxes, each focused by a click.
inline bool typeLogin(DesktopDriver& driver, LoginLayer* login, const std::string& name,
                      const std::string& password) {
    driver.click(login->getNameBox());
    driver.frame();
    driver.typeText(name);
    driver.click(login->getPasswordBox());
    driver.frame();
    driver.typeText(password);
    return settle(driver, 4);
}

// Told frame by frame whether it is the own seat's turn: true on the frame on which the n-th turn starts.
class TurnStarts {
public:
    explicit TurnStarts(int n) : n_(n) {}
    bool operator()(bool ownTurn) {
        const bool starts = ownTurn && !was_;
        was_ = ownTurn;
        return starts && ++started_ == n_;
    }

private:
    int n_, started_ = 0;
    bool was_ = false;
};

// The own hand row of the table hidden while it lives: for a photograph over a hand whose cards stand where
// the timing of the server's pushes left them (how far they had closed up when a result came, the next deal).
class OwnHandHidden {
public:
    explicit OwnHandHidden(CGameScene* table)
        : row_(table && table->GetCardManager() ? table->GetCardManager()->GetHandRow(1) : nullptr) {
        if (row_) row_->setVisible(false);
    }
    ~OwnHandHidden() {
        if (row_) row_->setVisible(true);
    }
    OwnHandHidden(const OwnHandHidden&) = delete;
    OwnHandHidden& operator=(const OwnHandHidden&) = delete;

private:
    eng::Node* row_;
};

// Told frame by frame whether it is the own seat's turn: true once, on the first frame of the own turn that
// follows n - 1 plays or passes of the driver's hints since this counter was made. For a server that moves
// its seats at once: the turn it hands back within the frame that took it is not missed.
class PlayTurn {
public:
    PlayTurn(const DesktopDriver& driver, int n) : driver_(driver), n_(n), base_(driver.playMoves()) {}
    bool operator()(bool ownTurn) {
        if (done_ || !ownTurn || driver_.playMoves() - base_ != n_ - 1) return false;
        done_ = true;
        return true;
    }

private:
    const DesktopDriver& driver_;
    int n_, base_;
    bool done_ = false;
};

// The tool bar's buttons in their order from the top (sign-in, settings, code, help, about).
inline std::vector<eng::MenuItem*> toolBarButtons(eng::Node* node) {
    std::vector<eng::MenuItem*> found;
    if (!node) return found;
    for (eng::Node* child : node->getChildren()) {
        if (auto* item = dynamic_cast<eng::MenuItem*>(child)) found.push_back(item);
        for (eng::MenuItem* deeper : toolBarButtons(child)) found.push_back(deeper);
    }
    return found;
}

// On a device where someone registered before (marked here): the login dialog typed into and confirmed by
// clicks, then the hall with the user logged in, its lobby link open and the day's task known; the task
// panel the day's first visit opens by itself is closed as a player closes it. The hall, or null with why.
inline MainScene* loginToHall(DesktopDriver& driver, const std::string& name, const std::string& password,
                              std::string& why) {
    eng::UserDefault::getInstance().setBoolForKey("ExistsReg", true);
    eng::UserDefault::getInstance().flush();
    LoginLayer* login = waitForLoginDialog(driver);
    if (!login) return why = "no login dialog", nullptr;
    if (!typeLogin(driver, login, name, password)) return why = "the login could not be typed", nullptr;
    driver.click(login->getLoginButton());
    MainScene* hall = nullptr;
    if (!driver.stepUntil(
            [&] {
                hall = driver.hall();
                return hall && Global::instance()->IsLogin() && MainScene::lobbyLinkOpen() &&
                       Global::instance()->TaskInfo.TaskSortID != 0;
            },
            3000))
        return why = "the hall with a logged-in user did not come", nullptr;
    if (!driver.stepUntil([&] { return driver.find<TaskLayer>() != nullptr; }, 2000))
        return why = "the day's task panel did not open", nullptr;
    if (!driver.closeHallPanels()) return why = "the hall's panels did not close", nullptr;
    return hall;
}

// The daily sign-in that the hall opens by itself when a player who has not signed in today enters it again
// (a first visit on a device opens the day's task alone), once its streak has come; null when it does not.
inline SigninLayer* waitForDailySignin(DesktopDriver& driver, int maxFrames = 400) {
    SigninLayer* dialog = nullptr;
    const bool shown = driver.stepUntil(
        [&] {
            MainScene* hall = driver.hall();
            dialog = hall && !hall->getStack().empty() ? dynamic_cast<SigninLayer*>(hall->getStack().back())
                                                       : nullptr;
            return dialog && dialog->getPanel();
        },
        maxFrames);
    return shown ? dialog : nullptr;
}

}  // namespace ddztest
