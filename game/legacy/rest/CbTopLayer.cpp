// The legacy period ranking: its layout, its rows, the reward list and the scrollbar.
#include "game/legacy/rest/CbTopLayer.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Format.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/platform/Charset.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/SharedHelpers.h"
#include "game/rules/IntRange.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/ui/UiAudio.h"
#include "game/ui/UiButton.h"
#include "game/ui/widgets/RectLayer.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Draws the ranking popup, with the ranked players on the left and the rewards for the ranks on
// the right. init builds the whole layout at once, taking the rewards from CbGameManage, while the
// player list starts empty. onEnter then registers the layer with CbGameNotify and sends the
// request through load. The rows come in through NTF_Get_RankList, which stores them in m_vRows
// and m_nCount, reloads the table and sizes the scrollbar. The table draws by calling back into
// tableCellAtIndex, which fills new or reused cells through fillCell.
const eng::Color4B kPanelFill(40, 11, 0, 255);
const eng::Color4B kPanelLine(110, 94, 73, 255);
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kOwnRow(244, 245, 5);
const eng::Color3B kEndTime(184, 179, 176);
constexpr int kRowFont = 28, kRewardFont = 24;
constexpr int kMedalRanks = 3;  // positions 0..2 have their medal picture
constexpr float kRankX = 45, kNameX = 190, kClubX = 380, kScoreX = 530;
// The reward columns start at 150 and 260, so a room of 100 leaves 10 free between an amount and
// the next column's icon.
constexpr float kIconGap = 2, kColumnRoom = 100;  // an amount's label shrinks to stay in its column

// The request body of the ranking: room, user, the first row and how many.
struct RankRequest {
    int RoomID;
    int UserID;
    int First;
    int Count;
    char Reserved[16];
};
// Four 4-byte ints and 16 reserved bytes make 32. load sends sizeof body, so a field added or
// widened here would change the length of the message.
static_assert(sizeof(RankRequest) == 32, "the ranking request is 32 bytes");

// The parent takes the label, so the pointer is for styling. It is null when the label could not
// be made, which the callers check. The rewards pass tag -1 because they are not looked up by tag
// later.
eng::LabelTTF* label(eng::Node* parent, const std::string& text, int size, int tag) {
    eng::LabelTTF* l = eng::LabelTTF::create(text, "Arial", size);
    if (l) parent->addChild(l, 1, tag);
    return l;
}

}  // namespace

// buildRewards indexes this array with a runtime value, which needs a real object in memory.
// Before C++17 that takes this definition outside the class, or the link fails.
constexpr float CbTopLayer::kRewardColumns[2];

