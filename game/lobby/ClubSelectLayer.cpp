// The club list dialog.
#include "game/lobby/ClubSelectLayer.h"

#include <algorithm>

#include "engine/base/Array.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/ClubLayer.h"
#include "game/platform/StringUtils.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/ControlWidgets.h"

namespace {

// Lists the clubs in a table and lets the player open a club's page or join it. Entering the scene
// registers two notification observers and asks Club for the list; the answer replaces the
// retained array m_pClubs and the table is updated from it. A row's buttons carry a pointer to the
// club's id, which the press handlers read back. A join is sent at once for a player without a
// club and after a confirmation otherwise; its answer closes the dialog or shows a message.
const eng::Color3B kWhite(255, 255, 255);

eng::Scale9Sprite* plate(const char* name) {
    return eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// A control button of the picture's own size (a button sizes its pictures to its caption otherwise).
ScrollableButton2* pictureButton(const char* normal, const char* disabled = nullptr) {
    eng::Scale9Sprite* picture = plate(normal);
    if (!picture) return nullptr;
    const eng::Size size = picture->getContentSize();
    ScrollableButton2* button = ScrollableButton2::create(picture);
    if (!button) return nullptr;
    if (disabled) button->setBackgroundSpriteForState(plate(disabled), eng::kControlStateDisabled);
    // Set from the picture, so a picture of 120 x 50 gives a button of 120 x 50.
    button->setPreferredSize(size);
    return button;
}

// The pointer was stored by tableCellAtIndex and leads into a ClubInfo of the list, so callers
// read or copy the id at once. Null when the sender is no node or carries no data.
const int* clubIdOf(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    return node ? static_cast<const int*>(node->getUserData()) : nullptr;
}

}  // namespace

ClubSelectLayer* ClubSelectLayer::create(bool fromHall) {
    auto* layer = new ClubSelectLayer(fromHall);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ClubSelectLayer::~ClubSelectLayer() {
    Reset();
}

bool ClubSelectLayer::init() {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("club.plist");
    if (!CDlgBaseRank::init("club_slt_title.png")) return false;
    // With no tabs the title stands in the board's top: the list begins below it.
    const eng::Size view = GetViewSize();
    // A list 600 high becomes 500 high; one lower than the band becomes 0 and not negative.
    SetViewSize(eng::Size(view.width, std::max(0.0f, view.height - kTitleBand)));
    return true;
}

void ClubSelectLayer::onEnter() {
    CDlgBaseRank::onEnter();
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    nc.addObserver(this, &ClubSelectLayer::getClubListCallback, "ClubSelectLayer::getClubListCallback");
    nc.addObserver(this, &ClubSelectLayer::addClubCallback, "ClubSelectLayer::addClubCallback");
    // Asked last, so that both observers are in place before an answer can come. Entering again
    // asks again.
    Club::instance()->getClubList();
}

void ClubSelectLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    CDlgBaseRank::onExit();
}

// Gives up the reference taken in getClubListCallback. With the pointer null a second call does
// nothing, and the table counts no rows.
void ClubSelectLayer::Reset() {
    // The list of an earlier answer goes with it: rows read only the list they were built from.
    if (m_pClubs) m_pClubs->release();
    m_pClubs = nullptr;
}

ClubInfo* ClubSelectLayer::getClub(unsigned int index) const {
    return m_pClubs ? m_pClubs->at<ClubInfo>(index) : nullptr;
}

// Six rows fill the view: a view 480 high gives rows 80 high.
eng::Size ClubSelectLayer::tableCellSizeForIndex(MyTableView* table, unsigned int) {
    const eng::Size view = table ? table->getViewSize() : eng::Size(0, 0);
    return eng::Size(view.width, view.height / kVisibleRows);
}

unsigned int ClubSelectLayer::numberOfCellsInTableView(MyTableView*) {
    return m_pClubs ? static_cast<unsigned int>(m_pClubs->count()) : 0;
}

void ClubSelectLayer::tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) {
    ClubInfo* club = getClub(index);
    if (!cell || !club) return;
    // The player's own club keeps its row, but its view button is hidden and its join button
    // disabled.
    const bool own = club->ClubID == Global::instance()->UserInfo->ClubID;
    const float y = size.height / 2;
    eng::Sprite* logo = eng::Sprite::create();
    logo->setAnchorPoint(eng::Point(0, 0));
    logo->setPosition(7.5f, 7.5f);
    Club::instance()->bindClubLogoSprite(club->ClubID, logo);
    logo->setScale(0.75f);
    cell->addChild(logo, 1, kTagLogo);
    if (eng::LabelTTF* name = eng::LabelTTF::create(club->Name, "Arial", 30)) {
        name->setAnchorPoint(eng::Point(0, 0.5f));
        name->setPosition(100, y);
        name->setColor(kWhite);
        cell->addChild(name, 1, kTagName);
    }
    if (eng::LabelTTF* members =
            eng::LabelTTF::create(std::to_string(club->MemberCount) + "人", "Arial", 30)) {
        members->setAnchorPoint(eng::Point(0, 0.5f));
        members->setPosition(450, y);
        members->setColor(kWhite);
        cell->addChild(members, 1, kTagMembers);
    }
    if (ScrollableButton2* view = pictureButton("club_show_0.png")) {
        view->setAnchorPoint(eng::Point(1, 0.5f));
        // The anchor is the right middle, so x is the button's right edge: in a row 900 wide this
        // one ends at 680 and the join button at 870.
        view->setPosition(size.width - 220, y);
        view->setTouchPriority(getTouchPriority());
        // A pointer into the ClubInfo and not a copy of the id, so it depends on m_pClubs still
        // holding that list.
        view->setUserData(&club->ClubID);
        view->addTargetWithActionForControlEvents(this, cccontrol_selector(ClubSelectLayer::onShowClub),
                                                  eng::kControlEventTouchUpInside);
        view->setVisible(!own);
        cell->addChild(view, 1, kTagView);
    }
    if (ScrollableButton2* join = pictureButton("club_add_0.png", "club_add_2.png")) {
        join->setAnchorPoint(eng::Point(1, 0.5f));
        join->setPosition(size.width - 30, y);
        join->setTouchPriority(getTouchPriority());
        join->setUserData(&club->ClubID);
        join->addTargetWithActionForControlEvents(this, cccontrol_selector(ClubSelectLayer::onAddClub),
                                                  eng::kControlEventTouchUpInside);
        join->setEnabled(!own);
        cell->addChild(join, 1, kTagJoin);
    }
}

