// The coach screen's frame, list, tabs and the replies that change the list.
#include "game/lobby/coach/CoachLayer.h"

#include <algorithm>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Format.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/coach/CaochMoveInfo.h"
#include "game/lobby/coach/CoachListRules.h"
#include "game/lobby/coach/CoachWidgets.h"
#include "game/platform/StringUtils.h"
#include "game/session/Coach.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/Shop.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/IGame.h"
#include "game/ui/IGameDelegate.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/RectLayer.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Runs the coach screen: the list on the left, four tabbed pages beside it and the replies that
// change the list. onEnter registers the observers, MyInitLoad asks for the capacity, that reply
// asks for the coaches, and their reply fills m_vCoachList and unlocks the tabs. The vector holds
// a reference to each coach, while the list items are thrown away and rebuilt by bindCoachList, so
// an item pointer is good until the next rebuild. m_pCurCoach is a plain pointer into the vector
// and has to be cleared or replaced when its coach goes.
const eng::Color4B kPanelFill(0, 0, 0, 80);
const eng::Color4B kPanelLine(0, 0, 0, 0);
constexpr float kPanelLineWidth = 2;
constexpr float kListView = 600;
constexpr float kListViewWidth = 300;
constexpr float kToastSeconds = 2;

eng::Sprite* frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

HttpCallBackInfo* infoOf(eng::Ref* object) {
    return dynamic_cast<HttpCallBackInfo*>(object);
}

}  // namespace