CbTopLayer* CbTopLayer::create(int seconds) {
    // Every opening counts, as the ranking's use is what the event measures.
    MobClickCppHelp::logEvent("event:MatchRanking");
    // The layer is deleted by hand on failure because autorelease has not been called yet. The
    // destructor then runs on a half-built layer, which is why it tests m_pTable first.
    CbTopLayer* layer = new CbTopLayer();
    if (!layer->init(seconds)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The table holds this layer as its data source and delegate. Both are cut here, before the base
// class lets go of its children, so that the table cannot call into an object already being
// destroyed.
CbTopLayer::~CbTopLayer() {
    if (m_pTable) {
        m_pTable->setDataSource(nullptr);
        m_pTable->setTableDelegate(nullptr);
    }
    // The popup's pictures are dropped with it and loaded again by the next init. Removing the
    // frames does not take their texture out of the texture cache, so that is done separately.
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("top.plist");
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    if (eng::Texture2D* texture = textures ? textures->textureForKey("top.pvr.ccz") : nullptr)
        textures->removeTexture(texture);
}

// Only a failing base, frame or table makes this return false. The close button, the panels, the
// scrollbar, the end time and the reward list are left out when they cannot be made, and later
// code tests the pointers it keeps.
bool CbTopLayer::init(int seconds) {
    if (!BaseLayer::init()) return false;
    // The sheet has to be in the frame cache before the pictures below are asked for by frame
    // name.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("top.plist");
    const eng::Point centre = VisibleRect::center();

    // The frame picture is smaller than what stands on it: drawn nine-sliced, it keeps its border.
    eng::Scale9Sprite* frame = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("layer_0.png");
    if (!frame) return false;
    frame->setContentSize(eng::Size(kFrameWidth, kFrameHeight));
    frame->setPosition(centre + eng::Point(0, 15));
    addChild(frame, 0, kTagFrame);
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty("top_title.png");
    title->setPosition(centre + eng::Point(-370, 273));
    addChild(title, 2);
    if (eng::MenuItemSprite* close =
            ui::makeButton("all_close_0.png", this, menu_selector(CbTopLayer::onClose))) {
        close->setAnchorPoint(eng::Point(0, 1));
        close->setPosition(centre + eng::Point(460, 325));
        close->setScale(1.1f);
        AddMenuItem(close, 1, -1);
    }

    // The ranking panel with its column header and the list under it.
    if (RectLayer* panel = RectLayer::create(kListPanelWidth, kPanelHeight, 1, kPanelFill, kPanelLine)) {
        panel->setPosition(centre + eng::Point(-499.5f, -300));
        addChild(panel);
    }
    eng::Sprite* header = eng::Sprite::createWithSpriteFrameNameOrEmpty("top_title_1.png");
    header->setAnchorPoint(eng::Point(0, 1));
    header->setPosition(centre + eng::Point(-489.5f, 198));
    addChild(header, 5);
    // The sizes are fixed before the table exists, because the table's questions about cells are
    // answered from these fields. The height left under the header is split so that ten rows fill
    // the view exactly: a header 50 high would give a list of 440 and rows of 44.
    m_fListWidth = m_fCellWidth = kListWidth;
    m_fListHeight = kPanelHeight - header->getContentSize().height - 10;
    m_fRowHeight = m_fListHeight / kVisibleRows;
    m_pTable = MyTableView::create(this, eng::Size(m_fListWidth, m_fListHeight));
    if (!m_pTable) return false;
    m_pTable->setTableDelegate(this);
    m_pTable->setDirection(MyScrollView::kDirectionVertical);
    m_pTable->setVerticalFillOrder(MyTableView::kFillTopDown);
    m_pTable->setItemSize(m_fRowHeight);
    m_pTable->setAnchorPoint(eng::Point(0, 0));
    m_pTable->setPosition(centre + eng::Point(-489.5f, -295));
    addChild(m_pTable, 1);

    m_pScrollbar = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("top_scrollbar.png");
    if (m_pScrollbar) {
        // With the anchor at the top right, the bar's y is its upper edge. That y is kept in
        // m_nScrollbarTop as the bar's place for an unscrolled list, and the bar grows downward
        // when its height changes.
        m_pScrollbar->setAnchorPoint(eng::Point(1, 1));
        m_pScrollbar->setPosition(centre + eng::Point(122, 140));
        m_pScrollbar->setVisible(false);
        addChild(m_pScrollbar, 2);
        m_nScrollbarTop = static_cast<int>(m_pScrollbar->getPositionY());
    }

    // The reward panel, its header with the end time in its corner, and the rewards of the room's level.
    if (RectLayer* panel = RectLayer::create(kRewardPanelWidth, kPanelHeight, 1, kPanelFill, kPanelLine)) {
        panel->setPosition(centre + eng::Point(140, -300));
        addChild(panel);
    }
    eng::Sprite* rewardHeader = eng::Sprite::createWithSpriteFrameNameOrEmpty("top_title_2.png");
    rewardHeader->setAnchorPoint(eng::Point(0, 1));
    rewardHeader->setPosition(centre + eng::Point(140, 198));
    rewardHeader->setScaleX(0.95f);
    addChild(rewardHeader, 5);
    if (eng::LabelTTF* endTime = eng::LabelTTF::create("", "Arial", kRewardFont)) {
        // The box is read after the header has been scaled, so the text meets the corner as drawn.
        // Anchored at its own lower right, a longer time grows to the left and stays inside the
        // header.
        const eng::Rect box = rewardHeader->boundingBox();
        endTime->setColor(kEndTime);
        endTime->setAnchorPoint(eng::Point(1, 0));
        endTime->setPosition(box.getMaxX() - 4, box.getMinY() + 4);
        addChild(endTime, 1000, kTagEndTime);
    }
    // SetRewardSec finds the label by its tag, so it has to follow the addChild above; before that
    // it would return without showing anything.
    SetRewardSec(static_cast<float>(seconds));
    buildRewards();
    return true;
}

void CbTopLayer::buildRewards() {
    const legacy::MY_ReWardTable rank = CbGameManage::instance()->getRank();
    // A line a reward row, two amounts to a line: a row of three or four takes a second line. The container
    // grows past the view when the lines need it, so that the last ones can be scrolled to.
    int lines = 0;
    // The count here must agree with the line breaks in the drawing loop below, or the container
    // gets the wrong height. A row without amounts still takes one line for its rank text.
    for (const ZP_REWARD_ITEM& row : rank.rows) {
        const int amounts = (row.Exp > 0) + (row.Gold > 0) + (row.Medal > 0) + (row.Diamond > 0);
        lines += amounts > 2 ? 2 : 1;
    }
    // The first line stands 30 below the top, the others follow in steps of 50, and 30 stay free
    // under the last. Nine lines need 30 + 400 + 30 = 460 and fit the view of 470; ten need 510,
    // so the container grows and scrolls.
    const float height = std::max(kRewardViewHeight,
                                  kRewardViewHeight - kRewardTop + kRewardStep * std::max(0, lines - 1) + 30);
    eng::LayerColor* container = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), kRewardViewWidth, height);
    if (!container) return;
    // y counts up from the container's bottom, so the first line is at 440 in a container of 470
    // and at 480 in one of 510.
    float y = height - (kRewardViewHeight - kRewardTop);
    int previous = 0;
    // Param is the last rank a row covers, and the first one follows from the row before. Params
    // of 1, 3 and 10 read 第1名, 第2-3名 and 第4-10名.
    for (std::size_t i = 0; i < rank.rows.size(); ++i) {
        const ZP_REWARD_ITEM& row = rank.rows[i];
        // Every row after the first names its range, a range of one rank too.
        const std::string text = i == 0
                                     ? eng::boundedFormat("第%d名", row.Param)
                                     : eng::boundedFormat("第%d-%d名", SaturatedAdd(previous, 1), row.Param);
        previous = row.Param;
        if (eng::LabelTTF* l = label(container, text, kRewardFont, -1)) {
            l->setColor(kWhite);
            l->setPosition(kRewardLabelX, y);
        }
        const struct {
            const char* icon;
            int amount;
        } amounts[] = {{"all_exp.png", row.Exp},
                       {"all_gold.png", row.Gold},
                       {"all_medal.png", row.Medal},
                       {"all_diamond.png", row.Diamond}};
        // placed counts the amounts drawn, not the kinds, so a missing one leaves no gap. With
        // Exp, Medal and Diamond set, Exp goes to x 150 and Medal to 260; Diamond finds placed at
        // 2, moves down 50 and starts again at 150.
        int placed = 0;
        for (const auto& a : amounts) {
            if (a.amount <= 0) continue;
            if (placed == 2) y -= kRewardStep;
            const float x = kRewardColumns[placed % 2];
            ++placed;
            eng::Sprite* icon = eng::Sprite::createWithSpriteFrameNameOrEmpty(a.icon);
            icon->setScale(kRewardIconScale);
            icon->setAnchorPoint(eng::Point(0, 0.5f));
            icon->setPosition(x, y);
            container->addChild(icon, 1);
            if (eng::LabelTTF* l = label(container, eng::boundedFormat("x%d", a.amount), kRewardFont, -1)) {
                // getContentSize ignores the scale, so it is applied by hand. An icon 50 wide is
                // drawn 30 wide and leaves 100 - 30 - 2 = 68; a label 85 wide is then scaled by
                // 0.8.
                const float iconWidth = icon->getContentSize().width * kRewardIconScale;
                const float room = kColumnRoom - iconWidth - kIconGap;
                const float width = l->getContentSize().width;
                if (width > room && width > 0) l->setScale(room / width);
                l->setColor(kWhite);
                l->setAnchorPoint(eng::Point(0, 0.5f));
                l->setPosition(x + iconWidth + kIconGap, y);
            }
        }
        y -= kRewardStep;
    }
    m_pRewardView = MyScrollView::create(eng::Size(kRewardViewWidth, kRewardViewHeight), container);
    if (!m_pRewardView) return;
    m_pRewardView->setDirection(MyScrollView::kDirectionVertical);
    // The offset set below moves the container's lower edge, so a container of 510 in the view of
    // 470 gets -40 and its upper edge meets the view's.
    m_pRewardView->setContentSize(container->getContentSize());
    // The first line at the top.
    m_pRewardView->setContentOffset(eng::Point(0, kRewardViewHeight - height), false);
    m_pRewardView->setPosition(VisibleRect::center() + eng::Point(140, -320));
    addChild(m_pRewardView, 10);
}

