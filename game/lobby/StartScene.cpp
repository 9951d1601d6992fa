// The start scene: entry checks, the version decision and the loading bar that leads to the hall.
#include "game/lobby/StartScene.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/update/CUpdateLayer.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/CoreDelegate.h"
#include "game/platform/ICore.h"
#include "game/platform/JniUtils.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/SessionRecords.h"
#include "game/ui/GameSheets.h"
#include "game/ui/IGame.h"
#include "game/ui/ResourceCheck.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// The answer to the version request is found by this name alone, so it must stay equal to the name
// under which the answer is posted.
const char* const kVersionCallback = "StartScene::getVersionCallback";

// Each scene takes its own copy of these, because setTip removes a tip once it has been shown.
const char* const kTips[] = {
    "tip：参加全国联赛，场场都能赢话费！",     "tip：加入家乡俱乐部，和老乡一起斗地主！",
    "tip：拥有一个好教练，让你赢得更爽！",     "tip：合体教练，能让教练变的更强哦！",
    "tip：稀有教练，可以从商城购买哦！",       "tip：每天来签到，钻石送不停！",
    "tip：联赛结束后，别忘记去邮箱领奖励哦！", "tip：没有网络，那就玩单机斗地主！",
    "tip：生涯任务奖励多，记得每天都来做哦！", "tip：橙色教练，是最高品质的象征！",
};

// Set from outside before the scene enters and handed to IGame in onEnter. The pointer is not
// owned here.
IGameDelegate* g_factory = nullptr;

// A named frame when a sheet has it, else the picture file; an empty sprite (and a log line) otherwise.
eng::Sprite* picture(const char* name) {
    if (eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return eng::Sprite::createWithSpriteFrameName(name);
    if (eng::Sprite* s = eng::Sprite::create(name)) return s;
    eng::log("StartScene: picture %s missing", name);
    return eng::Sprite::create();
}

}  // namespace

// Works from the record alone and changes nothing. Status 3 can end only in an updater, a market
// dialog or an end dialog, never in a start: with no self-update and IfCanOpenPage 1 it gives
// ForcedMarketDialog. Status 2 with no self-update and IfAuditing 0 gives Start.
StartScene::VersionAction StartScene::decideVersion(const VersionInfo& v) {
    const bool marketOrPage = v.IfCanOpenApp != 0 || v.IfCanOpenPage != 0;
    switch (v.UpdateStatus) {
        case 1:
            return VersionAction::Start;
        case 3:
            if (v.IfCanSelfUpdate) return VersionAction::ForcedUpdater;
            return marketOrPage ? VersionAction::ForcedMarketDialog : VersionAction::ForcedEndDialog;
        case 2:
            // Self-update is asked about first, so IfAuditing has no say when the game can update
            // itself.
            if (v.IfCanSelfUpdate) return VersionAction::OptionalUpdater;
            if (v.IfAuditing == 0) return VersionAction::Start;
            return marketOrPage ? VersionAction::OptionalMarketDialog : VersionAction::OptionalNoticeDialog;
        default:
            return VersionAction::UnknownStart;
    }
}

void StartScene::setSceneFactory(IGameDelegate* factory) {
    g_factory = factory;
}

eng::Scene* StartScene::scene() {
    return InScene(create());
}