CoachLayer* CoachLayer::create() {
    auto* layer = new CoachLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CoachLayer::CoachLayer() {
    // The two arrays hold the CaochMoveInfo records of the filled merge and strengthen slots. They
    // are retained here and released in the destructor, and emptySlots walks both without a null
    // check, so they must exist for the layer's whole life.
    m_pJoinList = eng::Array::create();
    m_pJoinList->retain();
    m_pStrengList = eng::Array::create();
    m_pStrengList->retain();
}

CoachLayer::~CoachLayer() {
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("coach.plist");
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    if (eng::Texture2D* texture = textures ? textures->textureForKey("coach.pvr.ccz") : nullptr)
        textures->removeTexture(texture);
    releaseCoachList();
    // Several of these are filled late or not at all: m_pCapacity needs a successful reply and
    // m_pGuidePicture a first coach in the list. That is why null entries are skipped.
    for (eng::Ref* kept : {static_cast<eng::Ref*>(m_pCapacity), static_cast<eng::Ref*>(m_pJoinList),
                           static_cast<eng::Ref*>(m_pStrengList), static_cast<eng::Ref*>(m_pJoinResult),
                           static_cast<eng::Ref*>(m_pStrengResult), static_cast<eng::Ref*>(m_pGuidePicture)})
        if (kept) kept->release();
}

bool CoachLayer::init() {
    if (!BaseLayer::init()) return false;
    buildFrame();
    // buildFrame carries on when one of these pieces cannot be made, so the result is judged here.
    // A missing list view, list menu or detail panel makes create delete the layer and answer
    // null.
    return m_pListView && m_pListMenu && m_pDetailPanel;
}

eng::MenuItem* CoachLayer::addTab(int tag, const char* normal, const char* selected, float right) {
    MyMenuItemSprite* tab = MyMenuItemSprite::create(frameSprite(normal), frameSprite(selected), nullptr,
                                                     this, menu_selector(CoachLayer::onTabSelected));
    if (!tab) return nullptr;
    tab->setAnchorPoint(eng::Point(1, 1));
    tab->setScaleX(Global::getScaleX());
    tab->setPosition(eng::Point(right, VisibleRect::top().y));
    AddMenuItem(tab, 0, tag);
    // The slot is the tag's distance from kTabDetail, the same index that getTabItem, getPage and
    // the picture names use. A new tab therefore needs a tag in that unbroken range.
    m_pTabs[tag - kTabDetail] = tab;
    return tab;
}

void CoachLayer::buildFrame() {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // The portraits' selection frame lives in the shared sheet the table uses too.
    for (const char* sheet : {"coach.plist", "talent_learn.plist", "coach_talent.plist", "g_common.plist"})
        frames->addSpriteFramesWithFile(sheet);
    const eng::Rect visible = VisibleRect::getVisibleRect();
    if (eng::LayerColor* back = eng::LayerColor::create(eng::Color4B(49, 105, 169, 255))) {
        back->setContentSize(visible.size);
        back->setPosition(visible.origin);
        addChild(back, -2);
    }
    eng::Sprite* title = frameSprite("coach_title.png");
    title->setAnchorPoint(eng::Point(0.5f, 1));
    title->setPosition(VisibleRect::top());
    addChild(title);
    m_fTitleHeight = title->getContentSize().height;
    // The detail panel takes the width the list leaves, less a margin of 12: a visible width of
    // 1280 gives 1268 - kListWidth. The height is what remains below the title, which is why the
    // title is measured first.
    m_fDetailWidth = visible.size.width - kListWidth - 12;
    m_fPanelHeight = visible.size.height - m_fTitleHeight - 18;

    MyMenuItemSprite* close = MyMenuItemSprite::create(frameSprite("all_back_0.png"), nullptr, nullptr, this,
                                                       menu_selector(CoachLayer::onClose));
    float right = visible.getMaxX() - 20;
    if (close) {
        close->setAnchorPoint(eng::Point(1, 1));
        close->setPosition(eng::Point(right, visible.getMaxY() - 2));
        AddMenuItem(close, 0, -1);
        m_pCloseBtn = close;
        right -= close->getContentSize().width;
    }
    // Right to left, each tab overlapping the one on its right by 33 points.
    right -= 30;
    // The detail tab gets its selected picture for the normal state too, because it is the page
    // that is open at the start. From then on onTabSelectedTag swaps the normal pictures.
    const struct {
        int tag;
        const char* normal;
        const char* selected;
    } tabs[] = {{kTabDraw, "coach_tab3_0.png", "coach_tab3_1.png"},
                {kTabStreng, "coach_tab2_0.png", "coach_tab2_1.png"},
                {kTabMerge, "coach_tab1_0.png", "coach_tab1_1.png"},
                {kTabDetail, "coach_tab0_1.png", "coach_tab0_1.png"}};
    for (const auto& t : tabs) {
        eng::MenuItem* tab = addTab(t.tag, t.normal, t.selected, right);
        // The content size ignores the horizontal scale, so it is multiplied in here. A tab 200
        // wide at scale 1 moves the next right edge by 167, at scale 1.5 by 267.
        if (tab) right -= tab->getContentSize().width * Global::getScaleX() - 33;
    }

    for (int i = 0; i < 4; ++i) {
        m_pPages[i] = CMenuLayer::create();
        if (!m_pPages[i]) continue;
        m_pPages[i]->setVisible(i == 0);
        addChild(m_pPages[i], 1);
    }

    m_pListContainer = eng::Layer::create();
    m_pListMenu = CCMyMenu::create();
    m_pListView = MyScrollView::create(eng::Size(kListViewWidth, kListView), m_pListContainer);
    if (m_pListMenu && m_pListContainer) {
        m_pListMenu->setPosition(eng::Point(0, 0));
        m_pListContainer->addChild(m_pListMenu, 2);
    }
    if (m_pListView) {
        m_pListView->setDirection(MyScrollView::kDirectionVertical);
        m_pListView->setBounceable(false);
        m_pListView->setDelegate(this);
        m_pListView->setPosition(eng::Point(visible.getMinX() + 10, visible.getMinY() + 25));
        addChild(m_pListView, 0);
    }
    if (RectLayer* panel =
            RectLayer::create(kListWidth - 23, m_fPanelHeight, kPanelLineWidth, kPanelFill, kPanelLine)) {
        panel->setPosition(eng::Point(visible.getMinX() + 8, visible.getMinY() + 10));
        addChild(panel, -1);
    }
    m_pDetailPanel =
        RectLayer::create(m_fDetailWidth, m_fPanelHeight, kPanelLineWidth, kPanelFill, kPanelLine);
    if (m_pDetailPanel) {
        m_pDetailPanel->setPosition(eng::Point(visible.getMinX() + kListWidth, visible.getMinY() + 10));
        addChild(m_pDetailPanel, -1);
    }
    // The merge and strengthen pages lie on their own pictures of the detail panel's size.
    const char* backs[] = {"coach_join_bg.jpg", "coach_streng_bg.jpg"};
    for (int i = 0; i < 2; ++i) {
        // Pages 1 and 2 are the merge and strengthen pages. The picture is a child of its page, so
        // it is shown and hidden with it, and z-order -1 keeps it behind what the page adds later
        // at 0 or above.
        CMenuLayer* page = m_pPages[i + 1];
        eng::Sprite* picture = eng::Sprite::create(backs[i]);
        if (!page || !picture) continue;
        picture->setAnchorPoint(eng::Point(0, 0));
        picture->setPosition(eng::Point(visible.getMinX() + kListWidth, visible.getMinY() + 10));
        page->addChild(picture, -1);
    }
}

void CoachLayer::onEnter() {
    BaseLayer::onEnter();
    // The observers are in place before the requests below go out, so a reply finds its handler.
    // onExit removes them by target; entering the layer again adds them anew and repeats the load.
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    nc.addObserver(this, &CoachLayer::getCapacityInfoCallback, "CoachLayer::getCapacityInfoCallback");
    nc.addObserver(this, &CoachLayer::increaseCapacityCallback, "CoachLayer::increaseCapacityCallback");
    nc.addObserver(this, &CoachLayer::getCoachListCallback, "CoachLayer::getCoachListCallback");
    nc.addObserver(this, &CoachLayer::buyCoachSuccessCallback, "CoachLayer::buyCoachSuccessCallback");
    nc.addObserver(this, &CoachLayer::sellCoachCallback, "CoachLayer::sellCoachCallback");
    nc.addObserver(this, &CoachLayer::joinCoachCallback, "CoachLayer::joinCoachCallback");
    nc.addObserver(this, &CoachLayer::strengCoachCallback, "CoachLayer::strengCoachCallback");
    Shop::instance()->getShopList(-1);
    scheduleOnce(schedule_selector(CoachLayer::MyInitLoad), kLoadDelay);
}

void CoachLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    BaseLayer::onExit();
}

