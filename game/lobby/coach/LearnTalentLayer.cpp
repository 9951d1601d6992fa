// The talent dialog.
#include "game/lobby/coach/LearnTalentLayer.h"

#include <string>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/coach/LearnListener.h"
#include "game/platform/AudioEngine.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Coach.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/UserManage.h"
#include "game/ui/IGame.h"
#include "game/ui/IGameDelegate.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/ControlWidgets.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/RectLayer.h"
#include "game/ui/widgets/StarLabel.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kStress(244, 245, 5);
const eng::Color4B kOddRow(192, 182, 167, 255);
// The board is pale: a talent's name and effect are written in dark brown on it.
const eng::Color3B kInk(88, 50, 20);
constexpr float kIconScale = 1.42f;
constexpr float kWaitDelay = 1;
constexpr float kWaitTimeout = 25;
// A voice other than male (0) and female (1) plays from the group folder itself.
constexpr int kNoVoiceFolder = 2;

eng::Sprite* frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// Finds the label by its tag or creates it, so filling a reused cell doesn't stack a second label
// on the first. The font size counts only at creation; anchor and position are set on each call.
// Null means that creation failed.
eng::LabelTTF* cellLabel(eng::Node* cell, int tag, int size, eng::Point anchor, eng::Point at) {
    auto* label = dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(tag));
    if (!label) {
        label = eng::LabelTTF::create("", "Arial", size);
        if (!label) return nullptr;
        cell->addChild(label, 3, tag);
    }
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

}  // namespace