StartScene* StartScene::create() {
    StartScene* layer = new StartScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Seeded from the clock, so the order of the tips and the pace of the bar differ from one start to
// the next.
StartScene::StartScene() : m_Random(static_cast<long>(eng::WallClock::now())) {
    for (const char* tip : kTips) m_vTips.emplace_back(tip);
}

StartScene::~StartScene() {
    // Gives back the reference that getVersionCallback took.
    if (m_pVersionInfo) m_pVersionInfo->release();
}

bool StartScene::init() {
    if (!BaseScene::init()) return false;
    const eng::Point centre = VisibleRect::center();

    eng::Sprite* background = picture("loading_scene.jpg");
    background->setPosition(centre);
    addChild(background);

    eng::Sprite* logo = picture("logo.png");
    logo->setAnchorPoint(eng::Point(0, 1));
    logo->setPosition(VisibleRect::leftTop() + eng::Point(30, -20));
    addChild(logo);

    m_pVersionLabel = eng::LabelTTF::create("版本：" + JniUtils_getVersionName(), "Arial", 24);
    m_pVersionLabel->setAnchorPoint(eng::Point(0, 0));
    m_pVersionLabel->setPosition(VisibleRect::leftBottom() + eng::Point(10, 10));
    addChild(m_pVersionLabel, 1000004);

    const eng::Point barAt = centre + eng::Point(0, -200);
    m_pProgressFrame = picture("loading_proc_0.png");
    m_pProgressFrame->setPosition(barAt);
    // Hidden until startGame, so no bar frame is seen while the version is being checked or a
    // dialog waits for an answer.
    m_pProgressFrame->setVisible(false);
    addChild(m_pProgressFrame);

    m_pProgress = eng::ProgressTimer::create(picture("loading_proc_1.png"));
    m_pProgress->setType(eng::ProgressTimerType::Bar);
    // With the midpoint at the left and change along x only, the bar grows from left to right at
    // full height.
    m_pProgress->setMidpoint(eng::Point(0, 0));
    m_pProgress->setBarChangeRate(eng::Point(1, 0));
    m_pProgress->setPercentage(0);
    m_pProgress->setPosition(barAt);
    addChild(m_pProgress, 1);

    // The bar is centred on barAt, so half its width leads to its left end: 400 wide at x 640
    // starts at 440. setFilp gives the same x for a progress of 0.
    const float barLeft = barAt.x - m_pProgress->getContentSize().width / 2;
    m_pCardFront = picture("loading_puke.png");
    m_pCardBack = picture("loading_puke_back.png");
    for (eng::Sprite* card : {m_pCardFront, m_pCardBack}) {
        card->setPosition(eng::Point(barLeft, centre.y - 152));
        // No width means not visible; setFilp opens one side at a time once the bar runs.
        card->setScaleX(0);
        addChild(card, 2);
    }

    eng::Sprite* tipMark = picture("loading_tip.png");
    tipMark->setAnchorPoint(eng::Point(0, 0.5f));
    tipMark->setPosition(centre + eng::Point(-300, -260));
    addChild(tipMark);
    m_pTipLabel = eng::LabelTTF::create("", "Arial", 32);
    m_pTipLabel->setAnchorPoint(eng::Point(0, 0.5f));
    m_pTipLabel->setPosition(tipMark->getPosition() + eng::Point(50, 5));
    addChild(m_pTipLabel, 1);
    // Without this the layer gets no key events and keyBackClicked is not called.
    setKeypadEnabled(true);
    return true;
}

void StartScene::onEnter() {
    BaseScene::onEnter(0);
    ICore::sharedCore()->init(CoreDelegate::instance());
    // Set before any loading can begin, because leaveForHall asks IGame for the factory.
    if (g_factory) IGame::get()->m_pGameDelegate = g_factory;
    MobClickCppHelp::logEvent("event:StartScene_onEnter");
    // Registered before load sends the request, so that the answer finds its receiver.
    eng::NotificationCenter::getInstance().addObserver(this, &StartScene::getVersionCallback,
                                                       kVersionCallback);
    AudioEngine::shareAudioEngine()->initCurrentEnv();
    // Checked before the network: with damaged files neither the version request nor the offline
    // choice is offered.
    if (!loadOwnResources()) {
        showDamagedFiles();
        return;
    }
    if (JniUtils_isNetworkConnected()) {
        load();
        return;
    }
    MobClickCppHelp::logEvent("event:StartScene_network_NotConnect");
    showNoNetworkDialog();
}

bool StartScene::loadOwnResources() {
    ResourceCheck check("StartScene");
    // Its own pictures come with the application's shared sheet, loaded at launch.
    check.loaded("all.plist");
    // Every shared sheet is checked even after one has failed, so the log can name all the damage
    // at once.
    for (const char* sheet : gamesheets::kShared) check.sheet(sheet);
    check.logDamage();
    m_bDamaged = check.damaged();
    return !m_bDamaged;
}

void StartScene::showDamagedFiles() {
    // The first screen has nowhere to go back to: it stays with the message, and its button ends the
    // game as the forced update's does, since nothing else can be played with these files.
    showMustDialog(ResourceCheck::message(), callfuncOU_selector(BaseScene::quitGame), nullptr, false);
}

void StartScene::showNoNetworkDialog() {
    m_nNetworkDialog = 1;
    // Remembered beyond the dialog itself: getVersionCallback reads it so that a late empty answer
    // does not start the bar behind the question.
    m_bOfflineOffered = true;
    showMustDialogEx(StringUtils::getStringByKey("Network_NotConnect"),
                     callfuncOU_selector(BaseScene::gotoOffline), callfuncOU_selector(BaseScene::quitGame),
                     false, "all_gooffline_0.png", "all_gooffline_0.png", "all_exitapp_0.png",
                     "all_exitapp_1.png");
}

void StartScene::checkNetworkFailureCallback(eng::Ref* object) {
    // Read before the base handler runs, so that nothing it sets off can change the answer.
    const bool awaiting = m_bAwaitingVersion;
    BaseScene::checkNetworkFailureCallback(object);
    // The question appears only if the version was still awaited, the bar is not running and no
    // layer is stacked. Otherwise the failure belongs to another request, or the player already
    // has something to answer.
    if (!awaiting || m_bLoading || !getStack().empty()) return;
    // Cleared so that a second failure notice does not bring up the same question again.
    m_bAwaitingVersion = false;
    eng::log("StartScene: the web service did not answer the version check");
    showNoNetworkDialog();
}

void StartScene::onExit() {
    // The scene may leave while the bar is still running, and the frame updates must end with it.
    unscheduleUpdate();
    BaseScene::onExit();
}

void StartScene::load() {
    // Set before the request goes out, so a failure reported straight away is still taken as the
    // version check's.
    m_bAwaitingVersion = true;
    showWaitingProcess(1.0f, 25.0f, nullptr);
    MobClickCppHelp::logEvent("event:StartScene_getVersion");
    Global::instance()->getVersion(JniUtils_getUMENG_ID(), JniUtils_getBuildNo());
}

void StartScene::getVersionCallback(eng::Ref* object) {
    m_bAwaitingVersion = false;
    hideWaitingProcess(true);
    MobClickCppHelp::logEvent("event:StartScene_getVersionCallback");
    HttpCallBackInfo* reply = dynamic_cast<HttpCallBackInfo*>(object);
    // A null object, a failed reply and data of another type all end as a null info. Unless the
    // offline question was shown, the game then starts without a version decision, so a broken
    // answer does not hold the player up.
    VersionInfo* info = reply && reply->success ? dynamic_cast<VersionInfo*>(reply->getData()) : nullptr;
    if (!info) {
        // With the offline-or-quit question on screen the player decides; loading behind it would lead
        // to a hall that cannot be reached.
        if (m_bOfflineOffered) return;
        startGame();
        return;
    }
    // The new record is retained before the old one is released. If the same object came twice,
    // releasing first could destroy it.
    info->retain();
    if (m_pVersionInfo) m_pVersionInfo->release();
    m_pVersionInfo = info;
    checkVersion();
}

void StartScene::checkVersion() {
    if (!m_pVersionInfo) return;
    // Kept in a member as well, so the last decision can still be read after the action has been
    // taken.
    m_eLastAction = decideVersion(*m_pVersionInfo);
    switch (m_eLastAction) {
        case VersionAction::Start:
            startGame();
            break;
        case VersionAction::UnknownStart:
            // A status this build does not know must not strand the player on the start screen.
            eng::log("StartScene: version status %d unknown, starting", m_pVersionInfo->UpdateStatus);
            startGame();
            break;
        case VersionAction::ForcedUpdater:
            openUpdater(true);
            break;
        case VersionAction::ForcedEndDialog:
            // A forced update has no way into the game: the only button here ends it. The market
            // dialog below adds a button that opens the market, with quitting as the other choice.
            showMustDialog("检测到新版本，请到应用市场更新。（重要内容更新，否则无法继续游戏）",
                           callfuncOU_selector(StartScene::closeUpdate), nullptr, false);
            break;
        case VersionAction::ForcedMarketDialog:
            showMustDialog("检测到新版本，打开应用市场更新？（重要内容更新，否则无法继续游戏）",
                           callfuncOU_selector(StartScene::sureUpdate),
                           callfuncOU_selector(StartScene::closeUpdate), false);
            break;
        case VersionAction::OptionalUpdater:
            openUpdater(false);
            break;
        case VersionAction::OptionalNoticeDialog:
            // For an optional update the single button carries on through cancelUpdate into
            // startGame.
            showMustDialog("检测到新版本，请到应用市场更新。（非强制更新）",
                           callfuncOU_selector(StartScene::cancelUpdate), nullptr, false);
            break;
        case VersionAction::OptionalMarketDialog:
            showMustDialog("检测到新版本，打开应用市场更新？（非强制更新）",
                           callfuncOU_selector(StartScene::sureUpdate),
                           callfuncOU_selector(StartScene::cancelUpdate), false);
            break;
    }
}

void StartScene::openUpdater(bool strong) {
    // The record is used without a check; checkVersion has already made sure that it exists. The
    // updater gets this scene as its listener, and giving up an update comes back through
    // onUpdate_Cancel.
    const VersionInfo& v = *m_pVersionInfo;
    CUpdateLayer* layer = CUpdateLayer::create(strong, v.IfCanDiffUpdate != 0, v.SelfUpdateUrl,
                                               v.DiffUpdateUrl, v.UpdateLog, v.ApkMd5, this);
    if (!layer) {
        // Without its screen the update cannot be offered: forced ends the game, optional goes on.
        eng::log("StartScene: the updater could not be built");
        if (strong)
            closeUpdate(nullptr, 0);
        else
            startGame();
        return;
    }
    AddTopLayer(layer, kEntrancePop, nullptr, true);
}

// Only opens the market or page. It does not start the game, so after a forced update's dialog the
// player is still on the start scene.
void StartScene::sureUpdate(eng::Ref*, unsigned int) {
    if (!m_pVersionInfo) return;
    JniUtils_openAppOrUrl(m_pVersionInfo->ChannelMainPage.c_str(), m_pVersionInfo->IfCanOpenPage,
                          m_pVersionInfo->IfCanOpenApp, 0);
}

void StartScene::closeUpdate(eng::Ref*, unsigned int) {
    JniUtils_exitTip(0);
}

void StartScene::cancelUpdate(eng::Ref*, unsigned int) {
    startGame();
}

// The updater's way back, with the same result as cancelUpdate has for the dialogs.
void StartScene::onUpdate_Cancel() {
    startGame();
}

void StartScene::startGame() {
    // Several paths lead here: an answer, a dialog button, the updater. Only the first one counts;
    // another would request the parameters again.
    if (m_bLoading) return;
    m_bLoading = true;
    // Sent before the bar begins, so the answer can arrive while the first 70 points run. update
    // looks at ParamLoaded from then on.
    Global::instance()->HTTP_GetGlobalParam();
    m_pProgressFrame->setVisible(true);
    scheduleUpdate();
}

void StartScene::setTip() {
    // Once all tips have been used the list is empty, and the last one stays on screen.
    if (m_vTips.empty()) return;
    if (!m_sCurTip.empty()) {
        // The old value is compared and then raised. With a kTipFrames of 100, the calls that find
        // 0 to 100 keep the tip, and the one that finds 101 chooses the next.
        if (m_nTipFrames++ <= kTipFrames) return;
    }
    m_nTipFrames = 0;
    // The remainder keeps the index inside the list; the check above has ruled out dividing by a
    // size of 0.
    const std::size_t at = static_cast<std::size_t>(m_Random.next()) % m_vTips.size();
    m_sCurTip = m_vTips[at];
    // Removed so that no tip comes twice in one run.
    m_vTips.erase(m_vTips.begin() + static_cast<long>(at));
}

void StartScene::update(float) {
    // Guards against a further frame after leaveForHall, which would ask for a second hall.
    if (m_bLeft) return;
    setTip();
    m_pTipLabel->setString(m_sCurTip);
    if (m_fProgress <= 70) {
        // A remainder of 0 to 8 gives a step of 0.9 to 1.7, so this part takes between 42 and 78
        // frames, whatever the network does.
        m_fProgress += static_cast<float>(m_Random.next() % 9) / 10.0f + 0.9f;
    } else if (m_fProgress <= 100) {
        // Chosen anew in each frame, so the pace changes as soon as the parameters arrive. The
        // value may pass 100 here; that frame is still drawn and the next one leaves.
        m_fProgress += Global::instance()->ParamLoaded ? kParamsStep : kCreepStep;
    } else {
        leaveForHall();
        return;
    }
    setFilp();
}

void StartScene::leaveForHall() {
    // Set first, so that update does nothing more even if it is called again during the scene
    // change.
    m_bLeft = true;
    unscheduleUpdate();
    m_pCardFront->setVisible(false);
    m_pCardBack->setVisible(false);
    // Taken from IGame and not from g_factory, so a delegate set there by other code serves as
    // well.
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    if (!factory) return;
    if (eng::Scene* hall = factory->getMainScene(false))
        eng::Director::getInstance()->replaceScene(MainScene::slideInFromRight(hall));
}

void StartScene::setFilp() {
    m_pProgress->setPercentage(m_fProgress);
    const float width = m_pProgress->getContentSize().width;
    // The cards ride on the end of the filled part. For a bar 400 wide centred at 640, a progress
    // of 25 gives 640 - 200 + 100 = 540.
    const float x = m_pProgress->getPositionX() - width / 2 + width * m_fProgress / 100;
    m_pCardFront->setPositionX(x);
    m_pCardBack->setPositionX(x);
    // The progress is cut into steps of 5 points: 37 lies in step 7. Each side of the card lasts
    // two steps, opening in the first and narrowing in the second, and the side changes at the
    // second step's end, when the card has no width.
    const int step = static_cast<int>(std::floor(m_fProgress / 5));
    if (step != m_nFlipStep) {
        m_nFlipStep = step;
        if (++m_nFlipCount == 2) {
            m_nFlipCount = 0;
            m_bFlipSide = !m_bFlipSide;
        }
    }
    // The part of the current step already done: at 37 it is (37 - 35) / 5 = 0.4. In a narrowing
    // step the next line turns that into 0.6.
    float fraction = (m_fProgress - 5.0f * step) / 5.0f;
    if (m_nFlipCount == 1) fraction = 1 - fraction;
    // One side gets the width and the other 0, so front and back are never seen together.
    m_pCardBack->setScaleX(m_bFlipSide ? fraction : 0);
    m_pCardFront->setScaleX(m_bFlipSide ? 0 : fraction);
}

bool StartScene::baseKeyBackClicked() {
    return false;
}

void StartScene::keyBackClicked() {
    // Only the start screen itself asks; a stacked dialog or the overlay keeps the key.
    if (!getStack().empty()) return;
    // Passes 1, where closeUpdate passes 0 to end the game after a forced update.
    JniUtils_exitTip(1);
}
