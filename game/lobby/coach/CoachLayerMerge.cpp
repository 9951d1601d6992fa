// The coach screen's merge page: three coaches of one quality in the slots, the checks and the
// request, the animations around the answer, and the merge tutorial.
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Array.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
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
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kStress(244, 245, 5);
constexpr float kMainCardScale = 1.2f;
// Cards on the material slots are smaller than the one on the main slot. stopJoinAniDelay uses the
// main scale again for the merged coach, so the new card matches the one it replaces.
constexpr float kMaterialCardScale = 0.95f;
constexpr float kMaterialFrameScale = 0.8f;
// The slot captions stand over the lower edge of the cards (z 10), which would hide them.
constexpr int kCaptionZ = 11;
constexpr float kWaitDelay = 1;
constexpr float kWaitTimeout = 25;
constexpr int kNeutralVoice = 2;
const char* const kShortOfMedals = "勋章不足，是否立即前往商城购买？";

eng::Sprite* frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// The page's picture with that tag, made once.
eng::Sprite* pictureOn(eng::Node* page, int tag, const char* frame, int z = 1) {
    // Looking the picture up by its tag lets the page be bound again without doubles. The frame
    // name and depth count only when the picture is made; a later call returns the existing one as
    // it is.
    auto* picture = dynamic_cast<eng::Sprite*>(page->getChildByTag(tag));
    if (!picture) {
        picture = frameSprite(frame);
        page->addChild(picture, z, tag);
    }
    return picture;
}

// The file is loaded before the lookup so that the name can be found. If it is not, the node stays
// a still picture and no error is raised.
void loopAnimation(eng::Node* node, const char* file, const char* name) {
    eng::AnimationCache* cache = eng::AnimationCache::getInstance();
    cache->addAnimationsWithFile(file);
    if (eng::Animation* animation = cache->animationByName(name))
        node->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
}

// A guide's text: white pieces with the stressed ones in yellow. The tip shows its first line as its
// title and a second line, when there is one, as its text.
struct Piece {
    // A piece is one run of text in one colour. The pieces of a line are joined in the order of
    // the list, so a sentence is split wherever its colour changes.
    const char* text;
    bool stressed;
    bool secondLine;
};
// Either label stays null when no piece belongs to its line; a guide with one line therefore
// passes null as its second text.
struct GuideLines {
    CRichColorLabel* first = nullptr;
    CRichColorLabel* second = nullptr;
};
GuideLines guideText(const std::vector<Piece>& pieces) {
    GuideLines lines;
    for (const Piece& piece : pieces) {
        // The reference to the pointer lets the label made below land in the result itself. The
        // six pieces of startJoinGuide, for example, fill the first label with three and the
        // second with three.
        CRichColorLabel*& line = piece.secondLine ? lines.second : lines.first;
        if (!line) line = CRichColorLabel::create("Arial", 32);
        if (line) line->AddString(piece.text, piece.stressed ? kStress : kWhite, 0);
    }
    return lines;
}

}  // namespace

// ---- The page ----

