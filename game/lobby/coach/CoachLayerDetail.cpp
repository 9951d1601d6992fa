// The coach screen's detail page: the card, name and quality, luck values, talents with their
// sparkles, firing, and the talent guide that leads to the talent dialog.
#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Format.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/coach/CoachLayer.h"
#include "game/lobby/coach/CoachListRules.h"
#include "game/lobby/coach/CoachWidgets.h"
#include "game/lobby/coach/LearnTalentLayer.h"
#include "game/platform/StringUtils.h"
#include "game/session/Coach.h"
#include "game/session/Global.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/RectLayer.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kBonus(0, 255, 30);
const eng::Color3B kStress(244, 245, 5);
// The icons, their touch cells, the sparkles and the guide's copy of an icon share this scale;
// changing it for only one of them would put the others out of line.
constexpr float kTalentScale = 0.7f;
constexpr float kFireWaitDelay = 0.3f;
constexpr float kFireWaitTimeout = 15;

// The callers use the result without a null check, so this has to return a sprite even for an
// unknown frame name.
eng::Sprite* frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// The page's label with that tag, made once.
eng::LabelTTF* labelOn(eng::Node* page, int tag, const eng::Color3B& colour, eng::Point anchor,
                       eng::Point at) {
    // A missing child and a child that is not a label both give null here, and either way a new
    // label is added under the tag.
    auto* label = dynamic_cast<eng::LabelTTF*>(page->getChildByTag(tag));
    if (!label) {
        label = eng::LabelTTF::create("", "Arial", 32);
        if (!label) return nullptr;
        page->addChild(label, 2, tag);
    }
    // Colour, anchor and position are set again on every call because the label outlives a change
    // of coach, and the name's colour follows the quality. The text is left to the caller.
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

// Like labelOn, but the frame counts only when the picture is first made: a later call with the
// same tag and another frame moves the old picture and does not change its image. Pictures lie at
// z 1, under the labels at z 2.
eng::Sprite* pictureOn(eng::Node* page, int tag, const char* frame, eng::Point anchor, eng::Point at) {
    auto* picture = dynamic_cast<eng::Sprite*>(page->getChildByTag(tag));
    if (!picture) {
        picture = frameSprite(frame);
        page->addChild(picture, 1, tag);
    }
    picture->setAnchorPoint(anchor);
    picture->setPosition(at);
    return picture;
}

}  // namespace

// Rebuilds the whole detail page for one coach. The three helpers use the page and the coach
// unchecked and rely on the checks made here, so call them through this method. The coach is
// stored without a reference of its own, so something else, such as the coach list, has to keep it
// alive.
void CoachLayer::bindCoachInfo0(CCoachInfo* coach, bool guide) {
    if (coach) m_pCurCoach = coach;
    CMenuLayer* page = getPage(kTabDetail);
    if (!page) return;
    if (!m_pCurCoach) {
        page->setVisible(false);
        return;
    }
    // Tab 0 is the value before any tab is chosen, and the detail page shows then too. With
    // another tab open, for example kTabMerge, the page is still rebuilt but stays hidden.
    page->setVisible(m_nCurTab == kTabDetail || m_nCurTab == 0);
    bindDetailButtons(m_pCurCoach);
    bindDetailTexts(m_pCurCoach);
    bindDetailTalents(m_pCurCoach, guide);
}

