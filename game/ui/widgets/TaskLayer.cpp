// The daily task panel.
#include "game/ui/widgets/TaskLayer.h"

#include <cstring>

#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/RewardInfo.h"
#include "game/platform/SharedHelpers.h"
#include "game/session/Global.h"
#include "game/session/JsonRead.h"
#include "game/session/WebService.h"
#include "game/ui/AwardReceiveActionInfo.h"
#include "game/ui/BaseScene.h"
#include "game/ui/Toast.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

// Shows the current daily task: a story bubble, the task text with its progress, the rewards, and
// buttons to go to it, claim it or finish it for diamonds. The task is held in Global's TaskInfo,
// from which UpdateTaskInfo clears and rebuilds the panel. Claim and quick finish send requests,
// and HTTP_DataReceived writes the replies into TaskInfo before it posts GLOBAL_OB_UpdateTask.
// TaskSortID carries the state: 0 means not loaded, above 0 a task, below 0 none left.
const eng::Color3B TaskLayer::kTextColour(255, 238, 156);
const eng::Color3B TaskLayer::kNameColour(255, 138, 0);
const eng::Color3B TaskLayer::kDoneColour(0, 255, 30);

namespace {

const char* const kAllDone = "亲,今天的任务已经全部完成,请明天继续哦...";
const char* const kLevelNames[5] = {"新手挑战赛", "初级挑战赛", "中级挑战赛", "高级挑战赛", "超级挑战赛"};

// The placeholders in the order they are looked for, with their names.
struct Placeholder {
    std::string key;
    std::string name;
};

// Only the name for %scene% depends on the argument; %tz_level1% to %tz_level5% map to the fixed
// level names. UpdateTaskInfo stops at the first key it finds, so the order here sets the
// priority.
std::vector<Placeholder> placeholders(int scene) {
    std::vector<Placeholder> out = {{"%scene%", TaskLayer::SceneName(scene)}};
    for (int i = 0; i < 5; ++i) out.push_back({"%tz_level" + std::to_string(i + 1) + "%", kLevelNames[i]});
    return out;
}

// Fixed-size texts of the record are read within their buffer even without a terminator.
std::string recordText(const char* text, std::size_t size) {
    return std::string(text, strnlen(text, size));
}

// A reply's member, or null when the reply is not an object (never jsoncpp's type assertion).
const Json::Value& member(const Json::Value& v, const char* key) {
    // Static, so the returned reference stays valid after the call. It also lets lookups be
    // chained: a member of a missing object is again null.
    static const Json::Value none;
    return v.isObject() && v.isMember(key) ? v[key] : none;
}

int intOf(const Json::Value& v, const char* key) {
    return jsr::getInt(v, key);
}

// A missing or non-string member leaves an empty text. Text too long for the buffer is cut, and
// the result is terminated either way.
void copyText(char* out, std::size_t size, const Json::Value& v, const char* key) {
    std::string s = v.isObject() && v.isMember(key) && v[key].isString() ? v[key].asString() : "";
    std::snprintf(out, size, "%s", s.c_str());
}

}  // namespace

