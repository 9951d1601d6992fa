// The hall's way into the modes, its daily pop-ups, tutorial hands, badges and the League decoration.
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "game/lobby/CToolBar.h"
#include "game/table/GameModes.h"
#include "game/lobby/ClubGuideScene.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/signin/SigninLayer.h"
#include "game/network/MCClient.h"
#include "game/platform/JniUtils.h"
#include "game/platform/StringUtils.h"
#include "game/session/AccountService.h"
#include "game/session/Coach.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/WebService.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/effects/CParticleFire.h"
#include "game/ui/Toast.h"
#include "game/ui/widgets/GuideLayer.h"

namespace {

// Bits of the user's trigger status: the tutorial hands already shown.
constexpr int kTriggerJoinCoach = 2;
// Each constant is one bit, so a single TriggerStatus holds them together: a status of 6 is 4 + 2,
// with the club and join-coach bits set and the coach bit clear.
constexpr int kTriggerClub = 4;
constexpr int kTriggerCoach = 8;
constexpr int kZHand = 13;

// A null row or a row without a failure key still raises the toast, with an empty text, so callers
// can pass the result of findGameMode unchecked.
void showFailure(const GameMode* row, eng::Node* on) {
    Toast::show(row && row->failureKey ? StringUtils::getStringByKey(row->failureKey) : "", 2, on);
}

}  // namespace

// The checks run from cheapest to most demanding: an entry under way, a mode the user is still in,
// offline play, the network, the login, the club and then the mode's row and server address.
// m_bEntering is set only once a scene or client exists, so each refusal before that leaves the
// hall ready for another try.
void MainScene::enterGame(int type) {
    if (m_bEntering) return;
    Global* g = Global::instance();
    const int current = g->UserInfo->GameStatus;
    // A status equal to the requested type passes, which lets a user return to the mode already in
    // progress; loadEnterGame relies on this when it passes GameStatus itself.
    if (current != 0 && current != type) {
        // Told on every entry: a silent refusal would look like a dead button.
        const GameMode* row = findGameMode(current);
        if (row && row->busyText)
            showInfoDialog("%s", row->busyText);
        else
            eng::log("hall: the user is in mode %d; mode %d is not entered", current, type);
        return;
    }
    // Offline play is settled before the network and login checks, so it can be entered without a
    // connection or a user.
    if (type == GAME_TYPE_OFFLINE) {
        const GameMode* row = findGameMode(type);
        eng::Scene* offline = row && row->table ? row->table(nullptr, false) : nullptr;
        if (!offline) {
            eng::log("hall: offline play %s", row && row->table ? "could not be made" : "is not built");
            return;
        }
        // The flag stays set while the hall slides away, so a second tap cannot replace the scene
        // again.
        m_bEntering = true;
        eng::Director::getInstance()->replaceScene(slideInFromRight(offline));
        return;
    }
    if (!JniUtils_isNetworkConnected()) {
        showMustDialogEx(StringUtils::getStringByKey("Network_NotConnect"),
                         callfuncOU_selector(BaseScene::gotoOffline),
                         callfuncOU_selector(BaseScene::quitGame), false, "all_gooffline_0.png",
                         "all_gooffline_0.png", "all_exitapp_0.png", "all_exitapp_1.png");
        return;
    }
    // checkLogin opens the login dialog itself when no user is logged in, so nothing more is shown
    // here.
    if (!checkLogin()) return;
    if (type == GAME_TYPE_LS && g->UserInfo->ClubID == 0) {
        // A player without a club chooses one first; the guide sends the player back to enter the League.
        eng::Scene* guide = ClubGuideScene::scene();
        if (!guide) {
            eng::log("hall: the club guide could not be made; the League is not entered");
            showFailure(findGameMode(GAME_TYPE_LS), this);
            return;
        }
        m_bEntering = true;
        eng::Director::getInstance()->replaceScene(slideInFromRight(guide));
        return;
    }
    const GameMode* row = findGameMode(type);
    if (!row) {
        eng::log("hall: no online mode of type %d", type);
        return;
    }
    MConfig* config = MConfig::instance();
    static const std::string kNone;
    // The row holds pointers to members of MConfig, so each mode names its own host and port
    // fields. kNone is static so that the references stay valid when a row names none.
    const std::string& host = row->host ? config->*(row->host) : kNone;
    const std::string& port = row->port ? config->*(row->port) : kNone;
    if (!row->built() || host.empty()) {
        eng::log("hall: mode %d cannot be entered (%s)", type,
                 row->built() ? "no server address" : "not built");
        showFailure(row, this);
        return;
    }
    CGameNotify* notify = row->notify();
    mc::MCClient* client = mc::MCClientFactory::createClient(host.c_str(), port.c_str(), notify);
    if (!client) {
        eng::log("hall: no client for mode %d could be made", type);
        showFailure(row, this);
        return;
    }
    // From here the entry is asynchronous: enterGameCallback clears the flag and opens the room.
    // The client is handed to CGameRequest before notifications are enabled, so requests already
    // have their client when the first one is delivered.
    m_bEntering = true;
    CGameRequest::instance()->Init(client);
    notify->NotifyEnable(true);
}

