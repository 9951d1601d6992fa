// The coach screen's strengthen page: a legendary main coach and one legendary material, the luck
// preview, the checks and the request, the answer, and the rule panel shown while its button is held.
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Array.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/coach/CaochMoveInfo.h"
#include "game/lobby/coach/CoachLayer.h"
#include "game/lobby/coach/CoachRules.h"
#include "game/lobby/coach/CoachWidgets.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/StringUtils.h"
#include "game/session/Coach.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// The page's text colours: white for captions, plain values and the rule text, kBonus for what a
// strengthening would add, kStress for the medal cost.
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kBonus(0, 255, 30);
const eng::Color3B kStress(244, 245, 5);
// A main card gets this scale in two places, when addStrengCoach places it and when
// stopStrengAniDelay rebuilds it from the answer, so the card keeps its size after a
// strengthening.
constexpr float kMainCardScale = 1.2f;
constexpr float kMaterialCardScale = 0.85f;
// Scales the material frame and also centres its caption, so the two stay aligned if the value
// changes.
constexpr float kMaterialFrameScale = 0.7f;
// The slot captions stand over the lower edge of the cards (z 10), which would hide them.
constexpr int kCaptionZ = 11;
// The row board holds one line; here it holds both luck lines, 50 points apart.
constexpr float kBaseHeight = 110;
constexpr float kWaitDelay = 1;
constexpr float kWaitTimeout = 25;
constexpr int kNeutralVoice = 2;
constexpr int kLineFont = 28;
constexpr float kBonusGap = 5;
const char* const kShortOfMedals = "勋章不足，是否立即前往商城购买？";
// The four entries are drawn one per label. onShowRule loops to 4 and onHideRule clears up to
// kTagRuleLineFirst + 3, so a fifth line needs both bounds changed.
const char* const kRuleLines[] = {"消耗1个传奇材料教练增加主教", "练的运气属性;",
                                  "传奇材料教练在强化后将消失，", "请慎重操作哦。"};

eng::Sprite* frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// Finds the picture by its tag and creates it only when it is absent, so binding the page again
// reuses the same nodes instead of stacking copies. The frame name and z count only at creation;
// callers set position and scale again on each bind.
eng::Sprite* pictureOn(eng::Node* page, int tag, const char* frame, int z = 1) {
    auto* picture = dynamic_cast<eng::Sprite*>(page->getChildByTag(tag));
    if (!picture) {
        picture = frameSprite(frame);
        page->addChild(picture, z, tag);
    }
    return picture;
}

// Works like pictureOn for text, but can return null when the label cannot be created, so callers
// test the result. Colour and anchor are applied on each call, while the font size is fixed at
// creation. The left-middle anchor is what rightOf relies on.
eng::LabelTTF* labelOn(eng::Node* page, int tag, int size, const eng::Color3B& colour) {
    auto* label = dynamic_cast<eng::LabelTTF*>(page->getChildByTag(tag));
    if (!label) {
        label = eng::LabelTTF::create("", "Arial", static_cast<float>(size));
        if (!label) return nullptr;
        page->addChild(label, 2, tag);
    }
    label->setColor(colour);
    label->setAnchorPoint(eng::Point(0, 0.5f));
    return label;
}

// Reads the coach through the card in the slot, not through the list row. A null move, or a move
// without a card, gives null and so counts as an empty slot.
CCoachInfo* slotCoach(CaochMoveInfo* move) {
    return move && move->getSlotItem() ? move->getSlotItem()->getCoachInfo() : nullptr;
}

// Gives the x of the right edge, which holds only for a node anchored at its left side. At x 300
// with width 60 and scale 1 it returns 360.
float rightOf(const eng::Node* node) {
    return node->getPositionX() + node->getContentSize().width * node->getScaleX();
}

}  // namespace

// ---- The page ----