void CoachLayer::bindCoachInfo1() {
    // May run more than once: pictures are found again by tag, and the cost label and button are
    // made only while their pointers are null. The positions are set anew each time.
    CMenuLayer* page = getPage(kTabMerge);
    if (!page) return;
    // The slot cards' selection frame comes from the shared sheet.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_common.plist");
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const float top = visible.getMaxY() - m_fTitleHeight;
    eng::Sprite* sort = pictureOn(page, kTagJoinSort, "coach_ht_sort.png");
    sort->setAnchorPoint(eng::Point(1, 1));
    sort->setPosition(eng::Point(visible.getMaxX() - 10, top));
    sort->setVisible(false);
    // The middle of the detail area without the strip the sort picture takes at the right: with a
    // detail width of 600 and a picture 100 wide, x0 lies 250 points right of the list. The
    // picture counts although it is hidden.
    const float x0 = visible.getMinX() + kListWidth + (m_fDetailWidth - sort->getContentSize().width) / 2;

    eng::Sprite* main = pictureOn(page, kSlotMain, "coach_ht_frame.png");
    const eng::Size frame = main->getContentSize();
    main->setAnchorPoint(eng::Point(0, 0));
    main->setPosition(eng::Point(x0 - frame.width / 2, top - 10 - frame.height));
    eng::Sprite* mainCaption = pictureOn(page, kTagJoinMainCaption, "coach_ht_main.png", kCaptionZ);
    mainCaption->setPosition(main->getPosition() + eng::Point(frame.width / 2, 28));

    // The two material slots stand left and right of x0. Their x values are left edges, since the
    // frames are anchored at the lower left corner.
    const struct {
        int slot, caption;
        float x;
    } materials[] = {{kSlotMaterial1, kTagJoinChildCaption1, x0 - 280},
                     {kSlotMaterial2, kTagJoinChildCaption2, x0 + 118}};
    for (const auto& m : materials) {
        eng::Sprite* slot = pictureOn(page, m.slot, "coach_ht_frame.png");
        slot->setScale(kMaterialFrameScale);
        slot->setAnchorPoint(eng::Point(0, 0));
        slot->setPosition(eng::Point(m.x, top - 380));
        eng::Sprite* caption = pictureOn(page, m.caption, "coach_ht_child.png", kCaptionZ);
        // The frame's size was taken unscaled, so the scale has to be applied here to find the
        // middle: a frame 200 wide is drawn 160 wide and its caption stands 80 from the left edge.
        caption->setPosition(slot->getPosition() + eng::Point(frame.width * kMaterialFrameScale / 2, 20));
    }

    eng::Sprite* board = pictureOn(page, kTagJoinMedalBoard, "coach_ht_medal.png");
    board->setAnchorPoint(eng::Point(0.5f, 1));
    board->setPosition(eng::Point(x0, top - 465));
    board->setVisible(false);
    eng::Sprite* medal = pictureOn(page, kTagJoinMedal, "all_medal.png");
    medal->setAnchorPoint(eng::Point(0, 0.5f));
    // The board is anchored at the middle of its top edge, so half its height down is its middle
    // line. The hidden board still has to be placed, because the medal and the cost take their
    // positions from it.
    medal->setPosition(board->getPosition() + eng::Point(60, -board->getContentSize().height / 2));
    if (!m_pJoinCost) {
        m_pJoinCost = eng::LabelTTF::create("", "Arial", 32);
        if (m_pJoinCost) page->addChild(m_pJoinCost, 2, kTagJoinCost);
    }
    if (m_pJoinCost) {
        m_pJoinCost->setColor(kStress);
        // Anchored at its right end, the cost grows to the left and keeps its 10 points from the
        // medal however many digits it has.
        m_pJoinCost->setAnchorPoint(eng::Point(1, 0.5f));
        m_pJoinCost->setPosition(medal->getPosition() + eng::Point(-10, 0));
    }
    if (!m_pJoinBtn) {
        eng::Scale9Sprite* disabled = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("coach_ht_2.png");
        m_pJoinBtn = MyMenuItemSprite::create(frameSprite("coach_ht_0.png"), nullptr, disabled, this,
                                              menu_selector(CoachLayer::onHtCoach));
        if (m_pJoinBtn) {
            m_pJoinBtn->setAnchorPoint(eng::Point(0.5f, 0));
            m_pJoinBtn->setPosition(eng::Point(x0, visible.getMinY() + 30));
            page->AddMenuItem(m_pJoinBtn, 0, kTagJoinButton);
        }
    }
    // The slots may already hold coaches when the page is bound again, so the cost and the button
    // are taken from them and not from a start value.
    bindHtBtn();
}

// Finds the record of one slot; null means that the slot is empty. Each record in m_pJoinList ties
// a slot to its card and to the list item the coach came from.
CaochMoveInfo* CoachLayer::getJoinCaochMoveInfo(int slotTag) const {
    for (eng::Ref* ref : *m_pJoinList) {
        auto* move = dynamic_cast<CaochMoveInfo*>(ref);
        if (move && move->getSlotTag() == slotTag) return move;
    }
    return nullptr;
}

// Collects the slots in use and takes the first free one in the order of kMergeSlots. A negative
// result is what addJoinCoach reads as no slot left.
int CoachLayer::getAddJoinCoachIndex() const {
    std::vector<int> taken;
    for (eng::Ref* ref : *m_pJoinList)
        if (auto* move = dynamic_cast<CaochMoveInfo*>(ref)) taken.push_back(move->getSlotTag());
    return coach::firstFreeSlot(taken, coach::kMergeSlots);
}