LearnTalentLayer* LearnTalentLayer::create(CCoachInfo* coach, LearnListener* listener) {
    auto* layer = new LearnTalentLayer(coach, listener);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LearnTalentLayer::~LearnTalentLayer() {
    // Pairs with the retain in bindCell.
    if (m_pGuidePicture) m_pGuidePicture->release();
}

// Full is tested before locked, so a talent at its last star never shows a level, even when the
// user is below NeedLevel. A user exactly at NeedLevel can upgrade. Gold plays no part here;
// upgradeRow checks it on pressing.
LearnTalentLayer::CellState LearnTalentLayer::cellState(const CTalentInfo* talent, int userLevel) {
    if (!talent || talent->Star >= talent->MaxStar) return kCellFull;
    if (userLevel < talent->NeedLevel) return kCellLocked;
    return kCellUpgradable;
}

// Asked twice: in load, to decide on the guide, and after each upgrade reply, to mark the tutorial
// as done.
bool LearnTalentLayer::tutorialDue() {
    const UserInfo* user = Global::instance()->UserInfo.get();
    return (user->TriggerStatus & kTriggerTalent) == 0 && user->LevelID > 1 && user->Gold >= kTutorialGold;
}

bool LearnTalentLayer::init() {
    // The later methods use m_pCoach without checking it, so a dialog without a coach must fail
    // here.
    if (!BaseLayer::init() || !m_pCoach) return false;
    eng::Sprite* back = frameSprite("layer_2.png");
    back->setScaleX(1.3f);
    back->setScaleY(1.2f);
    back->setPosition(VisibleRect::center() + eng::Point(0, 15));
    addChild(back, 0, kTagBackground);
    // The content size is unscaled, so the background's scale factors are repeated here and must
    // change with setScaleX and setScaleY. A picture 1000 wide gives 1300 - 40 = 1260.
    m_fTableWidth = back->getContentSize().width * 1.3f - 40;
    m_fTableHeight = back->getContentSize().height * 1.2f - 130;
    MyMenuItemSprite* close = MyMenuItemSprite::create(frameSprite("all_close_0.png"), nullptr, nullptr, this,
                                                       menu_selector(LearnTalentLayer::onClose));
    if (!close) return false;
    close->setAnchorPoint(eng::Point(0, 1));
    close->setPosition(VisibleRect::center() + eng::Point(466, 350));
    AddMenuItem(close, 1, -1);
    m_pCloseBtn = close;
    return true;
}

void LearnTalentLayer::onEnter() {
    BaseLayer::onEnter();
    load(0);
}

void LearnTalentLayer::onExit() {
    // Undone by load, which onEnter calls again when the layer comes back.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    BaseLayer::onExit();
}

void LearnTalentLayer::load(float) {
    // Registered before the table check: on a second entry the table already exists, but onExit
    // has removed the observer.
    eng::NotificationCenter::getInstance().addObserver(this, &LearnTalentLayer::upgradeTalentCallback,
                                                       "LearnTalentLayer::upgradeTalentCallback");
    if (m_pTable) return;
    m_fCellWidth = m_fTableWidth;
    // Four rows fill the visible height; further ones are reached by scrolling.
    m_fCellHeight = m_fTableHeight / 4;
    // Read once per table. The row count, rowOfSort and the range check in upgradeTalentCallback
    // all rely on this number.
    m_nTalentCount = m_pCoach->GetTalentCount(GAME_TYPE_NONE);
    m_pTable = MyTableView::create(this, eng::Size(m_fTableWidth, m_fTableHeight));
    if (!m_pTable) return;
    m_pTable->setDelegate(static_cast<MyTableViewDelegate*>(this));
    m_pTable->setDirection(MyScrollView::kDirectionVertical);
    m_pTable->setVerticalFillOrder(MyTableView::kFillTopDown);
    m_pTable->setItemSize(m_fCellHeight);
    m_pTable->setAnchorPoint(eng::Point(0, 0));
    m_pTable->setTouchPriority(getTouchPriority());
    m_pTable->setPosition(VisibleRect::center() - eng::Point(m_fTableWidth / 2, m_fTableHeight / 2 - 7));
    addChild(m_pTable, 0);
    m_pTable->reloadData();

    // Must follow reloadData: the guide picture exists only after bindCell has met an upgradable
    // row. With no such row there is nothing to point at and the guide is skipped.
    if (!tutorialDue() || !m_pGuidePicture) return;
    CRichColorLabel* text = CRichColorLabel::create("Arial", 32);
    if (!text) return;
    text->AddString("点击", kWhite, 0);
    text->AddString("升级技能", kStress, 0);
    GuideLayer* guide =
        GuideLayer::create(BROKER_LEFT, text, nullptr, m_pGuidePicture,
                           callfuncOU_selector(LearnTalentLayer::onGuide_0), "guide_know_0.png");
    if (!guide) return;
    guide->m_bKeepOpen = true;
    AddTopLayer(guide, kEntranceNone, nullptr, true);
    guide->setTag(kTagGuide);
}

bool LearnTalentLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    eng::Node* back = getChildByTag(kTagBackground);
    // The touch is converted to this layer's space because boundingBox() is given in the parent's
    // coordinates. A touch outside the background closes the dialog.
    if (touch && back && !back->boundingBox().containsPoint(convertTouchToNodeSpace(touch))) CloseLayer();
    return true;
}

eng::Size LearnTalentLayer::tableCellSizeForIndex(MyTableView*, unsigned int) {
    return eng::Size(m_fCellWidth, m_fCellHeight);
}

unsigned int LearnTalentLayer::numberOfCellsInTableView(MyTableView*) {
    // A negative count cast to unsigned would become a huge number of rows.
    return m_nTalentCount > 0 ? static_cast<unsigned int>(m_nTalentCount) : 0;
}