void CoachLayer::bindCoachInfo2() {
    // Can run again on a page that is already built: pictures and labels are looked up by tag, the
    // buttons and the cost label through their members, and the positions are then mostly set
    // anew. The layout hangs from the top edge below the title and from the centre of the detail
    // area to the right of the list.
    CMenuLayer* page = getPage(kTabStreng);
    if (!page) return;
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const float cx = visible.getMinX() + kListWidth + m_fDetailWidth / 2;
    const float top = visible.getMaxY() - m_fTitleHeight;
    const eng::Point panel(visible.getMinX() + kListWidth, visible.getMinY() + 10);

    // Created once and kept in the member. Pressing calls onShowRule and letting go calls
    // onHideRule, so the panel lives only as long as the hold.
    if (!m_pRuleBtn) {
        m_pRuleBtn = MyMenuItemSprite::create(frameSprite("coach_rule_0.png"), nullptr, nullptr, this,
                                              menu_selector(CoachLayer::onShowRule),
                                              menu_selector(CoachLayer::onHideRule));
        if (m_pRuleBtn) {
            m_pRuleBtn->setAnchorPoint(eng::Point(1, 1));
            m_pRuleBtn->setPosition(eng::Point(visible.getMaxX() - 20, top - 10));
            page->AddMenuItem(m_pRuleBtn, 0, -1);
        }
    }
    eng::Sprite* main = pictureOn(page, kSlotMain, "coach_ht_frame.png");
    // Both slots use the same frame picture, so this unscaled size also serves the material slot
    // below, where it is multiplied by that slot's scale.
    const eng::Size frame = main->getContentSize();
    main->setAnchorPoint(eng::Point(0, 0));
    main->setPosition(panel + eng::Point(466, 363));
    pictureOn(page, kTagStrengMainCaption, "coach_ht_main.png", kCaptionZ)
        ->setPosition(main->getPosition() + eng::Point(frame.width / 2, 28));
    eng::Sprite* material = pictureOn(page, kSlotMaterial1, "coach_ht_frame.png");
    material->setScale(kMaterialFrameScale);
    material->setAnchorPoint(eng::Point(0, 0));
    material->setPosition(panel + eng::Point(205, 394));
    eng::Sprite* child = pictureOn(page, kTagStrengChildCaption, "coach_ht_child.png", kCaptionZ);
    child->setScaleX(0.9f);
    // Half the scaled frame width centres the caption: a frame 200 wide at 0.7 covers 140, so the
    // caption sits 70 from its left edge.
    child->setPosition(material->getPosition() + eng::Point(frame.width * kMaterialFrameScale / 2, 20));

    eng::Sprite* property = pictureOn(page, kTagStrengProperty, "coach_base_property.png");
    property->setAnchorPoint(eng::Point(0.5f, 1));
    property->setPosition(eng::Point(cx, top - 290));
    eng::Sprite* base = pictureOn(page, kTagStrengBase, "coach_base_bg.png", 0);
    base->setAnchorPoint(eng::Point(0.5f, 1));
    base->setPosition(eng::Point(cx, top - 350));
    // Stretches the board to 110 points whatever the picture's height; a picture 55 high gets a
    // scale of 2. The test avoids dividing by zero when the frame is empty. Hanging from top -
    // 350, the board ends at top - 460 and encloses the lines at top - 384 and top - 434.
    if (base->getContentSize().height > 0) base->setScaleY(kBaseHeight / base->getContentSize().height);

    // Each luck line takes four tags in a row: caption, value at +1, bonus at +2 and arrow at +3.
    // bindStrengBtn finds the arrows by their own tag names, so those must stay equal to caption +
    // 3. The label pointers are stored in members through the double pointers.
    const struct {
        int caption;
        const char* text;
        float y;
        eng::LabelTTF** value;
        eng::LabelTTF** bonus;
    } lines[] = {{kTagRecoverCaption, "运气回复：", top - 384, &m_pRpRecover, &m_pRpRecoverBonus},
                 {kTagDoubleCaption, "运气加倍：", top - 434, &m_pRpDouble, &m_pRpDoubleBonus}};
    for (const auto& line : lines) {
        eng::LabelTTF* caption = labelOn(page, line.caption, kLineFont, kWhite);
        if (!caption) continue;
        caption->setString(line.text);
        caption->setPosition(eng::Point(cx - 200, line.y));
        *line.value = labelOn(page, line.caption + 1, kLineFont, kWhite);
        // The value starts where the caption ends, so the caption's text has to be set before its
        // width is read here. The bonus gets no position yet, because that depends on the value's
        // text; bindStrengBtn places it.
        if (*line.value) (*line.value)->setPosition(eng::Point(rightOf(caption), line.y));
        *line.bonus = labelOn(page, line.caption + 2, kLineFont, kBonus);
        eng::Sprite* arrow = pictureOn(page, line.caption + 3, "coach_up.png", 2);
        arrow->setAnchorPoint(eng::Point(0, 0.5f));
        arrow->setPosition(eng::Point(cx - 200 + 280, line.y));
    }

    eng::Sprite* medal = pictureOn(page, kTagStrengMedal, "all_medal.png");
    medal->setAnchorPoint(eng::Point(0, 0.5f));
    medal->setPosition(eng::Point(cx + 60, top - 498));
    if (!m_pStrengCost) {
        m_pStrengCost = eng::LabelTTF::create("", "Arial", 32);
        if (m_pStrengCost) page->addChild(m_pStrengCost, 2, kTagStrengCost);
    }
    if (m_pStrengCost) {
        m_pStrengCost->setColor(kStress);
        m_pStrengCost->setAnchorPoint(eng::Point(1, 0.5f));
        // Anchored at its right side, the cost ends 10 points before the medal and grows to the
        // left as the number gets longer.
        m_pStrengCost->setPosition(medal->getPosition() + eng::Point(-10, 0));
    }
    if (!m_pStrengBtn) {
        m_pStrengBtn = MyMenuItemSprite::create(frameSprite("coach_streng_0.png"), nullptr,
                                                frameSprite("coach_streng_2.png"), this,
                                                menu_selector(CoachLayer::onStrengCoach));
        if (m_pStrengBtn) {
            m_pStrengBtn->setAnchorPoint(eng::Point(0.5f, 1));
            m_pStrengBtn->setPosition(eng::Point(cx, top - 515));
            page->AddMenuItem(m_pStrengBtn, 11, kTagStrengButtonOnPage);
        }
    }
    // Must come last: it fills the labels, arrows and button made above, and skips the ones that
    // do not exist yet.
    bindStrengBtn();
}

