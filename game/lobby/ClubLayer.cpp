// The club page.
#include "game/lobby/ClubLayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Array.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/ClubSelectLayer.h"
#include "game/lobby/MainScene.h"
#include "game/platform/StringUtils.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/RectLayer.h"
#include "game/ui/widgets/VisibleRect.h"

// Builds a club's page and fills it from answers that arrive later as notifications. init lays out
// the fixed frame, the two tabs and a table that has no rows yet; onEnter then subscribes, takes a
// page number and asks the Club service for the club's details and the first member list. The
// details fill the left panel once, through showInfo. Each member list is kept in its tab's slot,
// so createTop shows a kept list at once and asks the service only when the slot is empty. The
// table reads its rows through m_nSelectedTab and m_nMemberCount, so both must be up to date
// before each reloadData.
const eng::Color3B ClubLayer::kOwnRow(244, 245, 5);

namespace {

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kNoticeGrey(185, 185, 185);
const eng::Color4B kPanelFill(0, 0, 0, 80);
const eng::Color4B kPanelLine(255, 255, 255, 90);
constexpr float kTabSeconds = 0.05f;
constexpr float kChosenTabScale = 1.1f;
constexpr int kMedalRanks = 3;  // ranks 1..3 have their medal picture

// Callers use the result without a null check, so this must give a sprite even for a frame name
// that is not loaded.
eng::Sprite* frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

eng::LabelTTF* text(const std::string& value, int size, const eng::Color3B& colour) {
    eng::LabelTTF* label = eng::LabelTTF::create(value, "Arial", size);
    if (label) label->setColor(colour);
    return label;
}

// The running scene's hall, when the hall is what runs.
MainScene* runningHall() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    // Looks at the scene's direct children only; a hall nested deeper would not be found.
    for (eng::Node* child : running->getChildren())
        if (auto* hall = dynamic_cast<MainScene*>(child)) return hall;
    return nullptr;
}

}  // namespace

