// The club guide scene.
#include "game/lobby/ClubGuideScene.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/MainScene.h"
#include "game/platform/AudioEngine.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/UserManage.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/ControlWidgets.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

// Shows a map of regions with a scrolling list of clubs, and lets the user join the chosen one. On
// entering, the scene asks for the club list; the answer arrives as a notification, is retained
// and fills the table. Choosing a row goes through onShow, which tints the club's region, places
// the marker and fills the info panel, itself built on first use. Joining is a second request,
// whose answer opens a guide that leads back to the hall. Later steps find the panel's parts by
// tag, so the tags tie the methods together.
const eng::Color3B ClubGuideScene::kRegionTint(244, 245, 5);
const eng::Color3B ClubGuideScene::kRowChosen(105, 105, 105);

namespace {

const char kSheet[] = "clubguide.plist";
const char kTexture[] = "clubguide.pvr.ccz";
const char kFont[] = "fonts/club_guide.fnt";
const eng::Color3B kWhite(255, 255, 255);
// The club-guide bit of the user's trigger status.
constexpr int kTriggerClubGuide = 4;
constexpr float kMapShiftPerScale = 400;

struct Region {
    eng::Point marker;  // on the map, from its lower left corner
    const char* text;
};

// Regions 1..35 of the map.
const Region kRegionTable[ClubGuideScene::kRegions] = {
    {eng::Point(790, 370), "朦朦胧胧，似真似幻，只因身在“帝都”雾霾中！"},
    {eng::Point(800, 356), "天津麻花，狗不理包子！"},
    {eng::Point(845, 250), "浪奔浪流……上海滩谁都能混滴！"},
    {eng::Point(822, 270), "上有天堂，下有苏杭！"},
    {eng::Point(812, 312), "一山一水一圣人，来碗煎饼卷大葱！"},
    {eng::Point(830, 220), "没错，这里就是传说中“江浙沪包邮”的三大圣地之一！"},
    {eng::Point(798, 260), "五岳归来不看山，黄山归来不看岳！"},
    {eng::Point(805, 180), "我是厦大的！额？你是吓大的？"},
    {eng::Point(777, 205), "南昌起义，革命圣地！"},
    {eng::Point(750, 155), "那个春天，有一位老人在中国的南海边画了一个圈！"},
    {eng::Point(700, 155), "桂林山水甲天下！"},
    {eng::Point(760, 145), "岂有此理！——来自TVB武侠剧"},
    {eng::Point(750, 140), "么么哒，为什么我只想到澳门葡挞！"},
    {eng::Point(695, 230), "有美女，有温度；有火锅，有火炉，逛街、爬山两不误。"},
    {eng::Point(640, 240), "喝碗儿盖碗茶，搓会小麻将，看点儿歪录像！"},
    {eng::Point(630, 165), "最后的净土——香格里拉！"},
    {eng::Point(740, 200), "湖南卫视，快乐大本营！"},
    {eng::Point(742, 250), "一碗热干面，再来一根辣鸭脖，萌萌哒！"},
    {eng::Point(680, 190), "国酒茅台！"},
    {eng::Point(716, 105), "阳光沙滩，三亚度假！"},
    {eng::Point(776, 345), "上班在北京，下班回河北！"},
    {eng::Point(755, 280), "天下武功出少林！"},
    {eng::Point(705, 280), "叼个肉夹馍，再去看看兵马俑！"},
    {eng::Point(900, 410), "我家就在东北，松花江上啊！"},
    {eng::Point(860, 380), "国际大都市铁岭，是在辽宁吧？！"},
    {eng::Point(920, 465), "大森林，大雪原，大江河，大油井，当然还有东北大米！"},
    {eng::Point(740, 325), "煤老板出没，请注意！"},
    {eng::Point(675, 318), "河套平原，塞上江南！"},
    {eng::Point(570, 300), "长江、黄河的源头！"},
    {eng::Point(626, 340), "兰州拉面，酒泉卫星！"},
    {eng::Point(770, 415), "风吹草低见牛羊……"},
    {eng::Point(460, 380), "买买提大叔，请给我来一车切糕！"},
    {eng::Point(470, 246), "吃了牦牛骨髓壮骨粉，让你一步登上布达拉宫！"},
    {eng::Point(840, 150), "我爱台妹，台妹爱我！"},
    {eng::Point(850, 185), "海风吹过小岛，渔船满载而归！"},
};

eng::Sprite* frameSprite(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

eng::Scale9Sprite* panel(const char* name, const eng::Size& size) {
    eng::Scale9Sprite* p = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty(name);
    if (p) p->setContentSize(size);
    return p;
}

}  // namespace

eng::Scene* ClubGuideScene::scene() {
    return InScene(create());
}

ClubGuideScene* ClubGuideScene::create() {
    auto* layer = new ClubGuideScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ClubGuideScene::~ClubGuideScene() {
    // A scene that received no list, or whose init failed, has nothing to release.
    if (m_pClubs) m_pClubs->release();
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    // Dropping the sprite frames does not drop the sheet's picture, so the texture is looked up
    // and removed from its own cache.
    if (eng::Texture2D* texture = textures ? textures->textureForKey(kTexture) : nullptr)
        textures->removeTexture(texture);
}

// Turns a province id into a region number from 1 to kRegions, or 0 for no region. One or two
// digits are accepted, so "7" and "07" both give 7, while "", "00", "7a" and "007" give 0. The
// length and digit tests come first, so atoi cannot meet a sign, a space or a number too large for
// it.
int ClubGuideScene::regionOf(const std::string& provinceId) {
    if (provinceId.empty() || provinceId.size() > 2) return 0;
    for (char c : provinceId)
        if (c < '0' || c > '9') return 0;
    const int id = std::atoi(provinceId.c_str());
    return id >= 1 && id <= kRegions ? id : 0;
}

std::string ClubGuideScene::getTitle(const std::string& provinceId) {
    const int id = regionOf(provinceId);
    // An unknown province gives an empty text, which blanks the line in the info panel.
    return id ? kRegionTable[id - 1].text : "";
}

// The point is measured from the map's corner, not the screen's; onShow adds the corner and the
// shift. Without a region the result is the origin, and onShow hides the marker in that case.
eng::Point ClubGuideScene::getPointPosition(const std::string& provinceId) {
    const int id = regionOf(provinceId);
    return id ? kRegionTable[id - 1].marker : eng::Point(0, 0);
}

bool ClubGuideScene::init() {
    if (!BaseScene::init()) return false;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    const eng::Rect visible = VisibleRect::getVisibleRect();
    m_fShift = (Global::getScaleX() - 1) * kMapShiftPerScale;
    // The map and its regions share this corner, and onShow repeats the same sum for the marker. A
    // change here has to be made there too, or the marker leaves its region.
    const eng::Point corner = VisibleRect::leftBottom() + eng::Point(m_fShift, 0);

    eng::Sprite* map = eng::Sprite::create("clubguide_bg.jpg");
    if (!map) map = eng::Sprite::create();
    map->setAnchorPoint(eng::Point(0, 0));
    map->setPosition(corner);
    addChild(map, 0);
    for (int id = 1; id <= kRegions; ++id) {
        char name[16];
        // The frames are named with two digits, from "01.png" on, so ids below 10 need a leading
        // zero.
        if (id < 10)
            std::snprintf(name, sizeof name, "0%d.png", id);
        else
            std::snprintf(name, sizeof name, "%d.png", id);
        eng::Sprite* region = frameSprite(name);
        region->setAnchorPoint(eng::Point(0, 0));
        // Every region gets the same position, so its place on the map has to come from the frame
        // itself. The tag holds the id, which is how onShow finds the region to tint.
        region->setPosition(corner);
        addChild(region, 1, kTagRegionBase + id);
    }

    eng::Sprite* title = frameSprite("clubguide_title2.png");
    title->setAnchorPoint(eng::Point(0.5f, 1));
    title->setPosition(VisibleRect::top() + eng::Point(0, -70));
    addChild(title, 2);

    // The panel leaves 60 above and 20 below: on a visible area 720 high it is 640 high, with its
    // top at 660 and its bottom at 20.
    m_pListPanel = panel("clubguide_bg.png", eng::Size(270, visible.size.height - 80));
    if (!m_pListPanel) return false;
    m_pListPanel->setAnchorPoint(eng::Point(0, 1));
    m_pListPanel->setPosition(visible.getMinX() + 3, visible.getMaxY() - 60);
    addChild(m_pListPanel, 2);

    const eng::Rect box = m_pListPanel->boundingBox();
    // The handlers are named after the way the content moves, not after the arrow. The upper arrow
    // calls onDown, which moves the rows down and brings earlier clubs into view; the lower arrow
    // calls onUp.
    MyMenuItemSprite* up = MyMenuItemSprite::create(frameSprite("clubguide_up.png"), nullptr, nullptr, this,
                                                    menu_selector(ClubGuideScene::onDown));
    MyMenuItemSprite* down = MyMenuItemSprite::create(frameSprite("clubguide_down.png"), nullptr, nullptr,
                                                      this, menu_selector(ClubGuideScene::onUp));
    if (!up || !down) return false;
    up->setAnchorPoint(eng::Point(0.5f, 1));
    up->setPosition(box.getMidX(), box.getMaxY() - 12);
    down->setAnchorPoint(eng::Point(0.5f, 0));
    down->setPosition(box.getMidX(), box.getMinY() + 12);
    AddMenuItem(up, 3, -1);
    AddMenuItem(down, 3, -1);
    // The arrows and the join button stand on the list's and the club's panels.
    reorderChild(GetMenu(), 6);
    setKeypadEnabled(true);
    return true;
}

void ClubGuideScene::onEnter() {
    BaseScene::onEnter(0);
    AudioEngine::shareAudioEngine()->playBgMusic(1);
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    nc.addObserver(this, &ClubGuideScene::getClubListCallback, "ClubGuideScene::getClubListCallback");
    nc.addObserver(this, &ClubGuideScene::addClubCallback, "ClubGuideScene::addClubCallback");
    // The request follows the registration, so even an immediate answer finds its observer.
    Club::instance()->getClubList();
}

void ClubGuideScene::onExit() {
    // Observers are removed on every exit and added on every entry, so an answer that comes after
    // leaving does not reach this scene.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    BaseScene::onExit();
}

void ClubGuideScene::getClubListCallback(eng::Ref* object) {
    hideWaitingProcess(false);
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    if (!info->success) {
        // The message is passed as an argument, not as the format, so a percent sign in it is
        // printed as it stands.
        showInfoDialog("%s", info->message);
        return;
    }
    auto* clubs = dynamic_cast<eng::Array*>(info->getData());
    if (!clubs) return;
    // Retaining the new list before releasing the old one keeps it alive even when both are the
    // same array.
    clubs->retain();
    if (m_pClubs) m_pClubs->release();
    m_pClubs = clubs;
    m_nClubCount = static_cast<int>(clubs->count());
    // An empty list leaves the table as it is, and the arrows then do nothing because they test
    // this count.
    if (m_nClubCount < 1) return;

    const eng::Size panelSize = m_pListPanel->getContentSize();
    m_fListWidth = panelSize.width - 20;
    m_fListHeight = panelSize.height - 80;
    m_fCellWidth = m_fListWidth;
    // The row height comes from the list height, so exactly kVisibleRows rows fit. These sizes
    // must be set before the table is created or reloaded, since its size callback returns them.
    m_fRowHeight = m_fListHeight / kVisibleRows;
    // On a later answer the existing table is refilled, so there is just one table and its
    // position is kept.
    if (m_pTable) {
        m_pTable->reloadData();
        return;
    }
    m_pTable = MyTableView::create(this, eng::Size(m_fListWidth, m_fListHeight));
    if (!m_pTable) return;
    m_pTable->setDelegate(static_cast<MyTableViewDelegate*>(this));
    m_pTable->setDirection(MyScrollView::kDirectionVertical);
    // Filling from the top puts club 0 in the uppermost row; the limits in onDown and onUp depend
    // on this order.
    m_pTable->setVerticalFillOrder(MyTableView::kFillTopDown);
    m_pTable->setItemSize(m_fRowHeight);
    m_pTable->setAnchorPoint(eng::Point(0, 0));
    const eng::Rect box = m_pListPanel->boundingBox();
    // The margins match the sizes above: 10 on either side of the list, and 40 above and below it
    // for the arrows.
    m_pTable->setPosition(box.getMinX() + 10, box.getMinY() + 40);
    m_pTable->setTouchPriority(getTouchPriority() - 1);
    addChild(m_pTable, 5);
    m_pTable->reloadData();
}

ClubInfo* ClubGuideScene::clubAt(unsigned int index) const {
    return m_pClubs ? m_pClubs->at<ClubInfo>(index) : nullptr;
}

eng::Size ClubGuideScene::tableCellSizeForIndex(MyTableView*, unsigned int) {
    return eng::Size(m_fCellWidth, m_fRowHeight);
}

unsigned int ClubGuideScene::numberOfCellsInTableView(MyTableView*) {
    return static_cast<unsigned int>(m_nClubCount);
}

// Builds the row for one club, reusing a cell that scrolled out of view when there is one. A
// reused cell still carries another club's button and name, so it is emptied first. When the index
// has no club, the cell is returned blank.
MyTableViewCell* ClubGuideScene::tableCellAtIndex(MyTableView* table, unsigned int index) {
    MyTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = MyTableViewCell::create();
    ClubInfo* club = clubAt(index);
    if (!cell || !club) return cell;
    const eng::Point middle(m_fCellWidth / 2, m_fRowHeight / 2);
    if (ScrollableButton2* button = ScrollableButton2::create(
            panel("clubguide_btn_0.png", eng::Size(m_fCellWidth, m_fRowHeight - 6)))) {
        button->setPreferredSize(eng::Size(m_fCellWidth, m_fRowHeight - 6));
        button->setCascadeColorEnabled(true);
        button->setAnchorPoint(eng::Point(0.5f, 0.5f));
        button->setPosition(middle);
        button->setTouchPriority(getTouchPriority());
        // The row keeps a pointer to the id inside the club object, not a copy, so the club list
        // has to outlive the rows that point into it.
        button->setUserData(&club->ClubID);
        button->addTargetWithActionForControlEvents(this, cccontrol_selector(ClubGuideScene::onSelectClub),
                                                    eng::kControlEventTouchUpInside);
        // The colour goes by club id, not by row, so a chosen club that scrolls out and back is
        // dark again in whichever cell it gets.
        button->setColor(m_bRowChosen && club->ClubID == m_nSelectedClub ? kRowChosen : kWhite);
        cell->addChild(button, 0, kTagRowButton);
    }
    if (eng::LabelBMFont* name = eng::LabelBMFont::create(Club::withoutClubWord(club->Name), kFont)) {
        name->setPosition(middle);
        cell->addChild(name, 1, kTagRowName);
    }
    // Building the first row while nothing is chosen selects its club, so the info panel opens
    // without a tap. The flag is set before onShow and keeps later rebuilds of row 0 from
    // overriding the user's choice.
    if (index == 0 && !m_bRowChosen) {
        m_bRowChosen = true;
        m_nSelectedClub = club->ClubID;
        colourRows();
        onShow(club->ClubID);
    }
    return cell;
}

// Repaints just the rows in use; the others take their colour from tableCellAtIndex when they are
// built.
void ClubGuideScene::colourRows() {
    if (!m_pTable) return;
    for (MyTableViewCell* cell : m_pTable->usedCells()) {
        auto* button = dynamic_cast<eng::ControlButton*>(cell->getChildByTag(kTagRowButton));
        const int* id = button ? static_cast<const int*>(button->getUserData()) : nullptr;
        if (button) button->setColor(id && *id == m_nSelectedClub ? kRowChosen : kWhite);
    }
}

void ClubGuideScene::onSelectClub(eng::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    const int* id = button ? static_cast<const int*>(button->getUserData()) : nullptr;
    if (!id) return;
    m_bRowChosen = true;
    m_nSelectedClub = *id;
    colourRows();
    // Colours the tapped button directly as well, which does not depend on colourRows reaching its
    // cell.
    if (auto* chosen = dynamic_cast<eng::ControlButton*>(button)) chosen->setColor(kRowChosen);
    onShow(m_nSelectedClub);
}

// Builds the parts of the info panel once and leaves them blank for onShow to fill. Offsets count
// from the panel's lower right corner: the panel covers -300 to 0 across, so the join button at
// -150 is centred, and the text box, 250 wide from -270, ends at -20.
void ClubGuideScene::buildInfoPanel() {
    const eng::Point corner = VisibleRect::rightBottom() + eng::Point(-20, 30);
    eng::Scale9Sprite* info = panel("clubguide_bg.png", eng::Size(300, 260));
    // Leaving before the tagged panel is added means that the next onShow tries again, because it
    // looks for that tag.
    if (!info) return;
    info->setAnchorPoint(eng::Point(1, 0));
    info->setPosition(corner);
    // Over the map's regions, which reach to the panel's corner of the screen.
    addChild(info, 3, kTagInfoPanel);
    eng::Sprite* logoFrame = frameSprite("clubguide_logo_bg.png");
    logoFrame->setAnchorPoint(eng::Point(1, 0));
    logoFrame->setPosition(corner + eng::Point(-200, 225));
    addChild(logoFrame, 4, kTagLogoFrame);
    if (eng::LabelBMFont* name = eng::LabelBMFont::create("", kFont)) {
        name->setAnchorPoint(eng::Point(0, 0.5f));
        name->setPosition(logoFrame->getPosition() + eng::Point(25, 25));
        addChild(name, 4, kTagName);
    }
    eng::Sprite* marker = frameSprite("clubguide_point.png");
    // Hidden until onShow knows a region to point at. Its depth of 2 keeps it over the regions and
    // under the info panel.
    marker->setVisible(false);
    addChild(marker, 2, kTagMarker);
    MyMenuItemSprite* join = MyMenuItemSprite::create(frameSprite("clubguide_add_0.png"), nullptr, nullptr,
                                                      this, menu_selector(ClubGuideScene::onAddClub));
    if (join) {
        join->setAnchorPoint(eng::Point(0.5f, 0));
        join->setPosition(corner + eng::Point(-150, 30));
        AddMenuItem(join, 4, kTagJoin);
    }
    if (eng::LabelTTF* text =
            eng::LabelTTF::create("", "Arial", 28, eng::Size(250, 120), eng::TextHAlignment::Left)) {
        text->setAnchorPoint(eng::Point(0, 1));
        text->setPosition(corner + eng::Point(-270, 210));
        text->setColor(kWhite);
        addChild(text, 4, kTagText);
    }
}

void ClubGuideScene::onShow(int clubId) {
    // Cleared before the search, so an id that is not in the list leaves no club selected and
    // onAddClub does nothing.
    m_pSelected = nullptr;
    if (m_pClubs)
        for (eng::Ref* ref : *m_pClubs) {
            auto* club = dynamic_cast<ClubInfo*>(ref);
            if (club && club->ClubID == clubId) {
                m_pSelected = club;
                break;
            }
        }
    if (!m_pSelected) return;
    // The old region is reset before the new one is looked up, so two regions are never tinted at
    // once, and a club without a region leaves the map plain.
    if (m_pRegion) m_pRegion->setColor(kWhite);
    const int region = regionOf(m_pSelected->ProvinceID);
    m_pRegion = region ? dynamic_cast<eng::Sprite*>(getChildByTag(kTagRegionBase + region)) : nullptr;
    if (m_pRegion) m_pRegion->setColor(kRegionTint);

    if (!getChildByTag(kTagInfoPanel)) buildInfoPanel();
    eng::Node* logoFrame = getChildByTag(kTagLogoFrame);
    // The logo is made anew for each club, while the frame, name, text and marker are reused.
    removeChildByTag(kTagLogo);
    if (logoFrame) {
        eng::Sprite* logo = eng::Sprite::create();
        logo->setAnchorPoint(eng::Point(1, 0));
        logo->setPosition(logoFrame->getPosition() + eng::Point(-7, 7));
        Club::instance()->bindClubLogoSprite(m_pSelected->ClubID, logo);
        logo->setScale(0.6f);
        addChild(logo, 5, kTagLogo);
    }
    if (auto* name = dynamic_cast<eng::LabelBMFont*>(getChildByTag(kTagName)))
        name->setString(Club::withoutClubWord(m_pSelected->Name));
    if (auto* text = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagText)))
        text->setString(getTitle(m_pSelected->ProvinceID));
    if (eng::Node* marker = getChildByTag(kTagMarker)) {
        marker->setVisible(m_pRegion != nullptr);
        // For region 1, marked at (790, 370), and a shift of 80, the marker stands 870 right of
        // and 370 above the screen's lower left corner.
        if (m_pRegion)
            marker->setPosition(VisibleRect::leftBottom() + getPointPosition(m_pSelected->ProvinceID) +
                                eng::Point(m_fShift, 0));
    }
}