// Clears the entering flag first, whatever the outcome, so a failed entry can be tried again. The
// casts yield null for a missing or foreign object, which then counts as a failure and ends in the
// toast.
void MainScene::enterGameCallback(eng::Ref* object) {
    m_bEntering = false;
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    auto* type = info ? dynamic_cast<eng::Integer*>(info->getData()) : nullptr;
    const GameMode* row = type ? findGameMode(type->getValue()) : nullptr;
    if (info && info->success) {
        if (!row || !row->room) return;
        if (eng::Scene* room = row->room())
            eng::Director::getInstance()->replaceScene(slideInFromRight(room));
        return;
    }
    showFailure(row, this);
}

// Takes at most one action per call, in order of priority: the return from the club guide, a
// pending task, then the automatic entry. AutoEntered lives in Global, so a newly made hall does
// not repeat that entry.
void MainScene::loadEnterGame(float) {
    Global* g = Global::instance();
    if (g->ClubGuideToLeague) {
        // Cleared before entering, so a refused entry is not repeated by the next call.
        g->ClubGuideToLeague = false;
        enterGame(GAME_TYPE_LS);
    } else if (g->TaskGoPending) {
        MenuTaskGo();
    } else if (!g->AutoEntered) {
        g->AutoEntered = true;
        enterGame(g->UserInfo->GameStatus);
    }
}

void MainScene::load(float) {
    Global* g = Global::instance();
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    // The key carries the user id, so user 42 is recorded under FirstStartGame_42 and another user
    // on the device gets a first start too.
    const std::string firstStart = "FirstStartGame_" + std::to_string(g->UserInfo->UserID);
    if (!settings.getBoolForKey(firstStart.c_str(), false)) {
        // A user's first start on this device shows no sign-in.
        settings.setBoolForKey(firstStart.c_str(), true);
        settings.flush();
    } else if (g->UserInfo->IfSigninToday == 0) {
        // With a layer already open the sign-in is skipped for this call, and neither the task nor
        // the hands are looked at.
        if (!getStack().empty()) return;
        // The day's task follows when the sign-in closes.
        m_nAfterClose = kAfterCloseTask;
        stackPanel(SigninLayer::create(), kEntrancePop,
                   callfunc_selector(MainScene::closeCallbackNextAction));
        return;
    }
    if (!getStack().empty())
        checkTriggerStatus();
    else
        openTask();
}

// Opens the task panel once per user and day. One user and day pair is stored, so another user's
// visit overwrites it and the first user sees the panel again. The default day of -1 lies outside
// 0 to 365 and cannot match a real day.
void MainScene::openTask() {
    Global* g = Global::instance();
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    const int user = g->UserInfo->UserID;
    const int today = dayOfYear();
    if (settings.getIntegerForKey("TaskUserID", 0) == user &&
        settings.getIntegerForKey("TaskDay", -1) == today)
        return;
    settings.setIntegerForKey("TaskUserID", user);
    settings.setIntegerForKey("TaskDay", today);
    settings.flush();
    menuTask(nullptr);
}

// With status 4, level 2 and 399 gold, the club hand is skipped, the coach hand fails on gold, and
// the coach list is requested because bit 2 is clear. With 400 gold the coach hand appears instead
// and the method returns before that request.
void MainScene::checkTriggerStatus() {
    const UserInfo* user = Global::instance()->UserInfo.get();
    const int bits = user->TriggerStatus;
    if (!(bits & kTriggerClub) && !m_pClubHand) {
        if (eng::Node* club = MenuItem(kTagClub)) {
            m_pClubHand = GuideClick::create();
            if (m_pClubHand) {
                m_pClubHand->setPosition(club->getPosition() + eng::Point(0, 120));
                addChild(m_pClubHand, kZHand);
            }
        }
    }
    if (!(bits & kTriggerCoach) && user->LevelID > 1 && user->Gold > 399) {
        if (!m_pCoachHand) {
            if (eng::Node* coach = MenuItem(kTagCoach)) {
                m_pCoachHand = GuideClick::create();
                if (m_pCoachHand) {
                    m_pCoachHand->setPosition(coach->getPosition() + eng::Point(0, 120));
                    addChild(m_pCoachHand, kZHand);
                }
            }
        }
        return;
    }
    if (!(bits & kTriggerJoinCoach)) Coach::instance()->getCoachList(1);
}