// Puts a list item's coach into the first free slot; the caller cannot choose which. With a null
// item, an item without a coach or no free slot nothing happens.
void CoachLayer::addJoinCoach(MenuCoach* item) {
    CMenuLayer* page = getPage(kTabMerge);
    const int slot = getAddJoinCoachIndex();
    if (!item || !item->getCoachInfo() || !page || slot < 0) return;
    eng::Node* frame = page->getChildByTag(slot);
    CoachItem* card = CoachItem::create(item->getCoachInfo(), true);
    CaochMoveInfo* move = CaochMoveInfo::create();
    // Everything that can fail is made before the page or the list is touched, so a return here
    // leaves no half-filled slot behind.
    if (!frame || !card || !move) return;
    const bool main = slot == kSlotMain;
    card->setAnchorPoint(eng::Point(0, 0));
    card->setPosition(frame->getPosition() + (main ? eng::Point(7, 5) : eng::Point(5, 3)));
    card->setScale(main ? kMainCardScale : kMaterialCardScale);
    // The frame already has the slot number as its tag. The offset keeps the card's tag apart, so
    // getChildByTag(slot) goes on finding the frame.
    page->addChild(card, 10, slot + coach::kSlotCardOffset);
    // The list item is hidden, not removed, while its coach sits in a slot. That keeps the same
    // coach from being picked twice, and removeJoinCoachAt shows the item again.
    item->setVisible(false);
    move->setListItem(item);
    move->setSlotItem(card);
    move->setSlotTag(slot);
    m_pJoinList->addObject(move);
    // The list's choice follows the coach just placed. When the last card is taken out,
    // removeJoinCoachAt passes null instead to lift that restriction.
    bindEnabled(kTabMerge, item->getCoachInfo());
    bindHtBtn();
}

// Takes out the card under the point and gives its list item back. The result tells the caller
// whether a card was hit.
bool CoachLayer::removeJoinCoachAt(const eng::Point& point) {
    for (eng::Ref* ref : *m_pJoinList) {
        auto* move = dynamic_cast<CaochMoveInfo*>(ref);
        CoachItem* card = move ? move->getSlotItem() : nullptr;
        if (!card || !card->getParent()) continue;
        // A bounding box is given in the space of the card's parent, so the point, which comes in
        // world coordinates, is converted into that space first.
        if (!card->boundingBox().containsPoint(card->getParent()->convertToNodeSpace(point))) continue;
        if (move->getListItem()) move->getListItem()->setVisible(true);
        card->removeFromParentAndCleanup(true);
        // The record goes last because the card and the list item are read from it. Changing the
        // list inside the loop is possible only because the method returns before the next step of
        // the iteration.
        m_pJoinList->removeObject(move);
        bindHtBtn();
        if (m_pJoinList->count() == 0) bindEnabled(kTabMerge, nullptr);
        return true;
    }
    return false;
}

namespace {

// The coach is read from the card in the slot, not from the list item. A missing record and a
// record without a card both give null, the same as an empty slot.
CCoachInfo* slotCoach(CaochMoveInfo* move) {
    return move && move->getSlotItem() ? move->getSlotItem()->getCoachInfo() : nullptr;
}

}  // namespace

// Derives the cost text and the button's state from the three slots, with null for an empty one.
// It has to be called after every change to m_pJoinList, or the two would show the earlier choice.
void CoachLayer::bindHtBtn() {
    CCoachInfo* main = slotCoach(getJoinCaochMoveInfo(kSlotMain));
    CCoachInfo* first = slotCoach(getJoinCaochMoveInfo(kSlotMaterial1));
    CCoachInfo* second = slotCoach(getJoinCaochMoveInfo(kSlotMaterial2));
    if (m_pJoinCost) m_pJoinCost->setString(coach::mergeCost(main, first, second));
    if (m_pJoinBtn) m_pJoinBtn->setEnabled(coach::mergeEnabled(main, first, second));
}

// ---- Merging ----