void ClubGuideScene::onDown(eng::Ref*) {
    if (m_nClubCount < 1 || !m_pTable) return;
    ui::audio().playPressEffect();
    const float y = m_pTable->getContentOffset().y;
    // The offset is lowest when the first row is at the top. With 5 visible rows, 8 clubs and rows
    // 80 high that is (5 - 8) * 80 = -240, so at -240 there is nothing earlier to show. From -160
    // one press moves the list to -240.
    if ((kVisibleRows - m_nClubCount) * m_fRowHeight >= y) return;
    m_pTable->setContentOffset(eng::Point(0, y - m_fRowHeight), true);
}

void ClubGuideScene::onUp(eng::Ref*) {
    if (m_nClubCount < 1 || !m_pTable) return;
    ui::audio().playPressEffect();
    const float y = m_pTable->getContentOffset().y;
    // An offset of 0 shows the end of the list. A list shorter than the window rests above 0, so
    // it does not move either.
    if (y >= 0) return;
    m_pTable->setContentOffset(eng::Point(0, y + m_fRowHeight), true);
}

void ClubGuideScene::onAddClub(eng::Ref*) {
    if (!m_pSelected) return;
    ui::audio().playPressEffect();
    // Disabled before the request goes out, so a second tap cannot send another one;
    // addClubCallback enables it again.
    if (eng::MenuItem* join = MenuItem(kTagJoin)) join->setEnabled(false);
    Club::instance()->addClub(m_pSelected->ClubID);
    showWaitingProcess(1, 25, nullptr);
}