// Searches the placed coaches for the one in this slot; null means the slot is empty. The list
// itself must exist, since it is used without a test.
CaochMoveInfo* CoachLayer::getStrengCaochMoveInfo(int slotTag) const {
    for (eng::Ref* ref : *m_pStrengList) {
        auto* move = dynamic_cast<CaochMoveInfo*>(ref);
        if (move && move->getSlotTag() == slotTag) return move;
    }
    return nullptr;
}

// Collects the occupied slot tags and lets firstFreeSlot choose among the strengthen slots.
// addStrengCoach treats a negative answer as no room.
int CoachLayer::getAddStrengCoachIndex() const {
    std::vector<int> taken;
    for (eng::Ref* ref : *m_pStrengList)
        if (auto* move = dynamic_cast<CaochMoveInfo*>(ref)) taken.push_back(move->getSlotTag());
    return coach::firstFreeSlot(taken, coach::kStrengSlots);
}

// Moves a coach from the list into the next free slot by hiding the list row and showing a
// separate card on the page. The CaochMoveInfo ties row, card and slot together, so that
// removeStrengCoachAt can later undo the move.
void CoachLayer::addStrengCoach(MenuCoach* item) {
    CMenuLayer* page = getPage(kTabStreng);
    const int slot = getAddStrengCoachIndex();
    if (!item || !item->getCoachInfo() || !page || slot < 0) return;
    eng::Node* frame = page->getChildByTag(slot);
    CoachItem* card = CoachItem::create(item->getCoachInfo(), true);
    CaochMoveInfo* move = CaochMoveInfo::create();
    // Everything that can fail is obtained before this test, so a failure leaves the row visible
    // and the list of placed coaches unchanged.
    if (!frame || !card || !move) return;
    const bool main = slot == kSlotMain;
    card->setAnchorPoint(eng::Point(0, 0));
    card->setPosition(frame->getPosition() + (main ? eng::Point(7, 5) : eng::Point(5, 3)));
    card->setScale(main ? kMainCardScale : kMaterialCardScale);
    // The card's tag is the slot tag plus an offset, which keeps it apart from the frame that
    // carries the plain slot tag. At z 10 it covers the frame but stays under the captions.
    page->addChild(card, 10, slot + coach::kSlotCardOffset);
    item->setVisible(false);
    move->setListItem(item);
    move->setSlotItem(card);
    move->setSlotTag(slot);
    m_pStrengList->addObject(move);
    bindEnabled(kTabStreng, item->getCoachInfo());
    bindStrengBtn();
}