void CoachLayer::onHtCoach(eng::Ref*) {
    ui::audio().playPressEffect();
    CCoachInfo* main = slotCoach(getJoinCaochMoveInfo(kSlotMain));
    CCoachInfo* first = slotCoach(getJoinCaochMoveInfo(kSlotMaterial1));
    CCoachInfo* second = slotCoach(getJoinCaochMoveInfo(kSlotMaterial2));
    // The tutorial calls this handler directly, past the state of the button, so the slots are
    // checked again. The dereferences below rely on this check having turned empty slots away.
    if (!coach::mergeEnabled(main, first, second)) return;
    const coach::MergeStep step =
        coach::checkMerge(*main, *first, *second, Global::instance()->UserInfo->Medal);
    switch (step) {
        case coach::MergeStep::kShortOfMedals:
            showMustDialog(kShortOfMedals, callfuncOU_selector(CoachLayer::onOpenShop),
                           callfuncOU_selector(CTopLayer::onBaseCancel), true);
            break;
        case coach::MergeStep::kMergeNow:
            // Nothing needs to be asked, so the handler of the dialog's yes button is called
            // directly. Its two arguments are not used.
            onHtCoachSure(nullptr, 0);
            break;
        default:
            // Every other step has a question of its own. A yes leads to onHtCoachSure, which does
            // not run checkMerge again, so at most one question is asked for a merge.
            showMustDialog(coach::questionOf(step), callfuncOU_selector(CoachLayer::onHtCoachSure),
                           callfuncOU_selector(CTopLayer::onBaseCancel), true);
            break;
    }
}

// Sends the merge. The slots are read anew, because a dialog may have been open since onHtCoach
// looked at them.
void CoachLayer::onHtCoachSure(eng::Ref*, unsigned int) {
    CCoachInfo* main = slotCoach(getJoinCaochMoveInfo(kSlotMain));
    CCoachInfo* first = slotCoach(getJoinCaochMoveInfo(kSlotMaterial1));
    CCoachInfo* second = slotCoach(getJoinCaochMoveInfo(kSlotMaterial2));
    if (!coach::mergeEnabled(main, first, second)) return;
    // Turned off before the request so that a second press cannot send the same merge again. A
    // failed answer turns it on in joinCoachCallback; after a success bindHtBtn decides.
    if (m_pJoinBtn) m_pJoinBtn->setEnabled(false);
    // The order of the IDs matters: the main coach first, then the two materials.
    Coach::instance()->joinCoach(main->CoachID, first->CoachID, second->CoachID);
    createJoinAni(0);
    AudioEngine::shareAudioEngine()->playCoachEffect("coach_ht", kNeutralVoice);
    showWaitingProcess(kWaitDelay, kWaitTimeout, "");
}

void CoachLayer::createJoinAni(float) {
    CMenuLayer* page = getPage(kTabMerge);
    eng::Node* frame = page ? page->getChildByTag(kSlotMaterial1) : nullptr;
    // The tag serves as the sign that the animation is running, so a second call adds no second
    // sprite. It loops until stopJoinAni removes it by that tag.
    if (!frame || page->getChildByTag(kTagJoinLightning)) return;
    eng::Sprite* lightning = frameSprite("join_lightning_0.png");
    lightning->setAnchorPoint(eng::Point(0, 0));
    lightning->setPosition(frame->getPosition() + eng::Point(60, 40));
    page->addChild(lightning, 20, kTagJoinLightning);
    loopAnimation(lightning, "join_lightning_ani.plist", "join_lightning_ani");
}

// The second animation, over the main slot. Depth 20 puts it above the cards at 10 and the
// captions at 11, and it loops until stopJoinAni2 removes it.
void CoachLayer::createJoinAni2(float) {
    CMenuLayer* page = getPage(kTabMerge);
    eng::Node* frame = page ? page->getChildByTag(kSlotMain) : nullptr;
    if (!frame || page->getChildByTag(kTagJoinAnimation)) return;
    eng::Sprite* burst = frameSprite("coach_join_0.png");
    burst->setScale(1.5f);
    burst->setPosition(frame->getPosition() + eng::Point(110, 110));
    page->addChild(burst, 20, kTagJoinAnimation);
    loopAnimation(burst, "coach_join_ani.plist", "coach_join_ani");
}