void CoachLayer::MyInitLoad(float) {
    // The icon stays up across two requests. It is taken down by getCoachListCallback, or by
    // getCapacityInfoCallback when the chain breaks there.
    showLoadingIcon(VisibleRect::center());
    Coach::instance()->getCapacityInfo();
    m_nCurTab = kTabDetail;
}

// The layer's own menu and the scroll view get a value one below the rest, while the list menu,
// the pages and the talent menu share the layer's. A control added to this screen needs its place
// in this order too, or it keeps its old priority when the layer is stacked.
void CoachLayer::setTouchPriority(int priority) {
    CMenuLayer::setTouchPriority(priority);
    GetMenu()->setTouchPriority(priority - 1);
    if (m_pListMenu) m_pListMenu->setTouchPriority(priority);
    if (m_pListView) m_pListView->setTouchPriority(priority - 1);
    for (CMenuLayer* page : m_pPages)
        if (page) page->setTouchPriority(priority);
    if (m_pTalentMenu) m_pTalentMenu->setTouchPriority(priority);
}

// The touch is claimed in every case. On the merge and strengthen tabs its location is first
// handed to that page's removal method; the other two tabs do nothing with it.
bool CoachLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!touch) return true;
    const eng::Point at = touch->getLocation();
    if (m_nCurTab == kTabMerge)
        removeJoinCoachAt(at);
    else if (m_nCurTab == kTabStreng)
        removeStrengCoachAt(at);
    return true;
}

void CoachLayer::onClose(eng::Ref*) {
    ui::audio().playPressEffect();
    CloseLayer();
}

// ---- Replies ----

void CoachLayer::getCapacityInfoCallback(eng::Ref* object) {
    HttpCallBackInfo* info = infoOf(object);
    if (!info) return;
    auto* capacity = dynamic_cast<CapacityInfo*>(info->getData());
    if (!info->success || !capacity) {
        // The list never comes without the capacity: the screen says why and stays closable.
        hideLoadingIcon();
        showInfoDialog("%s", info->message);
        return;
    }
    // The new object is retained before the old one is released, so a reply that carries the very
    // object already held does not destroy it in between.
    capacity->retain();
    if (m_pCapacity) m_pCapacity->release();
    m_pCapacity = capacity;
    Coach::instance()->getCoachList(0);
}