// The labels are told from the icons by type. Both are added with the same z order, so the
// children keep the order in which buildRewards added them.
std::vector<std::string> CbTopLayer::RewardTexts() const {
    std::vector<std::string> out;
    eng::Node* container = m_pRewardView ? m_pRewardView->getContainer() : nullptr;
    if (!container) return out;
    for (eng::Node* child : container->getChildren())
        if (auto* l = dynamic_cast<eng::LabelTTF*>(child)) out.push_back(l->getString());
    return out;
}

void CbTopLayer::onEnter() {
    BaseLayer::onEnter();
    // Registering comes before the request, so that the reply finds its receiver.
    CbGameNotify::instance()->InitTopLayer(this);
    load(0);
}

void CbTopLayer::onExit() {
    BaseLayer::onExit();
    // The notifier must not keep a pointer to a layer that has left the screen.
    CbGameNotify::instance()->ClearTopLayer();
}

void CbTopLayer::load(float) {
    // The empty braces zero the whole body, so the reserved bytes go out as zeros and not as stack
    // contents.
    RankRequest body{};
    body.RoomID = CbGameManage::instance()->getRoomID();
    body.UserID = CbGameManage::instance()->m_MyPlayer.UserID;
    body.First = 0;
    body.Count = kRowsAsked;
    CbGameRequest::instance()->ProcessRequest(legacy::kSlotRanking, GameCB::cb::kMsgRanking, &body,
                                              sizeof body, true);
}