void CoachLayer::bindDetailButtons(CCoachInfo* coach) {
    CMenuLayer* page = getPage(kTabDetail);
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const float left = visible.getMinX() + kListWidth;
    const float top = visible.getMaxY() - m_fTitleHeight;
    // The card is made for one coach and cannot be rebound here, so the old one goes first;
    // otherwise cards would pile up under the same tag.
    page->removeChildByTag(kTagDetailCard);
    if (CoachItem* card = CoachItem::create(coach, false)) {
        card->setAnchorPoint(eng::Point(0, 1));
        card->setPosition(eng::Point(left + 40, top - 15));
        page->addChild(card, 1, kTagDetailCard);
    }
    // Finds the page's item by tag or makes it once, then places it by its top right corner, 40
    // points inside the panel's right edge. The handler is tied to the tag and not to a coach, so
    // the item can stay when the coach changes.
    auto button = [&](int tag, const char* frame, eng::SEL_MenuHandler handler, float down) {
        eng::MenuItem* item = page->MenuItem(tag);
        if (!item) {
            item = MyMenuItemSprite::create(frameSprite(frame), nullptr, nullptr, this, handler);
            // The cast gives both returns of the lambda the same type; a bare nullptr would break
            // the deduction of its return type.
            if (!item) return static_cast<eng::MenuItem*>(nullptr);
            page->AddMenuItem(item, 0, tag);
        }
        item->setAnchorPoint(eng::Point(1, 1));
        item->setPosition(eng::Point(left + m_fDetailWidth - 40, top - down));
        return item;
    };
    button(kTagFireButton, "coach_1_sell_0.png", menu_selector(CoachLayer::onSellCoach), 25);
    // Merge and strengthen are placed on the same spot, 120 points below the title, so at most one
    // of them may be visible.
    eng::MenuItem* join =
        button(kTagMergeButton, "coach_1_join_0.png", menu_selector(CoachLayer::onJoinCoachBtn), 120);
    eng::MenuItem* streng =
        button(kTagStrengButton, "coach_1_streng_0.png", menu_selector(CoachLayer::onStrengCoachBtn), 120);
    const bool legendary = coach->Quality == 5;
    // Quality 5 shows strengthen, whatever GameFlag says. A lower quality shows merge only while
    // GameFlag is 0, and with any other GameFlag neither button is seen.
    if (join) join->setVisible(!legendary && coach->GameFlag == 0);
    if (streng) streng->setVisible(legendary);
}

void CoachLayer::bindDetailTexts(CCoachInfo* coach) {
    CMenuLayer* page = getPage(kTabDetail);
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const float left = visible.getMinX() + kListWidth;
    const float top = visible.getMaxY() - m_fTitleHeight;

    const eng::Point nameAt(left + 200, top - 50);
    if (eng::LabelTTF* name =
            labelOn(page, kTagDetailName, Coach::getColor(coach->Quality), eng::Point(0, 0.5f), nameAt)) {
        name->setString(coach->CoachName);
        // The second setAnchorPoint replaces the centre anchor just passed in, so the light starts
        // 20 points left of the name's left edge and is centred 25 points below the name's middle.
        pictureOn(page, kTagDetailNameLight, "coach_name_light.png", eng::Point(0.5f, 0.5f),
                  nameAt + eng::Point(-20, -25))
            ->setAnchorPoint(eng::Point(0, 0.5f));
        // Only Rare == 2 adds the suffix; any other value leaves just the quality's name in the
        // brackets.
        const std::string quality = eng::boundedFormat(
            "(%s%s)", Coach::getQualityName(coach->Quality)->getCString(), coach->Rare == 2 ? "·稀有" : "");
        auto* qualityLabel = dynamic_cast<eng::LabelBMFont*>(page->getChildByTag(kTagDetailQuality));
        if (!qualityLabel) {
            qualityLabel = eng::LabelBMFont::create(quality, "fonts/coach_quality.fnt");
            if (qualityLabel) page->addChild(qualityLabel, 2, kTagDetailQuality);
        } else {
            qualityLabel->setString(quality);
        }
        if (qualityLabel) {
            qualityLabel->setAnchorPoint(eng::Point(0, 0.5f));
            // The quality follows the name, so the name's text has to be set before its width is
            // read. A name 120 points wide puts the quality at left + 200 + 120 + 20 = left + 340.
            qualityLabel->setPosition(nameAt + eng::Point(name->getContentSize().width + 20, 0));
        }
    }

    // One row per luck value. The value is base plus quality and the bonus is the Power part,
    // while the line below shows the coach's own total field, which is not summed here. With base
    // 20, quality 10 and power 5 the first row reads "30" and "+5", the second "30%" and "+5%".
    const struct {
        int tipTag, valueTag, bonusTag, lineTag;
        const char* tip;
        float tipDown, lineDown;
        int value, bonus, line;
        bool percent;
        const char* key;
    } rows[] = {{kTagRecoverTip, kTagRecoverValue, kTagRecoverBonus, kTagRecoverLine, "coach_rp_tip2.png",
                 120, 170, coach->BaseRpRecover + coach->QualityRpRecover, coach->PowerRpRecover,
                 coach->RpRecover, false, "Coach_RpRecover"},
                {kTagDoubleTip, kTagDoubleValue, kTagDoubleBonus, kTagDoubleLine, "coach_rp_tip1.png", 250,
                 300, coach->BaseRpDouble + coach->QualityRpDouble, coach->PowerRpDouble, coach->RpDouble,
                 true, "Coach_RpDouble"}};
    for (const auto& r : rows) {
        const eng::Point tipAt(left + 200, top - r.tipDown);
        pictureOn(page, r.tipTag, r.tip, eng::Point(0, 0.5f), tipAt);
        const char* percent = r.percent ? "%" : "";
        if (eng::LabelTTF* value =
                labelOn(page, r.valueTag, kWhite, eng::Point(0, 0.5f), tipAt + eng::Point(170, 0)))
            value->setString(eng::boundedFormat("%d%s", r.value, percent));
        // A bonus below 1 writes an empty text instead of skipping the label, because the label is
        // reused and would otherwise keep the previous coach's bonus.
        if (eng::LabelTTF* bonus =
                labelOn(page, r.bonusTag, kBonus, eng::Point(0, 0.5f), tipAt + eng::Point(250, 0)))
            bonus->setString(r.bonus >= 1 ? eng::boundedFormat("+%d%s", r.bonus, percent) : std::string());
        if (eng::LabelTTF* line = labelOn(page, r.lineTag, kWhite, eng::Point(0, 0.5f),
                                          eng::Point(left + 200, top - r.lineDown))) {
            // The double row passes "%" as a second argument after the number, so the two string
            // table entries need different placeholders.
            const char* format = StringUtils::getStringByKey(r.key);
            line->setString(r.percent ? coachlist::formatIntText(format, r.line, "%")
                                      : coachlist::formatInt(format, r.line));
        }
    }
}