// Fills what doesn't depend on the user's level or the talent's state; bindCell does the rest. A
// null talent gives empty texts, no stars and icon 0.
void LearnTalentLayer::fillCell(MyTableViewCell* cell, CTalentInfo* talent, bool fresh) {
    const float w = m_fCellWidth;
    const float h = m_fCellHeight;
    // The frame and the price board are the same for all talents, so they are added only to a new
    // cell; adding them on reuse would pile up copies.
    if (fresh) {
        eng::Sprite* frame = frameSprite("coach_talent_frame.png");
        frame->setAnchorPoint(eng::Point(0, 0.5f));
        frame->setPosition(eng::Point(15, h / 2));
        frame->setScale(kIconScale);
        cell->addChild(frame, 1);
        eng::Sprite* board = frameSprite("coach_talent_learn_goldbg.png");
        board->setAnchorPoint(eng::Point(1, 0.5f));
        board->setPosition(eng::Point(w - 130, h / 2));
        cell->addChild(board, 0, kTagGoldBoard);
    }
    // The icon's file depends on the talent's ID, so it is replaced outright, while the labels and
    // stars are kept and given new values.
    cell->removeChildByTag(kTagIcon);
    eng::Sprite* icon = frameSprite(eng::boundedFormat("coach_talent_%d.jpg", talent ? talent->ID : 0));
    icon->setAnchorPoint(eng::Point(0, 0.5f));
    icon->setPosition(eng::Point(21, h / 2));
    icon->setScale(kIconScale);
    cell->addChild(icon, 2, kTagIcon);
    if (eng::LabelTTF* name =
            cellLabel(cell, kTagName, 34, eng::Point(0, 0.5f), eng::Point(150, 0.75f * h))) {
        name->setString(talent ? talent->TalentName : "");
        name->setColor(kInk);
    }
    auto* stars = dynamic_cast<StarLabel*>(cell->getChildByTag(kTagStars));
    if (!stars) {
        stars = StarLabel::createWithSpriteFrameName("all_talent_star_1.png", "all_talent_star_0.png", 5);
        if (stars) {
            stars->setAnchorPoint(eng::Point(0, 0.5f));
            stars->setPosition(eng::Point(150, 0.25f * h));
            cell->addChild(stars, 3, kTagStars);
        }
    }
    if (stars) stars->setCount(talent ? talent->Star : 0);
    auto* effect = dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(kTagEffect));
    if (!effect) {
        // Made here and not through cellLabel because it needs a fixed 580 by 35 box with left
        // alignment.
        effect = eng::LabelTTF::create("", "Arial", 30, eng::Size(580, 35), eng::TextHAlignment::Left);
        if (effect) {
            effect->setAnchorPoint(eng::Point(0, 0.5f));
            effect->setPosition(eng::Point(150, h / 2));
            effect->setColor(kInk);
            cell->addChild(effect, 3, kTagEffect);
        }
    }
    if (effect) effect->setString(talent ? talent->getDetail() : std::string());
}

MyTableViewCell* LearnTalentLayer::tableCellAtIndex(MyTableView* table, unsigned int index) {
    CTalentInfo* talent = m_pCoach->GetTalentInfoByIndex(static_cast<int>(index));
    MyTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    const bool fresh = cell == nullptr;
    if (fresh) cell = MyTableViewCell::create();
    if (!cell) return nullptr;
    const bool odd = index % 2 == 1;
    eng::Node* row = cell->getChildByTag(kTagRowBack);
    // The stripe is created when a cell first serves an odd row, then shown or hidden, since a
    // reused cell may move between odd and even rows.
    if (!row && odd) {
        row = RectLayer::create(m_fCellWidth, m_fCellHeight, 0.01f, kOddRow, kOddRow);
        if (row) cell->addChild(row, -1, kTagRowBack);
    }
    if (row) row->setVisible(odd);
    // fillCell goes first: it creates the price board of a new cell, which bindCell then looks up
    // and hides for a full talent.
    fillCell(cell, talent, fresh);
    bindCell(static_cast<int>(index), cell, talent);
    return cell;
}