void CoachLayer::stopJoinAni(float) {
    // The float parameter is there for the scheduler and is not used. Removing the sprite also
    // ends its endless action, and with no such child on the page there is nothing to do.
    if (CMenuLayer* page = getPage(kTabMerge)) page->removeChildByTag(kTagJoinLightning);
}

void CoachLayer::stopJoinAni2(float) {
    if (CMenuLayer* page = getPage(kTabMerge)) page->removeChildByTag(kTagJoinAnimation);
}

// Takes the answer to a merge. On success it only keeps the result and sets up the animations; the
// slots and the list change a second later in stopJoinAniDelay. On failure the slots stay filled
// for another try.
void CoachLayer::joinCoachCallback(eng::Ref* object) {
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    if (!info) return;
    auto* result = dynamic_cast<CCoachInfo*>(info->getData());
    if (info->success && result && result->CoachID > 0 && getJoinCaochMoveInfo(kSlotMain)) {
        // The result has to outlive this callback, so it is retained. Retaining before releasing
        // the old one matters when both are the same object: the other order could free it in
        // between.
        result->retain();
        if (m_pJoinResult) m_pJoinResult->release();
        m_pJoinResult = result;
        // The burst starts at 0.2 s, the lightning goes at 0.7 s and the page is updated at 1.0 s.
        // Both are seen together for half a second, and the burst lasts about 0.8 s, until
        // stopJoinAniDelay removes it.
        scheduleOnce(schedule_selector(CoachLayer::createJoinAni2), 0.2f);
        scheduleOnce(schedule_selector(CoachLayer::stopJoinAni), 0.7f);
        scheduleOnce(schedule_selector(CoachLayer::stopJoinAniDelay), 1.0f);
        return;
    }
    if (m_pJoinBtn) m_pJoinBtn->setEnabled(true);
    scheduleOnce(schedule_selector(CoachLayer::stopJoinAni), 0.1f);
    hideWaitingProcess(false);
    // A success without a coach is no merge either: say so rather than show nothing.
    showInfoDialog("%s", info->success || !*info->message ? StringUtils::getStringByKey("Coach_Join_Failure")
                                                          : info->message);
    coach::markMergeProposed();
}