// The constructor only stores the id, and init does the work that can fail. A layer whose init
// fails is deleted here, before autorelease, so the pool never holds it.
ClubLayer* ClubLayer::create(int clubId) {
    auto* layer = new ClubLayer(clubId);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Gives back the references taken by retain in the two answer callbacks. Each of the three stays
// null if its answer never came.
ClubLayer::~ClubLayer() {
    for (eng::Ref* kept : {static_cast<eng::Ref*>(m_pInfo), static_cast<eng::Ref*>(m_pGjList),
                           static_cast<eng::Ref*>(m_pPriceList)})
        if (kept) kept->release();
}

// Builds everything that does not depend on the service. The order matters: frames are loaded
// before sprites name them, the header's scale is known before the tabs use it, and the scroll bar
// exists before the table whose scrolling moves it.
bool ClubLayer::init() {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("club.plist");
    frames->addSpriteFramesWithFile("top.plist");
    const eng::Rect visible = VisibleRect::getVisibleRect();
    if (eng::LayerColor* back = eng::LayerColor::create(eng::Color4B(49, 105, 169, 255))) {
        back->setContentSize(visible.size);
        back->setPosition(visible.origin);
        addChild(back, -1);
    }
    eng::Sprite* bar = frameSprite("all_top.png");
    bar->setAnchorPoint(eng::Point(0.5f, 1));
    bar->setPosition(VisibleRect::top());
    addChild(bar);
    eng::Sprite* title = frameSprite("club_title.png");
    title->setAnchorPoint(eng::Point(0.5f, 1));
    title->setPosition(VisibleRect::top() + eng::Point(0, -12));
    addChild(title);
    MyMenuItemSprite* close = MyMenuItemSprite::create(frameSprite("all_back_0.png"), nullptr, nullptr, this,
                                                       menu_selector(ClubLayer::onClose));
    if (!close) return false;
    close->setAnchorPoint(eng::Point(1, 1));
    close->setPosition(VisibleRect::rightTop() + eng::Point(-20, -15));
    AddMenuItem(close, 0, -1);

    // Pieces of the left panel are added to this layer and not to the panel, so they are placed as
    // offsets from the panel's position, here and in showInfo.
    m_pLeftPanel = RectLayer::create(400, visible.size.height - 105, 2, kPanelFill, kPanelLine);
    if (!m_pLeftPanel) return false;
    m_pLeftPanel->setPosition(visible.getMinX() + 10, visible.getMinY() + 10);
    addChild(m_pLeftPanel);
    eng::Sprite* logoFrame = frameSprite("club_logo_bg.png");
    logoFrame->setPosition(m_pLeftPanel->getPosition() + eng::Point(75, 550));
    logoFrame->setScale(1.3f);
    addChild(logoFrame);

    // Both sizes follow the screen. At 1280 x 720, w is 820 and h is 570; the right panel is then
    // 615 high with its bottom 10 above the screen's edge, level with the left panel.
    const float w = visible.size.width - 460;
    const float h = visible.size.height - 150;
    if (RectLayer* right = RectLayer::create(w, h + 45, 2, kPanelFill, kPanelLine)) {
        right->setPosition(visible.getMaxX() - w - 20, visible.getMaxY() - h - 140);
        addChild(right);
    }
    eng::Sprite* header = frameSprite("club_top_title.png");
    const float headerWidth = header->getContentSize().width;
    // The header picture is stretched to the panel's width, and the rows use the same factor so
    // that their columns stay under its captions. With w at 820 and a header 1025 wide it is 0.8.
    // A header without width keeps the factor at 1 and avoids a division by zero.
    m_fScale = headerWidth > 0 ? w / headerWidth : 1;
    header->setAnchorPoint(eng::Point(1, 1));
    header->setPosition(VisibleRect::rightTop() + eng::Point(-20, -95));
    header->setScaleX(m_fScale);
    addChild(header);

    m_fListWidth = m_fCellWidth = w - 10;
    m_fListHeight = h - 10;
    // The list's height is shared by the rows that fit in view: 560 / 8 gives rows of 70 on a
    // screen 720 high.
    m_fRowHeight = m_fListHeight / kVisibleRows;

    m_pTabPrice =
        MyMenuItemSprite::create(frameSprite("club_sort_price_0.png"), frameSprite("club_sort_price_1.png"),
                                 nullptr, this, menu_selector(ClubLayer::onTabSelected));
    m_pTabGj = MyMenuItemSprite::create(frameSprite("club_sort_gj_0.png"), frameSprite("club_sort_gj_1.png"),
                                        nullptr, this, menu_selector(ClubLayer::onTabSelected));
    if (!m_pTabPrice || !m_pTabGj) return false;
    m_pTabPrice->setAnchorPoint(eng::Point(0.5f, 0));
    m_pTabPrice->setScale(m_fScale);
    m_pTabPrice->setPosition(VisibleRect::rightTop() + eng::Point(-104, -150));
    // The tag given here is what onTabSelected reads back and stores in m_nSelectedTab, so each
    // tab must carry its own kTagTab value.
    AddMenuItem(m_pTabPrice, 1, kTagTabPrice);
    m_pTabGj->setAnchorPoint(eng::Point(0.5f, 0));
    m_pTabGj->setScale(m_fScale);
    m_pTabGj->setPosition(eng::Point(visible.getMaxX() - m_pTabPrice->getContentSize().width * m_fScale - 174,
                                     visible.getMaxY() - 150));
    AddMenuItem(m_pTabGj, 1, kTagTabGj);
    m_nSelectedTab = kTagTabGj;
    selectTab();

    m_pScrollBar = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("top_scrollbar.png");
    if (!m_pScrollBar) return false;
    // Anchored at its top edge, so its y is the y of the bar's top; the clamping in
    // scrollViewDidScroll counts on this.
    m_pScrollBar->setAnchorPoint(eng::Point(1, 1));
    m_pScrollBar->setContentSize(eng::Size(m_pScrollBar->getContentSize().width, 60));
    m_pScrollBar->setPosition(VisibleRect::rightTop() + eng::Point(-26, -150));
    m_pScrollBar->setVisible(false);
    addChild(m_pScrollBar, 2);
    // The bar's highest position, which is also the top edge of the list: both lie 150 below the
    // top of the visible area.
    m_fScrollTop = m_pScrollBar->getPositionY();

    m_pTable = MyTableView::create(this, eng::Size(m_fListWidth, m_fListHeight));
    if (!m_pTable) return false;
    m_pTable->setDelegate(static_cast<MyTableViewDelegate*>(this));
    m_pTable->setDirection(MyScrollView::kDirectionVertical);
    m_pTable->setVerticalFillOrder(MyTableView::kFillTopDown);
    m_pTable->setItemSize(m_fRowHeight);
    m_pTable->setAnchorPoint(eng::Point(0, 0));
    m_pTable->setPosition(visible.getMaxX() - 20 - m_fListWidth, visible.getMaxY() - m_fListHeight - 150);
    addChild(m_pTable, 1);
    return true;
}

// Observers are added before the requests go out, so an answer cannot come before there is someone
// to hear it.
void ClubLayer::onEnter() {
    BaseLayer::onEnter();
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    // The club service posts every join to the list's name with this page's: a join made from a list
    // stacked over this page closes the page as well.
    nc.addObserver(this, &ClubLayer::addClubCallback, "ClubSelectLayer::addClubCallback");
    nc.addObserver(this, &ClubLayer::getClubMemberListCallback, "ClubLayer::getClubMemberListCallback");
    nc.addObserver(this, &ClubLayer::getClubInfoCallback, "ClubLayer::getClubInfoCallback");
    Club* clubs = Club::instance();
    // Every entry takes a fresh number. It goes out with the member list request and comes back in
    // the answer's extra, so it must be set before createTop, and answers to an earlier entry no
    // longer match.
    m_nPage = clubs->TagCounter++;
    clubs->getClubInfo(m_nClubId);
    createTop();
}

void ClubLayer::onExit() {
    // Balances the observers added in onEnter, so no answer is delivered to a page that has left
    // the scene.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    BaseLayer::onExit();
}

// Gives null for a tag that belongs to neither tab.
eng::MenuItemSprite* ClubLayer::getTab(int tag) const {
    return tag == kTagTabGj ? m_pTabGj : tag == kTagTabPrice ? m_pTabPrice : nullptr;
}

// The table keeps a priority of its own and has to follow the layer's. The check covers a call
// made before init has created the table.
void ClubLayer::setTouchPriority(int priority) {
    BaseLayer::setTouchPriority(priority);
    if (m_pTable) m_pTable->setTouchPriority(priority);
}

// Gives both tabs the look that fits m_nSelectedTab; it loads no list, so a change of tab needs
// createTop after it.
void ClubLayer::selectTab() {
    struct {
        eng::MenuItemSprite* tab;
        int tag;
        const char*
            plain;  // the tab's normal picture while another is chosen, and its pressed one when chosen
        const char* chosen;  // the reverse
    } const tabs[] = {{m_pTabGj, kTagTabGj, "club_sort_gj_0.png", "club_sort_gj_1.png"},
                      {m_pTabPrice, kTagTabPrice, "club_sort_price_0.png", "club_sort_price_1.png"}};
    for (const auto& t : tabs) {
        if (!t.tab) continue;
        const bool chosen = t.tag == m_nSelectedTab;
        t.tab->setNormalImage(frameSprite(chosen ? t.chosen : t.plain));
        t.tab->setSelectedImage(frameSprite(chosen ? t.plain : t.chosen));
        // Stops a scaling still under way, which would otherwise run against the new one and could
        // leave the tab at the wrong size.
        t.tab->stopAllActions();
        t.tab->runAction(eng::ScaleTo::create(kTabSeconds, chosen ? kChosenTabScale : 1.0f));
    }
}

// Shows the chosen tab's list if it is already kept, otherwise starts a request and returns. In
// the second case getClubMemberListCallback finishes the work.
void ClubLayer::createTop() {
    eng::Array* list = listOf(m_nSelectedTab);
    if (list) {
        m_bLoading = false;
        m_pTable->setVisible(true);
        // Set before reloadData, because the table asks numberOfCellsInTableView for its row
        // count.
        m_nMemberCount = static_cast<int>(list->count());
        m_pTable->reloadData();
        hideScrollbar(0);
        hideLoadingIcon();
        return;
    }
    // Locks the tabs until the answer arrives. The answer is filed under the tab chosen at that
    // moment, so the choice must not change while a request is out.
    m_bLoading = true;
    showLoadingIcon(m_pTable->getPosition() + eng::Point(m_fListWidth / 2, m_fListHeight / 2));
    Club::instance()->getClubMemberList(m_nPage, m_nClubId, getSortType());
}

void ClubLayer::onTabSelected(eng::Ref* sender) {
    if (m_bLoading || IsLoadingIconVisible()) return;
    ui::audio().playPressEffect();
    auto* tab = dynamic_cast<eng::Node*>(sender);
    // Touching the tab already chosen does nothing beyond the sound, so it never asks for the same
    // list again.
    if (!tab || tab->getTag() == m_nSelectedTab) return;
    m_nSelectedTab = tab->getTag();
    selectTab();
    createTop();
}

// Takes a member list into the chosen tab's slot. The page number is compared for successful
// answers only; a failed one just ends the waiting and leaves the slot null, so choosing the tab
// afresh sends a new request.
void ClubLayer::getClubMemberListCallback(eng::Ref* object) {
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    // Another page's answer: its page is still waiting for it, this one is not.
    if (!info || (info->success && info->extra != m_nPage)) return;
    hideLoadingIcon();
    m_bLoading = false;
    if (!info->success) return;
    auto* rows = dynamic_cast<eng::Array*>(info->getData());
    if (!rows) return;
    // The new list is retained before the old one is released: were both the same array, releasing
    // first could destroy it.
    rows->retain();
    // A reference to the member pointer itself, so the assignment below changes m_pGjList or
    // m_pPriceList and not a local copy.
    eng::Array*& slot = listOf(m_nSelectedTab);
    if (slot) slot->release();
    slot = rows;
    m_nMemberCount = static_cast<int>(rows->count());
    if (m_nMemberCount > 0) {
        m_pTable->setVisible(true);
        m_pTable->reloadData();
        // A list put in place has not been scrolled: the bar shows only when the player moves it.
        hideScrollbar(0);
    }
    selectTab();
}

ClubMemberInfo* ClubLayer::getTopInfo(int index) const {
    eng::Array* list = listOf(m_nSelectedTab);
    // A negative index is refused before the cast, which would turn -1 into a huge unsigned
    // position.
    if (!list || index < 0) return nullptr;
    return list->at<ClubMemberInfo>(static_cast<std::size_t>(index));
}

eng::Size ClubLayer::tableCellSizeForIndex(MyTableView*, unsigned int) {
    return eng::Size(m_fCellWidth, m_fRowHeight);
}

unsigned int ClubLayer::numberOfCellsInTableView(MyTableView*) {
    return static_cast<unsigned int>(std::max(0, m_nMemberCount));
}

// Builds a row from scratch each time, reusing only the cell object. When the member cannot be
// found, for example because the chosen tab's list has not arrived, the cell is returned without
// content.
MyTableViewCell* ClubLayer::tableCellAtIndex(MyTableView* table, unsigned int index) {
    MyTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = MyTableViewCell::create();
    ClubMemberInfo* member = getTopInfo(static_cast<int>(index));
    if (!cell || !member) return cell;
    const eng::Size size(m_fCellWidth, m_fRowHeight);
    const float y = size.height / 2;
    const float s = m_fScale;
    const bool own = member->UserID == Global::instance()->UserInfo->UserID;
    const eng::Color3B colour = own ? kOwnRow : kWhite;
    // Every second row, starting with the first, gets the line picture stretched over the whole
    // cell. The size check guards the two divisions.
    if (index % 2 == 0) {
        eng::Sprite* line = frameSprite("all_table_line.png");
        const eng::Size l = line->getContentSize();
        line->setPosition(size.width / 2, y);
        if (l.width > 0 && l.height > 0) line->setScale(size.width / l.width, size.height / l.height);
        cell->addChild(line, 0, kTagRowLine);
    }
    // The rank shown is the member's own Index, not the row's position in the table. An Index of 2
    // gives rank_order_2.png; 4 and above, or anything below 1, is written as a number.
    if (member->Index >= 1 && member->Index <= kMedalRanks) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "rank_order_%d.png", member->Index);
        eng::Sprite* medal = frameSprite(frame);
        medal->setPosition(40 * s, y);
        cell->addChild(medal, 1, kTagRowMedal);
    } else if (eng::LabelTTF* rank = text(std::to_string(member->Index), 28, colour)) {
        rank->setPosition(40 * s, y);
        cell->addChild(rank, 1, kTagRowRank);
    }
    eng::Sprite* online = frameSprite(member->IsOnline == 1 ? "club_online.png" : "club_unonline.png");
    online->setAnchorPoint(eng::Point(0, 0.5f));
    online->setPosition(120 * s, y);
    cell->addChild(online, 1, kTagRowOnline);
    if (eng::LabelTTF* name = eng::LabelTTF::create(member->NickName, "Arial", 30, eng::Size(210, 40),
                                                    eng::TextHAlignment::Left, eng::TextVAlignment::Center)) {
        name->setColor(colour);
        name->setAnchorPoint(eng::Point(0, 0.5f));
        name->setPosition(150 * s, y);
        cell->addChild(name, 1, kTagRowName);
    }
    // The level is measured from the left edge, the points and worth from the right, all scaled
    // like the header. With a scale of 0.8 and a row 810 wide they stand at 304, 594 and 746.
    const struct {
        int value;
        float x;
        int tag;
    } numbers[] = {{member->LevelID, 380 * s, kTagRowLevel},
                   {member->LeaguePoint, size.width - 270 * s, kTagRowPoints},
                   {member->Price, size.width - 80 * s, kTagRowWorth}};
    for (const auto& n : numbers)
        if (eng::LabelTTF* label = text(std::to_string(n.value), 28, colour)) {
            label->setPosition(n.x, y);
            cell->addChild(label, 1, n.tag);
        }
    return cell;
}

