// The hall's login: the saved ticket, one-key registration, the login dialog, entering the game, the
// lobby link and the start of the hall's services.
#include "engine/base/Log.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/UserDefault.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/SignupFinishLayer.h"
#include "game/network/MCClient.h"
#include "game/platform/MConfig.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/session/CMfNotify.h"
#include "game/session/CMfRequest.h"
#include "game/session/Global.h"
#include "game/session/UserData.h"
#include "game/session/UserMail.h"
#include "game/session/UserManage.h"
#include "game/session/WebService.h"
#include "game/ui/Toast.h"

namespace {

// One lobby link per login: open from the login's first start of the hall until a hall exits with nobody
// logged in.
bool g_linkOpen = false;

}  // namespace

// The flag belongs to the file and not to one hall object, so it survives when one hall scene is
// replaced by another. openLobbyLink sets it and onExit clears it. It tells that a link was made,
// not that the connection is up at this moment.
bool MainScene::lobbyLinkOpen() {
    return g_linkOpen;
}

// A hall also exits when a logged-in player moves on to another scene, and the early return keeps
// the link up for that. With nobody logged in the link is cut and the flag cleared, so the next
// login makes a new client.
void MainScene::onExit() {
    BaseScene::onExit();
    if (Global::instance()->IsLogin()) return;
    CMfRequest::instance()->Disconnect();
    g_linkOpen = false;
}

void MainScene::checkTicket(float) {
    const std::string ticket = eng::UserDefault::getInstance().getStringForKey("Ticket", "");
    if (ticket.empty()) {
        // Passing true allows a one-key registration in place of the dialog. A ticket that was
        // tried and refused passes false further down, so that player is asked to log in and gets
        // no new account.
        onAddLoginLayer(true);
        return;
    }
    Global::instance()->Ticket = ticket;
    // Every later request keeps this read time-out too.
    eng::HttpClient::getInstance()->setTimeoutForRead(30);
    MobClickCppHelp::beginEvent("event:AutoLogin");
    web::get(web::format("%s/user/ValidateUserSign?sign=%s", web::address().c_str(), web::sign().c_str()),
             this, &MainScene::checkTicketCompleted);
    showWaitingProcess(0.2f, 15, "正在登录中...");
}

void MainScene::checkTicketCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    // Ended ahead of every return, so the event begun in checkTicket is closed whatever the
    // outcome.
    MobClickCppHelp::endEvent("event:AutoLogin");
    hideWaitingProcess(false);
    // A response that failed is a network failure like a missing one: the player sees that alone.
    if (!response || !response->isSucceed()) {
        web::postNetworkFailure();
        return;
    }
    Json::Value data;
    std::string message;
    // The order matters: readReply fills data, and getAllInfoByValue may read it only after a
    // success code. A refused ticket and user data that cannot be taken over both fall through to
    // the login dialog.
    if (web::readReply(response, data, message) == web::kResultSuccess &&
        UserManage::instance()->getAllInfoByValue(data)) {
        onLogin_Success();
        return;
    }
    onAddLoginLayer(false);
}

void MainScene::openLoginDialog(const char* verifyName) {
    CTopLayer* top = GetCurTopLayer();
    LoginLayer* dialog = dynamic_cast<LoginLayer*>(top);
    // A LoginLayer already on top is used again, so a second request does not stack another dialog
    // over what the player has typed. With a null verifyName the dialog is shown without its
    // verification step being asked for.
    if (!dialog) {
        dialog = LoginLayer::create(this);
        if (!dialog) return;
        AddTopLayer(dialog, kEntrancePop, nullptr, true);
    }
    if (verifyName) dialog->ShowVerify(verifyName);
}

void MainScene::onAddLoginLayer(bool firstStart) {
    // Registration without asking needs all three: a first start, no ExistsReg flag and an empty
    // list of stored accounts. With the flag unset and one stored account, count is 1 and the
    // dialog opens instead.
    if (firstStart && !eng::UserDefault::getInstance().getBoolForKey("ExistsReg", false)) {
        int count = 0;
        _tagUSERLIST_USER20 accounts[UserData::kMaxUsers] = {};
        UserData::getUserList(count, accounts);
        if (count == 0) {
            onQuickRegisterClicked(nullptr);
            return;
        }
    }
    openLoginDialog(nullptr);
}

// The answer comes back through quickRegisterCompleted into m_login, which then reports to the
// LoginSequenceListener methods below.
void MainScene::onQuickRegisterClicked(eng::Ref*) {
    m_login.registerAccount();
    showWaitingProcess(0.2f, 25, nullptr);
}

void MainScene::quickRegisterCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    m_login.registrationAnswered(response);
}

void MainScene::onLogin_UserPwd(const char* user, const char* password) {
    showWaitingProcess(0.1f, 25, nullptr);
    onLogin(user, password);
}