void ClubGuideScene::addClubCallback(eng::Ref* object) {
    hideWaitingProcess(false);
    // Done before the answer is examined, so the user can try again after a refusal.
    if (eng::MenuItem* join = MenuItem(kTagJoin)) join->setEnabled(true);
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    if (!info->success) {
        showInfoDialog("%s", info->message);
        return;
    }
    CRichColorLabel* title = CRichColorLabel::create("Arial", 30);
    CRichColorLabel* text = CRichColorLabel::create("Arial", 30);
    if (!title || !text) return;
    title->AddString("成功加入", kWhite, 0);
    // The name is looked up through the user's own record, not the selected row, so that record
    // must already hold the new club here.
    title->AddString(Club::instance()->getClubName(Global::instance()->UserInfo->ClubID).c_str(), kRegionTint,
                     0);
    title->AddString("俱乐部", kRegionTint, 0);
    title->AddString("，开始您的", kWhite, 0);
    text->AddString("联赛旅程吧！", kWhite, 0);
    // The next button of the tip has no action of its own, and a button that does nothing has no place:
    // only the start button is made.
    GuideLayer* guide = GuideLayer::create(BROKER_RIGHT, title, text,
                                           static_cast<SEL_DialogHandler>(&ClubGuideScene::onGuide_0),
                                           nullptr, "guide_start_0.png", "guide_next_0.png");
    if (!guide) return;
    guide->m_bKeepOpen = true;
    AddTopLayer(guide, kEntranceNone, nullptr, true);
    guide->setTag(kTagGuide);
}

void ClubGuideScene::onGuide_0(eng::Ref*, unsigned int) {
    UserManage::instance()->updateTriggerStatus(kTriggerClubGuide, true);
    // Set before backToHall creates the hall, so the flag is already there while the hall is being
    // built.
    Global::instance()->ClubGuideToLeague = true;
    backToHall();
}

void ClubGuideScene::backToHall() {
    eng::Scene* hall = MainScene::scene(false);
    // Without a new hall the guide scene stays on screen; without a transition the hall replaces
    // it directly.
    if (!hall) return;
    eng::Scene* slide = eng::TransitionSlideInL::create(MainScene::kSlideSeconds, hall);
    eng::Director::getInstance()->replaceScene(slide ? slide : hall);
}

bool ClubGuideScene::baseKeyBackClicked() {
    // Leaving by this way sets neither the trigger status nor the league flag, which only the
    // guide's start button does.
    backToHall();
    return false;
}