void CoachLayer::getCoachListCallback(eng::Ref* object) {
    HttpCallBackInfo* info = infoOf(object);
    if (!info) return;
    hideLoadingIcon();
    auto* coaches = dynamic_cast<eng::Array*>(info->getData());
    // A reply marked as a success but without an array counts as a failure. The detail page is
    // bound without a coach, and m_bLoaded keeps its value, so after a failed first load the tabs
    // stay locked.
    if (!info->success || !coaches) {
        bindCoachInfo0(nullptr, false);
        if (info->message && *info->message) showInfoDialog("%s", info->message);
        return;
    }
    if (info->extra > 0) m_nJoinGuidePending = 1;
    m_bLoaded = true;
    // The old coaches lose the list's reference here, so m_pCurCoach, which may point at one of
    // them, is cleared before anything reads it.
    releaseCoachList();
    m_pCurCoach = nullptr;
    for (eng::Ref* ref : *coaches)
        if (auto* coach = dynamic_cast<CCoachInfo*>(ref)) appendCoach(coach);
    // This has to be set before bindCoachList, which picks the coaches for the guide cards by this
    // quality. A value of 0 gives no cards.
    m_nJoinGuideQuality = info->extra;
    bindCoachList();
    m_nSelectIndex = 0;
    bindCoachInfo0(getCoachListInfo(0), false);
    bindSelected();

    Global* g = Global::instance();
    const UserInfo* user = g->UserInfo.get();
    // At most one of these follow-ups runs: a pending task opens the draw tab, else the talent
    // guide is tried, else the join guide. The task flag is cleared first, so a later list reply
    // does not jump again. With LevelID 2 and Gold 400 the talent guide can run; with 399 the
    // choice falls through to the join guide. m_pGuidePicture comes from the first coach in
    // bindCoachList, so an empty first list skips the talent guide.
    if (g->TaskInfo.TaskSence == 5 && g->TaskGoPending) {
        g->TaskGoPending = false;
        if (eng::MenuItem* tab = getTabItem(kTabDraw)) onTabSelected(tab);
    } else if ((user->TriggerStatus & 8) == 0 && user->LevelID > 1 && user->Gold >= 400 && m_pGuidePicture) {
        showTalentGuide();
    } else if (m_nJoinGuideQuality >= 1) {
        startJoinGuide();
    }
}

void CoachLayer::increaseCapacityCallback(eng::Ref* object) {
    HttpCallBackInfo* info = infoOf(object);
    if (!info) return;
    if (!info->success) {
        showInfoDialog("%s", info->message);
        return;
    }
    Toast::show(info->message, kToastSeconds, this);
    auto* capacity = dynamic_cast<eng::Integer*>(info->getData());
    // The held capacity is updated too, since the next bindCoachList decides from it which extra
    // cell to show.
    if (m_pCapacity && capacity) m_pCapacity->Capacity = capacity->getValue();
    auto* cell = dynamic_cast<eng::MenuItemSprite*>(m_pExtraCell);
    if (!cell) return;
    // The list is not rebuilt for this: the cell that offered more capacity is turned into the
    // add-coach cell in place, with a new target and a new picture. Both must change together, or
    // the picture would promise something other than the tap does.
    cell->setTarget(this, menu_selector(CoachLayer::onAddCoach));
    if (CoachAdd* add = CoachAdd::create(CoachAdd::kAddCoach)) cell->setNormalImage(add);
}

void CoachLayer::buyCoachSuccessCallback(eng::Ref* object) {
    HttpCallBackInfo* info = infoOf(object);
    if (!info) return;
    // A bought coach joins the sorted vector on whichever tab is open, but the visible items are
    // rebuilt at once on the detail tab alone. On the draw tab the reply, good or bad, goes on to
    // bindDrawResult.
    if (info->success) {
        auto* coach = dynamic_cast<CCoachInfo*>(info->getData());
        if (!coach) return;
        appendCoach(coach);
        sortCoachList();
        if (m_nCurTab == kTabDetail) {
            bindCoachList();
            bindSelected();
            scrollListToTop();
            // A size of 1 means that the list was empty before, so no coach was on show and the
            // new one is put into the detail page.
            if (m_vCoachList.size() == 1) {
                m_nSelectIndex = 0;
                bindCoachInfo0(coach, false);
                bindSelected();
            }
            return;
        }
    }
    if (m_nCurTab == kTabDraw) bindDrawResult(info);
}