// Takes the card under the touch off the page and shows its list row again. Returns true when a
// card was hit, false when the touch met none.
bool CoachLayer::removeStrengCoachAt(const eng::Point& point) {
    for (eng::Ref* ref : *m_pStrengList) {
        auto* move = dynamic_cast<CaochMoveInfo*>(ref);
        CoachItem* card = move ? move->getSlotItem() : nullptr;
        if (!card || !card->getParent()) continue;
        // A bounding box is expressed in the parent's coordinates, so the touch point is converted
        // into that space before the comparison.
        if (!card->boundingBox().containsPoint(card->getParent()->convertToNodeSpace(point))) continue;
        if (move->getListItem()) move->getListItem()->setVisible(true);
        card->removeFromParentAndCleanup(true);
        // Removing an entry changes the list being walked, which is why the method returns from
        // this branch instead of continuing the loop. The preview is refreshed after the removal
        // so that it no longer counts this coach.
        m_pStrengList->removeObject(move);
        bindStrengBtn();
        // Runs only when the last card has gone; null then tells bindEnabled that no placed coach
        // is left to go by.
        if (m_pStrengList->count() == 0) bindEnabled(kTabStreng, nullptr);
        return true;
    }
    return false;
}

// Recomputes the whole preview from the current slots, so it has to follow each change to them.
// Empty slots are fine: the main coach may be null and the material is passed only as present or
// absent.
void CoachLayer::bindStrengBtn() {
    CCoachInfo* main = slotCoach(getStrengCaochMoveInfo(kSlotMain));
    CCoachInfo* material = slotCoach(getStrengCaochMoveInfo(kSlotMaterial1));
    const coach::StrengPreview view =
        coach::strengPreview(main, material != nullptr, Coach::instance()->PowerMaxCount);
    // The two texts are references into view, so view must outlive this table.
    const struct {
        eng::LabelTTF* value;
        eng::LabelTTF* bonus;
        const std::string& valueText;
        const std::string& bonusText;
        int arrow;
    } lines[] = {{m_pRpRecover, m_pRpRecoverBonus, view.recovery, view.recoveryBonus, kTagRecoverArrow},
                 {m_pRpDouble, m_pRpDoubleBonus, view.doubling, view.doublingBonus, kTagDoubleArrow}};
    CMenuLayer* page = getPage(kTabStreng);
    for (const auto& line : lines) {
        if (line.value) line.value->setString(line.valueText);
        if (line.bonus) {
            line.bonus->setString(line.bonusText);
            // The bonus follows the value's right edge, so the value's new text must already be
            // set. A value at x 300 and 60 wide puts the bonus at 365.
            if (line.value)
                line.bonus->setPosition(
                    eng::Point(rightOf(line.value) + kBonusGap, line.value->getPositionY()));
        }
        if (eng::Node* arrow = page ? page->getChildByTag(line.arrow) : nullptr)
            arrow->setVisible(view.arrows);
    }
    if (m_pStrengCost) m_pStrengCost->setString(view.cost);
    if (m_pStrengBtn) m_pStrengBtn->setEnabled(view.enabled);
}

// ---- Strengthening ----

void CoachLayer::onStrengCoach(eng::Ref*) {
    ui::audio().playPressEffect();
    CCoachInfo* main = slotCoach(getStrengCaochMoveInfo(kSlotMain));
    CCoachInfo* material = slotCoach(getStrengCaochMoveInfo(kSlotMaterial1));
    if (!main || !material || !coach::strengPreview(main, true, Coach::instance()->PowerMaxCount).enabled)
        return;
    const coach::StrengStep step = coach::checkStreng(*main, *material, Global::instance()->UserInfo->Medal);
    switch (step) {
        case coach::StrengStep::kMaterialInUse:
            showInfoDialog("%s", "指导中的教练不能当做材料教练！");
            break;
        case coach::StrengStep::kShortOfMedals:
            showMustDialog(kShortOfMedals, callfuncOU_selector(CoachLayer::onOpenShop),
                           callfuncOU_selector(CTopLayer::onBaseCancel), true);
            break;
        case coach::StrengStep::kStrengthenNow:
            // No question is needed for this step, so the confirm handler is called directly; it
            // ignores both arguments.
            onStrengCoachSure(nullptr, 0);
            break;
        default:
            // The remaining steps each have a question of their own, and the request goes out only
            // once it is confirmed.
            showMustDialog(coach::questionOf(step), callfuncOU_selector(CoachLayer::onStrengCoachSure),
                           callfuncOU_selector(CTopLayer::onBaseCancel), true);
            break;
    }
}

