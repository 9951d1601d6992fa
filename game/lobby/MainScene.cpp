// The lobby hall: layout, the entry pictures and their touches, the buttons, the tool bar, the
// after-close actions and the back key.
#include "game/lobby/MainScene.h"

#include "engine/actions/Action.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "game/lobby/CToolBar.h"
#include "game/lobby/AboutInfoLayer.h"
#include "game/lobby/ClubLayer.h"
#include "game/lobby/ClubSelectLayer.h"
#include "game/lobby/SignOutLayer.h"
#include "game/lobby/coach/CoachLayer.h"
#include "game/lobby/help/CallHelpLayer.h"
#include "game/lobby/help/CodeLayer.h"
#include "game/lobby/mail/MailLayer.h"
#include "game/lobby/ranking/TopLayer.h"
#include "game/lobby/signin/SigninLayer.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/StringUtils.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/IGame.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/UnexpectionLayer.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

// The grey a touched entry picture takes in touchCheck; whiten() takes it off again when the touch
// ends or is cancelled.
const eng::Color3B MainScene::kPressedTint(185, 185, 185);

namespace {

const eng::Color3B kWhite(255, 255, 255);

// While this is empty, dayOfYear() reads the wall clock. A function set here serves every hall,
// not one instance, until it is replaced or emptied.
std::function<int()> g_dayOfYear;

// Can be null when no delegate is set; the callers below test it and then open nothing.
IGameDelegate* factory() {
    return IGame::get()->m_pGameDelegate;
}

eng::Sprite* frameSprite(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// "Club_Add_Success" is a format only when it holds one "%s" and nothing else to fill.
std::string clubJoinedText(const std::string& format, const std::string& club) {
    std::size_t at = format.find("%s");
    std::size_t percents = 0;
    // The comparison adds 1 for each percent sign. "Joined %s" counts 1 and is filled in; "100%%
    // %s" counts 3 and is shown unfilled.
    for (char c : format) percents += c == '%';
    if (at == std::string::npos || percents != 1) {
        eng::log("hall: \"Club_Add_Success\" is not a format of one %%s; shown as it stands");
        return format;
    }
    // Joined by hand, so percent signs in a club's name stay plain text. "Joined %s!" with "Reds"
    // has the mark at 7: the first 7 characters, the name, then everything from 9 on give "Joined
    // Reds!".
    return format.substr(0, at) + club + format.substr(at + 2);
}

}  // namespace

eng::Scene* MainScene::scene(bool openLogin) {
    return InScene(create(openLogin));
}

MainScene* MainScene::create(bool openLogin) {
    auto* layer = new MainScene();
    if (!layer->init(openLogin)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* MainScene::slideInFromRight(eng::Scene* scene) {
    if (!scene) return nullptr;
    eng::Scene* slide = eng::TransitionSlideInR::create(kSlideSeconds, scene);
    // Without a transition the bare scene is returned, so the change of scene still works, only
    // without the slide.
    return slide ? slide : scene;
}

void MainScene::setDayOfYear(std::function<int()> source) {
    g_dayOfYear = std::move(source);
}

int MainScene::dayOfYear() {
    // A set source wins over the clock, and its result is returned unchecked.
    if (g_dayOfYear) return g_dayOfYear();
    const eng::LocalTime t = eng::WallClock::local();
    static const int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // Every fourth year is a leap year except full centuries not divisible by 400: 2000 is one,
    // 1900 is not.
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    // A month outside 1 to 12 is read as January, which keeps the table index between 0 and 11.
    const int month = t.month >= 1 && t.month <= 12 ? t.month : 1;
    // Counts from 0: 1 January gives 0 + 1 - 1 = 0. 1 March gives 59 + 1 - 1 = 59, or 60 in a leap
    // year, since the extra day counts only after February. 31 December gives 364 or 365.
    return kBefore[month - 1] + (leap && month > 2 ? 1 : 0) + t.day - 1;
}

MainScene::~MainScene() = default;

bool MainScene::init(bool openLogin) {
    // Kept for onEnter, which decides there whether the login dialog opens.
    m_bOpenLogin = openLogin;
    if (!BaseScene::init()) return false;
    layout();
    setKeypadEnabled(true);
    return true;
}

void MainScene::layout() {
    // Loaded before any picture is made, because frameSprite gives an empty sprite for a frame
    // that is not loaded.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frame.plist");
    const eng::Rect visible = VisibleRect::getVisibleRect();
    m_fVisibleWidth = visible.size.width;
    const eng::Point centre = VisibleRect::center();

    eng::Sprite* overlay = frameSprite("frame_bg.png");
    overlay->setPosition(centre);
    // The highest z in this layout: the backgrounds lie at -2 and -1, the entry pictures at 1 to
    // 5, the tool bar at 10 and the arrow menu at 20, all of them below this picture.
    addChild(overlay, 200);
    eng::Sprite* top = frameSprite("frame_bg1.png");
    top->setAnchorPoint(eng::Point(0.5f, 1));
    top->setPosition(VisibleRect::top());
    addChild(top, -2, kTagBackground);
    eng::Sprite* back = frameSprite("frame_bg2.png");
    back->setPosition(centre);
    addChild(back, -1, kTagBackground);
    m_pDropNode = back;

    m_pArrowMenu = GetMenu2();
    // Above the tool bar's 10, so the arrows are drawn over the bar where the two meet.
    reorderChild(m_pArrowMenu, 20);
    // The hall goes on without a top bar when it cannot be made.
    if (CMainTopLayer* bar = CMainTopLayer::create(this, true)) addChild(bar, 2, kTagTopBar);

    eng::Sprite* bottom = frameSprite("frame_btm.png");
    bottom->setAnchorPoint(eng::Point(1, 0));
    bottom->setPosition(VisibleRect::rightBottom());
    addChild(bottom);
    struct {
        const char* frame;
        eng::SEL_MenuHandler selector;
        int tag;
    } const buttons[] = {{"frame_shop_0.png", menu_selector(MainScene::menuShop), kTagShop},
                         {"frame_task_0.png", menu_selector(MainScene::menuTask), kTagTask},
                         {"frame_club_0.png", menu_selector(MainScene::menuClub), kTagClub},
                         {"frame_coach_0.png", menu_selector(MainScene::menuCoach), kTagCoach}};
    // The row grows leftwards from the right edge in steps of 140: shop 120 from the edge, task
    // 260, club 400, coach 540.
    eng::Point at = VisibleRect::rightBottom() + eng::Point(-120, 5);
    for (const auto& b : buttons) {
        addButton(b.frame, b.selector, at, eng::Point(0.5f, 0), b.tag);
        at = at + eng::Point(-140, 0);
    }

    const eng::Point arrowAt = VisibleRect::rightTop() + eng::Point(-8, -15);
    m_pArrowDown = MyMenuItemSprite::create(frameSprite("frame_arrow_down.png"), nullptr, nullptr, this,
                                            menu_selector(MainScene::menuArrowDown));
    m_pArrowUp = MyMenuItemSprite::create(frameSprite("frame_arrow_up.png"), nullptr, nullptr, this,
                                          menu_selector(MainScene::menuArrowUp));
    // Both arrows share one spot and take turns. The up arrow is hidden below because the bar
    // starts folded.
    for (eng::MenuItem* arrow : {m_pArrowDown, m_pArrowUp}) {
        arrow->setAnchorPoint(eng::Point(1, 1));
        arrow->setPosition(arrowAt);
        AddMenuItem2(arrow, 2, -1);
    }
    m_pArrowUp->setVisible(false);

    m_pToolBar = CToolBar::create();
    if (m_pToolBar) {
        const eng::Size arrow = m_pArrowDown->getContentSize();
        const eng::Size bar = m_pToolBar->getContentSize();
        m_pToolBar->setAnchorPoint(eng::Point(0, 1));
        m_pToolBar->setPosition(arrowAt + eng::Point(-arrow.width, -arrow.height - bar.height + 10));
        m_pToolBar->setTouchPriority(getTouchPriority() - 1);
        // The bar stays a child of the hall and is only flattened; ShowToolBar unfolds it by
        // scaling y up to 1.
        m_pToolBar->setScaleY(0);
        // Folded flat, its buttons must not answer a touch.
        m_pToolBar->GetMenu()->setEnabled(false);
        addChild(m_pToolBar, 10);
    }

    addButton("frame_mail_0.png", menu_selector(MainScene::menuMail),
              VisibleRect::rightTop() + eng::Point(-120, -15), eng::Point(1, 1), kTagMail);

    // Each slot points at a member, so the loop fills the pictures that getEntryPicture hands to
    // the touch code. The offsets count from the visible centre, the label offsets from the
    // picture: the League's label ends at centre + (70, 40).
    struct {
        eng::Sprite** slot;
        const char* picture;
        int z;
        eng::Point offset;
        const char* label;
        eng::Point labelOffset;
    } const entries[] = {
        {&m_pLeague, "frame_ls.png", 3, eng::Point(0, -50), "frame_btn_ls.png", eng::Point(70, 90)},
        {&m_pChallenge, "frame_tz.png", 5, eng::Point(-420, -120), "frame_btn_tz.png", eng::Point(70, 90)},
        {&m_pVersus, "frame_cb.png", 4, eng::Point(370, -150), "frame_btn_cb.png", eng::Point(77, 70)},
        {&m_pOffline, "frame_offline.png", 2, eng::Point(-330, 80), "frame_btn_offline.png",
         eng::Point(70, 90)},
        {&m_pRanking, "frame_top.png", 1, eng::Point(340, 20), "frame_btn_top.png", eng::Point(70, 100)},
    };
    for (const auto& e : entries) {
        eng::Sprite* picture = frameSprite(e.picture);
        picture->setPosition(centre + e.offset);
        addChild(picture, e.z);
        // The label is a sibling of its picture, not a child, so a touch is tested against the
        // picture's box alone and the tint is set on the picture alone.
        eng::Sprite* label = frameSprite(e.label);
        label->setPosition(picture->getPosition() + e.labelOffset);
        addChild(label, e.z);
        *e.slot = picture;
    }
    eng::Sprite* balloon = frameSprite("frame_balloon.png");
    // Follows the League picture: centre + (0, -50) + (-50, 150) is centre + (-50, 100). Moving
    // the League entry moves the balloon too.
    balloon->setPosition(m_pLeague->getPosition() + eng::Point(-50, 150));
    addChild(balloon, 3);
}

void MainScene::onEnter() {
    BaseScene::onEnter(0);
    AudioEngine::shareAudioEngine()->playBgMusic(1);
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    // Observers are matched by these exact strings. Renaming a method does not change its string,
    // and a changed string must be changed wherever it is posted.
    nc.addObserver(this, &MainScene::addClubCallback, "MainScene::addClubCallback");
    nc.addObserver(this, &MainScene::getTipCountCallback, "MainScene::getTipCountCallback");
    nc.addObserver(this, &MainScene::enterGameCallback, "MainScene::enterGameCallback");
    nc.addObserver(this, &MainScene::joinCoachTriggerCallback, "MainScene::joinCoachTriggerCallback");
    Global* g = Global::instance();
    if (!g->HallNotice.empty()) {
        // A mode that ended behind the player's back says why, where the player lands.
        Toast::show(g->HallNotice.c_str(), kNoticeSeconds, this);
        // Cleared once shown, so entering the hall again does not repeat it.
        g->HallNotice.clear();
    }
    // A hall made with openLogin opens the dialog even when a user is logged in. Otherwise a
    // logged-in user starts at once, and anyone else gets a single ticket check 0.1 s later.
    if (m_bOpenLogin)
        onAddLoginLayer(false);
    else if (Global::instance()->IsLogin())
        onStartMain();
    else
        scheduleOnce(schedule_selector(MainScene::checkTicket), 0.1f);
}

// Ties target numbers to pictures for touchCheck and whiten. The result is null for kTargetNone or
// an unknown number, and for a picture that layout has not made yet.
eng::Sprite* MainScene::getEntryPicture(int target) const {
    switch (target) {
        case kTargetChallenge:
            return m_pChallenge;
        case kTargetLeague:
            return m_pLeague;
        case kTargetVersus:
            return m_pVersus;
        case kTargetOffline:
            return m_pOffline;
        case kTargetRanking:
            return m_pRanking;
        default:
            return nullptr;
    }
}

int MainScene::touchCheck(eng::Touch* touch) {
    const eng::Point at = convertTouchToNodeSpace(touch);
    // Pictures are tried in target order, not by z, and the first hit ends the search. Where two
    // boxes overlap, the lower target number wins even if the other picture is drawn on top. Both
    // loops over the pictures need the targets to stay consecutive from Challenge to Ranking.
    for (int target = kTargetChallenge; target <= kTargetRanking; ++target) {
        eng::Sprite* picture = getEntryPicture(target);
        if (!picture) continue;
        if (picture->boundingBox().containsPoint(at)) {
            picture->setColor(kPressedTint);
            return target;
        }
        picture->setColor(kWhite);
    }
    return kTargetNone;
}

void MainScene::whiten() {
    for (int target = kTargetChallenge; target <= kTargetRanking; ++target)
        if (eng::Sprite* picture = getEntryPicture(target)) picture->setColor(kWhite);
}

bool MainScene::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Both fields start equal, so a tap that never moves still counts as a hit in onTouchEnded.
    m_nStartTarget = m_nCurTarget = touchCheck(touch);
    if (m_nStartTarget == kTargetNone && m_bToolBarShown) {
        // Folding the bar is all an empty touch does: it goes on to what lies below.
        menuArrowUp(nullptr);
        return false;
    }
    // Taken even when no picture was hit, so the moves and the end of the touch still arrive here.
    return true;
}

void MainScene::onTouchMoved(eng::Touch* touch, eng::Event*) {
    // Only the current target follows the finger; the start target stays, for the comparison at
    // the end.
    m_nCurTarget = touchCheck(touch);
}

void MainScene::onTouchEnded(eng::Touch*, eng::Event*) {
    whiten();
    // The finger must lift over the picture it came down on. Pressing the League and lifting over
    // Versus opens nothing; sliding back to the League before lifting opens it.
    const int target = m_nCurTarget == m_nStartTarget ? m_nStartTarget : kTargetNone;
    // Reset before the switch, so whatever opens next finds no target left from this touch.
    m_nStartTarget = m_nCurTarget = kTargetNone;
    switch (target) {
        case kTargetChallenge:
            enterGame(GAME_TYPE_TZ);
            break;
        case kTargetLeague:
            enterGame(GAME_TYPE_LS);
            break;
        case kTargetVersus:
            enterGame(GAME_TYPE_CB);
            break;
        case kTargetOffline:
            enterGame(GAME_TYPE_OFFLINE);
            break;
        case kTargetRanking:
            // The ranking is a panel, not a game, so it goes through the button's handler, which
            // does its own login check. Null means no press sound.
            menuTop(nullptr);
            break;
        default:
            break;
    }
}

// A cancelled touch clears the tint and both targets and opens nothing.
void MainScene::onTouchCancelled(eng::Touch*, eng::Event*) {
    whiten();
    m_nStartTarget = m_nCurTarget = kTargetNone;
}

void MainScene::menuArrowDown(eng::Ref* sender) {
    pressed(sender);
    // The arrows are swapped before the bar moves, so the visible one already offers the opposite
    // action during the animation.
    m_pArrowUp->setVisible(true);
    m_pArrowDown->setVisible(false);
    ShowToolBar(true);
}

void MainScene::menuArrowUp(eng::Ref* sender) {
    pressed(sender);
    m_pArrowUp->setVisible(false);
    m_pArrowDown->setVisible(true);
    ShowToolBar(false);
}

void MainScene::ShowToolBar(bool show) {
    // A request for the state the bar is already in is dropped, so it does not restart the
    // animation.
    if (show == m_bToolBarShown || !m_pToolBar) return;
    m_bToolBarShown = show;
    // A quick second press can come in the middle of a fold. Without the stop, the old and the new
    // scaling would both work on the bar.
    m_pToolBar->stopAllActions();
    // The buttons follow the request, not the animation: a bar that is folding stops answering at
    // once, and one that is unfolding answers from the start.
    m_pToolBar->GetMenu()->setEnabled(show);
    if (show)
        m_pToolBar->runAction(eng::Sequence::createWithTwoActions(eng::ScaleTo::create(0.15f, 1, 1.04f),
                                                                  eng::ScaleTo::create(0.1f, 1, 1)));
    else
        m_pToolBar->runAction(eng::Sequence::createWithTwoActions(eng::ScaleTo::create(0.1f, 1, 1.02f),
                                                                  eng::ScaleTo::create(0.15f, 1, 0)));
}

void MainScene::pressed(eng::Ref* sender) {
    // A null sender marks a call from code, such as the ranking picture or a task's jump to the
    // coach, and stays silent.
    if (sender) ui::audio().playPressEffect();
}

void MainScene::notBuilt(eng::Ref* sender, const char* screen) {
    pressed(sender);
    eng::log("hall: the %s is not part of this build; nothing opens", screen);
}

// The single way by which the handlers below stack their panels. They pass on the result of a
// factory call or a create untested, because null is logged and dropped here. The close action is
// null for panels that lead nowhere afterwards.
void MainScene::stackPanel(BaseLayer* panel, int entrance, eng::SEL_CallFunc closeAction) {
    if (!panel) {
        eng::log("hall: the factory has no such screen in this build; nothing opens");
        return;
    }
    AddTopLayer(panel, entrance, closeAction, true);
}

void MainScene::MainTopLayerListener_onHead() {
    if (!checkLogin()) return;
    // Cleared before the panel opens, so a follow-up left by an earlier panel does not run when
    // this one closes. It has to be set anew while the panel is up.
    m_nAfterClose = kAfterCloseNone;
    if (IGameDelegate* f = factory())
        stackPanel(f->getRoleLayer(FROM_TYPE_LOBBY), kEntrancePop,
                   callfunc_selector(MainScene::closeCallbackNextAction));
}

void MainScene::MainTopLayerListener_onAddDiamond() {
    if (!checkLogin()) return;
    if (IGameDelegate* f = factory()) stackPanel(f->getPayLayer(), kEntranceSlide, nullptr);
}

void MainScene::MainTopLayerListener_onAddMedal() {
    if (!checkLogin()) return;
    if (IGameDelegate* f = factory()) stackPanel(f->getShopLayer(SHOP_TYPE_MEDAL), kEntranceSlide, nullptr);
}

void MainScene::MainTopLayerListener_onAddGold() {
    if (!checkLogin()) return;
    if (IGameDelegate* f = factory()) stackPanel(f->getShopLayer(SHOP_TYPE_GOLD), kEntranceSlide, nullptr);
}

void MainScene::MainTopLayerListener_onFirstPay() {
    if (!checkLogin()) return;
    if (IGameDelegate* f = factory()) stackPanel(f->getFirstPayLayer(this), kEntrancePop, nullptr);
}

void MainScene::MainTopLayerListener_onBack() {}

void MainScene::menuShop(eng::Ref* sender) {
    pressed(sender);
    if (!checkLogin()) return;
    MobClickCppHelp::logEvent("event:Mall");
    if (IGameDelegate* f = factory()) stackPanel(f->getShopSelectLayer(), kEntranceSlide, nullptr);
}

void MainScene::menuTask(eng::Ref* sender) {
    pressed(sender);
    if (!checkLogin()) return;
    MobClickCppHelp::logEvent("event:MissionOne");
    // This handler is also given to the exit dialog in keyBackClicked, so the dialog and other
    // stacked layers are closed before the task layer shows.
    CloseAllLayer(false);
    ShowTaskLayer();
}

void MainScene::menuClub(eng::Ref* sender) {
    pressed(sender);
    if (!checkLogin()) return;
    // Comes after the login check, so a guest's press leaves the hand in place. The pointer is
    // cleared with the removal, as the node may be freed and a later press tests the pointer
    // again.
    if (m_pClubHand) {
        m_pClubHand->removeFromParentAndCleanup(true);
        m_pClubHand = nullptr;
    }
    openClub();
}

// Also called when a panel closes and when a club has been joined, so the press sound and the
// login check are left to menuClub.
void MainScene::openClub() {
    m_nAfterClose = kAfterCloseNone;
    const int club = Global::instance()->UserInfo->ClubID;
    // A ClubID of 0 means the user has no club and gets the selection; any other value opens that
    // club's own screen.
    if (club != 0)
        stackPanel(ClubLayer::create(club), kEntranceSlide,
                   callfunc_selector(MainScene::closeCallbackNextAction));
    else
        stackPanel(ClubSelectLayer::create(true), kEntrancePop,
                   callfunc_selector(MainScene::closeCallbackNextAction));
}

void MainScene::menuCoach(eng::Ref* sender) {
    if (!checkLogin()) {
        pressed(sender);
        return;
    }
    MobClickCppHelp::logEvent("event:Coach");
    // As with the club's hand, it is removed once, on the first press by a logged-in user.
    if (m_pCoachHand) {
        m_pCoachHand->removeFromParentAndCleanup(true);
        m_pCoachHand = nullptr;
    }
    pressed(sender);
    stackPanel(CoachLayer::create(), kEntranceSlide, callfunc_selector(MainScene::closeCallbackNextAction));
}

void MainScene::menuMail(eng::Ref* sender) {
    if (!checkLogin()) {
        pressed(sender);
        return;
    }
    pressed(sender);
    stackPanel(MailLayer::create(), kEntranceSlide, nullptr);
}

// Serves a button press and, with a null sender, a touch on the ranking picture.
void MainScene::menuTop(eng::Ref* sender) {
    if (!checkLogin()) {
        pressed(sender);
        return;
    }
    MobClickCppHelp::logEvent("event:RankingList");
    pressed(sender);
    stackPanel(TopLayer::create(), kEntrancePop, nullptr);
}

void MainScene::menuPay(eng::Ref* sender) {
    pressed(sender);
    if (!checkLogin()) return;
    if (IGameDelegate* f = factory()) stackPanel(f->getPayLayer(), kEntranceSlide, nullptr);
}

void MainScene::menuEditUser(eng::Ref* sender) {
    pressed(sender);
    // Opens the same panel as a touch on the top bar's head, with that method's login check and
    // its reset of the follow-up.
    MainTopLayerListener_onHead();
}

void MainScene::toolbar_menuSign(eng::Ref* sender) {
    if (!checkLogin()) {
        pressed(sender);
        return;
    }
    pressed(sender);
    stackPanel(SigninLayer::create(), kEntrancePop, nullptr);
}

// There is no login check here or in the code, help and about handlers that follow: a guest can
// open these four, while the sign-in panel above needs a login.
void MainScene::toolbar_menuSetting(eng::Ref* sender) {
    pressed(sender);
    if (IGameDelegate* f = factory()) stackPanel(f->getSettingLayer(FROM_TYPE_LOBBY), kEntrancePop, nullptr);
}

void MainScene::toolbar_menuCode(eng::Ref* sender) {
    pressed(sender);
    stackPanel(CodeLayer::create(), kEntrancePop, nullptr);
}

void MainScene::toolbar_menuCallHelp(eng::Ref* sender) {
    pressed(sender);
    stackPanel(CallHelpLayer::create(), kEntrancePop, nullptr);
}

void MainScene::toolbar_menuAbout(eng::Ref* sender) {
    pressed(sender);
    stackPanel(AboutInfoLayer::create(), kEntrancePop, nullptr);
}

// Runs as the close action of the role, club and coach panels. The follow-up is read from
// m_nAfterClose only now, so it can still be chosen while the panel is open; with kAfterCloseNone
// the player simply stays in the hall.
void MainScene::closeCallbackNextAction() {
    switch (m_nAfterClose) {
        case kAfterCloseClubs:
            openClub();
            break;
        case kAfterCloseLeague:
            enterGame(GAME_TYPE_LS);
            break;
        case kAfterCloseChallenge:
            enterGame(GAME_TYPE_TZ);
            break;
        case kAfterCloseTask:
            openTask();
            break;
        default:
            break;
    }
}

void MainScene::MenuTaskGo() {
    Global* g = Global::instance();
    // Leads the player to the place where the task is done: 1 is Challenge, 2 Versus, 3 the
    // League, 4 waits for the match count, 5 the coach. Other values do nothing.
    switch (g->TaskInfo.TaskSence) {
        case 1:
        case 2:
            // The jump counts as done before the game is entered. Case 4 leaves the flag set,
            // since its target is not known until the count arrives.
            g->TaskGoPending = false;
            enterGame(g->TaskInfo.TaskSence == 1 ? GAME_TYPE_TZ : GAME_TYPE_CB);
            break;
        case 3:
            g->TaskGoPending = false;
            enterGame(GAME_TYPE_LS);
            break;
        case 4:
            // The count's reply decides between the League and Versus.
            OnGetStartMatchCount();
            break;
        case 5:
            menuCoach(nullptr);
            break;
        default:
            break;
    }
}

void MainScene::addClubCallback(eng::Ref* object) {
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    // The cast gives null for a missing object or one of another type, so only a successful reply
    // of the expected kind goes on.
    if (!info || !info->success) return;
    // Reads the club from the user's record, not from the notification, so ClubID must already
    // hold the new club when this is posted. The same value makes openClub below show the club
    // instead of the selection.
    const std::string club = Club::instance()->getClubName(Global::instance()->UserInfo->ClubID);
    const std::string text = clubJoinedText(StringUtils::getStringByKey("Club_Add_Success"), club);
    Toast::show(text.c_str(), 1.5f, getParent() ? getParent() : this);
    openClub();
}

void MainScene::keyBackClicked() {
    // The back key offers the exit only on a bare hall: an exit dialog already up or a stacked
    // layer swallows it.
    if (getChildByTag(kTagExitDialog) || !getStack().empty()) return;
    UnexpectionLayer* waiting = getWaitingLayer();
    // A waiting layer that exists but is hidden does not block the key.
    if (waiting && waiting->isVisible()) return;
    SignOutLayer* dialog = SignOutLayer::create(this, menu_selector(MainScene::menuTask));
    if (!dialog) return;
    AddTopLayer(dialog, kEntrancePop, nullptr, true);
    // The tag is what the first test of this method looks for, so a second press finds this dialog
    // and does not open another.
    dialog->setTag(kTagExitDialog);
}
