// libFuzzer target: the web service's replies, whole bodies through the envelope (base64, inflate, GBK)
// into the reader of every lobby service, of the login screens and of the customer-service conversation; and
// the payment service's trade reply, which has no envelope.
//
// Input: replies one after another, each a byte that picks the request (kRows), a byte of options
// (bits 0-1: status 200, status 500 with the body read on, a failed transfer, no response; bits 2-4: the
// request's extra value, the trade's way) and the body (two-byte length first). Each input starts from the
// same logged-in session, and its replies follow one another. Properties: no exception leaves a reader; a
// reply the envelope or its reader refuses changes no session state; every number read is the reply's number
// or absent (checked against the JSON); the records and counts the session keeps stay in range; a trade reply
// the reader refuses leaves its product (and, unless the service refused, its message) alone.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "game/config/GameConfig.h"
#include "game/platform/JsonHelp.h"
#include "game/platform/MConfig.h"
#include "game/session/AccountService.h"
#include "game/session/CMfRequest.h"
#include "game/session/Club.h"
#include "game/session/Coach.h"
#include "game/session/FeedBackReader.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/Shop.h"
#include "game/session/Signin.h"
#include "game/session/TradeService.h"
#include "game/session/UserMail.h"
#include "game/session/UserManage.h"
#include "game/session/UserTop.h"
#include "game/session/WebService.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// ---- what the session holds -------------------------------------------------------------------