void CoachLayer::sellCoachCallback(eng::Ref* object) {
    HttpCallBackInfo* info = infoOf(object);
    if (!info) return;
    hideWaitingProcess(false);
    if (!info->success) {
        showInfoDialog("%s", info->message);
        return;
    }
    Toast::show(info->message, kToastSeconds, this);
    if (m_pCurCoach) removeCoachById(m_pCurCoach->CoachID);
    // The index is cut to the shortened list: with index 4 and four coaches left it becomes 3. An
    // empty list gives -1, raised to 0, for which getCoachListInfo answers null, and the detail
    // page is then bound without a coach.
    m_nSelectIndex = std::min(m_nSelectIndex, static_cast<int>(m_vCoachList.size()) - 1);
    m_nSelectIndex = std::max(m_nSelectIndex, 0);
    m_pCurCoach = getCoachListInfo(m_nSelectIndex);
    sortCoachList();
    bindCoachList();
    bindSelected();
    scrollListToTop();
    bindCoachInfo0(m_pCurCoach, false);
}

// ---- The list ----

void CoachLayer::releaseCoachList() {
    // This gives back the reference appendCoach took for each coach. Callers that go on using the
    // layer must also drop m_pCurCoach.
    for (CCoachInfo* coach : m_vCoachList) coach->release();
    m_vCoachList.clear();
}

// The list takes its own reference, because the reply that delivered the coach may let go of it.
// Duplicate ids are not looked for, and removeCoachById takes out the first match.
void CoachLayer::appendCoach(CCoachInfo* coach) {
    if (!coach) return;
    coach->retain();
    m_vCoachList.push_back(coach);
}

bool CoachLayer::removeCoachById(int coachId) {
    auto it = std::find_if(m_vCoachList.begin(), m_vCoachList.end(),
                           [coachId](const CCoachInfo* c) { return c->CoachID == coachId; });
    if (it == m_vCoachList.end()) return false;
    CCoachInfo* coach = *it;
    m_vCoachList.erase(it);
    // The selection is cleared before the release, which may destroy the coach. Callers should
    // read what they still need from it, such as its CoachID, before this call.
    if (m_pCurCoach == coach) m_pCurCoach = nullptr;
    coach->release();
    return true;
}

CCoachInfo* CoachLayer::getCoachListInfo(int index) const {
    if (index < 0 || index >= static_cast<int>(m_vCoachList.size())) return nullptr;
    return m_vCoachList[static_cast<std::size_t>(index)];
}

void CoachLayer::sortCoachList() {
    // std::sort needs coachlist::before to be a strict ordering, with false for two equal coaches.
    // Coaches that compare equal may change places between sorts.
    std::sort(m_vCoachList.begin(), m_vCoachList.end(), coachlist::before);
}

MenuCoach* CoachLayer::getListItem(int index) const {
    if (!m_pListMenu) return nullptr;
    // bindCoachList tags its items e + 2001 counting from 1, so the first has tag 2002. This
    // lookup and the index in onSelectCoachInfo both count from kTagListItemFirst, and the three
    // have to be changed together.
    return dynamic_cast<MenuCoach*>(m_pListMenu->getChildByTag(kTagListItemFirst + index));
}

void CoachLayer::scrollListTo(float y) {
    if (m_pListView) m_pListView->setContentOffset(eng::Point(0, y), false);
}

void CoachLayer::scrollListToTop() {
    // Offset 0 puts the container's foot at the window's: in a list longer than the window that shows its
    // last rows (on the draw tab the hidden add-coach cell among them), so the rebuilt list starts at its
    // first row instead, where the layout placed it.
    if (m_pListView) scrollListTo(m_pListView->minContainerOffset().y);
}

