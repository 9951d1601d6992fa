// The mailbox service.
#include "game/session/UserMail.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/JsonRead.h"
#include "game/session/WebService.h"

// Out of line: retaining and releasing the coach needs its whole type.
UserMailInfo::~UserMailInfo() = default;

// Keeps a counted reference to the coach, so the autoreleased one that readMail builds lives as
// long as the mail. A second call replaces the coach held before.
void UserMailInfo::setCoach(CCoachInfo* value) {
    coach.reset(value);
}

UserMail::UserMail() : mails_(eng::Array::create()) {
    // Balanced by the release in the destructor. The service keeps this one array for its whole
    // life and only empties and refills it.
    mails_->retain();
}

UserMail::~UserMail() {
    mails_->release();
    // The list owns one reference per entry, so code that adds a mail must retain it and code that
    // takes one out must release it.
    for (UserMailInfo* mail : TempMailList) mail->release();
}

// Asks for a single page of up to 500 mails; no later page is requested. The held list changes
// only when the reply succeeds.
void UserMail::updateUserMailByUrl() {
    web::get(web::format("%s/Mail/GetUserMailList?sign=%s&pageIndex=1&pageSize=500", web::address().c_str(),
                         web::sign().c_str()),
             this, &UserMail::updateUserMailByUrlCompleted);
}

// Asks only for the change tick, which spares loading the whole list when nothing is new. It
// identifies the user by UserID rather than by the sign, so UserInfo must be set before the call.
void UserMail::checkUpdateTime() {
    web::get(web::format("%s/Mail/GetMailTick?userID=%d", web::address().c_str(),
                         Global::instance()->UserInfo->UserID),
             this, &UserMail::checkUpdateTimeCompleted);
}

// The details arrive as a separate mail object handed to the callback; the entry in the held list
// is not updated from them.
void UserMail::getMailInfoByUrl(int mailID) {
    web::get(web::format("%s/Mail/GetUserMailInfo?sign=%s&mailID=%d", web::address().c_str(),
                         web::sign().c_str(), mailID),
             this, &UserMail::getMailInfoByUrlCompleted);
}

void UserMail::getMailAward(UserMailInfo* mail) {
    // A null mail sends nothing, so no callback follows either. Otherwise only the ID goes into
    // the request, and the mail need not outlive this call.
    if (!mail) return;
    web::get(web::format("%s/Mail/GetMailAward?sign=%s&mailID=%d", web::address().c_str(),
                         web::sign().c_str(), mail->ID),
             this, &UserMail::getMailAwardCompleted);
}

void UserMail::getMailTeleFee(UserMailInfo* mail, const char* phoneNumber) {
    if (!mail) return;
    // The phone number is encoded because a character such as & or + would otherwise change the
    // query. A null number is sent as empty text.
    web::get(
        web::format("%s/Mail/GetMailTeleFee?sign=%s&mailID=%d&teleNo=%s", web::address().c_str(),
                    web::sign().c_str(), mail->ID, web::urlEncode(phoneNumber ? phoneNumber : "").c_str()),
        this, &UserMail::getMailTeleFeeCompleted);
}

void UserMail::getNoReadMailCount() {
    web::get(web::format("%s/Mail/GetNoReadMailCount?sign=%s", web::address().c_str(), web::sign().c_str()),
             this, &UserMail::getNoReadMailCountCompleted);
}

UserMailInfo* UserMail::getMailInfo(int index) const {
    // Must come before the cast, which would turn -1 into the largest size_t.
    if (index < 0) return nullptr;
    return mails_->at<UserMailInfo>(static_cast<std::size_t>(index));
}

// Finds the first held detail with this ID, or null when there is none. The pointer is borrowed:
// retain it if it must survive the list being emptied.
UserMailInfo* UserMail::getTempMailInfoID(int mailID) const {
    for (UserMailInfo* mail : TempMailList)
        if (mail && mail->ID == mailID) return mail;
    return nullptr;
}

