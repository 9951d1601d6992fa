// Fixture of the mailbox tests: the hall fixture with the mail service's replies queued on the fake
// transport, mail records built in one line, a Java side that answers the device's line-1 number, and helpers
// to open the mail list from the hall, touch its rows and reach the detail dialog.
#pragma once

#include <string>
#include <vector>

#include <json/value.h>
#include <json/writer.h>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "game/lobby/mail/MailInfoLayer.h"
#include "game/lobby/mail/MailInfoLayerAward.h"
#include "game/lobby/mail/MailLayer.h"
#include "game/platform/StringUtils.h"
#include "game/session/UserMail.h"
#include "tests/lobby/HallFixture.h"

namespace halltest {

// One mail of a list or detail reply.
struct MailRow {
    int id = 1;
    int type = 1;
    int status = 0;
    int award = 0;  // UserAwardID
    std::string title = "";
};

inline Json::Value mailJson(const MailRow& r) {
    Json::Value m(Json::objectValue);
    m["ID"] = r.id;
    m["MailType"] = r.type;
    m["Status"] = r.status;
    m["UserAwardID"] = r.award;
    m["Title"] = r.title.empty() ? "邮件" + std::to_string(r.id) : r.title;
    m["Time"] = "2015-03-0" + std::to_string(1 + r.id % 9);
    m["SenderName"] = "系统";
    return m;
}

inline std::string mailEnvelope(const Json::Value& data, int tick = -2) {
    Json::Value reply(Json::objectValue);
    reply["Success"] = 1;
    reply["Data"] = data;
    if (tick != -2) reply["Tick"] = tick;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, reply);
}

inline std::string mailListReply(const std::vector<MailRow>& rows, int tick) {
    Json::Value list(Json::arrayValue);
    for (const MailRow& r : rows) list.append(mailJson(r));
    return mailEnvelope(list, tick);
}

inline std::string tickReply(int tick) {
    return mailEnvelope(Json::Value(0), tick);
}

// The rewards a detail carries (and its coach, when coachId is above 0).
struct MailAward {
    int diamond = 0, gold = 0, medal = 0, exp = 0, price = 0, teleFee = 0;
    int coachId = 0, quality = 3, rare = 1;
};

inline std::string detailReply(const MailRow& r, const MailAward& a = MailAward(),
                               const std::string& text = "正文") {
    Json::Value m = mailJson(r);
    m["Detail"] = text;
    m["Diamond"] = a.diamond;
    m["Gold"] = a.gold;
    m["Medal"] = a.medal;
    m["Exp"] = a.exp;
    m["Price"] = a.price;
    m["TeleFee"] = a.teleFee;
    if (a.coachId > 0) {
        Json::Value c(Json::objectValue);
        c["CoachID"] = a.coachId;
        c["AvatarID"] = 102;
        c["Quality"] = a.quality;
        c["Rare"] = a.rare;
        c["CoachName"] = "邮件教练";
        c["TalentList"] = Json::Value(Json::arrayValue);
        m["CoachInfo"] = c;
    }
    return mailEnvelope(m);
}

// The Java side of a device whose SIM card knows its number.
class LineJava : public FakeJava {
public:
    bool callStatic(const std::string& cls, const std::string& method, const std::string& signature,
                    const std::vector<jside::JavaArg>& args, jside::JavaResult* result) override {
        if (method == "getLine1Number" && result) {
            result->text = line1;
            return true;
        }
        return FakeJava::callStatic(cls, method, signature, args, result);
    }
    std::string line1;
};

class MailTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        JniUtils_setJavaCaller(&lineJava);
        eng::UserDefault::getInstance().deleteValueForKey("Line1Number");
        UserMail::instance()->removeALL();
        prepareModeEntry();
        hall = enter();
        ASSERT_NE(hall, nullptr);
        hall->CloseAllLayer(true);
        advance(0.5f);
    }
    void TearDown() override {
        closeAll();
        hall = nullptr;
        UserMail::instance()->removeALL();
        eng::UserDefault::getInstance().deleteValueForKey("Line1Number");
        HallTest::TearDown();
    }

    // Every panel over the hall closed and gone, so the mail screen's detail cache is emptied.
    void closeAll() {
        if (hall) hall->CloseAllLayer(true);
        advance(1);
    }

    // The hall's mail button pressed with whatever replies the test queued; the screen after its first load.
    MailLayer* openQueued() {
        hall->menuMail(nullptr);
        MailLayer* screen = topLayer<MailLayer>(hall);
        advance(0.5f);
        steps(3);
        return screen;
    }
    // The screen opened with a tick reply and, when the tick changed, the list.
    MailLayer* open(const std::vector<MailRow>& rows, int tick = 5) {
        http->queueAnswer(200, tickReply(tick), "/Mail/GetMailTick");
        http->queueAnswer(200, mailListReply(rows, tick), "/Mail/GetUserMailList");
        return openQueued();
    }
    // The mail paths asked since the mark (a request count), in order, without their queries.
    std::vector<std::string> mailRequests(std::size_t mark = 0) const {
        std::vector<std::string> paths;
        for (std::size_t i = mark; i < http->requests().size(); ++i) {
            const auto& r = http->requests()[i];
            const std::size_t at = r.url.find("/Mail/");
            if (at == std::string::npos) continue;
            paths.push_back(r.url.substr(at, r.url.find('?', at) - at));
        }
        return paths;
    }
    std::size_t requestCount() const { return http->requests().size(); }

    static MyTableViewCell* cellOf(MailLayer* screen, unsigned int index) {
        MyTableView* table = screen ? screen->getTable() : nullptr;
        return table ? table->cellAtIndex(index) : nullptr;
    }
    // The texts of the rows' titles, top row first.
    static std::vector<std::string> titles(MailLayer* screen) {
        std::vector<std::string> shown;
        for (int i = 0; i < screen->getMailCount(); ++i) {
            MyTableViewCell* cell = cellOf(screen, static_cast<unsigned int>(i));
            auto* title =
                cell ? dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(MailLayer::kTagTitle)) : nullptr;
            shown.push_back(title ? title->getString() : "<no row>");
        }
        return shown;
    }
    static bool shows(eng::Node* node, const std::string& frame) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return sprite && f && sprite->isFrameDisplayed(f);
    }
    static eng::Node* iconOf(MailLayer* screen, unsigned int index) {
        MyTableViewCell* cell = cellOf(screen, index);
        return cell ? cell->getChildByTag(MailLayer::kTagIcon) : nullptr;
    }
    // A finger on the row, as the player touches it.
    void touchRow(MailLayer* screen, unsigned int index) {
        MyTableViewCell* cell = cellOf(screen, index);
        ASSERT_NE(cell, nullptr) << "row " << index;
        const eng::Point at = cell->convertToWorldSpace(eng::Point(200, screen->getCellSize().height / 2));
        tap(at);
    }
    static MailInfoLayer* detailOf(MailLayer* screen) {
        return screen && !screen->getStack().empty() ? dynamic_cast<MailInfoLayer*>(screen->getStack().back())
                                                     : nullptr;
    }
    // The screen with one mail, its row touched with the detail reply queued; the dialog after it arrived.
    MailInfoLayer* openDetail(MailLayer*& screen, const MailRow& row, const MailAward& award = MailAward(),
                              const std::string& text = "正文") {
        screen = open({row});
        if (!screen) return nullptr;
        http->queueAnswer(200, detailReply(row, award, text), "/Mail/GetUserMailInfo");
        touchRow(screen, 0);
        advance(0.5f);
        return detailOf(screen);
    }

    LineJava lineJava;
    MainScene* hall = nullptr;
};

}  // namespace halltest
