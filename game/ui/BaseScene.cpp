// The scene base.
#include "game/ui/BaseScene.h"

#include <climits>
#include <ctime>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "game/platform/Charset.h"
#include "game/platform/JniUtils.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/RewardInfo.h"
#include "game/platform/StringUtils.h"
#include "game/session/AccountService.h"
#include "game/session/Global.h"
#include "game/session/UserMail.h"
#include "game/session/UserManage.h"
#include "game/ui/UiButton.h"
#include "game/session/WebService.h"
#include "game/ui/AwardReceiveActionInfo.h"
#include "game/ui/CCommonTip.h"
#include "game/ui/CSystemTip.h"
#include "game/ui/HttpReply.h"
#include "game/ui/IGame.h"
#include "game/ui/SceneExtras.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/VisibleRect.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/CRichColorLabel.h"

namespace {
// Holds what the game's scenes share: global notifications, the heartbeat, pause and resume,
// failure dialogs, reward pop-ups and the last steps of a login. onEnter subscribes the scene and
// onExit unsubscribes it, so the handlers run for a scene that has been entered. Cup and chat
// notices go one at a time: a handler shows one, and its end callback clears the pointer and asks
// Global for the next. Rewards use a queue that each pop-up advances by itself. Login replies pass
// through readLoginReply before the scene is replaced.
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kYellow(244, 245, 5);

void replaceWith(eng::Scene* scene) {
    // A screen the factory cannot make leaves the running scene where it is.
    if (scene) eng::Director::getInstance()->replaceScene(scene);
}

IGameDelegate* factory() {
    return IGame::get()->m_pGameDelegate;
}
}  // namespace

eng::Scene* BaseScene::InScene(eng::Node* layer) {
    // A null layer gives a null scene and not an empty one, so a caller can tell that there is
    // nothing to show.
    if (!layer) return nullptr;
    eng::Scene* s = eng::Scene::create();
    s->addChild(layer);
    return s;
}

eng::MenuItem* BaseScene::addButton(const char* frame, eng::SEL_MenuHandler selector, eng::Point at,
                                    eng::Point anchor, int tag) {
    eng::MenuItemSprite* item = ui::makeButton(frame, this, selector);
    if (!item) return nullptr;
    item->setAnchorPoint(anchor);
    item->setPosition(at);
    AddMenuItem(item, 0, tag);
    return item;
}

BaseScene::~BaseScene() {
    // Repeats the clean-up of onExit, so that no observer entry and no scene record is left
    // pointing at a destroyed object.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    IGame::get()->exitScene(this);
}

bool BaseScene::init() {
    return CTopLayer::init(true);
}

void BaseScene::onEnter(int gameStatus) {
    // heartBeat sends this number with every beat, so it is set before the timer is scheduled
    // below.
    m_nGameStatus = gameStatus;
    CTopLayer::onEnter();
    initSDK_LoginSucceed();
    initSDK_LoginFailed();
    IGame::get()->enterScene(this);
    // Both flags start afresh at each entry, so a dialog shown in an earlier stay does not block a
    // new one.
    m_nTicketDialog = 0;
    m_nNetworkDialog = 0;

    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    // onExit removes all of the scene's observers at once, the two login ones included, so the
    // full set has to be registered again at each entry. A notification added here needs no
    // removal of its own.
    nc.addObserver(this, &BaseScene::OB_UpdateWealth, "GLOBAL_OB_UpdateWealth");
    nc.addObserver(this, &BaseScene::OB_UpdatePrice, "GLOBAL_OB_UpdatePrice");
    nc.addObserver(this, &BaseScene::OB_UpdatePriceName, "GLOBAL_OB_UpdatePriceName");
    nc.addObserver(this, &BaseScene::OB_UpdateExp, "GLOBAL_OB_UpdateExp");
    nc.addObserver(this, &BaseScene::OB_LevelUp, "GLOBAL_OB_LevelUp");
    nc.addObserver(this, &BaseScene::OB_UpdateTask, "GLOBAL_OB_UpdateTask");
    nc.addObserver(this, &BaseScene::OB_CupInfo, "GLOBAL_OB_CupInfo");
    nc.addObserver(this, &BaseScene::OB_ChatInfo, "GLOBAL_OB_ChatInfo");
    nc.addObserver(this, &BaseScene::showAwardReceive, "BaseScene::showAwardReceive");
    nc.addObserver(this, &BaseScene::checkTicketFailureCallback, "BaseScene::checkTicketFailureCallback");
    nc.addObserver(this, &BaseScene::checkNetworkFailureCallback, "BaseScene::checkNetworkFailureCallback");

    // Scheduling a scheduled selector only keeps it: re-entries re-arm the one timer.
    schedule(schedule_selector(BaseScene::heartBeat), kHeartBeatSeconds);
    // Comes after the registrations, so that OB_CupInfo and OB_ChatInfo are already listening when
    // a waiting notice is read.
    Global::instance()->ReadNextCupInfo();
    Global::instance()->ReadNextChatInfo();
}