// Changes the local entry only: nothing is sent to the server, and the order stays as it was until
// sortALL runs.
void UserMail::updateStatusByIndex(int index, int status) {
    UserMailInfo* mail = getMailInfo(index);
    if (mail) mail->Status = status;
}

void UserMail::removeALL() {
    mails_->removeAllObjects();
    // Forgetting the tick along with the list makes the next check report a change for whatever
    // tick other than -1 the server sends.
    tick_ = -1;
}

void UserMail::sortALL() {
    std::vector<eng::Ref*> items = mails_->snapshot();
    // Emptying the array drops its references, so without this extra one a mail owned by nobody
    // else would be destroyed before it is added back.
    for (eng::Ref* item : items) item->retain();
    // Mails equal in all three keys keep their present order. For example, Status/intDate/intTime
    // 1/20/5, 0/10/3, 0/10/8 becomes 0/10/8, 0/10/3, 1/20/5: status decides first, and the later
    // time wins within one date.
    std::stable_sort(items.begin(), items.end(), [](eng::Ref* a, eng::Ref* b) {
        auto* x = static_cast<UserMailInfo*>(a);
        auto* y = static_cast<UserMailInfo*>(b);
        if (x->Status != y->Status) return x->Status < y->Status;
        if (x->intDate != y->intDate) return x->intDate > y->intDate;
        return x->intTime > y->intTime;
    });
    mails_->removeAllObjects();
    for (eng::Ref* item : items) {
        mails_->addObject(item);
        // Gives back the temporary reference only after the array holds the mail again.
        item->release();
    }
}

// Reads the envelope for each mail completion and announces an invalid ticket. The result is still
// returned afterwards, so the caller also handles it as an ordinary failure. extra receives the
// tick and stays null for replies where it is not needed.
static int readMailReply(eng::HttpResponse* response, Json::Value& data, std::string& message,
                         int* extra = nullptr) {
    int result = web::readReply(response, data, message, extra);
    if (result == web::kResultInvalidTicket) web::postTicketFailure();
    return result;
}

void UserMail::updateUserMailByUrlCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int tick = 0;
    int result = readMailReply(response, data, message, &tick);
    // Without a response the held list stays and the screen is still answered, or it would wait on its
    // loading icon.
    if (result == web::kResultSuccess) {
        // The tick is stored together with the list it belongs to. With 7 stored here, a later
        // check that returns 7 means no change and one that returns 9 means reload.
        tick_ = tick;
        mails_->removeAllObjects();
        for (Json::ArrayIndex i = 0; i < jsr::arraySize(data); ++i) {
            const Json::Value& e = data[i];
            // Rows carry only the summary; Detail, the reward amounts and the coach keep their
            // defaults here and are read by readMail instead.
            UserMailInfo* mail = UserMailInfo::create();
            mail->ID = jsr::getInt(e, "ID");
            mail->MailType = jsr::getInt(e, "MailType");
            mail->Title = jsr::getText(e, "Title");
            mail->Time = jsr::getText(e, "Time");
            mail->Status = jsr::getInt(e, "Status");
            mail->SenderName = jsr::getText(e, "SenderName");
            mail->UserAwardID = jsr::getInt(e, "UserAwardID");
            mails_->addObject(mail);
        }
    }
    // The notice has no payload, so success and failure look the same to the listener; the list
    // itself is in getMail().
    web::post("MailLayer::getMailCallback");
}

// Compares without storing the new tick, so the change is reported again on each check until the
// list is reloaded. A lower tick also counts as a change.
void UserMail::checkUpdateTimeCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int tick = 0;
    int result = readMailReply(response, data, message, &tick);
    // No tick (no response, or a refusal) reads as no change: the screen shows the held list.
    web::post("MailLayer::checkUpdateTimeCallback",
              HttpCallBackInfo::create(result == web::kResultSuccess && tick != tick_, ""));
}