// Rebuilds the list items from m_vCoachList. Since old item pointers do not survive this, a caller
// can name up to three coach ids and receive their new items through the out parameters; those
// items are hidden, as for coaches that lie in a slot.
void CoachLayer::bindCoachList(MenuCoach** out1, int id1, MenuCoach** out2, int id2, MenuCoach** out3,
                               int id3) {
    if (!m_pListView || !m_pListMenu || !m_pListContainer) return;
    const int n = static_cast<int>(m_vCoachList.size());
    const coachlist::ExtraCell extra =
        m_pCapacity ? coachlist::extraCell(n, m_pCapacity->Capacity, m_pCapacity->MaxCapacity)
                    : coachlist::kNoExtraCell;
    m_bExtraCell = extra != coachlist::kNoExtraCell;
    const coachlist::Layout layout = coachlist::layout(n + (m_bExtraCell ? 1 : 0));
    m_pListView->setItemSize(kCellSize);
    m_pListView->setViewSize(eng::Size(kListViewWidth, kListView));
    m_pListView->setContentSize(eng::Size(kListViewWidth, layout.contentHeight));
    m_pListContainer->setContentSize(eng::Size(kListViewWidth, layout.contentHeight));
    m_pListContainer->setPosition(eng::Point(0, layout.containerY));
    m_pListMenu->removeAllChildrenWithCleanup(true);
    // The extra cell and the guide items were children of the menu just emptied, so their pointers
    // are simply dropped. The guide cards are children of the layer and must be removed one by
    // one.
    m_pExtraCell = nullptr;
    for (CoachItem*& card : m_pJoinGuideCard) {
        if (card) card->removeFromParentAndCleanup(true);
        card = nullptr;
    }
    for (MenuCoach*& item : m_pJoinGuideItem) item = nullptr;

    int guideCards = 0;
    float y = layout.contentHeight;
    for (int e = 1; e <= layout.cells; ++e) {
        float x = kCellSize;
        // Two cells share a row: an odd e starts a new row at x 0, an even e stands beside it.
        // Rows are filled from the top down, so five coaches and an extra cell lower y three
        // times.
        if (e % 2 == 1) {
            y -= kCellSize;
            x = 0;
        }
        // The extra cell comes after the last coach and has no entry in the vector. With five
        // coaches it is cell 6, and without the continue below the lookup would read index 5, one
        // past the end.
        if (m_bExtraCell && e == layout.cells) {
            const bool add = extra == coachlist::kAddCoachCell;
            CoachAdd* picture = CoachAdd::create(add ? CoachAdd::kAddCoach : CoachAdd::kIncreaseCapacity);
            eng::MenuItemSprite* cell = eng::MenuItemSprite::create(
                picture, nullptr, this,
                add ? menu_selector(CoachLayer::onAddCoach) : menu_selector(CoachLayer::onAddCapacity));
            if (!cell) continue;
            cell->setAnchorPoint(eng::Point(0, 0));
            cell->setPosition(eng::Point(x, y));
            m_pListMenu->addChild(cell, 2);
            m_pExtraCell = cell;
            continue;
        }
        CCoachInfo* coach = m_vCoachList[static_cast<std::size_t>(e - 1)];
        MenuCoach* item = MenuCoach::createEx(coach, this, menu_selector(CoachLayer::onSelectCoachInfo));
        if (!item) continue;
        item->setAnchorPoint(eng::Point(0, 0));
        item->setPosition(eng::Point(x, y));
        m_pListMenu->addChild(item, 2, e + 2001);
        // The guide picture is made once, from the coach that is first at that time, and later
        // rebuilds leave it alone. It gets no parent here, so the retain keeps it alive until the
        // destructor.
        if (e == 1 && !m_pGuidePicture) {
            if (CoachItem* card = CoachItem::create(coach, false)) {
                card->setAnchorPoint(eng::Point(0, 0));
                card->setPosition(m_pListView->getPosition() + eng::Point(0, 450));
                card->retain();
                m_pGuidePicture = card;
            }
        }
        const int id = coach->CoachID;
        MenuCoach** outs[] = {out1, out2, out3};
        const int ids[] = {id1, id2, id3};
        for (int k = 0; k < 3; ++k) {
            // An id of 0 marks an unused place and matches no coach. An id given without an out
            // pointer still hides its item.
            if (ids[k] == 0 || ids[k] != id) continue;
            if (outs[k]) *outs[k] = item;
            item->setVisible(false);
        }
        const int q = m_nJoinGuideQuality;
        if (q > 0 && guideCards < 3 && coach->Quality == q && coach->Rare == 1) {
            CoachItem* card = CoachItem::create(coach, false);
            if (!card) continue;
            card->setVisible(false);
            card->setAnchorPoint(eng::Point(0, 0));
            // The item lies in a menu at (0, 0) inside the container, and the container inside the
            // view, so the three positions add up to a place in the layer, where the card is a
            // child.
            card->setPosition(m_pListView->getPosition() + m_pListContainer->getPosition() +
                              item->getPosition());
            addChild(card, 3);
            m_pJoinGuideCard[guideCards] = card;
            m_pJoinGuideItem[guideCards] = item;
            if (guideCards == 0 && m_nJoinGuidePending == 1 && !m_bJoinGuideRunning) {
                // This scroll brings the first matching item to 450 above the view's foot: for y =
                // 1050 the offset is -600. It happens inside the loop, so the second and third
                // cards are placed from the container's new position without a correction.
                scrollListTo(450 - y);
                // The card stands over the item where the scroll has put it.
                card->setPosition(m_pListView->getPosition() + m_pListContainer->getPosition() +
                                  item->getPosition());
            }
            ++guideCards;
        }
    }
}