TaskLayer* TaskLayer::create() {
    TaskLayer* layer = new TaskLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

const char* TaskLayer::SceneName(int scene) {
    // Values other than 1 and 2 get the last name.
    return scene == 1 ? "挑战赛" : scene == 2 ? "对抗赛" : "全国联赛";
}

// A story may hold two texts parted by '|': "A|B" gives A while the task is open and B once it is
// done. With nothing after the bar, A is used for both. Placeholders are replaced last, so this
// also works on the text chosen when there is no task.
std::string TaskLayer::BubbleText(bool haveTask, const char* story, bool done, int scene) {
    std::string text = haveTask && story ? story : kAllDone;
    std::size_t bar = text.find('|');
    if (bar != std::string::npos)
        text = done && bar + 1 < text.size() ? text.substr(bar + 1) : text.substr(0, bar);
    for (const Placeholder& p : placeholders(scene)) StringReplace(text, p.key, p.name);
    return text;
}

bool TaskLayer::init() {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("roleplane.plist");
    // The panel's own frames are packed in their own sheet.
    frames->addSpriteFramesWithFile("task.plist");

    m_pBoard = eng::Sprite::create("bg_common_tip.png");
    m_pBroker = eng::Sprite::create("broker.png");
    // Both are required because later code, such as onTouchBegan, uses them unchecked. The bubble
    // may be missing and is tested at each use.
    if (!m_pBoard || !m_pBroker) return false;
    eng::Size board = m_pBoard->getContentSize();
    // Reference point for the rest of the panel, worked out from the unscaled board size: a board
    // of 800 by 500 puts it 330 left of and 250 below the centre. Scaling the board afterwards
    // does not move the other parts.
    m_tOrigin = VisibleRect::center() - eng::Point(board.width * 0.5f - 70, board.height * 0.5f);
    m_pBoard->setScale(0.9f);
    m_pBoard->setAnchorPoint(eng::Point(0, 0));
    m_pBoard->setPosition(m_tOrigin + eng::Point(0, -25));
    addChild(m_pBoard, 0, kTagBoard);

    eng::Rect cut = m_pBroker->getTextureRect();
    // Keeps 59% of the picture's height, so 500 becomes 295. The anchor at the bottom then sets
    // the cut picture on the origin's line.
    cut.size.height *= 0.59f;
    m_pBroker->setTextureRect(cut);
    m_pBroker->setAnchorPoint(eng::Point(0.4f, 0));
    m_pBroker->setPosition(m_tOrigin);
    addChild(m_pBroker, 0, kTagBroker);

    eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty("task_title.png");
    title->setPosition(m_tOrigin + eng::Point(board.width * 0.5f - 20, board.height - 90));
    addChild(title);

    eng::Point bubbleAt = m_tOrigin + eng::Point(200, 300);
    m_pBubble = eng::Scale9Sprite::createWithSpriteFrameName("task_bubble.png");
    if (m_pBubble) {
        m_pBubble->setAnchorPoint(eng::Point(0, 0.5f));
        m_pBubble->setPosition(bubbleAt);
        addChild(m_pBubble, 0, kTagBubble);
    }
    m_pBubbleText = eng::LabelTTF::create("", "Arial", 26);
    m_pBubbleText->setAnchorPoint(eng::Point(0, 0.5f));
    m_pBubbleText->setPosition(bubbleAt + eng::Point(30, 0));
    addChild(m_pBubbleText, 1, kTagBubbleText);

    m_pTaskText = CRichColorLabel::create("Arial", 30);
    m_pTaskText->setAnchorPoint(eng::Point(0, 0.5f));
    m_pTaskText->setPosition(bubbleAt + eng::Point(10, -80));
    addChild(m_pTaskText, 0, kTagTaskText);

    m_pRewardCaption = eng::LabelTTF::create("", "Arial", 26);
    m_pRewardCaption->setAnchorPoint(eng::Point(0, 0.5f));
    m_pRewardCaption->setColor(eng::Color3B(254, 225, 1));
    m_pRewardCaption->setPosition(bubbleAt + eng::Point(10, -145));
    addChild(m_pRewardCaption, 0, kTagRewardCaption);

    // The three buttons differ only in frame, handler, tag and place. Go and claim share a place
    // because UpdateTaskInfo shows just one of them at a time.
    auto button = [this](const char* frame, eng::SEL_MenuHandler handler, int tag, eng::Point at) {
        MyMenuItemSprite* item = MyMenuItemSprite::create(
            eng::Sprite::createWithSpriteFrameNameOrEmpty(frame), nullptr, nullptr, this, handler);
        item->setPosition(at);
        AddMenuItem(item, 0, tag);
        return item;
    };
    m_pGo = button("task_btn_go.png", menu_selector(TaskLayer::OnBtnTaskGo), kTagGo,
                   m_tOrigin + eng::Point(626, 64));
    m_pClaim = button("task_btn_complete.png", menu_selector(TaskLayer::OnBtnTaskComplete), kTagClaim,
                      m_tOrigin + eng::Point(626, 64));
    m_pQuick = button("task_btn_quick_complete.png", menu_selector(TaskLayer::OnBtnTaskQuickComplete),
                      kTagQuick, m_tOrigin + eng::Point(350, 64));
    // Comes last because Reset and the filling code use the labels and buttons created above
    // without null checks.
    UpdateTaskInfo();
    return true;
}

bool TaskLayer::HaveTask() const {
    // A negative id counts as loaded but not as a task; the bubble then shows the all-done text.
    return Global::instance()->TaskInfo.TaskSortID > 0;
}

// Returns 0 when quick finish is not offered (task done, or a price of 0), 1 when the user has too
// few diamonds and 2 when they suffice. At a price of 50, 49 diamonds give 1 and 50 give 2.
int TaskLayer::ValidateQuickComplete() const {
    const tagUSER_TASK& task = Global::instance()->TaskInfo;
    if (task.Done || task.FastFinishDiamond == 0) return 0;
    return Global::instance()->UserInfo->Diamond >= task.FastFinishDiamond ? 2 : 1;
}

void TaskLayer::Reset() {
    if (m_pBubble) m_pBubble->setVisible(false);
    m_pBubbleText->setString("");
    m_pRewardCaption->setString("");
    m_pTaskText->Reset();
    m_pGo->setVisible(false);
    m_pClaim->setVisible(false);
    m_pQuick->setVisible(false);
    // The rewards are built anew by each update, so the old node has to go or a second set would
    // lie on top of it.
    removeChildByTag(kTagRewards, true);
}

void TaskLayer::UpdateTaskInfo() {
    Reset();
    const tagUSER_TASK& task = Global::instance()->TaskInfo;
    // Until a task has arrived the panel stays as Reset left it, with only the loading icon; a
    // later call fills it in.
    m_bTaskLoaded = task.TaskSortID != 0;
    if (!m_bTaskLoaded) {
        showLoadingIcon(VisibleRect::center());
        return;
    }
    hideLoadingIcon();
    if (m_pBubble) m_pBubble->setVisible(true);

    bool have = HaveTask();
    std::string story = recordText(task.TaskStory, sizeof task.TaskStory);
    m_pBubbleText->setString(BubbleText(have, story.c_str(), task.Done != 0, task.TaskSence));
    // Fits the bubble to its text, so the text must be set first. Text 300 wide gives a bubble 350
    // wide: 30 before the text, where the label starts, and 20 after it. The height is kept.
    if (m_pBubble)
        m_pBubble->setContentSize(
            eng::Size(m_pBubbleText->getContentSize().width + 50, m_pBubble->getContentSize().height));
    if (!have) return;

    // The task text, its first kind of placeholder shown as the highlighted name.
    std::string content = recordText(task.TaskContent, sizeof task.TaskContent);
    std::string name;
    // Only the first kind of placeholder found is handled. Each of its occurrences becomes '|',
    // which marks where the coloured name goes.
    for (const Placeholder& p : placeholders(task.TaskSence)) {
        if (content.find(p.key) == std::string::npos) continue;
        name = p.name;
        StringReplace(content, p.key, "|");
        break;
    }
    if (name.empty()) {
        m_pTaskText->AddString(content.c_str(), kTextColour, 0);
    } else {
        // "Win %scene% twice" has become "Win | twice" and is added as "Win ", the name, " twice".
        // A placeholder at either end gives an empty piece, which is skipped. The last piece has
        // no bar after it, so the loop ends before adding another name.
        std::size_t start = 0;
        while (true) {
            std::size_t bar = content.find('|', start);
            std::string piece =
                content.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            if (!piece.empty()) m_pTaskText->AddString(piece.c_str(), kTextColour, 0);
            if (bar == std::string::npos) break;
            m_pTaskText->AddString(name.c_str(), kNameColour, 0);
            start = bar + 1;
        }
    }
    char progress[48];
    std::snprintf(progress, sizeof progress, "(%d/%d)", task.CurValue, task.TaskValue);
    m_pTaskText->AddString(progress, task.Done ? kDoneColour : kTextColour, 0);

    m_pRewardCaption->setString("获得奖励:");
    int counts[REWARD_COUNT];
    // Copies REWARD_COUNT ints, so the record's Reward array must be at least that large.
    std::memcpy(counts, task.Reward, sizeof counts);
    if (eng::Node* rewards = CreateRewardInfos(counts, eng::Point(150, 60), 5, nullptr)) {
        // Starts 20 to the right of the caption, whose width is only right once its text has been
        // set.
        rewards->setPosition(m_pRewardCaption->getPosition() +
                             eng::Point(m_pRewardCaption->getContentSize().width + 20, 0));
        addChild(rewards, 0, kTagRewards);
    }

    m_pGo->setVisible(!task.Done);
    m_pClaim->setVisible(task.Done != 0);
    int quick = ValidateQuickComplete();
    // Also shown when diamonds are short; a tap then explains why it cannot be used.
    m_pQuick->setVisible(quick == 1 || quick == 2);
    if (m_pQuick->isVisible()) {
        eng::Node* picture = m_pQuick->getNormalImage();
        // The price hangs on the button's picture, which Reset only hides with the button, so the
        // previous price must be removed here or two would overlap.
        picture->removeChildByTag(kTagQuickPrice, true);
        if (eng::Node* price = CreateRewardInfo(REWARD_DIAMOND, task.FastFinishDiamond)) {
            price->setAnchorPoint(eng::Point(1, 0.5f));
            price->setScale(0.8f);
            price->setPosition(picture->getContentSize().width / 2, picture->getContentSize().height / 2);
            picture->addChild(price, 0, kTagQuickPrice);
        }
    }
    // With quick finish visible the main button stands at x 626, beside it; alone it moves to 400.
    // A done task never offers quick finish, so claim ends up at 400.
    m_pGo->setPosition(m_tOrigin + (m_pQuick->isVisible() ? eng::Point(626, 64) : eng::Point(400, 64)));
    m_pClaim->setPosition(m_pGo->getPosition());
}

void TaskLayer::OnBtnTaskGo(eng::Ref*) {
    Global::instance()->TaskGoPending = true;
    // The listener has to be set before CloseLayer. Under a parent that is not a BaseScene, only
    // the pending flag is left behind.
    if (auto* scene = dynamic_cast<BaseScene*>(getParent()))
        SetCloseListener(scene, callfunc_selector(BaseScene::MenuTaskGo));
    CloseLayer();
}

// Makes no checks of its own: the button is visible only for a loaded task that is done. The
// kRequestClaim tag leads the reply to the matching branch of HTTP_DataReceived.
void TaskLayer::OnBtnTaskComplete(eng::Ref*) {
    MobClickCppHelp::logEvent("event:MissionReceive");
    std::string url = web::format("%s/Task/GetTaskAward?sign=%s&sortID=%d", web::address().c_str(),
                                  web::sign().c_str(), Global::instance()->TaskInfo.TaskSortID);
    HTTP_Request(tagHTTP_REQUEST{kRequestClaim, 0}, url.c_str());
    showWaitingProcess(1, 25, nullptr);
}

void TaskLayer::OnBtnTaskQuickComplete(eng::Ref*) {
    if (!HaveTask()) return;
    // Checked again at the tap, using the task and diamonds as they are now. Only result 2 goes on
    // to send the request.
    switch (ValidateQuickComplete()) {
        case 0:
            Toast::show("该任务不能立即完成!", 1.5f, this);
            return;
        case 1:
            Toast::show("钻石不足!", 1.5f, this);
            return;
        default:
            break;
    }
    std::string url = web::format("%s/Task/FastFinishTask?sign=%s&sortID=%d", web::address().c_str(),
                                  web::sign().c_str(), Global::instance()->TaskInfo.TaskSortID);
    HTTP_Request(tagHTTP_REQUEST{kRequestQuick, 0}, url.c_str());
    showWaitingProcess(1, 25, nullptr);
}

void TaskLayer::HTTP_Received(eng::HttpClient* client, eng::HttpResponse* response) {
    // Done before the base class handles the response, so removing the waiting display does not
    // depend on what the reply holds.
    hideWaitingProcess(false);
    BaseLayer::HTTP_Received(client, response);
}

void TaskLayer::HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data) {
    if (!tag || !data) return;
    Global* g = Global::instance();
    if (tag->type == kRequestClaim) {
        // The rewards shown and credited come from this copy of the finished task, not from the
        // reply, which supplies only the coach's avatar and the next task.
        tagUSER_TASK done = g->TaskInfo;
        AwardReceiveActionInfo* award = AwardReceiveActionInfo::create();
        award->Diamond = done.Reward[REWARD_DIAMOND];
        award->Medal = done.Reward[REWARD_MEDAL];
        award->Gold = done.Reward[REWARD_GOLD];
        award->Price = done.Reward[REWARD_PRICE];
        award->Exp = done.Reward[REWARD_EXP];
        award->Coach = done.Coach;
        const Json::Value& other = member(*data, "OtherInfo");
        award->Coach.AvatarID = intOf(other, "CoachAvatarID");
        eng::NotificationCenter::getInstance().postNotification("BaseScene::showAwardReceive", award);
        g->UpdateWealth(done.Reward[REWARD_DIAMOND], done.Reward[REWARD_GOLD], done.Reward[REWARD_MEDAL]);
        g->UpdatePrice(done.Reward[REWARD_PRICE]);
        g->UpdateExp(done.Reward[REWARD_EXP]);

        tagUSER_TASK next;
        // Fields not filled below stay 0. With a negative TaskSortID that is everything but the
        // id, which is how the panel learns that no task is left.
        std::memset(&next, 0, sizeof next);
        const Json::Value& info = member(*data, "NextTaskInfo");
        next.TaskSortID = intOf(info, "TaskSortID");
        if (next.TaskSortID >= 0) {
            next.CurValue = intOf(info, "CurValue");
            next.Done = intOf(info, "Status") == 1;
            copyText(next.TaskName, sizeof next.TaskName, info, "TaskName");
            copyText(next.TaskStory, sizeof next.TaskStory, info, "TaskStory");
            copyText(next.TaskContent, sizeof next.TaskContent, info, "TaskContent");
            next.TaskValue = intOf(info, "TaskValue");
            next.TaskSence = intOf(info, "TaskSence");
            // Without the flag the price is stored as 0, the value ValidateQuickComplete reads as
            // not offered.
            next.FastFinishDiamond = intOf(info, "IfFastFinish") == 1 ? intOf(info, "FastFinishDiamond") : 0;
            next.Reward[REWARD_GOLD] = intOf(info, "Gold");
            next.Reward[REWARD_MEDAL] = intOf(info, "Medal");
            next.Reward[REWARD_DIAMOND] = intOf(info, "Diamond");
            next.Reward[REWARD_PRICE] = intOf(info, "Price");
            next.Reward[REWARD_EXP] = intOf(info, "Exp");
            const Json::Value& coach = member(info, "CoachTempInfo");
            int coachId = intOf(coach, "CoachID");
            next.Reward[REWARD_COACH] = coachId;
            // The coach's details are taken only for a positive id; otherwise they stay zeroed.
            if (coachId > 0) {
                next.Coach.CoachID = coachId;
                next.Coach.AvatarID = intOf(coach, "CoachAvatarID");
                next.Coach.Quality = intOf(coach, "CoachQuarlity");
                next.Coach.Rare = intOf(coach, "CoachRare");
            }
        }
        // Stored before the notification is posted, so that observers reading TaskInfo find the
        // new task.
        g->TaskInfo = next;
        eng::NotificationCenter::getInstance().postNotification("GLOBAL_OB_UpdateTask");
    } else if (tag->type == kRequestQuick) {
        // Changes only progress and status; the task and its rewards stay. Once the status is done
        // the panel offers claim, and the rewards are credited by that request.
        const Json::Value& user = member(*data, "UserTaskInfo");
        g->TaskInfo.CurValue = intOf(user, "CurValue");
        g->TaskInfo.Done = intOf(user, "Status") == 1;
        eng::NotificationCenter::getInstance().postNotification("GLOBAL_OB_UpdateTask");
        // The reply carries the new balance while UpdateWealth is given a change: with 500 held
        // and 450 in the reply, the change is -50.
        int change = intOf(member(*data, "WealthInfo"), "Diamond") - g->UserInfo->Diamond;
        g->UpdateWealth(change, 0, 0);
    }
}

bool TaskLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    eng::Point p = convertTouchToNodeSpace(touch);
    // A touch on the board does nothing more, and one outside both board and broker acts like the
    // back key. Returning true in each case claims the touch for this layer. The bounding box
    // includes the board's 0.9 scale.
    if (m_pBoard->boundingBox().containsPoint(p)) return true;
    if (!m_pBroker->boundingBox().containsPoint(p)) keyBackClicked();
    return true;
}