class Snapshot {
public:
    // The closing semicolon keeps neighbouring numbers apart: 1 then 23 gives "1;23;", while 12
    // then 3 gives "12;3;". Flags come through here too, as 0 or 1.
    Snapshot& operator<<(long long v) {
        out_ << v << ';';
        return *this;
    }
    // The length in front keeps a text that itself holds semicolons or digits from looking like
    // other fields: "a;b" is written as "3:a;b;".
    Snapshot& operator<<(const std::string& s) {
        out_ << s.size() << ':' << s << ';';
        return *this;
    }
    // For fixed character arrays: stops at the first NUL or at the array's end, so an unterminated
    // array is not read past its size and bytes left behind the NUL do not count as a change.
    Snapshot& text(const char* s, std::size_t size) { return *this << std::string(s, strnlen(s, size)); }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// Shared by the activities and the task, which both carry a coach as a reward.
void coachFields(Snapshot& s, const tagCOACH_INFO& c) {
    s << c.CoachID << c.AvatarID << c.Quality << c.Rare;
}

// The four texts are fixed arrays and go through text() with their own sizes; the star values
// follow, one by one.
void talentFields(Snapshot& s, const CTalentInfo* t) {
    s << t->ID << t->TalentSort << t->Star << t->MaxStar << t->Status << t->TalentType << t->NeedLevel
      << t->NeedGold;
    s.text(t->TalentName, sizeof t->TalentName).text(t->Detail, sizeof t->Detail);
    s.text(t->DetailExp, sizeof t->DetailExp).text(t->DetailExp2, sizeof t->DetailExp2);
    for (int v : t->StarValue) s << v;
}

// Everything a reply reader may write: the user, the account, the tables, the lists, the task, the
// caches of the services, the game servers' addresses and the stored ticket.
std::string session() {
    // Two calls give equal strings when nothing listed here changed between them, which is how the
    // readers below prove that a refused reply wrote nothing. A new field that replies can write
    // has to be added here, or those comparisons will not notice it.
    Snapshot s;
    Global* g = Global::instance();
    const UserInfo& u = *g->UserInfo;
    s << g->Ticket << g->Logined << g->SigninPending << g->NoReadMailCount << g->ParamLoaded;
    s << u.UserID << u.NickName << u.LeftAvatarCount << u.LeftNameCount << u.AvatarID << u.GameStatus
      << u.TriggerStatus << u.LevelID << u.LevelName << u.Diamond << u.Gold << u.Medal << u.Exp << u.Price
      << u.ClubID << u.ChallengeCount << u.ClearCount << u.TotalBout << u.WinRate << u.LgBout << u.LgWinRate
      << u.PriceID << u.PriceTitle << u.IfSigninToday << u.FirstRechargeStatus;
    const AccountInfo& a = *g->AccountInfo;
    s << a.AccountID << a.SourceUserID << a.AccountName << a.LoginIP << a.Sign;
    for (const auto& l : g->LevelList) s << l->ID << l->Exp << l->Salary << l->Medal;
    for (const auto& l : g->SkillLevelList) s << l->UnLockLevel << l->SkillID;
    for (const auto& p : g->PriceConfigList)
        s << p->ID << p->PriceMin << p->PriceMax << p->PriceRank << p->PriceTitle << p->AwardCondition
          << p->AwardPrice << p->Type;
    for (eng::Ref* r : *g->ActList) {
        auto* act = static_cast<CActInfo*>(r);
        s << act->ActTypeID << act->Title << act->Content << act->BeginTime << act->EndTime << act->IsStart;
        for (int v : act->Award) s << v;
        coachFields(s, act->Coach);
    }
    const tagUSER_TASK& t = g->TaskInfo;
    s << t.TaskSortID << t.TaskValue << t.TaskSence << t.FastFinishDiamond << t.CurValue << t.Done;
    s.text(t.TaskName, sizeof t.TaskName).text(t.TaskStory, sizeof t.TaskStory);
    s.text(t.TaskContent, sizeof t.TaskContent);
    for (int v : t.Reward) s << v;
    coachFields(s, t.Coach);
    Coach* coach = Coach::instance();
    s << coach->PowerMaxCount << coach->PowerRpDouble << coach->PowerRpRecover;
    for (eng::Ref* r : *coach->getTalentCatalogue()) talentFields(s, static_cast<CTalentInfo*>(r));
    Shop* shop = Shop::instance();
    s << shop->CoachDrawID << shop->CoachDrawPrice;
    for (eng::Ref* r : *shop->UnsellGoods) {
        auto* o = static_cast<CShopInfo*>(r);
        s << o->ID << o->Name << o->Price << o->OriginPrice << o->PriceType << o->CountPerDay << o->PropType
          << o->PropLabel << o->Detail << o->Value << o->ImageUrl << o->GoodsCode;
    }
    // Club names are reached by id, so ids 0 to 39 are asked in turn; a name stored under a higher
    // id is not part of the comparison.
    for (int id = 0; id < 40; ++id) s << Club::instance()->getClubName(id);
    UserMail* mail = UserMail::instance();
    s << mail->getMailTick();
    for (eng::Ref* r : *mail->getMail()) {
        auto* m = static_cast<UserMailInfo*>(r);
        s << m->ID << m->MailType << m->Title << m->Time << m->Status << m->SenderName << m->UserAwardID;
    }
    MConfig* c = MConfig::instance();
    s << c->CompeteHost << c->CompetePort << c->ChallengeHost << c->ChallengePort << c->LeagueHost
      << c->LeaguePort << c->ChatHost << c->ChatPort;
    // The ticket is kept twice, in Global and in the stored settings, and both are compared. The
    // default text tells a missing entry from one stored as an empty text.
    s << eng::UserDefault::getInstance().getStringForKey("Ticket", "(none)");
    return s.str();
}

// Looks for a NUL within the array's own size, so a completely filled array counts as unterminated
// and nothing beyond it is read.
bool terminated(const char* text, std::size_t size) {
    return std::memchr(text, 0, size) != nullptr;
}

// What holds whatever the replies said.
void checkInvariants() {
    // Called after each reply, taken or refused. It only reads, so it can stand between two
    // replies without affecting the second.
    Global* g = Global::instance();
    // A logged-out session is allowed, as a reply may end the login; what must not happen is
    // Logined standing without a user or a ticket.
    if (g->Logined)
        fuzz::check(g->UserInfo->UserID != 0 && !g->Ticket.empty(),
                    "a logged-in session has a user and a ticket");
    fuzz::check(g->SigninPending == 0 || g->SigninPending == 1, "the sign-in flag is a flag");
    fuzz::check(g->NoReadMailCount >= 0, "the unread mail count is a count");
    const tagUSER_TASK& t = g->TaskInfo;
    fuzz::check(t.Done == 0 || t.Done == 1, "a task is done or not");
    fuzz::check(terminated(t.TaskName, sizeof t.TaskName) && terminated(t.TaskStory, sizeof t.TaskStory) &&
                    terminated(t.TaskContent, sizeof t.TaskContent),
                "the task's texts are terminated");
    // A negative TaskSortID marks that there is no task. The numbers, the name, the coach and the
    // rewards must then be zero or empty too, so a half-cleared task shows up here.
    if (t.TaskSortID < 0) {
        bool rest = t.TaskValue == 0 && t.TaskSence == 0 && t.FastFinishDiamond == 0 && t.CurValue == 0 &&
                    t.Done == 0 && t.TaskName[0] == 0 && t.Coach.CoachID == 0;
        for (int v : t.Reward) rest = rest && v == 0;
        fuzz::check(rest, "a task record without a task holds nothing else");
    }
    for (eng::Ref* r : *Coach::instance()->getTalentCatalogue()) {
        auto* talent = static_cast<CTalentInfo*>(r);
        fuzz::check(terminated(talent->TalentName, sizeof talent->TalentName) &&
                        terminated(talent->DetailExp2, sizeof talent->DetailExp2),
                    "the talent catalogue's texts are terminated");
    }
}

// ---- the one reader of numbers, against the JSON ----------------------------------------------

bool plainInteger(const std::string& text) {
    // Accepts an optional minus and one to nine digits. An empty text and a lone "-" both end with
    // at equal to the size and are turned down. "-999999999" passes, while "1234567890" does not,
    // though it would fit an int: the caller then just makes no demand that it reads.
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    if (at == text.size() || text.size() - at > 9) return false;  // nine digits always fit
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9') return false;
    return true;
}

// A value read as a number is that number, cut toward zero, within int; the rest is absent.
void checkNumber(const Json::Value& v) {
    // A marker value that shows whether the reader wrote to its output. It must still be there
    // whenever readJsonInt returns false.
    int got = 12345;
    const bool read = readJsonInt(v, got);
    if (v.isNull() || v.isArray() || v.isObject()) {
        fuzz::check(!read && got == 12345, "only a number, a flag or a text reads as a number");
    } else if (v.isBool()) {
        fuzz::check(read && got == (v.asBool() ? 1 : 0), "a flag reads as 1 or 0");
    } else if (v.isInt64()) {
        // JsonCpp also counts a real without a fraction as an integer, so 3.0 is checked here and
        // not as a double. A value such as 3000000000 fits 64 bits but not int, and must be
        // reported as absent.
        const long long n = v.asInt64();
        const bool fits = n >= INT_MIN && n <= INT_MAX;
        fuzz::check(read == fits && (!fits || got == n), "an integer within int reads as itself");
    } else if (v.isUInt64()) {
        // Values that fit a signed 64-bit integer were taken by the branch above, so what arrives
        // here is larger than that and can never fit an int.
        fuzz::check(!read, "an integer past int is absent");
    } else if (v.isDouble()) {
        // The cut comes before the range test: 2147483647.5 becomes 2147483647 and fits, and -2.7
        // becomes -2. The finite test and the range test stand ahead of the cast, which would be
        // undefined for a value outside the target type.
        const long double d = std::trunc(static_cast<long double>(v.asDouble()));
        const bool fits = std::isfinite(d) && d >= INT_MIN && d <= INT_MAX;
        fuzz::check(read == fits && (!fits || got == static_cast<long long>(d)),
                    "a number within int reads cut toward zero");
    } else if (v.isString()) {
        // Two demands of different strength. Plain digits have to read, and as atoi reads them.
        // Other texts may be refused, but if one is taken, the result must be what strtod gives,
        // cut toward zero: "12.7" is either absent or 12.
        const std::string text = v.asString();
        if (plainInteger(text)) fuzz::check(read && got == std::atoi(text.c_str()), "a numeric text reads");
        if (read) {
            const long double d = std::trunc(std::strtod(text.c_str(), nullptr));
            fuzz::check(d >= INT_MIN && d <= INT_MAX && got == static_cast<long long>(d),
                        "a text read as a number is that number");
        }
    }
    // Repeated after all the branches, so that the integers, doubles and texts that were refused
    // are held to the same rule as lists and objects.
    if (!read) fuzz::check(got == 12345, "an absent number leaves its field alone");
}

// Checks the value itself first, then its children, whether list items or object members.
// Containers deeper than 64 levels are still checked themselves but not entered, which bounds the
// recursion on deeply nested replies.
void checkNumbers(const Json::Value& v, int depth) {
    checkNumber(v);
    if (depth > 64 || !(v.isArray() || v.isObject())) return;
    for (const Json::Value& child : v) checkNumbers(child, depth + 1);
}

// ---- the requests -----------------------------------------------------------------------------

// The notifications the services answer with: each payload is read as a screen would.
const char* const kAnswers[] = {"StartScene::getVersionCallback",
                                "RoleSelectScene::getRandomNickNameCallback",
                                "RoleSelectScene::createRoleNickNameCallback",
                                "RoleLayer::updateNickNameCallback",
                                "RoleSelectScene::updateRoleCallback",
                                "RoleLayer::getRoleInfoCallback",
                                "RoleLayer::getCupListCallback",
                                "SigninLayer::signinCallback",
                                "SigninLayer::getSigninPanelCallback",
                                "MailLayer::getMailCallback",
                                "MailLayer::checkUpdateTimeCallback",
                                "MailInfoLayer::getMailInfoCallback",
                                "MailInfoLayer::getMailAwardCallback",
                                "CoachLayer::increaseCapacityCallback",
                                "CoachLayer::getCapacityInfoCallback",
                                "LearnTalentLayer::upgradeTalentCallback",
                                "CoachLayer::strengCoachCallback",
                                "CoachLayer::joinCoachCallback",
                                "CoachLayer::sellCoachCallback",
                                "CoachLayer::getCoachInfoCallback",
                                "CoachLayer::getCoachListCallback",
                                "ClubSelectLayer::getClubListCallback",
                                "ClubLayer::getClubInfoCallback",
                                "ClubLayer::getClubMemberListCallback",
                                "ClubLayer::addClubCallback",
                                "ShopLayer::getShopListCallback",
                                "ShopLayer::buyShopCallback",
                                "ShopLayer::buyCoachSuccessCallback",
                                "TopLayer::getUserTopCallback",
                                "GLOBAL_OB_LevelUp"};

// Stands in for the screens that listen for the services' answers. One instance serves most
// notifications; a second, with the flag set, serves the coach list, whose extra value has a range
// of its own.
class Screen : public eng::Ref {
public:
    explicit Screen(bool coachList) : coachList_(coachList) {}
    void answered(eng::Ref* payload) {
        // A notification may carry another kind of payload or none; the cast then gives null and
        // there is nothing to check.
        auto* info = dynamic_cast<HttpCallBackInfo*>(payload);
        if (!info) return;
        // The null test comes first because strlen needs a text. The limit is 1048576 bytes, far
        // above the 65536 bytes a reply body may have.
        fuzz::check(info->message != nullptr && std::strlen(info->message) < (1u << 20),
                    "a message is a text");
        auto* rows = dynamic_cast<eng::Array*>(info->getData());
        if (rows) {
            for (eng::Ref* row : *rows) fuzz::check(row != nullptr, "a list holds rows");
        }
        // The range holds only for a successful coach list that really carries rows; a failed
        // answer's extra value is left unchecked.
        if (coachList_ && info->success && rows)
            fuzz::check(info->extra >= 0 && info->extra <= 4, "a join quality is 0 to 4");
    }

private:
    bool coachList_;
};

using Send = void (*)(int extra);

// The send functions are lambdas without captures, which convert to plain function pointers; that
// is what lets the whole table be a compile-time constant.
struct Row {
    const char* path;  // what the seeds answer (tests/fuzz/make_seeds.py names the same paths, in order)
    Send send;         // null: a login screen's reader, read straight from the envelope
};

// The two mail award requests take a mail record rather than an id, so they get one with just its
// ID filled in.
UserMailInfo* someMail() {
    UserMailInfo* mail = UserMailInfo::create();
    mail->ID = 3;
    return mail;
}

// The order matters: an input byte picks a row by its place, and the seeds follow the same order.
// Inserting a row changes what existing inputs mean and shifts the place constants below. Rows
// with a send function come first, then those whose reader is called directly.
constexpr Row kRows[] = {
    {"/Other/CheckChannelVersion", [](int) { Global::instance()->getVersion(1, 2); }},
    {"/Other/GetGlobalParam", [](int) { Global::instance()->HTTP_GetGlobalParam(); }},
    {"/User/GetUserAllInfo",
     [](int) {
         Global::instance()->HTTP_Request(tagHTTP_REQUEST{Global::kRequestUserAllInfo, 0}, "x");
     }},
    {"/User/RandomNickName", [](int extra) { UserManage::instance()->getRandomNickName(extra); }},
    {"/User/CreateUserByMobile",
     [](int extra) { UserManage::instance()->createRoleNickName(extra, "nick"); }},
    {"/User/UpdateNickName", [](int) { UserManage::instance()->updateNickName("nick"); }},
    {"/User/UpdateAvatarID", [](int extra) { UserManage::instance()->updateRoleID(extra); }},
    {"/User/GetRoleInfo", [](int) { UserManage::instance()->getRoleInfo(); }},
    {"/User/GetUserCupList", [](int) { UserManage::instance()->getUserCup(); }},
    {"/User/GetUserWealth", [](int) { UserManage::instance()->getUserWealth(); }},
    {"/User/UpdateTriggerStatus",
     [](int extra) { UserManage::instance()->updateTriggerStatus(extra, true); }},
    {"/Other/Signin", [](int) { Signin::instance()->signin(); }},
    {"/Other/GetSigninPanel", [](int) { Signin::instance()->getSigninPanel(0); }},
    {"/Mail/GetUserMailList", [](int) { UserMail::instance()->updateUserMailByUrl(); }},
    {"/Mail/GetMailTick", [](int) { UserMail::instance()->checkUpdateTime(); }},
    {"/Mail/GetUserMailInfo", [](int extra) { UserMail::instance()->getMailInfoByUrl(extra); }},
    {"/Mail/GetMailAward", [](int) { UserMail::instance()->getMailAward(someMail()); }},
    {"/Mail/GetMailTeleFee", [](int) { UserMail::instance()->getMailTeleFee(someMail(), "13800000000"); }},
    {"/Mail/GetNoReadMailCount", [](int) { UserMail::instance()->getNoReadMailCount(); }},
    {"/Coach/IncreaseCapacity", [](int) { Coach::instance()->increaseCapacity(); }},
    {"/Coach/GetCapacityInfo", [](int) { Coach::instance()->getCapacityInfo(); }},
    {"/Coach/UpgradeTalent", [](int extra) { Coach::instance()->upgradeTalent(5, extra); }},
    {"/Coach/PowerCoach", [](int) { Coach::instance()->strengCoach(5, 6); }},
    {"/Coach/JoinCoach", [](int) { Coach::instance()->joinCoach(5, 6, 7); }},
    {"/Coach/FireCoach", [](int) { Coach::instance()->fireCoach(5); }},
    {"/Coach/GetCoachInfo", [](int) { Coach::instance()->getCoachInfo(5); }},
    {"/Coach/GetCoachList", [](int extra) { Coach::instance()->getCoachList(extra & 1); }},
    {"/Club/GetClubList", [](int) { Club::instance()->getClubList(); }},
    {"/Club/GetClubInfo", [](int) { Club::instance()->getClubInfo(3); }},
    {"/Club/GetClubMemberList", [](int extra) { Club::instance()->getClubMemberList(extra, 3, 1); }},
    {"/Club/AddClub", [](int extra) { Club::instance()->addClub(extra); }},
    {"/Prop/GetPropList", [](int extra) { Shop::instance()->getShopList(extra % 5 - 1); }},
    {"/Prop/BuyProp", [](int) { Shop::instance()->buyShop(2); }},
    {"/Other/GetPriceRank", [](int extra) { UserTop::instance()->getPriceTopList(extra); }},
    {"/Task/GetUserTask", [](int) { CMfRequest::instance()->OnGetTaskInfo(); }},
    {"/LogIn/LogInByMobileNew", nullptr},
    {"/Account/OneKeyRegisterNew", nullptr},
    {"/User/EnterGameByMobile", nullptr},
    {"/Account/UpdatePasswordByOneKeyUser", nullptr},
    {"/League/GetStartMatchCount", nullptr},
    // The payment service's trade: its body, without the lobby's envelope, goes to the reader as it stands.
    {"/cz/createtrade.aspx", nullptr},
    {"/Other/GetFeedBackList", nullptr},
    {"/Other/FeedBack", nullptr},
};
// Taken from the array, so a row added at the end is picked without further changes; with the 43
// rows here, byte 43 comes round to row 0 again.
constexpr int kRowCount = sizeof(kRows) / sizeof(kRows[0]);
// Rows 35 to 39 are the login screens' replies, 40 is the trade, and 41 and 42 are the
// conversation, found as 35 + 6 and the row after it.
constexpr int kFirstLoginRow = 35;
constexpr int kTradeRow = 40;
// The conversation page's two replies follow the trade row: the list, then the send (offsets from the first
// login row, whose reader reads them too).
constexpr int kFeedBackRow = 6;

// strcmp cannot be used in a constant expression, hence the recursion. It stops at the first
// difference or at the shared NUL; when one path is shorter, its NUL differs from the other's
// character, so neither is read past its end.
constexpr bool samePath(const char* a, const char* b) {
    return *a == *b && (*a == 0 || samePath(a + 1, b + 1));
}
// Moving one of these rows without its constant stops the build, instead of handing replies to the
// wrong reader at run time.
static_assert(samePath(kRows[kFirstLoginRow].path, "/LogIn/LogInByMobileNew") &&
                  samePath(kRows[kTradeRow].path, "/cz/createtrade.aspx") &&
                  samePath(kRows[kFirstLoginRow + kFeedBackRow].path, "/Other/GetFeedBackList"),
              "the login rows, the trade row and the conversation's rows are found by their place");

// ---- the session every reply starts from --------------------------------------------------------

const Json::Value& baselineUser() {
    // Parsed once and shared by all inputs, so each of them starts from the same user.
    static const Json::Value user = JsonHelp::instance()->DeserializeObject(
        R"({"Sign":"ticket-base","UserID":1001,"NickName":"base","AvatarID":2,"LevelID":3,"Diamond":100,)"
        R"("Gold":2000,"Medal":50,"Exp":20,"Price":600,"PriceID":1,"IfSigninToday":0})");
    return user;
}

// The session lives in singletons that outlast one input, and the fuzzer runs many inputs in one
// process. Without this reset a result would depend on the inputs before it, and a failing input
// might not fail when run alone. The logout comes first so the login starts from a clean slate.
void startSession() {
    Global* g = Global::instance();
    g->LogOut();
    fuzz::check(g->LogIn(baselineUser()), "the baseline user logs in");
    *g->AccountInfo = AccountInfo();
    // The whole account record is replaced, and its sign differs from the user's "ticket-base", so
    // mixing up the two would show in the snapshot.
    g->AccountInfo->Sign = "acct-sign-base";
    g->NoReadMailCount = 0;
    g->ParamLoaded = false;
    g->LevelList.clear();
    g->SkillLevelList.clear();
    g->PriceConfigList.clear();
    g->ActList->removeAllObjects();
    // An empty JSON list, given to the setters of the talents and the club names to replace what
    // earlier inputs left in them.
    const Json::Value none(Json::arrayValue);
    Coach* coach = Coach::instance();
    coach->PowerMaxCount = coach->PowerRpDouble = coach->PowerRpRecover = 0;
    coach->setAllTalentList(none);
    Club::instance()->setClubNameList(none);
    Shop* shop = Shop::instance();
    shop->UnsellGoods->removeAllObjects();
    shop->CoachDrawID = shop->CoachDrawPrice = 0;
    UserMail::instance()->removeALL();
    MConfig* c = MConfig::instance();
    c->CompeteHost = c->CompetePort = c->ChallengeHost = c->ChallengePort = "";
    c->LeagueHost = c->LeaguePort = c->ChatHost = c->ChatPort = "";
}

// Completions, and what they send in turn, until nothing is left; then the frame's releases.
void runFrames() {
    // An answer's handler may send another request, whose completion then waits for a later pass.
    // The fixed number of passes keeps replies that go on causing requests from running forever.
    // The pool is drained last, so objects the handlers autoreleased live through all the passes.
    for (int i = 0; i < 4; ++i) eng::MainThreadQueue::shared().runPending();
    eng::AutoreleasePool::current().drain();
}

// The values are the two low bits of the options byte, which is cast straight to this type; all
// four patterns have a name, so the order must stay as it is.
enum Transfer { kOk = 0, kServerError = 1, kFailed = 2, kNoResponse = 3 };

// The conversation page's readers, as the page calls them: a refused reply leaves the conversation and the
// box alone; a taken one holds bounded records, and a refused send puts its text back into the empty box.
void readFeedBackRow(int which, int result, const Json::Value& data) {
    // which is 0 for the list and 1 for the send, the row's distance from the first conversation
    // row.
    if (which == 0) {
        // Starts with one marked message, so that a refused reply can be told from one that
        // emptied or replaced the conversation.
        std::vector<feedback::Record> conversation(1);
        conversation[0].Content = "held";
        if (result == web::kResultSuccess) {
            conversation = feedback::readList(data);
            fuzz::check(conversation.size() <= feedback::kMaxRecords, "the conversation is bounded");
            for (const feedback::Record& r : conversation)
                fuzz::check(
                    r.Content.size() <= feedback::kMaxContent && r.FeedTime.size() <= feedback::kMaxFeedTime,
                    "a message's texts are bounded");
            // A success code alone does not make a list: an object, a text or null in its place
            // has to read as empty, not fail.
            if (!data.isArray())
                fuzz::check(conversation.empty(), "data that is no list reads as no messages");
        } else {
            fuzz::check(conversation.size() == 1 && conversation[0].Content == "held",
                        "a refused list leaves the conversation alone");
        }
        return;
    }
    // The box starts empty, as after sending. Afterwards it holds the sent text exactly when the
    // message was not taken.
    std::string box;
    const bool taken = feedback::answerSend(result, "sent text", box);
    fuzz::check(taken == (result == web::kResultSuccess), "only a success takes the message");
    fuzz::check(box == (taken ? "" : "sent text"), "a refused message goes back into the box");
}

// The login screens' readers, as the login dialog, the reset and the hall call them.
void readLoginRow(int row, const std::string& body, Transfer transfer) {
    // The response is built by hand and handed to readReply directly, so no transport or queue is
    // involved.
    eng::HttpRequest* request = eng::HttpRequest::create();
    eng::HttpResponse* response = new eng::HttpResponse(request);
    // Anything but kOk is an unsuccessful 500. A server error still carries its body, a failed
    // transfer has none, and for kNoResponse the reader is given a null pointer instead of this
    // object.
    response->setSucceed(transfer == kOk);
    response->setResponseCode(transfer == kOk ? 200 : 500);
    if (transfer != kFailed) response->setResponseData(std::vector<char>(body.begin(), body.end()));
    const std::string before = session();
    Json::Value data;
    std::string message;
    const int result = web::readReply(transfer == kNoResponse ? nullptr : response, data, message);
    // Gives up the reference that new created. The reply has already been unpacked into data and
    // message, so the response is not needed below.
    response->release();
    // These rows leave before the switch because their replies must not touch the session whatever
    // the result, success included.
    if (row - kFirstLoginRow >= kFeedBackRow) {
        readFeedBackRow(row - kFirstLoginRow - kFeedBackRow, result, data);
        fuzz::check(session() == before, "the conversation's replies change no session state");
        return;
    }
    // Any result but 100 becomes -1 and goes straight to the comparison at the end. In the cases
    // below, break also leads to that comparison, while return skips it for a reply that was
    // accepted. A new case has to choose between them accordingly.
    switch (result != 100 ? -1 : row - kFirstLoginRow) {
        case -1:
            break;
        case 0:
        case 1: {
            account::AccountReply reply;
            // Marker values: a reader that refuses the data must not have written part of it into
            // the record first.
            reply.AccountID = 77;
            reply.Sign = "unchanged";
            // Login and registration fill the same record and share the checks; the registration
            // must bring a password as well.
            const bool registration = row - kFirstLoginRow == 1;
            const bool read = registration ? account::readRegistrationReply(data, reply)
                                           : account::readLoginReply(data, reply);
            if (!read) {
                fuzz::check(reply.AccountID == 77 && reply.Sign == "unchanged" && reply.AccountName.empty(),
                            "a refused account reply leaves its record alone");
                break;
            }
            for (const std::string* text : {&reply.AccountName, &reply.Sign, &reply.LoginIP, &reply.Pwd})
                fuzz::check(text->size() <= account::kMaxReplyText && text->find('\0') == std::string::npos,
                            "an account's texts fit the lobby link's fields");
            fuzz::check(!reply.Sign.empty() && (!registration || !reply.Pwd.empty()),
                        "an account has a sign and, registered, a password");
            // Storing changes the session on purpose, so this path returns instead of comparing
            // with the snapshot taken before.
            account::storeAccount(reply);
            fuzz::check(Global::instance()->AccountInfo->Sign == reply.Sign, "the account is stored");
            return;
        }
        case 2: {
            // Two stages can refuse here: the record reader, and then the session itself when it
            // stores the data. Both break to the comparison, so a record that reads well but is
            // turned down by the session must leave no trace either.
            account::UserRecord user;
            user.UserID = 77;
            if (!account::readUserRecord(data, user)) {
                fuzz::check(user.UserID == 77 && user.Sign.empty(),
                            "a refused user record leaves its record alone");
                break;
            }
            fuzz::check(user.UserID != 0 && !user.Sign.empty() && user.Sign.size() <= account::kMaxReplyText,
                        "a user record names a user and a ticket");
            // The login dialog stores it as it stands; a record the session refuses logs nobody in.
            if (!UserManage::instance()->getAllInfoByValue(data)) break;
            return;
        }
        case 3: {
            // The same marker pattern for a single text: it must stay as it was on refusal and be
            // a bounded, non-empty name on success.
            std::string name = "unchanged";
            if (!account::readResetReply(data, name)) {
                fuzz::check(name == "unchanged", "a refused reset leaves the name alone");
                break;
            }
            fuzz::check(!name.empty() && name.size() <= account::kMaxReplyText, "a reset names an account");
            return;
        }
        case 4: {
            // This case always ends in break: reading a count must leave the session alone even
            // when the reply is accepted.
            const int count = account::readStartMatchCount(data);
            fuzz::check(count >= 0, "a match count is a count");
            // Only an object is asked for its member; other data gives a null value, which skips
            // the exact comparison. The lookup comes after the reader has run, since it may add a
            // missing member to data.
            const Json::Value& v = data.isObject() ? data["Count"] : Json::Value();
            // A negative or non-integer count has no fixed result here beyond the check above that
            // the count is not negative.
            if (v.isInt() && !v.isBool() && v.asInt() >= 0)
                fuzz::check(count == v.asInt(), "a count reads as sent");
            break;
        }
    }
    fuzz::check(session() == before, "a refused reply changes nothing");
}

// The trade reply of the way the options pick: a trade names its order, the result notification and the way;
// a refusal keeps only its message; anything else changes nothing.
void readTradeRow(int extra, const std::string& body) {
    // Turns the extra value, 0 to 7, into a way from 1 to 3: 0 gives 1, 4 gives 2 and 5 gives 3.
    const int way = extra % 3 + 1;
    const std::string before = session();
    // The marked entry shows both outcomes: it must be all that is left after a refusal, and must
    // be gone after a trade, whose product replaces the old one instead of adding to it.
    const trade::ProductInfo kept = {{"kept", "1"}};
    trade::ProductInfo product = kept;
    std::string message = "unchanged";
    switch (trade::readTradeReply(body, way, product, message)) {
        case trade::Reading::kTrade:
            fuzz::check(message == "unchanged", "a trade leaves the message alone");
            // Looking up a missing key in the map adds an empty text, so an absent order number or
            // price fails the same test as an empty one.
            fuzz::check(!product["order_no"].empty() && !product["ORDER_MONEY"].empty() &&
                            product["NotificationResult"] == trade::kResultNotification &&
                            product["PayModeInfo"] == trade::payModeOf(way) && product.count("kept") == 0,
                        "a trade's product names its order, its price, its notification and its way");
            // Here count is used because the entry only has to be present; its text may be empty.
            // Both ways other than Alipay's share the second name.
            fuzz::check(
                product.count(way == trade::kWayAlipay ? "AlipayServerTrade" : "UppayServerTrade") == 1,
                "a trade carries the way's server trade");
            for (const auto& entry : product)
                fuzz::check(entry.second.find('\0') == std::string::npos, "a product's texts hold no NUL");
            break;
        // The one outcome that may change the message, which is why only its length and content
        // are checked and not that it stayed the same.
        case trade::Reading::kRefused:
            fuzz::check(product == kept, "a refused trade leaves its product alone");
            fuzz::check(message.size() <= trade::kMaxTradeText && message.find('\0') == std::string::npos,
                        "a refusal's message is a bounded text");
            break;
        case trade::Reading::kUnreadable:
            fuzz::check(product == kept && message == "unchanged",
                        "an unreadable trade reply changes nothing");
            break;
    }
    // Stands after the switch, so it holds for a completed trade too: the result goes into product
    // and message and nowhere else.
    fuzz::check(session() == before, "a trade reply changes no session state");
}

void readServiceRow(const Row& row, int extra, const std::string& body, Transfer transfer) {
    // A new transport for each reply, so an answer left unread by an earlier request cannot be
    // taken for this one.
    auto fake = std::make_shared<eng::FakeHttpTransport>();
    eng::HttpClient::getInstance()->setTransport(fake);
    switch (transfer) {
        case kOk:
            fake->queueAnswer(200, body);
            break;
        case kServerError:
            fake->queueAnswer(500, body);
            break;
        case kFailed:
            fake->queueFailure("refused");
            break;
        case kNoResponse:
            fake->queueNullResponse();
            break;
    }
    // What the envelope makes of the body, read apart: a refused reply must leave the session alone.
    Json::Value data;
    std::string message;
    // Mirrors what the service will see: a failed transfer counts as an empty body, and a server
    // error still has its body read. A missing response has no body at all, so its result is set
    // afterwards.
    int result = JsonHelp::instance()->GetData(transfer == kFailed ? std::string() : body, data, message);
    if (transfer == kNoResponse) result = web::kNoResponse;
    // Creating a role also logs the user in, so a result of 100 is not enough: without a usable
    // user record the reply still counts as refused and must change nothing.
    const bool logsIn = std::strcmp(row.path, "/User/CreateUserByMobile") == 0;
    account::UserRecord user;
    const bool refused = result != 100 || (logsIn && !account::readUserRecord(data, user));
    // The transport answers inside the send; the reply is read at the next frame, so what the request
    // itself changes (the trigger bits) is not the reply's doing.
    row.send(extra);
    const std::string before = session();
    runFrames();
    // An accepted reply is not compared, since writing to the session is its job; checkInvariants,
    // called after this function, then limits what it may have written.
    if (refused) fuzz::check(session() == before, "a refused reply changes nothing");
}

// Runs once per process, before the first session. Logging is silenced unless DDZ_FUZZ_LOG is set,
// files go to the scratch directory, and a fake transport is in place from the start so that
// requests do not reach the network.
void setUp() {
    if (!std::getenv("DDZ_FUZZ_LOG")) eng::setLogSink([](const std::string&) {});
    eng::FileUtils::getInstance().setWritablePath(fuzz::scratchDir() + "/");
    cfg::GameConfig::shared().set("web.service", "http://web.test");
    eng::HttpClient::getInstance()->setTransport(std::make_shared<eng::FakeHttpTransport>());
    // Static and not released, because the notification center goes on calling them for as long as
    // the process runs.
    static Screen* screen = new Screen(false);
    static Screen* coachList = new Screen(true);
    for (const char* name : kAnswers) {
        // Only the coach list's name gets the screen that checks the join quality; the extra value
        // of the other answers may have a different meaning.
        const bool coaches = std::strcmp(name, "CoachLayer::getCoachListCallback") == 0;
        eng::NotificationCenter::getInstance().addObserver(coaches ? coachList : screen, &Screen::answered,
                                                           name);
    }
}

}  // namespace