// Fills the seven talent cells. Cells with a talent are items in m_pTalentMenu and answer touches;
// empty ones are plain sprites on the page. With guide set, the first talent's icon is also copied
// for the tutorial, whose second step opens at the end.
void CoachLayer::bindDetailTalents(CCoachInfo* coach, bool guide) {
    CMenuLayer* page = getPage(kTabDetail);
    const eng::Rect visible = VisibleRect::getVisibleRect();
    const float left = visible.getMinX() + kListWidth;
    const float bottom = visible.getMinY();
    pictureOn(page, kTagTalentLight, "coach_talent_light.png", eng::Point(0.5f, 0.5f),
              eng::Point(left + m_fDetailWidth / 2, bottom + 200));
    if (!m_pTalentMenu) {
        m_pTalentMenu = CCMyMenu::create();
        if (!m_pTalentMenu) return;
        m_pTalentMenu->setPosition(eng::Point(0, 0));
        // The priority is copied from the page only when the menu is made; later rebuilds do not
        // refresh it.
        m_pTalentMenu->setTouchPriority(page->getTouchPriority());
        page->addChild(m_pTalentMenu, 2);
    }
    // Old cells have two possible parents, the menu and the page, and the sparkles lie on the page
    // as well. All three are cleared before the refill, or the previous coach's icons and sparkles
    // would stay under the new ones.
    m_pTalentMenu->removeAllChildrenWithCleanup(true);
    for (int i = 0; i < kMaxTalentCells; ++i) {
        page->removeChildByTag(kTagTalentCellFirst + i);
        stopTalentLearnAni(i);
    }
    // Seven equal columns. With a detail width of 750, w is 700 / 7 = 100, and the centres run
    // from left + 90 for cell 0 to left + 690 for cell 6.
    const float w = (m_fDetailWidth - 50) / kMaxTalentCells;
    const float y = bottom + 40;
    // Talents beyond the seventh are not shown.
    const int count = std::min(coach->GetTalentCount(GAME_TYPE_NONE), kMaxTalentCells);
    const int level = Global::instance()->UserInfo->LevelID;
    for (int i = 0; i < kMaxTalentCells; ++i) {
        const float x = left + 10 + i * w + w / 2 + 30;
        CTalentInfo* talent = i < count ? coach->GetTalentInfoByIndex(i) : nullptr;
        TalentInfoSprite* sprite = TalentInfoSprite::create(talent);
        if (!sprite) continue;
        sprite->setScale(kTalentScale);
        if (!talent) {
            sprite->setAnchorPoint(eng::Point(0.5f, 0));
            sprite->setPosition(eng::Point(x, y));
            page->addChild(sprite, 1, kTagTalentCellFirst + i);
            continue;
        }
        // The item takes the sprite's scaled size so the whole icon answers a touch.
        eng::MenuItemSprite* cell =
            eng::MenuItemSprite::create(sprite, nullptr, this, menu_selector(CoachLayer::onTalentLearn));
        if (!cell) continue;
        sprite->setAnchorPoint(eng::Point(0, 0));
        sprite->setPosition(eng::Point(0, 0));
        cell->setContentSize(eng::Size(sprite->getContentSize().width * kTalentScale,
                                       sprite->getContentSize().height * kTalentScale));
        cell->setAnchorPoint(eng::Point(0.5f, 0));
        cell->setPosition(eng::Point(x, y));
        m_pTalentMenu->addChild(cell, 2, kTagTalentCellFirst + i);
        // A sparkle marks a talent that is below its top star and whose NeedLevel the user has
        // reached. With Star 2 of 5 and NeedLevel 10, a user of level 10 sees it and one of level
        // 9 does not.
        if (talent->Star < talent->MaxStar && talent->NeedLevel <= level)
            createTalentLearnAni(eng::Point(x, y), i);
        if (guide && i == 0) {
            // An existing picture is kept, so the reference it holds is not lost by overwriting
            // the pointer.
            if (!m_pGuidePicture) {
                if (TalentInfoSprite* copy = TalentInfoSprite::create(talent)) {
                    copy->setScale(kTalentScale);
                    copy->setAnchorPoint(eng::Point(0.5f, 0));
                    copy->setPosition(eng::Point(x, y));
                    // The copy is not added to any node here, so this reference keeps it alive
                    // until onGuide_0 or onGuide_1 releases it.
                    copy->retain();
                    m_pGuidePicture = copy;
                }
            }
        }
    }
    // If the first cell has no talent, no copy is made, and without an earlier picture the guide
    // does not go on.
    if (guide && m_pGuidePicture) showTalentGuideStep2();
}