// Shares m_pCoachHand with checkTriggerStatus, so the coach button gets one hand whichever comes
// first; this one sits 80 further right.
void MainScene::joinCoachTriggerCallback(eng::Ref*) {
    if (m_pCoachHand) return;
    eng::Node* coach = MenuItem(kTagCoach);
    if (!coach) return;
    m_pCoachHand = GuideClick::create();
    if (!m_pCoachHand) return;
    m_pCoachHand->setPosition(coach->getPosition() + eng::Point(80, 120));
    addChild(m_pCoachHand, kZHand);
}

// The tag doubles as the duplicate check: a badge already present is kept where it is, and null is
// returned.
eng::Sprite* MainScene::addBadge(int tag, int z, eng::Point at) {
    if (getChildByTag(tag)) return nullptr;
    eng::Sprite* badge = CToolBar::makeBadge();
    if (!badge) return nullptr;
    badge->setPosition(at);
    addChild(badge, z, tag);
    return badge;
}

// Both badges are removed before the counts are read, so one that no longer applies disappears and
// one that does is placed afresh.
void MainScene::getTipCountCallback(eng::Ref*) {
    removeChildByTag(kTagMailBadge);
    removeChildByTag(kTagSigninBadge);
    Global* g = Global::instance();
    if (g->NoReadMailCount > 0)
        if (eng::Node* mail = MenuItem(kTagMail))
            addBadge(kTagMailBadge, 10, mail->getPosition() + eng::Point(-80, -10));
    if (g->UserInfo->IfSigninToday == 0 && m_pArrowDown)
        addBadge(kTagSigninBadge, 100, m_pArrowDown->getPosition() + eng::Point(-80, -10));
    if (m_pToolBar) m_pToolBar->updateTip();
}

void MainScene::OB_UpdateTask(eng::Ref* object) {
    BaseScene::OB_UpdateTask(object);
    if (!Global::instance()->TaskInfo.Done) {
        removeChildByTag(kTagTaskBadge);
        return;
    }
    if (eng::Node* task = MenuItem(kTagTask))
        addBadge(kTagTaskBadge, 12, task->getPosition() + eng::Point(-20, 90));
}

// A new level can meet the coach hand's level condition, so the hands are checked again.
void MainScene::OB_LevelUp(eng::Ref* object) {
    BaseScene::OB_LevelUp(object);
    checkTriggerStatus();
}

void MainScene::OnGetStartMatchCount() {
    HTTP_Request(tagHTTP_REQUEST{kRequestStartMatchCount, 0},
                 web::format("%s/League/GetStartMatchCount", web::address().c_str()).c_str());
}

void MainScene::HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data) {
    // Replies to requests of other types are ignored here.
    if (!tag || !data || tag->type != kRequestStartMatchCount) return;
    SetStartMatchCount(account::readStartMatchCount(*data));
}

void MainScene::SetStartMatchCount(int count) {
    m_nLeagueCount = count;
    Global* g = Global::instance();
    // A pending League task uses the count to choose its mode and returns before the decoration is
    // touched. The flag is cleared first so that a later count does not enter again.
    if (g->TaskInfo.TaskSence == 4 && g->TaskGoPending) {
        g->TaskGoPending = false;
        enterGame(count > 0 ? GAME_TYPE_LS : GAME_TYPE_CB);
        return;
    }
    if (count == 0) {
        StopCardDrop();
        removeFlames();
        return;
    }
    CardDrop(m_pDropNode, "frame_drop_card.png");
    addFlames();
}

// The flames outline a rectangle centred at the League picture's position plus (106, 54), reaching
// 52 sideways and 22 up and down. Even k are the top and bottom edges, odd k the right and left.
// With the picture at (100, 200) the centre is (206, 254) and flame 1 sits at (258, 254).
void MainScene::addFlames() {
    if (!m_pLeague) return;
    static const eng::Point kOffsets[kFlames] = {eng::Point(0, 22), eng::Point(52, 0), eng::Point(0, -22),
                                                 eng::Point(-52, 0)};
    const eng::Point base = m_pLeague->getPosition() + eng::Point(106, 54);
    for (int k = 0; k < kFlames; ++k) {
        // A flame still burning is kept, so repeated counts add only missing ones.
        if (getChildByTag(kTagFlameFirst + k)) continue;
        const bool sides = k % 2 == 1;
        CParticleFire* fire = CParticleFire::create("rp", 0, sides ? 200 : 400);
        if (!fire) continue;
        fire->setAnchorPoint(eng::Point(0.5f, 0.5f));
        fire->gravity = eng::Point(0, 30);
        fire->startSize = 6;
        fire->endSize = 6;
        // Spreads the particles along the edge: vertically on the sides, horizontally on the top
        // and bottom.
        fire->posVar = sides ? eng::Point(0, 22) : eng::Point(52, 0);
        if (sides) fire->setRotation(10);
        fire->setPosition(base + kOffsets[k]);
        addChild(fire, 4, kTagFlameFirst + k);
    }
}

void MainScene::removeFlames() {
    for (int k = 0; k < kFlames; ++k) removeChildByTag(kTagFlameFirst + k);
}