// Ends a successful merge: it lifts the overlay, empties the material slots, puts the result in
// the main slot and rebuilds the list around it. The order below matters, since the old IDs are
// read from cards that are then removed.
void CoachLayer::stopJoinAniDelay(float) {
    hideWaitingProcess(false);
    CCoachInfo* result = m_pJoinResult;
    CaochMoveInfo* mainMove = getJoinCaochMoveInfo(kSlotMain);
    CMenuLayer* page = getPage(kTabMerge);
    // A second has passed since the answer, so the main slot is looked up again. The overlay is
    // lifted before this return, so it cannot stay on the screen.
    if (!result || !mainMove || !page) return;
    // The explaining tip comes only while the merge bit is clear in the player's trigger status;
    // with the bit set only the toast appears.
    if ((Global::instance()->UserInfo->TriggerStatus & coach::kMergeTriggerBit) == 0) {
        coach::markMergeProposed();
        eng::String* colour = Coach::instance()->getColorName(result->Quality);
        const GuideLines text = guideText({{"教练合体后，主教练的品质变成", false, false},
                                           {colour ? colour->getCString() : "", true, false},
                                           {"了", false, false},
                                           {"并额外获得了一个", false, true},
                                           {"教练技能哦", true, true},
                                           {"！", false, true}});
        // Both choices of the tip lead to onGuide_3, which does nothing, so the page goes on in
        // the same way whichever is pressed.
        GuideLayer* guide = GuideLayer::create(
            BROKER_LEFT, text.first, text.second, callfuncOU_selector(CoachLayer::onGuide_3),
            callfuncOU_selector(CoachLayer::onGuide_3), "guide_know_0.png", "guide_next_0.png");
        if (guide) {
            AddTopLayer(guide, kEntranceNone, nullptr, true);
            guide->setTag(kTagGuide);
        }
    }
    Toast::show("合成教练完成！", 1, this);
    stopJoinAni2(0);

    // Must be read before the card in the main slot is replaced, because slotCoach takes the coach
    // from that card and would give the result afterwards.
    CCoachInfo* oldMain = slotCoach(mainMove);
    std::vector<int> materials;
    // Going by slot number and not through m_pJoinList allows records to be removed on the way.
    // The ID is noted before the card goes, and the record is not used after its removal.
    for (int slot : {kSlotMaterial1, kSlotMaterial2}) {
        CaochMoveInfo* move = getJoinCaochMoveInfo(slot);
        if (!move) continue;
        if (CCoachInfo* material = slotCoach(move)) materials.push_back(material->CoachID);
        if (move->getSlotItem()) move->getSlotItem()->removeFromParentAndCleanup(true);
        m_pJoinList->removeObject(move);
    }
    const int mainId = oldMain ? oldMain->CoachID : result->CoachID;
    if (MenuCoach* item = mainMove->getListItem()) item->setCoachInfo(result);
    if (CoachItem* card = mainMove->getSlotItem()) {
        // The position is copied because the card may be gone after its removal. The new card gets
        // the same depth, scale and tag as one placed by addJoinCoach.
        const eng::Point at = card->getPosition();
        card->removeFromParentAndCleanup(true);
        CoachItem* fresh = CoachItem::create(result, true);
        if (fresh) {
            fresh->setAnchorPoint(eng::Point(0, 0));
            fresh->setPosition(at);
            fresh->setScale(kMainCardScale);
            page->addChild(fresh, 10, kSlotMain + coach::kSlotCardOffset);
        }
        // Set even when no new card could be made: null replaces the pointer to the removed card,
        // and the slot then counts as having no coach.
        mainMove->setSlotItem(fresh);
    }
    m_pCurCoach = result;
    // Hands over the old main coach's ID, the result and the IDs that were used up: with main 5
    // and materials 7 and 9, the call gets 5, the new coach and the pair 7, 9.
    coach::applyResult(m_vCoachList, mainId, result, materials);
    sortCoachList();
    MenuCoach* listItem = nullptr;
    // Sorting comes first so that the rebuilt list shows the new order. The call also hands back
    // the item with the result's ID.
    bindCoachList(&listItem, result->CoachID);
    // The record still points to an item from before the rebuild. It needs the new one, or null if
    // none was found, so that removeJoinCoachAt shows the right item later.
    mainMove->setListItem(listItem);
    if (m_pExtraCell) m_pExtraCell->setVisible(false);
    // Only the main slot is filled now. The list is set to the result, as its quality may differ
    // from before, and the merged coach can serve as the main one of another merge.
    bindEnabled(kTabMerge, result);
    bindHtBtn();
}

// ---- The merge tutorial ----

namespace {

// One kept-open step of the merge tutorial; the later steps stand 100 points higher.
void showJoinGuideStep(CoachLayer* layer, const GuideLines& text, eng::Sprite* picture,
                       SEL_DialogHandler action, bool moved) {
    // Without a text or a picture the step is left out. As the next step is started only by this
    // guide's action, the tutorial then ends here.
    if (!text.first || !picture) return;
    GuideLayer* guide =
        GuideLayer::create(BROKER_RIGHT, text.first, text.second, picture, action, "guide_know_0.png");
    if (!guide) return;
    guide->m_bKeepOpen = true;
    if (moved) guide->setBrokerPositionOffset(eng::Point(0, 100));
    layer->AddTopLayer(guide, CTopLayer::kEntranceNone, nullptr, true);
    guide->setTag(CoachLayer::kTagGuide);
}

// The picture over a guide card's coach, where its list item is on screen.
eng::Sprite* joinGuidePicture(const CoachLayer* layer, int card) {
    // Makes a second card of the same coach at the same place, since the original belongs to the
    // list. Null when there is no such card, which makes showJoinGuideStep skip the step.
    CoachItem* guide = layer->getJoinGuideCard(card);
    if (!guide) return nullptr;
    CoachItem* picture = CoachItem::create(guide->getCoachInfo(), false);
    if (!picture) return nullptr;
    picture->setAnchorPoint(guide->getAnchorPoint());
    picture->setPosition(guide->getPosition());
    return picture;
}

}  // namespace