void BaseScene::onExit() {
    CTopLayer::onExit();
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    if (m_pChatTip) {
        // The member is cleared before the banner is removed, so an end callback during the
        // removal would find no banner. The notice is not reported to RemoveChatInfo, which
        // happens just for one that has run to its end.
        CSystemTip* banner = m_pChatTip;
        m_pChatTip = nullptr;
        banner->removeFromParentAndCleanup(true);
    }
    IGame::get()->exitScene(this);
}

void BaseScene::initSDK_LoginSucceed() {
    eng::NotificationCenter::getInstance().addObserver(this, &BaseScene::base_onLoginSucceed,
                                                       "MyUserSDKActionResult::onLoginSucceed");
}

void BaseScene::initSDK_LoginFailed() {
    eng::NotificationCenter::getInstance().addObserver(this, &BaseScene::base_onLoginFailed,
                                                       "MyUserSDKActionResult::onLoginFailed");
}

void BaseScene::heartBeat(float) {
    Global::instance()->sendHeartBeat(m_nGameStatus);
}

void BaseScene::onPause() {
    m_nPauseTime = eng::WallClock::now();
    ui::audio().setPaused(true);
    m_bPaused = true;
}

void BaseScene::onResume() {
    // Seconds of the wall clock: clock readings of the day would jump at every hour and go negative
    // across midnight.
    const std::time_t away = eng::WallClock::now() - m_nPauseTime;
    // Paused at 1000 and resumed at 1090 gives 90. If the clock was set back to 940 meanwhile, the
    // difference of -60 becomes 0, and a difference too large for an int is cut to INT_MAX.
    m_nTimeAway = away < 0 ? 0 : away > INT_MAX ? INT_MAX : static_cast<int>(away);
    // Despite its name, pauseMusic lifts the pause: it undoes the setPaused(true) of onPause and
    // resumes the sounds, a moment after the app is back.
    scheduleOnce(schedule_selector(BaseScene::pauseMusic), 0.01f);
    m_bPaused = false;
}

void BaseScene::pauseMusic(float) {
    ui::audio().setPaused(false);
    ui::audio().resumeEffectsAndMusic();
}

void BaseScene::CardDrop(eng::Node* node, const char* frameName) {
    // One card drop at a time: a second call is ignored, even for another node, until StopCardDrop
    // has run.
    if (m_pCardDrop.get()) return;
    m_pCardDrop.reset(ui::sceneExtras().cardDrop(node, frameName));
}

void BaseScene::StopCardDrop() {
    if (!m_pCardDrop.get()) return;
    // The node is taken off its parent while the holder still has it; after the reset there is no
    // pointer left to do it with.
    m_pCardDrop.get()->removeFromParentAndCleanup(true);
    m_pCardDrop.reset(nullptr);
}

void BaseScene::ShowTaskLayer() {
    CTopLayer* panel = ui::sceneExtras().taskLayer();
    if (!panel) return;
    // OB_UpdateTask finds the open panel by this tag, so without it task updates would not reach
    // the panel.
    panel->setTag(ui::kTagTaskLayer);
    AddTopLayer(panel, kEntrancePop, nullptr, true);
}

void BaseScene::MenuTaskGo() {}

void BaseScene::checkNetworkFailureCallback(eng::Ref*) {
    hideWaitingProcess(true);
    // The waiting display is taken down either way, but a request that failed while the network is
    // up gets no dialog.
    if (JniUtils_isNetworkConnected()) return;
    if (m_nNetworkDialog) return;
    // Stays set until the next onEnter, so a row of failed requests gives one dialog and one
    // toast.
    m_nNetworkDialog = 1;
    showMustDialogEx(StringUtils::getStringByKey("Network_NotConnect"),
                     callfuncOU_selector(BaseScene::gotoOffline), callfuncOU_selector(BaseScene::quitGame),
                     false, "all_gooffline_0.png", "all_gooffline_0.png", "all_exitapp_0.png",
                     "all_exitapp_1.png");
    Toast::show("当前没有网络连接", 3, this);
}