// Adds a sparkle over a cell; the point is the cell's bottom centre. It does not look for an
// earlier sparkle, so stopTalentLearnAni has to run first for the same index, as bindDetailTalents
// does for all seven.
void CoachLayer::createTalentLearnAni(eng::Point at, int index) {
    CMenuLayer* page = getPage(kTabDetail);
    if (!page || index < 0 || index >= kMaxTalentCells) return;
    eng::Sprite* sparkle = frameSprite("talent_learn_0.png");
    sparkle->setAnchorPoint(eng::Point(0.5f, 0));
    sparkle->setPosition(at + eng::Point(-19, 14.5f));
    sparkle->setScale(kTalentScale);
    page->addChild(sparkle, 5, kTagTalentSparkleFirst + index);
    eng::AnimationCache* cache = eng::AnimationCache::getInstance();
    cache->addAnimationsWithFile("talent_learn_ani.plist");
    // Without the animation the sparkle stays as a still picture.
    if (eng::Animation* animation = cache->animationByName("talent_learn_ani"))
        sparkle->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
}

// The index is not checked and has to be 0 to 6: the tags after 2047 belong to other elements, and
// index 8 would give 2049, the fire button's tag. Without a sparkle there is nothing to remove.
void CoachLayer::stopTalentLearnAni(int index) {
    if (CMenuLayer* page = getPage(kTabDetail)) page->removeChildByTag(kTagTalentSparkleFirst + index);
}

// ---- Firing ----

void CoachLayer::onSellCoach(eng::Ref*) {
    ui::audio().playPressEffect();
    if (!m_pCurCoach) return;
    // GameFlag alone decides the answer. Two of the cases ask first and share sellCoachSure,
    // differing only in the text; the refused case just shows a notice.
    switch (coachlist::fireAnswer(m_pCurCoach->GameFlag)) {
        case coachlist::kFireLosesChallenge:
            showMustDialog("解雇该教练，当前挑战赛进度被清空，确定解雇？",
                           callfuncOU_selector(CoachLayer::sellCoachSure),
                           callfuncOU_selector(CoachLayer::sellCoachCancel), true);
            break;
        case coachlist::kFireRefused:
            showInfoDialog("%s", "教练正在使用中， 不能解雇。");
            break;
        case coachlist::kFireConfirm: {
            const std::string text = coachlist::formatInt(StringUtils::getStringByKey("Coach_Fire_Confirm"),
                                                          m_pCurCoach->SellMedal);
            showMustDialog(text.c_str(), callfuncOU_selector(CoachLayer::sellCoachSure),
                           callfuncOU_selector(CoachLayer::sellCoachCancel), true);
            break;
        }
    }
}