// Reads the slots again, because it may run from a dialog some time after the checks were made.
// The button goes off before the request is sent, which prevents a second one for the same pair; a
// refusal turns it on again, and after a success bindStrengBtn decides.
void CoachLayer::onStrengCoachSure(eng::Ref*, unsigned int) {
    CCoachInfo* main = slotCoach(getStrengCaochMoveInfo(kSlotMain));
    CCoachInfo* material = slotCoach(getStrengCaochMoveInfo(kSlotMaterial1));
    if (!main || !material) return;
    if (m_pStrengBtn) m_pStrengBtn->setEnabled(false);
    Coach::instance()->strengCoach(main->CoachID, material->CoachID);
    createStrengAni(0);
    AudioEngine::shareAudioEngine()->playCoachEffect("coach_streng", kNeutralVoice);
    showWaitingProcess(kWaitDelay, kWaitTimeout, "");
}

void CoachLayer::createStrengAni(float) {
    CMenuLayer* page = getPage(kTabStreng);
    eng::Node* frame = page ? page->getChildByTag(kSlotMaterial1) : nullptr;
    // The tag lets one burst exist at a time; a second call while it is showing does nothing.
    if (!frame || page->getChildByTag(kTagStrengAnimation)) return;
    eng::Sprite* burst = frameSprite("coach_ani_streng_0.png");
    burst->setAnchorPoint(eng::Point(0, 0));
    burst->setPosition(frame->getPosition() + eng::Point(108, -86));
    page->addChild(burst, 20, kTagStrengAnimation);
    eng::AnimationCache* cache = eng::AnimationCache::getInstance();
    cache->addAnimationsWithFile("coach_ani_streng_ani.plist");
    // Without the named animation the burst stays as a still first frame. With it, the action
    // repeats without end, so the burst goes away only when stopStrengAni removes the node.
    if (eng::Animation* animation = cache->animationByName("coach_ani_streng"))
        burst->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
}

// Runs from a timer and also directly from stopStrengAniDelay, so on a success it can be called
// twice. The second call finds the burst already gone.
void CoachLayer::stopStrengAni(float) {
    hideWaitingProcess(false);
    if (CMenuLayer* page = getPage(kTabStreng)) page->removeChildByTag(kTagStrengAnimation);
}

// Sorts the answer into two paths. A success needs a coach with a positive id and a main coach
// still in its slot; it is kept and applied a second later by stopStrengAniDelay. Anything else
// turns the button on again, ends the animation shortly after and shows a message.
void CoachLayer::strengCoachCallback(eng::Ref* object) {
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    auto* result = dynamic_cast<CCoachInfo*>(info->getData());
    if (info->success && result && result->CoachID > 0 && getStrengCaochMoveInfo(kSlotMain)) {
        // The coach is used after this callback has returned, so it has to be retained. Retaining
        // before releasing the previous one keeps the object alive even if both are the same.
        result->retain();
        if (m_pStrengResult) m_pStrengResult->release();
        m_pStrengResult = result;
        scheduleOnce(schedule_selector(CoachLayer::stopStrengAni), 1.0f);
        scheduleOnce(schedule_selector(CoachLayer::stopStrengAniDelay), 1.0f);
        return;
    }
    if (m_pStrengBtn) m_pStrengBtn->setEnabled(true);
    scheduleOnce(schedule_selector(CoachLayer::stopStrengAni), 0.1f);
    // A success without a coach is no strengthening either.
    showInfoDialog("%s", info->success || !*info->message ? StringUtils::getStringByKey("Coach_Power_Failure")
                                                          : info->message);
}