void BaseScene::checkTicketFailureCallback(eng::Ref*) {
    hideWaitingProcess(true);
    if (m_nTicketDialog) return;
    // Several requests can be refused for the same ticket; the flag lets the first open the
    // dialog, and the click handler clears it.
    m_nTicketDialog = 1;
    showMustDialog(StringUtils::getStringByKey("Check_Ticket_Failure"),
                   callfuncOU_selector(BaseScene::checkTicketFailureCallClick), nullptr, false);
}

void BaseScene::checkTicketFailureCallClick(eng::Ref*, unsigned int) {
    m_nTicketDialog = 0;
    // The refused ticket, the session and the mail list are all cleared before the next scene is
    // made, so that scene does not start from the old account's data.
    eng::UserDefault::getInstance().setStringForKey("Ticket", "");
    Global::instance()->LogOut();
    UserMail::instance()->removeALL();
    if (IGameDelegate* f = factory()) replaceWith(f->getMainScene(true));
}

void BaseScene::gotoOffline(eng::Ref*, unsigned int) {
    if (IGameDelegate* f = factory()) replaceWith(f->getGameOfflineScene());
}

void BaseScene::quitGame(eng::Ref*, unsigned int) {
    JniUtils_exitTip(0);
}

void BaseScene::waitingTimeout() {
    Toast::show(kNetworkToast, 1.5f, this);
}

void BaseScene::HTTP_Request(tagHTTP_REQUEST tag, const char* url) {
    ui::sendTaggedGet(url, tag, this, httpresponse_selector(BaseScene::HTTP_Received));
}

void BaseScene::HTTP_Received(eng::HttpClient*, eng::HttpResponse* response) {
    ui::completeHttp(response,
                     [this](tagHTTP_REQUEST* tag, Json::Value* data) { HTTP_DataReceived(tag, data); });
}

void BaseScene::HTTP_DataReceived(tagHTTP_REQUEST*, Json::Value*) {}

void BaseScene::OB_UpdateWealth(eng::Ref*) {}
void BaseScene::OB_UpdatePrice(eng::Ref*) {}
// OB_LevelUp calls this with null, so an override must not count on an object.
void BaseScene::OB_UpdateExp(eng::Ref*) {}

void BaseScene::OB_UpdatePriceName(eng::Ref*) {
    // The user's own title id, which is what the pop-up shows whatever id it is given.
    Global* g = Global::instance();
    // Without user data the id falls back to 0 and the pop-up is still asked for.
    if (CTopLayer* popup = ui::sceneExtras().worthTitleLayer(g->UserInfo ? g->UserInfo->PriceID : 0))
        AddTopLayer(popup, kEntrancePop, nullptr, false);
}

void BaseScene::OB_LevelUp(eng::Ref* object) {
    // Runs before the check of the object, so the experience display is refreshed even when no
    // level pair came along.
    OB_UpdateExp(nullptr);
    auto* levels = dynamic_cast<eng::Integer*>(object);
    if (!levels) return;  // anything but old * 10000 + new is not a level change
    // A rise from level 12 to 13 arrives as 120013: divided by 10000 it gives 12, and the
    // remainder is 13. The new level must stay below 10000.
    int v = levels->getValue();
    if (CTopLayer* popup = ui::sceneExtras().upgradeLayer(v / 10000, v % 10000))
        AddTopLayer(popup, kEntranceSlide, nullptr, false);
}

void BaseScene::OB_UpdateTask(eng::Ref*) {
    if (eng::Node* panel = getChildByTag(ui::kTagTaskLayer)) ui::sceneExtras().updateTaskLayer(panel);
}