void MainScene::onLogin(const char* user, const char* password) {
    // A null name or password goes on as an empty string, so logIn is not handed a null pointer.
    m_login.logIn(user ? user : "", password ? password : "", "");
}

void MainScene::onLogin_Completed(eng::HttpClient*, eng::HttpResponse* response) {
    m_login.loginAnswered(response);
}

void MainScene::enterGame() {
    // AccountInfo is used without a check, so call this only once an account has been filled in.
    m_login.enterGame(Global::instance()->AccountInfo->Sign);
}

void MainScene::enterGameComplete(eng::HttpClient*, eng::HttpResponse* response) {
    m_login.enterGameAnswered(response);
}

bool MainScene::LoginSequenceListener_onReply(account::LoginStep) {
    hideWaitingProcess(false);
    return true;
}

void MainScene::LoginSequenceListener_onFailed(account::LoginStep step, int result, const std::string&) {
    // Both parts are needed: the same result code from another step counts as a plain failure and
    // shows the toast.
    if (step == account::LoginStep::kLogin && result == web::kResultCodeNeeded) {
        // The service wants a verification code: the login dialog asks for it, the name filled in.
        openLoginDialog(m_login.name().c_str());
        return;
    }
    onLogin_Failed();
}

void MainScene::LoginSequenceListener_onEnteringGame() {
    showWaitingProcess(0.1f, 15, nullptr);
}

void MainScene::LoginSequenceListener_onRegistered(const account::AccountReply& reply) {
    // The layer copies both strings, so the reply need not outlive this call. Confirming it calls
    // onLogin_UserPwd on this hall, so a registration ends in an ordinary login with the new name
    // and password.
    SignupFinishLayer* result = SignupFinishLayer::create(SignupFinishLayer::kTypeRegistered, this,
                                                          reply.AccountName.c_str(), reply.Pwd.c_str());
    if (result) AddTopLayer(result, kEntrancePop, nullptr, true);
}

void MainScene::LoginSequenceListener_onLoggedIn() {
    onLogin_Success();
}

void MainScene::onLogin_Failed() {
    Toast::show("登录失败", 3, this);
}

void MainScene::onLogin_Error() {}

void MainScene::onLogin_Success() {
    // A hall without a top bar is allowed: the cast of a null child gives null and the update is
    // left out. The saved ticket and the login sequence both end in this method.
    if (auto* bar = dynamic_cast<CMainTopLayer*>(getChildByTag(kTagTopBar))) bar->UpdatePlayerInfo(nullptr);
    Global::instance()->HTTP_GetUserAllInfo();
    onStartMain();
}

// False means the dialog has just been opened, not that the player declined. The caller should
// drop its action, because nothing here takes it up again after the login.
bool MainScene::checkLogin() {
    if (Global::instance()->IsLogin()) return true;
    onAddLoginLayer(false);
    return false;
}

void MainScene::openLobbyLink() {
    // The flag alone is not enough; the request object must still hold its client, or a new one is
    // made.
    if (g_linkOpen && CMfRequest::instance()->client()) return;
    MConfig* config = MConfig::instance();
    if (!UserManage::instance()->lobbyServerNamed() || config->ChatHost.empty()) {
        eng::log("hall: the login named no lobby server (ChatMobileServer); no lobby link");
        return;
    }
    mc::MCClient* client = mc::MCClientFactory::createClient(config->ChatHost.c_str(),
                                                             config->ChatPort.c_str(), CMfNotify::instance());
    if (!client) {
        eng::log("hall: the lobby link could not be made");
        return;
    }
    // The client logs in on the lobby server by itself once it connects.
    CMfRequest::instance()->Init(client);
    // Set only after Init, so an attempt that returned early leaves the flag as it was and the
    // next onStartMain tries again.
    g_linkOpen = true;
}

void MainScene::onStartMain() {
    OnGetStartMatchCount();
    openLobbyLink();
    Global* g = Global::instance();
    // Kept in a local because the shared flag is cleared just below, while the answer is needed
    // again further down.
    const bool firstEntry = g->FirstEntry;
    if (firstEntry) {
        g->FirstEntry = false;
        UserMail::instance()->getNoReadMailCount();
    }
    // The ordinary hall loads only when none of the three holds: with GameStatus 0 and nothing
    // pending, load runs after half a second. A GameStatus of 1, a pending task or the club guide
    // leads to loadEnterGame instead.
    if (g->UserInfo->GameStatus < 1 && !g->TaskGoPending && !g->ClubGuideToLeague) {
        scheduleOnce(schedule_selector(MainScene::load), 0.5f);
        if (!firstEntry) {
            getTipCountCallback(nullptr);
            UserManage::instance()->getUserWealth();
        }
        return;
    }
    scheduleOnce(schedule_selector(MainScene::loadEnterGame), 0.5f);
}