// Turns the table's offset into the bar's position. The offset runs from vh - ch, with the first
// row in view, up to 0 at the end of the list.
void ClubLayer::scrollViewDidScroll(MyScrollView*) {
    if (!m_pTable || !m_pScrollBar) return;
    const float vh = m_pTable->getViewSize().height;
    const float ch = m_pTable->getContentSize().height;
    // A list that fits needs no bar, and leaving here also keeps the divisor vh - ch below from
    // being zero.
    if (ch <= vh) {
        m_pScrollBar->setVisible(false);
        return;
    }
    const float bar = m_pScrollBar->getContentSize().height;
    // With vh 560 and ch 1120, an offset of -560 gives the ratio 1 and the top position, and -280
    // gives 0.5 and a bar 280 lower.
    float y = m_fScrollTop - vh + vh * (m_pTable->getContentOffset().y / (vh - ch));
    // At offset 0 the raw result lies a full vh below the top; the clamp lifts it by the bar's
    // height, so a bar of 60 stops 500 below and its foot meets the list's end. It also holds the
    // bar in place when the list is pulled past either end.
    y = std::max(m_fScrollTop - vh + bar, std::min(m_fScrollTop, y));
    m_pScrollBar->setPositionY(y);
    m_pScrollBar->setVisible(true);
}