// Sends the request for the coach that is current when OK arrives and puts up the waiting overlay.
// The list and the page are not touched here; sellCoachCallback is the handler for the reply.
void CoachLayer::sellCoachSure(eng::Ref*, unsigned int) {
    if (!m_pCurCoach) return;
    Coach::instance()->fireCoach(m_pCurCoach->CoachID);
    showWaitingProcess(kFireWaitDelay, kFireWaitTimeout, nullptr);
}

// Nothing is changed before the OK, so there is nothing to undo.
void CoachLayer::sellCoachCancel(eng::Ref*, unsigned int) {}

// ---- Talents and their guide ----

void CoachLayer::onTalentLearn(eng::Ref*) {
    ui::audio().playPressEffect();
    if (!m_pCurCoach) return;
    // The sender is ignored: whichever icon is pressed, the dialog opens for the current coach.
    // The layer passes itself as the listener whose LearnSuccess rebuilds this page.
    AddTopLayer(LearnTalentLayer::create(m_pCurCoach, this), kEntrancePop, nullptr, true);
}

// Null keeps the current coach, so the page is redrawn from that coach's present values, sparkles
// included, without starting the guide.
void CoachLayer::LearnSuccess(CTalentInfo*) {
    bindCoachInfo0(nullptr, false);
}

// First step of the talent guide. It needs m_pGuidePicture to be set already and shows nothing
// without it. Its button leads to onGuide_0.
void CoachLayer::showTalentGuide() {
    CRichColorLabel* text = CRichColorLabel::create("Arial", 32);
    if (!text || !m_pGuidePicture) return;
    text->AddString("让我们来", kWhite, 0);
    text->AddString("提升教练技能", kStress, 0);
    text->AddString("吧！", kWhite, 0);
    auto* picture = dynamic_cast<eng::Sprite*>(m_pGuidePicture);
    GuideLayer* guide = GuideLayer::create(BROKER_RIGHT, text, nullptr, picture,
                                           callfuncOU_selector(CoachLayer::onGuide_0), "guide_know_0.png");
    if (!guide) return;
    guide->m_bKeepOpen = true;
    AddTopLayer(guide, kEntranceNone, nullptr, true);
    guide->setTag(kTagGuide);
}

// Dropping the first step's picture lets bindDetailTalents make a new copy at the icon's place,
// since it does so only while the pointer is null. Binding with guide set then opens the second
// step.
void CoachLayer::onGuide_0(eng::Ref*, unsigned int) {
    if (m_pGuidePicture) m_pGuidePicture->release();
    m_pGuidePicture = nullptr;
    bindCoachInfo0(m_pCurCoach, true);
}

// Second step, pointing at the first talent's icon. It is reached from bindDetailTalents once the
// copy exists, and its button leads to onGuide_1.
void CoachLayer::showTalentGuideStep2() {
    CRichColorLabel* text = CRichColorLabel::create("Arial", 32);
    auto* picture = dynamic_cast<eng::Sprite*>(m_pGuidePicture);
    if (!text || !picture) return;
    text->AddString("点击这个", kWhite, 0);
    text->AddString("技能图标", kStress, 0);
    GuideLayer* guide = GuideLayer::create(BROKER_RIGHT, text, nullptr, picture,
                                           callfuncOU_selector(CoachLayer::onGuide_1), "guide_know_0.png");
    if (!guide) return;
    guide->m_bKeepOpen = true;
    // Placed from the visible area's lower right corner, 200 points to the left and 20 below it.
    guide->setBrokerPosition(VisibleRect::rightBottom() + eng::Point(-200, -20));
    AddTopLayer(guide, kEntranceNone, nullptr, true);
    guide->setTag(kTagGuide);
}

// Ends the guide by releasing the picture and opening the same dialog as a press on an icon.
// Clearing the pointer keeps a later call from releasing the picture twice.
void CoachLayer::onGuide_1(eng::Ref*, unsigned int) {
    if (m_pGuidePicture) m_pGuidePicture->release();
    m_pGuidePicture = nullptr;
    if (!m_pCurCoach) return;
    AddTopLayer(LearnTalentLayer::create(m_pCurCoach, this), kEntrancePop, nullptr, true);
}