// Sets up once, resets the session for each input, then plays up to four replies through the
// reader their row asks for and checks the invariants after each.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        ready = true;
        setUp();
    }
    fuzz::Reader in(data, size);
    // Done per input and not per reply, so later replies meet the state earlier ones left, for
    // example a session that has been logged out.
    startSession();
    // Four replies are enough for one to build on another, and the limit keeps a long input from
    // taking too much time.
    for (int replies = 0; !in.empty() && replies < 4; ++replies) {
        const int pick = in.byte() % kRowCount;
        const int options = in.byte();
        const std::string body = in.bigPiece(1 << 16);
        // For an options byte of 22, the low two bits give 2, a failed transfer, and the next
        // three give an extra value of 5. The top three bits are ignored.
        const Transfer transfer = static_cast<Transfer>(options & 3);
        const int extra = (options >> 2) & 7;
        // The number checks run on the body twice: read directly as JSON, which a plain body
        // reaches without an envelope, and again on what the envelope unpacks to when its result
        // is 100.
        Json::Value reply = JsonHelp::instance()->DeserializeObject(body);
        checkNumbers(reply, 0);
        Json::Value unpacked;
        std::string message;
        if (JsonHelp::instance()->GetData(body, unpacked, message) == 100) checkNumbers(unpacked, 0);
        // The trade row has no send function either, so it must be picked out before the rest go
        // to the login reader, which would expect an envelope.
        if (kRows[pick].send)
            readServiceRow(kRows[pick], extra, body, transfer);
        else if (pick == kTradeRow)
            readTradeRow(extra, body);
        else
            readLoginRow(pick, body, transfer);
        checkInvariants();
        // The service rows drain the pool in runFrames, but the login and trade rows do not, so
        // objects autoreleased there are let go here before the next reply.
        eng::AutoreleasePool::current().drain();
    }
    return 0;
}