void CoachLayer::clearSelected() {
    if (!m_pListMenu) return;
    for (eng::Node* child : m_pListMenu->getChildren())
        if (auto* item = dynamic_cast<MenuCoach*>(child)) item->setSelect(false);
}

// This marks items but unmarks none. After a rebuild the items are new; on a list that was kept,
// clearSelected has to come first. Coaches are compared by pointer, so sorting the vector does no
// harm.
void CoachLayer::bindSelected() {
    if (!m_pListMenu || !m_pCurCoach) return;
    for (eng::Node* child : m_pListMenu->getChildren()) {
        auto* item = dynamic_cast<MenuCoach*>(child);
        if (item && item->getCoachInfo() == m_pCurCoach) item->setSelect(true);
    }
}

void CoachLayer::bindEnabled(int tab, CCoachInfo* reference) {
    if (!m_pListMenu) return;
    for (eng::Node* child : m_pListMenu->getChildren()) {
        auto* item = dynamic_cast<MenuCoach*>(child);
        if (!item) continue;
        // Enabling first undoes what an earlier tab or reference coach had switched off, then the
        // rule for this tab is applied.
        item->setEnabled(true);
        if (!coachlist::enabledOnTab(tab, item->getCoachInfo(), reference)) item->setEnabled(false);
    }
}

void CoachLayer::onSelectCoachInfo(eng::Ref* sender) {
    auto* item = dynamic_cast<MenuCoach*>(sender);
    if (!item) return;
    clearSelected();
    switch (m_nCurTab) {
        case kTabDetail:
            item->setSelect(true);
            m_pCurCoach = item->getCoachInfo();
            // Only the detail tab moves the selection. On the merge and strengthen tabs a tap
            // offers the item to a slot, and m_pCurCoach stays as it was for the return to the
            // detail tab.
            m_nSelectIndex = item->getTag() - kTagListItemFirst;
            bindCoachInfo0(m_pCurCoach, false);
            break;
        case kTabMerge:
            addJoinCoach(item);
            break;
        case kTabStreng:
            addStrengCoach(item);
            break;
        default:
            break;
    }
}

// ---- Tabs ----

CMenuLayer* CoachLayer::getPage(int tab) const {
    if (tab < kTabDetail || tab > kTabDraw) return nullptr;
    return m_pPages[tab - kTabDetail];
}

eng::MenuItem* CoachLayer::getTabItem(int tab) const {
    if (tab < kTabDetail || tab > kTabDraw) return nullptr;
    return m_pTabs[tab - kTabDetail];
}

void CoachLayer::onTabSelected(eng::Ref* sender) {
    auto* tab = dynamic_cast<eng::MenuItem*>(sender);
    // Taps before the first list has arrived, and taps on the open tab, end here. onTabSelectedTag
    // has neither guard, so calling it directly for the open tab empties the slots and binds the
    // page again.
    if (!tab || !m_bLoaded || tab->getTag() == m_nCurTab) return;
    onTabSelectedTag(tab->getTag());
}

void CoachLayer::emptySlots() {
    for (eng::Array* slots : {m_pJoinList, m_pStrengList}) {
        for (eng::Ref* ref : *slots) {
            auto* move = dynamic_cast<CaochMoveInfo*>(ref);
            if (!move) continue;
            // Both pointers are plain ones, so the hidden item is shown again and the card taken
            // off the page while the record still names them; the records are dropped afterwards.
            if (move->getListItem()) move->getListItem()->setVisible(true);
            if (move->getSlotItem()) move->getSlotItem()->removeFromParentAndCleanup(true);
        }
        slots->removeAllObjects();
    }
}