void BaseScene::OB_CupInfo(eng::Ref* object) {
    auto* cup = dynamic_cast<CMfCupInfo*>(object);
    // A notice turned away here is not removed from Global. While a tip is showing, OnCupInfoEnd
    // asks for the next one when that tip is done.
    if (!cup || m_bPaused || m_pCupTip) return;
    CCommonTip* tip = CCommonTip::create(4, false, this, callfunc_selector(BaseScene::OnCupInfoEnd));
    if (!tip) return;
    m_pCupTip = tip;
    addChild(tip);
    int price = cup->price();
    std::string name = Charset::convertText(1, cup->gbkName().c_str(), 64);
    int cupId = cup->cupId();
    CRichColorLabel* content = CRichColorLabel::create("Arial", 26);
    if (content) {
        content->AddString("恭喜你获得", kWhite, 26);
        eng::Sprite* picture =
            eng::Sprite::createWithSpriteFrameNameOrEmpty("cup_" + std::to_string(cupId) + ".png");
        picture->setScale(0.55f);
        content->AddString(picture, -14);
        content->AddString("(", kYellow, 26);
        content->AddString(name.c_str(), kYellow, 26);
        content->AddString(")   ", kYellow, 26);
        // A cup without a price shows its picture and name alone.
        if (price > 0)
            if (eng::Node* reward = CreateRewardInfo(6, price)) {
                reward->setScale(0.8f);
                content->AddString(reward, 0);
            }
    }
    if (content) tip->SetTipInfo(content);
    // Outside the test for content, so the price is booked even if the label could not be made.
    Global::instance()->UpdatePrice(price);
    // Left to the end because cup is read above, and the removal may release it.
    Global::instance()->RemoveCupInfo(cup);
}

void BaseScene::OnCupInfoEnd() {
    // Must come before the next read: OB_CupInfo turns a cup away while this pointer is set, and
    // the chain of tips would stop.
    m_pCupTip = nullptr;
    Global::instance()->ReadNextCupInfo();
}

void BaseScene::OB_ChatInfo(eng::Ref* object) {
    auto* notice = dynamic_cast<CMfChatInfo*>(object);
    // The same gate as for cups, with its own pointer, so a chat banner and a cup tip can be on
    // screen together.
    if (!notice || m_bPaused || m_pChatTip) return;
    CSystemTip* banner = CSystemTip::create();
    if (!banner) return;
    m_pChatTip = banner;
    addChild(banner);
    banner->SetTipInfo(notice, this, callfunc_selector(BaseScene::OnChatInfoEnd));
}

void BaseScene::OnChatInfoEnd() {
    // The finished notice is removed first, as it is reached through the banner and would
    // otherwise still be there for the next read. The pointer is then cleared so that OB_ChatInfo
    // accepts what follows. If onExit has already taken the banner, nothing is removed.
    if (m_pChatTip) Global::instance()->RemoveChatInfo(m_pChatTip->getNotice());
    m_pChatTip = nullptr;
    Global::instance()->ReadNextChatInfo();
}

void BaseScene::playWealthSound(int gold, int diamond, int medal) {
    if (gold > 0) ui::audio().playEffect("get_gold");
    // Diamonds and medals share one sound, played once even when both are given; gold adds its
    // own.
    if (diamond > 0 || medal > 0) ui::audio().playEffect("get_diamond_medal");
}

void BaseScene::showAwardReceive(eng::Ref* object) {
    auto* award = dynamic_cast<AwardReceiveActionInfo*>(object);
    if (!award) return;
    // A new payload replaces whatever the last one still had waiting.
    m_qAwards.clear();
    playWealthSound(award->Gold, award->Diamond, award->Medal);
    const tagCOACH_INFO& coach = award->Coach;
    // The order fixes the kinds: index i becomes kind i + 1, so it must match the icon list of
    // AwardReceiveSprite, with the coach last as kind 6. A coach counts as given when its AvatarID
    // is above 0.
    const int values[6] = {award->Diamond, award->Medal, award->Gold,
                           award->Price,   award->Exp,   coach.AvatarID};
    int n = 0;
    for (int v : values) n += v > 0;
    int k = 0;
    for (int i = 0; i < 6; ++i) {
        if (values[i] <= 0) continue;
        ++k;
        // Avatar 12, quality 3 and rarity 4 are packed into 1234, which AwardReceiveSprite::init
        // takes apart again.
        int value = i == 5 ? coach.AvatarID * 100 + coach.Quality * 10 + coach.Rare : values[i];
        // k counts just the rewards that are shown, so a zero amount leaves no gap. Neighbours are
        // 150 points apart, and each further reward moves the start 75 to the left: three rewards
        // get -75, 75 and 225.
        m_qAwards.push_back(AwardReceiveItemInfo{i + 1, value, 150 * k - 75 * n});
    }
    // Starts the first one alone; moveCenterEnd brings on the rest.
    if (!m_qAwards.empty()) showAwardItem(m_qAwards.front());
}