// An upgradable row shows gold, price and button, a locked one level and lock, a full one none of
// these. Each part is created on first need and later only shown or hidden. Parts that exist are
// visited in every state, because a reused cell may still show those of its former row.
void LearnTalentLayer::bindCell(int index, MyTableViewCell* cell, CTalentInfo* talent) {
    if (!cell) return;
    const float w = m_fCellWidth;
    const float h = m_fCellHeight;
    const CellState state = cellState(talent, Global::instance()->UserInfo->LevelID);
    eng::Node* board = cell->getChildByTag(kTagGoldBoard);
    if (board) board->setVisible(state != kCellFull);

    eng::Node* gold = cell->getChildByTag(kTagGoldIcon);
    if (!gold && state == kCellUpgradable) {
        gold = frameSprite("all_gold.png");
        gold->setAnchorPoint(eng::Point(1, 0.5f));
        gold->setPosition(eng::Point(w - 160, h / 2));
        cell->addChild(gold, 1, kTagGoldIcon);
    }
    if (gold) gold->setVisible(state == kCellUpgradable);
    eng::LabelTTF* price = nullptr;
    // The label is fetched when it is needed or already there, so a row that never needs a price
    // doesn't get an empty one.
    if (state == kCellUpgradable || cell->getChildByTag(kTagPrice))
        price = cellLabel(cell, kTagPrice, 32, eng::Point(1, 0.5f), eng::Point(w - 215, h / 2));
    if (price) {
        price->setString(talent ? eng::boundedFormat("%d", talent->NeedGold) : std::string());
        price->setVisible(state == kCellUpgradable);
    }
    eng::LabelTTF* level = nullptr;
    if (state == kCellLocked || cell->getChildByTag(kTagLevel))
        level = cellLabel(cell, kTagLevel, 32, eng::Point(1, 0.5f), eng::Point(w - 210, h / 2));
    if (level) {
        level->setString(talent ? eng::boundedFormat("lv%d", talent->NeedLevel) : std::string());
        level->setVisible(state == kCellLocked);
    }
    eng::Node* lock = cell->getChildByTag(kTagLock);
    if (!lock && state == kCellLocked) {
        lock = frameSprite("coach_talent_learn_2.png");
        lock->setAnchorPoint(eng::Point(1, 0.5f));
        lock->setPosition(eng::Point(w - 20, h / 2 + 2));
        cell->addChild(lock, 1, kTagLock);
    }
    if (lock) lock->setVisible(state == kCellLocked);

    auto* button = dynamic_cast<MyControlButton*>(cell->getChildByTag(kTagUpgrade));
    if (!button && state == kCellUpgradable) {
        eng::Scale9Sprite* normal =
            eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("coach_talent_learn_0.png");
        button = MyControlButton::create(normal, nullptr, nullptr, this,
                                         cccontrol_selector(LearnTalentLayer::onUpgradeTalent));
        if (button) {
            button->setPreferredSize(normal->getOriginalSize());
            button->setAnchorPoint(eng::Point(1, 0.5f));
            button->setPosition(eng::Point(w - 20, h / 2 + 2));
            // One below the table's own priority, so that the button is offered a touch before the
            // table takes it for scrolling.
            button->setTouchPriority(getTouchPriority() - 1);
            cell->addChild(button, 1, kTagUpgrade);
        }
    }
    if (button) {
        button->setVisible(state == kCellUpgradable);
        button->setEnabled(state == kCellUpgradable);
        // This points into the talent record and is no copy, so the record must stay alive while
        // the button can be pressed. Rebinding the cell renews it.
        button->setUserData(talent ? &talent->TalentSort : nullptr);
    }
    // Only the first upgradable row bound supplies the guide picture. It is retained because it
    // isn't added to a parent here, and its row is kept for onGuide_0.
    if (state == kCellUpgradable && !m_pGuidePicture) {
        m_pGuidePicture = frameSprite("coach_talent_learn_0.png");
        m_pGuidePicture->retain();
        m_pGuidePicture->setAnchorPoint(eng::Point(1, 0.5f));
        m_pGuidePicture->setPosition(
            VisibleRect::center() +
            eng::Point(m_fTableWidth / 2 - 20, 3.5f * m_fCellHeight - m_fTableHeight / 2 - 3));
        m_nGuideRow = index;
    }
}

// Null records are skipped, the first match wins, and -1 means that no talent has this sort.
int LearnTalentLayer::rowOfSort(int talentSort) const {
    for (int i = 0; i < m_nTalentCount; ++i) {
        CTalentInfo* talent = m_pCoach->GetTalentInfoByIndex(i);
        if (talent && talent->TalentSort == talentSort) return i;
    }
    return -1;
}

void LearnTalentLayer::onUpgradeTalent(eng::Ref* sender, unsigned int) {
    ui::audio().playPressEffect();
    auto* button = dynamic_cast<eng::Node*>(sender);
    const int* sort = button ? static_cast<const int*>(button->getUserData()) : nullptr;
    if (!sort) return;
    // The server's TalentSort need not count from 0: the talent is the one whose sort matches.
    upgradeRow(rowOfSort(*sort));
}