// Opens the tutorial. The chain runs through onGuide_2 and onGuideJoin_1 to onGuideJoin_4; each
// handler first does what the tip before it asked for and then shows the next tip.
void CoachLayer::startJoinGuide() {
    const GuideLines text = guideText({{"您拥有", false, false},
                                       {"三个同品质教练", true, false},
                                       {"了，让我", false, false},
                                       {"们体验下", false, true},
                                       {"合体玩法", true, true},
                                       {"吧！", false, true}});
    eng::MenuItem* tab = getTabItem(kTabMerge);
    eng::Sprite* picture = frameSprite("coach_tab1_0.png");
    if (!tab) return;
    // Exactly over the merge tab.
    picture->setAnchorPoint(tab->getAnchorPoint());
    picture->setScaleX(tab->getScaleX());
    // The tab's position counts from its parent, while the picture is shown in a layer of its own,
    // so it is converted to world coordinates. A tab without a parent is used as it stands.
    picture->setPosition(tab->getParent() ? tab->getParent()->convertToWorldSpace(tab->getPosition())
                                          : tab->getPosition());
    showJoinGuideStep(this, text, picture, callfuncOU_selector(CoachLayer::onGuide_2), false);
}

// Carries out the first tip by switching to the merge page, so that the following tips point at
// cards beside the slots. Without a first guide card the tutorial stops on that page.
void CoachLayer::onGuide_2(eng::Ref*, unsigned int) {
    onTabSelectedTag(kTabMerge);
    m_bJoinGuideRunning = true;
    if (!getJoinGuideCard(0)) return;
    showJoinGuideStep(
        this, guideText({{"先选择一个", false, false}, {"主教练", true, false}, {"吧", false, false}}),
        joinGuidePicture(this, 0), callfuncOU_selector(CoachLayer::onGuideJoin_1), true);
}

void CoachLayer::onGuideJoin_1(eng::Ref*, unsigned int) {
    // Places the first guide coach as a tap on it would. addJoinCoach picks the slot itself, so
    // the order of these handlers decides which coach becomes the main one.
    addJoinCoach(m_pJoinGuideItem[0]);
    if (!getJoinGuideCard(1)) return;
    showJoinGuideStep(this, guideText({{"接着选择一个", false, false}, {"材料教练", true, false}}),
                      joinGuidePicture(this, 1), callfuncOU_selector(CoachLayer::onGuideJoin_2), true);
}

void CoachLayer::onGuideJoin_2(eng::Ref*, unsigned int) {
    // The second coach takes the next free slot. If there is no third guide card, the two coaches
    // stay in their slots and the player goes on without tips.
    addJoinCoach(m_pJoinGuideItem[1]);
    if (!getJoinGuideCard(2)) return;
    showJoinGuideStep(this, guideText({{"再选择一个", false, false}, {"材料教练", true, false}}),
                      joinGuidePicture(this, 2), callfuncOU_selector(CoachLayer::onGuideJoin_3), true);
}

void CoachLayer::onGuideJoin_3(eng::Ref*, unsigned int) {
    // Places the last coach, after which the tip points at the merge button. Its picture copies
    // the button's anchor and position so that it lies over the button.
    addJoinCoach(m_pJoinGuideItem[2]);
    if (!m_pJoinBtn) return;
    eng::Sprite* picture = frameSprite("coach_ht_0.png");
    picture->setAnchorPoint(m_pJoinBtn->getAnchorPoint());
    picture->setPosition(m_pJoinBtn->getPosition());
    showJoinGuideStep(
        this, guideText({{"开始进行", false, false}, {"教练合成", true, false}, {"吧", false, false}}),
        picture, callfuncOU_selector(CoachLayer::onGuideJoin_4), true);
}

void CoachLayer::onGuideJoin_4(eng::Ref*, unsigned int) {
    // Runs the same way as a press on the button, so the medal check and the questions of
    // onHtCoach apply in the tutorial too.
    onHtCoach(m_pJoinBtn);
}

// Empty on purpose of its callers: the closing tip in stopJoinAniDelay needs a handler for each of
// its two buttons, but nothing is left to do after it.
void CoachLayer::onGuide_3(eng::Ref*, unsigned int) {}