void CoachLayer::onTabSelectedTag(int tag) {
    if (tag < kTabDetail || tag > kTabDraw) return;
    for (int i = 0; i < 4; ++i) {
        const bool chosen = kTabDetail + i == tag;
        if (auto* item = dynamic_cast<eng::MenuItemSprite*>(m_pTabs[i]))
            item->setNormalImage(frameSprite(eng::boundedFormat("coach_tab%d_%d.png", i, chosen ? 1 : 0)));
        if (m_pPages[i]) m_pPages[i]->setVisible(chosen);
    }
    m_nCurTab = tag;
    // The slots are emptied before the new page is bound, so coaches left in the old page's slots
    // are visible in the list again. bindEnabled at the end can then work without a reference
    // coach.
    emptySlots();
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    if (m_pExtraCell) m_pExtraCell->setVisible(tag == kTabDetail);
    switch (tag) {
        case kTabDetail:
            bindCoachInfo0(nullptr, false);
            clearSelected();
            bindSelected();
            break;
        case kTabMerge:
            // These sheets are loaded when the tab is opened, ahead of the call that fills the
            // page, so that their frames can be found by name.
            for (const char* sheet : {"coach_join.plist", "join_lightning.plist"})
                frames->addSpriteFramesWithFile(sheet);
            clearSelected();
            bindCoachInfo1();
            break;
        case kTabStreng:
            for (const char* sheet : {"g_common.plist", "coach_ani_streng.plist", "join_lightning.plist"})
                frames->addSpriteFramesWithFile(sheet);
            clearSelected();
            bindCoachInfo2();
            break;
        default:
            clearSelected();
            bindCoachInfo3();
            break;
    }
    bindEnabled(tag, nullptr);
}

void CoachLayer::onJoinCoachBtn(eng::Ref*) {
    ui::audio().playPressEffect();
    // The tab change empties the slots but leaves m_pCurCoach alone, so the coach from the detail
    // page can be looked up afterwards and put into a slot. Without a selected coach the page
    // opens with empty slots.
    onTabSelectedTag(kTabMerge);
    for (eng::Node* child : m_pListMenu->getChildren()) {
        auto* item = dynamic_cast<MenuCoach*>(child);
        if (item && m_pCurCoach && item->getCoachInfo() == m_pCurCoach) {
            addJoinCoach(item);
            break;
        }
    }
}

void CoachLayer::onStrengCoachBtn(eng::Ref*) {
    ui::audio().playPressEffect();
    // The tab must change before the coach is added, because the change would empty the slot
    // again.
    onTabSelectedTag(kTabStreng);
    for (eng::Node* child : m_pListMenu->getChildren()) {
        auto* item = dynamic_cast<MenuCoach*>(child);
        if (item && m_pCurCoach && item->getCoachInfo() == m_pCurCoach) {
            addStrengCoach(item);
            break;
        }
    }
}

// ---- Capacity and shops ----

void CoachLayer::stackShop(int kind) {
    IGame* game = IGame::get();
    if (!game || !game->m_pGameDelegate) return;
    BaseLayer* shop = game->m_pGameDelegate->getShopLayer(static_cast<enSHOP_TYPE>(kind));
    // A null shop (one not in this build) opens nothing.
    if (shop) AddTopLayer(shop, kEntranceSlide, nullptr, true);
}

void CoachLayer::onAddCapacity(eng::Ref*) {
    ui::audio().playPressEffect();
    if (!m_pCapacity) return;
    const std::string text = coachlist::formatInt(StringUtils::getStringByKey("Coach_AddCapacity_Tip"),
                                                  m_pCapacity->IncreasePrice);
    // Nothing is bought yet. The request goes out from addCapacitySure, and its reply arrives in
    // increaseCapacityCallback, so declining leaves nothing to undo.
    showMustDialog(text.c_str(), callfuncOU_selector(CoachLayer::addCapacitySure),
                   callfuncOU_selector(CoachLayer::addCapacityCancel), true);
}

void CoachLayer::addCapacitySure(eng::Ref*, unsigned int) {
    Coach::instance()->increaseCapacity();
}

void CoachLayer::addCapacityCancel(eng::Ref*, unsigned int) {}

void CoachLayer::onAddCoach(eng::Ref*) {
    ui::audio().playPressEffect();
    stackShop(SHOP_TYPE_COACH);
}

void CoachLayer::onOpenShop(eng::Ref*, unsigned int) {
    stackShop(SHOP_TYPE_MEDAL);
}

float CoachLayer::drawCellWidth() const {
    return Global::getScaleX() * kDrawCell;
}