static UserMailInfo* readMail(const Json::Value& data) {
    UserMailInfo* mail = UserMailInfo::create();
    mail->ID = jsr::getInt(data, "ID");
    mail->MailType = jsr::getInt(data, "MailType");
    mail->UserAwardID = jsr::getInt(data, "UserAwardID");
    mail->Title = jsr::getText(data, "Title");
    mail->Detail = jsr::getText(data, "Detail");
    mail->SenderName = jsr::getText(data, "SenderName");
    mail->Time = jsr::getText(data, "Time");
    mail->Status = jsr::getInt(data, "Status");
    mail->Diamond = jsr::getInt(data, "Diamond");
    mail->Gold = jsr::getInt(data, "Gold");
    mail->Medal = jsr::getInt(data, "Medal");
    mail->Exp = jsr::getInt(data, "Exp");
    mail->Price = jsr::getInt(data, "Price");
    mail->TeleFee = jsr::getInt(data, "TeleFee");
    mail->intDate = jsr::getInt(data, "intDate");
    mail->intTime = jsr::getInt(data, "intTime");
    const Json::Value& c = jsr::member(data, "CoachInfo");
    // A coach is attached only when its ID is positive; otherwise getCoach() stays null, which is
    // how a mail without a coach is recognised.
    if (jsr::present(data, "CoachInfo") && jsr::getInt(c, "CoachID") > 0) {
        CCoachInfo* coach = CCoachInfo::create();
        coach->CoachID = jsr::getInt(c, "CoachID");
        coach->AvatarID = jsr::getInt(c, "AvatarID");
        coach->Quality = jsr::getInt(c, "Quality");
        coach->Rare = jsr::getInt(c, "Rare");
        coach->RpRecover = jsr::getInt(c, "RpRecover");
        coach->RpDouble = jsr::getInt(c, "RpDouble");
        coach->SellMedal = jsr::getInt(c, "SellMedal");
        coach->TotalLearnStar = jsr::getInt(c, "TotalLearnStar");
        // The buffer's own size bounds the copy, so a long name from the server cannot run past
        // it.
        jsr::copyText(coach->CoachName, sizeof coach->CoachName, jsr::getText(c, "CoachName"));
        ReadTalentList(coach, c);
        mail->setCoach(coach);
    }
    return mail;
}

void UserMail::getMailInfoByUrlCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readMailReply(response, data, message);
    // The builder captures data by reference, so it has to run before this method returns.
    web::answer({"MailInfoLayer::getMailInfoCallback"}, result, message, "Mail_GetInfo_Failure",
                [&] { return HttpCallBackInfo::create(true, "", readMail(data)); });
}

// Both reward requests answer through this one callback with the same texts, so the listener
// cannot tell from the answer which of them was made.
static void answerAward(int result, const std::string& message) {
    web::answer({"MailInfoLayer::getMailAwardCallback"}, result, message, "Mail_GetAward_Failure",
                [] { return HttpCallBackInfo::create(true, web::text("Mail_GetAward_Success")); });
}

void UserMail::getMailAwardCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readMailReply(response, data, message);
    // Updates the wealth before the answer is posted, so a screen reacting to the success finds
    // the new amounts.
    if (result == web::kResultSuccess) Global::instance()->UpdateWealthLevel(data);
    answerAward(result, message);
}

void UserMail::getMailTeleFeeCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readMailReply(response, data, message);
    // Only the outcome is passed on; the reply's data is not applied to the user's wealth.
    answerAward(result, message);
}

void UserMail::getNoReadMailCountCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    // A failure leaves the old count standing and posts nothing.
    if (readMailReply(response, data, message) != web::kResultSuccess) return;
    const int count = jsr::getInt(data, "Count");
    // Zero is a valid count and is stored; a negative one is logged and the previous count kept.
    if (count < 0) {
        eng::log("UserMail: unread count %d refused", count);
        return;
    }
    Global::instance()->NoReadMailCount = count;
    web::post("MainScene::getTipCountCallback");
}