// The bar stays for half a second after the scrolling ends, then goes.
void ClubLayer::endScrollViewDidScroll(MyScrollView*) {
    scheduleOnce(schedule_selector(ClubLayer::hideScrollbar), kScrollbarRest);
}

// The unused parameter is there because the scheduler calls this with the elapsed time; direct
// callers pass 0.
void ClubLayer::hideScrollbar(float) {
    if (m_pScrollBar) m_pScrollBar->setVisible(false);
}

void ClubLayer::getClubInfoCallback(eng::Ref* object) {
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    // Stays null for a foreign object, a failed answer or data of another type, so the one test
    // below covers them all.
    auto* club = info && info->success ? dynamic_cast<ClubInfo*>(info->getData()) : nullptr;
    // A page stacked over another page's list hears that page's answer too.
    if (m_pInfo || !club || club->ClubID != m_nClubId) return;
    // The page keeps the details beyond this notification, so it takes its own reference, released
    // in the destructor.
    club->retain();
    m_pInfo = club;
    showInfo();
}

// Adds the club's details to the left panel. It removes nothing first, so it must run once per
// page; getClubInfoCallback ensures this by ignoring answers once m_pInfo is set.
void ClubLayer::showInfo() {
    const eng::Point corner = m_pLeftPanel->getPosition();
    eng::Sprite* logo = Club::instance()->getClubLogoSprite(m_nClubId);
    logo->setPosition(corner + eng::Point(74, 551));
    logo->setScale(0.9f);
    addChild(logo, 1);
    eng::Sprite* light = frameSprite("club_light.png");
    light->setPosition(corner + eng::Point(250, 546));
    addChild(light);
    if (eng::LabelTTF* name = text(m_pInfo->Name, 34, kOwnRow)) {
        name->setPosition(corner + eng::Point(250, 576));
        addChild(name, 1, kTagClubName);
    }
    // Decides both the picture and the action of one button: a member of this club may change to
    // another, anyone else may join.
    const bool ownClub = m_nClubId == Global::instance()->UserInfo->ClubID;
    MyMenuItemSprite* join = MyMenuItemSprite::create(
        frameSprite(ownClub ? "club_change_0.png" : "club_add2_0.png"), nullptr, nullptr, this,
        ownClub ? menu_selector(ClubLayer::onChange) : menu_selector(ClubLayer::onAdd));
    if (join) {
        join->setAnchorPoint(eng::Point(0, 1));
        join->setPosition(corner + eng::Point(30, 480));
        AddMenuItem(join, 1, kTagJoinOrChange);
    }
    // Any level other than 1 or 2 shows the third badge.
    const char* level = m_pInfo->ClubLevel == 1   ? "club_level_1.png"
                        : m_pInfo->ClubLevel == 2 ? "club_level_2.png"
                                                  : "club_level_4.png";
    eng::Sprite* badge = frameSprite(level);
    badge->setAnchorPoint(eng::Point(0, 1));
    badge->setPosition(corner + eng::Point(170, 490));
    addChild(badge, 1);
    const struct {
        const char* caption;
        float y;
        std::string value;
    } rows[] = {{"club_title2.png", 410, std::to_string(m_pInfo->LeagueRank)},
                {"club_title1.png", 370, std::to_string(m_pInfo->LeaguePoint)},
                {"club_title3.png", 330, std::to_string(m_pInfo->MemberCount) + "人"}};
    for (const auto& r : rows) {
        eng::Sprite* caption = frameSprite(r.caption);
        caption->setAnchorPoint(eng::Point(0, 0.5f));
        caption->setPosition(corner + eng::Point(30, r.y));
        addChild(caption, 1);
        if (eng::LabelTTF* value = text(r.value, 30, kWhite)) {
            value->setAnchorPoint(eng::Point(0, 0.5f));
            // The value starts 10 to the right of its caption, whatever width the caption's
            // picture has.
            value->setPosition(corner + eng::Point(30 + caption->getContentSize().width + 10, r.y));
            addChild(value, 1);
        }
    }
    MyMenuItemSprite* league = MyMenuItemSprite::create(frameSprite("club_league_0.png"), nullptr, nullptr,
                                                        this, menu_selector(ClubLayer::onGotoLeague));
    if (league) {
        league->setAnchorPoint(eng::Point(0.5f, 1));
        league->setPosition(corner + eng::Point(210, 290));
        AddMenuItem(league, 1, kTagLeague);
    }
    eng::Sprite* noticeCaption = frameSprite("club_title4.png");
    noticeCaption->setPosition(corner + eng::Point(210, 130));
    addChild(noticeCaption, 1);
    // The placeholder is one line centred on the panel; a real notice is wrapped in a box 350 wide
    // and hangs from its top left corner, so anchor and position differ between the two.
    const bool empty = m_pInfo->Detail.empty();
    eng::LabelTTF* notice = empty
                                ? text("暂无公告", 28, kNoticeGrey)
                                : eng::LabelTTF::create(m_pInfo->Detail, "Arial", 28, eng::Size(350, 120),
                                                        eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    if (notice) {
        notice->setColor(kNoticeGrey);
        notice->setAnchorPoint(empty ? eng::Point(0.5f, 1) : eng::Point(0, 1));
        notice->setPosition(corner + (empty ? eng::Point(210, 100) : eng::Point(30, 110)));
        addChild(notice, 1, kTagNotice);
    }
}

void ClubLayer::onAdd(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // A player with ClubID 0 is in no club and joins at once. Anyone else is asked first, and the
    // join is sent from onChangeSure.
    if (Global::instance()->UserInfo->ClubID == 0) {
        Club::instance()->addClub(m_nClubId);
        return;
    }
    showMustDialog(StringUtils::getStringByKey("Club_Change_Tip"),
                   static_cast<SEL_DialogHandler>(&ClubLayer::onChangeSure),
                   static_cast<SEL_DialogHandler>(&ClubLayer::onChangeCancel), true);
}

void ClubLayer::onChangeSure(eng::Ref*, unsigned int) {
    Club::instance()->addClub(m_nClubId);
}

// Declining needs no work, but the dialog is given a handler for each answer.
void ClubLayer::onChangeCancel(eng::Ref*, unsigned int) {}

// Opens the club list over this page. A successful join made there reaches addClubCallback, which
// closes this page too.
void ClubLayer::onChange(eng::Ref*) {
    ui::audio().playPressEffect();
    if (ClubSelectLayer* list = ClubSelectLayer::create(false))
        AddTopLayer(list, kEntrancePop, nullptr, true);
}

void ClubLayer::addClubCallback(eng::Ref* object) {
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    // A failed join leaves the page open, so the player can try again.
    if (info && info->success) CloseLayer();
}

void ClubLayer::onGotoLeague(eng::Ref*) {
    ui::audio().playPressEffect();
    // The page and every layer it stands on up to the hall close; the hall's own close callback, on the
    // lowest of them, enters the League. A page that stands on no hall only closes.
    MainScene* hall = runningHall();
    std::vector<CTopLayer*> chain;
    eng::Node* at = this;
    // Collects the layers first and closes them afterwards, so closing cannot disturb the parent
    // links being followed. Nodes that are not a CTopLayer are passed over.
    for (; at && at != hall; at = at->getParent())
        if (auto* layer = dynamic_cast<CTopLayer*>(at)) chain.push_back(layer);
    // Both tests are needed: without a hall the walk ends with at null, which would equal the null
    // hall.
    if (!hall || at != hall) {
        CloseLayer();
        return;
    }
    // Must be set before the layers close, since the hall's close callback acts on it.
    hall->setAfterCloseAction(MainScene::kAfterCloseLeague);
    for (CTopLayer* layer : chain) layer->CloseLayer();
}

void ClubLayer::onClose(eng::Ref* sender) {
    // Without a sender the page closes silently, as no button was touched.
    if (sender) ui::audio().playPressEffect();
    CloseLayer();
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("top.plist");
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    // Nothing is removed when there is no texture cache or the texture is not in it.
    if (eng::Texture2D* texture = textures ? textures->textureForKey("top.pvr.ccz") : nullptr)
        textures->removeTexture(texture);
}