// Applies the kept result to the slots, the coach data and the list, in that order. The main slot
// may have been emptied during the second of waiting, so it is checked again; without it only the
// animation is stopped.
void CoachLayer::stopStrengAniDelay(float) {
    CCoachInfo* result = m_pStrengResult;
    CaochMoveInfo* mainMove = getStrengCaochMoveInfo(kSlotMain);
    CMenuLayer* page = getPage(kTabStreng);
    if (!result || !mainMove || !page) {
        stopStrengAni(0);
        return;
    }
    // With a maximum of 10, a coach now at 9 gets the short toast and one at 10 gets the dialog.
    if (result->PowerCount < Coach::instance()->PowerMaxCount)
        Toast::show("强化教练完成！", 1, this);
    else
        showInfoDialog("%s", "恭喜，您的教练已经强化到最高属性！");
    stopStrengAni(0);

    CCoachInfo* oldMain = slotCoach(mainMove);
    std::vector<int> materials;
    if (CaochMoveInfo* move = getStrengCaochMoveInfo(kSlotMaterial1)) {
        // The material's id is read through its card, so it must be taken before the card is
        // removed.
        if (CCoachInfo* material = slotCoach(move)) materials.push_back(material->CoachID);
        if (move->getSlotItem()) move->getSlotItem()->removeFromParentAndCleanup(true);
        m_pStrengList->removeObject(move);
    }
    // Taken before the row and card receive the new coach, so that applyResult gets the id the
    // main coach had until now.
    const int mainId = oldMain ? oldMain->CoachID : result->CoachID;
    if (MenuCoach* item = mainMove->getListItem()) item->setCoachInfo(result);
    if (CoachItem* card = mainMove->getSlotItem()) {
        // The position is saved before the old card goes, so the fresh one lands in the same
        // place. If no card can be made, the slot item becomes null and slotCoach reports no
        // coach.
        const eng::Point at = card->getPosition();
        card->removeFromParentAndCleanup(true);
        CoachItem* fresh = CoachItem::create(result, true);
        if (fresh) {
            fresh->setAnchorPoint(eng::Point(0, 0));
            fresh->setPosition(at);
            fresh->setScale(kMainCardScale);
            page->addChild(fresh, 10, kSlotMain + coach::kSlotCardOffset);
        }
        mainMove->setSlotItem(fresh);
    }
    m_pCurCoach = result;
    // The data is updated and sorted first, and the list is then bound from it. That binding hands
    // back the row for the strengthened coach, which replaces the old row in the move so that
    // taking the card off shows the right one.
    coach::applyResult(m_vCoachList, mainId, result, materials);
    sortCoachList();
    MenuCoach* listItem = nullptr;
    bindCoachList(&listItem, result->CoachID);
    mainMove->setListItem(listItem);
    if (m_pExtraCell) m_pExtraCell->setVisible(false);
    bindEnabled(kTabStreng, result);
    bindStrengBtn();
}

// ---- The rule panel, while its button is held ----

void CoachLayer::onShowRule(eng::Ref*) {
    if (!m_pRuleBtn || getChildByTag(kTagRulePanel)) return;
    eng::Scale9Sprite* panel = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_tip_bg.png");
    if (!panel) return;
    panel->setContentSize(eng::Size(460, 240));
    panel->setAnchorPoint(eng::Point(1, 1));
    const eng::Size button = m_pRuleBtn->getContentSize();
    panel->setPosition(m_pRuleBtn->getPosition() - eng::Point(button.width, button.height));
    addChild(panel, 1, kTagRulePanel);
    for (int i = 0; i < 4; ++i) {
        eng::LabelTTF* line = eng::LabelTTF::create(kRuleLines[i], "Arial", 30);
        if (!line) continue;
        line->setColor(kWhite);
        line->setAnchorPoint(eng::Point(0, 0.5f));
        // Lines start 30 points inside the panel's left edge, at 40, 90, 140 and 190 below its
        // top, within the height of 240. They are children of the layer and not of the panel, so
        // removing the panel alone would leave them behind.
        line->setPosition(panel->getPosition() + eng::Point(-430, -40 - 50.0f * i));
        addChild(line, 2, kTagRuleLineFirst + i);
    }
}

// Clears a whole range of tags, so the panel's tag must not lie above the line tags, and no other
// child of the layer may use a tag in between.
void CoachLayer::onHideRule(eng::Ref*) {
    for (int tag = kTagRulePanel; tag <= kTagRuleLineFirst + 3; ++tag) removeChildByTag(tag);
}