void ClubSelectLayer::getClubListCallback(eng::Ref* object) {
    hideWaitingProcess(false);
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    if (info->success) {
        Reset();
        m_pClubs = dynamic_cast<eng::Array*>(info->getData());
        // Kept beyond this callback until Reset releases it. Data that is no array leaves the list
        // null and the table empty.
        if (m_pClubs) m_pClubs->retain();
    } else {
        showInfoDialog("%s", info->message);
    }
    UpdateTableView();
}

void ClubSelectLayer::onShowClub(eng::Ref* sender, unsigned int) {
    const int* id = clubIdOf(sender);
    if (!id) return;
    ui::audio().playPressEffect();
    if (ClubLayer* page = ClubLayer::create(*id)) AddTopLayer(page, kEntranceSlide, nullptr, true);
}

void ClubSelectLayer::onAddClub(eng::Ref* sender, unsigned int) {
    const int* id = clubIdOf(sender);
    if (!id) return;
    ui::audio().playPressEffect();
    // Copied because onChangeSure is not told the club, and the list may be replaced before the
    // player answers.
    m_nChosenClub = *id;
    // An id below 1 means no club to leave, so no question is asked.
    if (Global::instance()->UserInfo->ClubID < 1) {
        showWaitingProcess(0.1f, 15, nullptr);
        Club::instance()->addClub(m_nChosenClub);
        return;
    }
    showMustDialog(StringUtils::getStringByKey("Club_Change_Tip"),
                   static_cast<SEL_DialogHandler>(&ClubSelectLayer::onChangeSure),
                   static_cast<SEL_DialogHandler>(&CTopLayer::onBaseCancel), true);
}

void ClubSelectLayer::onChangeSure(eng::Ref*, unsigned int) {
    showWaitingProcess(1, 25, nullptr);
    Club::instance()->addClub(m_nChosenClub);
}

void ClubSelectLayer::addClubCallback(eng::Ref* object) {
    hideWaitingProcess(false);
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    if (info->success)
        CloseLayer();
    else
        showInfoDialog("%s", info->message);
    UpdateTableView();
}