void BaseScene::showAwardItem(const AwardReceiveItemInfo& item) {
    AwardReceiveSprite* sprite = AwardReceiveSprite::create(item.kind, item.value);
    if (!sprite) return;
    eng::Point centre = VisibleRect::center();
    sprite->setAnchorPoint(eng::Point(0.5f, 0.5f));
    sprite->setPosition(centre.x + item.x, centre.y);
    // The visible parts are the child label and icon, so the fade below would not show on them
    // without passing the opacity down.
    sprite->setCascadeOpacityEnabled(true);
    sprite->setScale(0);
    addChild(sprite, ui::kZAward);
    // The four actions run side by side: grown at 0.1 s, 50 points up at 0.3 s, then on to 180
    // points by 0.6 s, when the sprite removes itself. The fade starts at 0.45 s, and
    // moveCenterEnd is called at 0.3 s, so the next reward starts while this one is still rising.
    sprite->runAction(eng::ScaleTo::create(0.1f, 1));
    sprite->runAction(eng::MoveTo::create(0.3f, eng::Point(centre.x + item.x, centre.y + 50)));
    sprite->runAction(
        eng::Sequence::createWithTwoActions(eng::DelayTime::create(0.45f), eng::FadeOut::create(0.5f)));
    sprite->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.3f),
                               eng::CallFunc::create(this, callfunc_selector(BaseScene::moveCenterEnd)),
                               eng::MoveTo::create(0.3f, eng::Point(centre.x + item.x, centre.y + 180)),
                               eng::RemoveSelf::create(true)}));
}

void BaseScene::moveCenterEnd() {
    // The queue can be empty here, since showAwardReceive may have cleared it while an older
    // sprite was still moving.
    if (m_qAwards.empty()) return;
    // The front entry is the reward already on screen. It stays queued while showAwardItem reads
    // it by reference and is dropped now, before the next is shown.
    m_qAwards.pop_front();
    if (!m_qAwards.empty()) showAwardItem(m_qAwards.front());
}

void BaseScene::base_onLoginFailed(eng::Ref*) {
    Toast::show("登录失败", 3, this);
}

// The plug-in's own login check has no address of its own in this game, and nothing starts the
// plug-in; its answer is taken as the account record's sign and goes on with entering the game.
void BaseScene::base_onLoginSucceed(eng::Ref*) {
    MobClickCppHelp::beginEvent("event:Login");
    // No login request follows on this path, so the event is closed as soon as it is opened.
    MobClickCppHelp::endEvent("event:Login");
    eng::log("plug-in login: no account check address; entering with the current account sign");
    base_enterGame();
}

int BaseScene::readLoginReply(eng::HttpResponse* response, Json::Value& data) {
    // Both login replies come through here, so the waiting display goes away whatever the result.
    // The callers go on just for kResultSuccess, since the messages for a failure are given here.
    hideWaitingProcess(false);
    std::string message;
    int result = web::readReply(response, data, message);
    // A missing response returns without a toast or a ticket failure.
    if (result == web::kNoResponse) return result;
    if (result == web::kResultFailure) Toast::show(StringUtils::getStringByKey("Login_Failure"), 2, this);
    if (result == web::kResultInvalidTicket) web::postTicketFailure();
    return result;
}

void BaseScene::base_loginCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    MobClickCppHelp::endEvent("event:Login");
    Json::Value data;
    if (readLoginReply(response, data) != web::kResultSuccess) return;
    account::AccountReply reply;
    // Without the account sign nothing can enter the game: the login failed.
    if (!account::readLoginReply(data, reply)) {
        Toast::show(StringUtils::getStringByKey("Login_Failure"), 2, this);
        return;
    }
    // Has to come before base_enterGame, which builds its address from the sign in Global's
    // account record.
    account::storeAccount(reply);
    base_enterGame();
}

void BaseScene::base_enterGame() {
    web::get(account::enterGameUrl(Global::instance()->AccountInfo->Sign), this,
             &BaseScene::base_enterGameComplete);
    // Taken down again by readLoginReply when the answer comes.
    showWaitingProcess(1, 25, nullptr);
}

void BaseScene::base_enterGameComplete(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    if (readLoginReply(response, data) != web::kResultSuccess) return;
    // A reply marked as a success can still lack usable user data; the scene then stays and
    // reports a failed login.
    if (!UserManage::instance()->getAllInfoByValue(data)) {
        Toast::show(StringUtils::getStringByKey("Login_Failure"), 2, this);
        return;
    }
    // Set before the main scene is made, because the hall reads it: false lets it return to a
    // recorded mode by itself, the opposite of what a room logout leaves.
    Global::instance()->AutoEntered = false;
    if (IGameDelegate* f = factory()) replaceWith(f->getMainScene(false));
}