// The shared path of the row's button and the guide. A row of -1 from rowOfSort ends in the log
// line, with no request sent.
void LearnTalentLayer::upgradeRow(int row) {
    CTalentInfo* talent = row >= 0 ? m_pCoach->GetTalentInfoByIndex(row) : nullptr;
    if (!talent) {
        eng::log("talents: no talent at row %d of coach %d", row, m_pCoach->CoachID);
        return;
    }
    // Remembered for upgradeTalentCallback, which redraws this row when the reply arrives.
    m_nUpgradeIndex = row;
    // Gold equal to the price is enough. With 99 against 100 the shop is offered and no upgrade is
    // requested.
    if (Global::instance()->UserInfo->Gold < talent->NeedGold) {
        showMustDialog("金币不足，是否立即前往商城购买？", callfuncOU_selector(LearnTalentLayer::onOpenShop),
                       callfuncOU_selector(LearnTalentLayer::onBaseCancel), true);
        return;
    }
    Coach::instance()->upgradeTalent(m_pCoach->CoachID, talent->ID);
    // The overlay stays over the dialog until upgradeTalentCallback hides it or the 25-second
    // timeout ends it.
    showWaitingProcess(kWaitDelay, kWaitTimeout, nullptr);
}

void LearnTalentLayer::onOpenShop(eng::Ref*, unsigned int) {
    IGame* game = IGame::get();
    if (!game || !game->m_pGameDelegate) return;
    BaseLayer* shop = game->m_pGameDelegate->getShopLayer(SHOP_TYPE_GOLD);
    if (shop) AddTopLayer(shop, kEntranceSlide, nullptr, true);
}

// Falls back to row 0 when no guide row has been recorded.
void LearnTalentLayer::onGuide_0(eng::Ref*, unsigned int) {
    // The guided upgrade is an ordinary one: the same gold check and waiting overlay.
    upgradeRow(m_nGuideRow >= 0 ? m_nGuideRow : 0);
}

void LearnTalentLayer::onClose(eng::Ref*) {
    ui::audio().playPressEffect();
    CloseLayer();
}

void LearnTalentLayer::upgradeTalentCallback(eng::Ref* object) {
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    // Done before the result is looked at, so the overlay goes away after a failure too.
    hideWaitingProcess(false);
    auto* reply = dynamic_cast<CTalentInfo*>(info->getData());
    if (info->success && reply) {
        // The new values are copied into the coach's own record. Replacing the record would leave
        // the buttons' user data pointing at the old TalentSort.
        if (CTalentInfo* talent = m_pCoach->GetTalentInfoByID(reply->ID)) {
            talent->Star = reply->Star;
            talent->NeedGold = reply->NeedGold;
            talent->NeedLevel = reply->NeedLevel;
        }
        // Kept in step locally, one star per successful upgrade; checkMerge and checkStreng
        // compare this total.
        m_pCoach->TotalLearnStar += 1;
        AudioEngine::shareAudioEngine()->playCoachEffect("talent_upgrade", kNoVoiceFolder);
        Toast::show("升级成功！", 1, this);
        if (m_pTable && m_nUpgradeIndex >= 0 && m_nUpgradeIndex < m_nTalentCount) {
            MyTableViewCell* cell = m_pTable->cellAtIndex(static_cast<unsigned int>(m_nUpgradeIndex));
            CTalentInfo* talent = m_pCoach->GetTalentInfoByIndex(m_nUpgradeIndex);
            // Without a cell for the row there is nothing to redraw; tableCellAtIndex reads the
            // updated record when it next builds the row.
            if (cell) {
                fillCell(cell, talent, false);
                // Needed besides fillCell because the new Star or NeedLevel can turn the row full
                // or locked, which removes its button and price.
                bindCell(m_nUpgradeIndex, cell, talent);
            }
        }
        // Told last, once the coach's record and total are up to date, so the listener can redraw
        // from them. It receives the reply's record, not the coach's.
        if (m_pListener) m_pListener->LearnSuccess(reply);
    } else {
        // The message is passed as an argument, so a percent sign in it is printed and not read as
        // a conversion.
        showInfoDialog("%s", info->message);
    }
    // Runs after failed replies as well, with the second argument true for a failure and false for
    // a success.
    if (tutorialDue()) UserManage::instance()->updateTriggerStatus(kTriggerTalent, !info->success);
}