void CbTopLayer::NTF_Get_RankList(const std::vector<ZP_RANK_INFO>& rows) {
    // The rows and their count change together before the reload, because the table asks for both
    // while it reloads.
    m_vRows = rows;
    m_nCount = static_cast<int>(m_vRows.size());
    if (m_pTable) {
        m_pTable->setVisible(true);
        m_pTable->reloadData();
    }
    bindScrollbar();
}

ZP_RANK_INFO CbTopLayer::getTopInfo(int index) const {
    ZP_RANK_INFO row{};
    if (index >= 0 && index < m_nCount) row = m_vRows[static_cast<std::size_t>(index)];
    return row;
}

void CbTopLayer::SetRewardSec(float seconds) {
    auto* l = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagEndTime));
    if (!l) return;
    // Converting a float beyond the int range is undefined, so the value is capped at 2.0e9, just
    // under the largest int. A NaN fails the comparison and shows as zero too.
    const int whole = seconds > 0 ? static_cast<int>(std::min(seconds, 2.0e9f)) : 0;
    l->setString(eng::boundedFormat("结束时间:%s", ConvertTime(whole)));
}

void CbTopLayer::bindScrollbar() {
    if (!m_pScrollbar) return;
    // The visible share of the list: all of the view for ten rows or fewer (an empty list too).
    const float share = m_nCount > kVisibleRows ? static_cast<float>(kVisibleRows) / m_nCount : 1.0f;
    // With 25 rows the share is 10 / 25 = 0.4, so a list 440 high gets a bar of 176. The bar stays
    // hidden until the list is scrolled.
    m_pScrollbar->setContentSize(eng::Size(m_pScrollbar->getContentSize().width, m_fListHeight * share));
    m_pScrollbar->setVisible(false);
}

void CbTopLayer::scrollViewDidScroll(MyScrollView* view) {
    if (!m_pScrollbar || view != m_pTable) return;
    const float vh = m_pTable->getViewSize().height;
    const float ch = m_pTable->getContentSize().height;
    if (ch <= vh) {
        m_pScrollbar->setVisible(false);
        return;
    }
    // The offset runs from vh - ch at the top of the list to 0 at its end. With a view of 440,
    // content of 1100 and the bar's top at 500, an offset of -660 gives 500 and an offset of 0
    // gives 60 + 176 = 236, which equals lowest. The clamp holds the bar in its track while the
    // list is pulled past either end.
    const float top = static_cast<float>(m_nScrollbarTop);
    const float y = top - vh + vh * (vh - m_pTable->getContentOffset().y) / ch;
    const float lowest = top - vh + m_pScrollbar->getContentSize().height;
    m_pScrollbar->setPositionY(std::max(lowest, std::min(top, y)));
    m_pScrollbar->setVisible(true);
}

void CbTopLayer::endScrollViewDidScroll(MyScrollView* view) {
    if (view != m_pTable) return;
    scheduleOnce(schedule_selector(CbTopLayer::hideScrollbar), kScrollbarRest);
}

void CbTopLayer::hideScrollbar(float) {
    if (m_pScrollbar) m_pScrollbar->setVisible(false);
}

void CbTopLayer::onClose(eng::Ref*) {
    ui::audio().playPressEffect();
    CloseLayer();
}

bool CbTopLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    eng::Node* frame = getChildByTag(kTagFrame);
    // The box is in the layer's coordinates and the touch in the screen's, so the test holds while
    // the layer is neither moved nor scaled. The touch is claimed whether it closes the layer or
    // not.
    if (touch && frame && !frame->boundingBox().containsPoint(touch->getLocation())) CloseLayer();
    return true;
}

// The table and the reward view take touches with priorities of their own, so they have to follow
// the layer's. Either can still be null if this is called before init has built them.
void CbTopLayer::setTouchPriority(int priority) {
    BaseLayer::setTouchPriority(priority);
    if (m_pTable) m_pTable->setTouchPriority(priority);
    if (m_pRewardView) m_pRewardView->setTouchPriority(priority);
}

eng::Size CbTopLayer::tableCellSizeForIndex(MyTableView*, unsigned int) {
    return eng::Size(m_fCellWidth, m_fRowHeight);
}

unsigned int CbTopLayer::numberOfCellsInTableView(MyTableView*) {
    return static_cast<unsigned int>(std::max(0, m_nCount));
}

// A reused cell still carries the children and settings of the row it showed before, so fillCell
// has to set whatever can differ between rows.
MyTableViewCell* CbTopLayer::tableCellAtIndex(MyTableView* table, unsigned int index) {
    MyTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = MyTableViewCell::create();
    if (!cell) return nullptr;
    fillCell(cell, index);
    return cell;
}

void CbTopLayer::fillCell(MyTableViewCell* cell, unsigned int index) {
    const ZP_RANK_INFO row = getTopInfo(static_cast<int>(index));
    const float w = m_fCellWidth, h = m_fRowHeight;
    // The first row is the player's own: never a medal, never the highlight.
    const bool first = index == 0;
    // The player's place further down the list gets the highlight, found by the user id.
    const eng::Color3B colour =
        !first && row.UserID == Global::instance()->UserInfo->UserID ? kOwnRow : kWhite;

    eng::Node* line = cell->getChildByTag(kTagLine);
    // Stripes lie under the even rows. A reused cell may bring one to an odd row, where it is
    // hidden and kept for later.
    if (index % 2 == 0) {
        if (!line) {
            eng::Sprite* stripe = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_table_line.png");
            const eng::Size s = stripe->getContentSize();
            stripe->setPosition(w / 2, h / 2);
            if (s.width > 0 && s.height > 0) stripe->setScale(w / s.width, h / s.height);
            cell->addChild(stripe, 0, kTagLine);
            line = stripe;
        }
        line->setVisible(true);
    } else if (line) {
        line->setVisible(false);
    }

    // Rank counts from zero: 0 shows rank_order_1.png, 3 shows the text 4, and a negative rank
    // shows 无.
    const bool medal = !first && row.Rank >= 0 && row.Rank < kMedalRanks;
    // The medal picture depends on the rank, so the old one is removed and a new one made if the
    // row needs it.
    cell->removeChildByTag(kTagMedal, true);
    if (eng::Node* rank = cell->getChildByTag(kTagRank)) rank->setVisible(!medal);
    if (medal) {
        eng::Sprite* picture = eng::Sprite::createWithSpriteFrameNameOrEmpty(
            eng::boundedFormat("rank_order_%d.png", row.Rank + 1).c_str());
        // The medal pictures are drawn for taller rows: scaled down, they stay inside their own.
        const float tall = picture->getContentSize().height;
        if (tall > h && tall > 0) picture->setScale(h / tall);
        picture->setPosition(kRankX, h / 2);
        cell->addChild(picture, 1, kTagMedal);
    }
    const std::string rankText =
        row.Rank < 0 ? std::string("无") : eng::boundedFormat("%d", SaturatedAdd(row.Rank, 1));
    // The nickname is the server's GBK text, read within its field.
    const std::string name = Charset::convertText(1, row.NickName, std::min<long>(32, sizeof row.NickName));
    const struct {
        int tag;
        std::string text;
        float x;
        bool shown;
    } texts[] = {{kTagRank, rankText, kRankX, !medal},
                 {kTagName, name, kNameX, true},
                 {kTagClub, Club::instance()->getClubName(row.ClubID), kClubX, true},
                 {kTagScore, eng::boundedFormat("%d", row.Score), kScoreX, true}};
    // Labels are found by tag and created on a cell's first use. A medal row gets its rank label
    // as well, filled but hidden, so the same cell can show it for another row.
    for (const auto& t : texts) {
        auto* l = dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(t.tag));
        if (!l) l = label(cell, "", kRowFont, t.tag);
        if (!l) continue;
        l->setString(t.text);
        l->setColor(colour);
        l->setPosition(t.x, h / 2);
        l->setVisible(t.shown);
    }
}
