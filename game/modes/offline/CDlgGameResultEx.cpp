// The offline result dialog: its board and buttons, the figures of the hand and the banner.
#include "game/modes/offline/CDlgGameResultEx.h"

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/offline/ResultFigures.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/HelperActions.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameOffline {

namespace {

// Lays out the end-of-hand panel once and fills it later from a result. init creates the labels,
// the role sprite and the buttons without content or disabled, each under a tag; SetGameResult
// finds them again by tag, writes in the computed figures and then shows the buttons. Leave,
// continue and the back key all end in the parent, which is looked up at the moment of the click,
// so the dialog stores no pointer to the table.
eng::Sprite* frame(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// The anchor picks which point of the sprite lands on the given position: (0.5, 0.5) centres it
// there, (1, 0.5) makes its right edge end there.
void centred(eng::Node* parent, const char* name, const eng::Point& at, const eng::Point& anchor) {
    eng::Sprite* s = frame(name);
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    parent->addChild(s, 1);
}

// Starts empty and grows to the right of the given position, because the anchor is the left edge.
// The tag is how SetGameResult finds the label again.
eng::LabelTTF* figure(eng::Node* parent, int tag, const eng::Point& at) {
    eng::LabelTTF* label = eng::LabelTTF::create("", "Arial", 30);
    label->setHorizontalAlignment(eng::TextHAlignment::Left);
    label->setAnchorPoint(eng::Point(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 2, tag);
    return label;
}

}  // namespace

CDlgGameResultEx* CDlgGameResultEx::create() {
    return eng::createAutoreleased<CDlgGameResultEx>();
}

bool CDlgGameResultEx::init() {
    if (!BaseLayer::init()) return false;
    const eng::Point m = VisibleRect::center();
    if (eng::Sprite* board = eng::Sprite::create("bg_common_tip.png")) {
        board->setPosition(m);
        addChild(board, 0);
    }
    struct Button {
        const char* normal;
        const char* disabled;
        eng::SEL_MenuHandler handler;
        int tag;
        float dx;
    };
    const Button buttons[] = {
        {"g_game_result_btn_leave0.png", "g_game_result_btn_leave1.png",
         menu_selector(CDlgGameResultEx::OnBtnGameLeave), kTagLeave, -160},
        {"g_game_result_btn_heal0.png", "g_game_result_btn_heal1.png",
         menu_selector(CDlgGameResultEx::OnBtnHeal), kTagHeal, 0},
        {"g_game_result_btn_continue0.png", "g_game_result_btn_continue1.png",
         menu_selector(CDlgGameResultEx::OnBtnContinue), kTagContinue, 160},
    };
    for (const Button& b : buttons) {
        MyMenuItemSprite* item =
            MyMenuItemSprite::create(frame(b.normal), nullptr, frame(b.disabled), this, b.handler);
        item->setPosition(m + eng::Point(b.dx, -145));
        item->setEnabled(false);
        AddMenuItem(item, 0, b.tag);
    }

    centred(this, "g_game_result_line.png", m + eng::Point(0, 130), eng::Point(0.5f, 0.5f));
    centred(this, "g_game_result_line.png", m + eng::Point(0, -80), eng::Point(0.5f, 0.5f));
    const eng::Point handsTitle = m + eng::Point(0, 158);
    centred(this, "g_game_result_title4.png", handsTitle, eng::Point(0.5f, 0.5f));
    // The count is drawn over the title picture, 40 points left of its centre. Without the font
    // the label is left out, and SetGameResult skips it.
    if (eng::LabelBMFont* hands = eng::LabelBMFont::create("", "fonts/sign_day.fnt")) {
        hands->setAnchorPoint(eng::Point(0.5f, 0.5f));
        hands->setPosition(handsTitle + eng::Point(-40, 0));
        addChild(hands, 2, kTagHands);
    }
    const struct {
        const char* title;
        float dy;
        int tag;
    } rows[] = {{"g_game_result_title2.png", 80, kTagChange},
                {"g_game_result_title6.png", 20, kTagRank},
                {"g_game_result_title7.png", -40, kTagHighest}};
    for (const auto& row : rows) {
        // The title ends at x - 10 and its figure starts at x - 10 + 20 = x + 10, so a 20 point
        // gap stays between them whatever their widths.
        const eng::Point at = m + eng::Point(-10, row.dy);
        centred(this, row.title, at, eng::Point(1, 0.5f));
        figure(this, row.tag, at + eng::Point(20, 0));
    }
    eng::Sprite* role = eng::Sprite::create();
    role->setPosition(m + eng::Point(160, 30));
    addChild(role, 2, kTagRole);
    // No button shows until a result has been set.
    BTN_ShowButtons(false);
    return true;
}

bool CDlgGameResultEx::baseKeyBackClicked() {
    // Takes the same path as the leave button; the dialog does not remove itself here.
    OnBtnGameLeave(nullptr);
    return false;
}

void CDlgGameResultEx::BTN_ShowButtons(bool show) {
    for (int tag : {kTagLeave, kTagContinue})
        if (eng::MenuItem* item = MenuItem(tag)) {
            item->setVisible(show);
            item->setEnabled(show);
        }
    // Heal ignores the argument, so showing the other two cannot bring it back.
    if (eng::MenuItem* heal = MenuItem(kTagHeal)) {
        heal->setVisible(false);
        heal->setEnabled(false);
    }
}

void CDlgGameResultEx::showBanner(bool win) {
    // Without this a second result would leave two banners under one tag.
    removeChildByTag(kTagBanner);
    eng::Sprite* banner = frame(win ? "g_game_result_win.png" : "g_game_result_lose.png");
    banner->setPosition(VisibleRect::top());
    // Invisible during the 0.3 second delay; Show then reveals it, and the drop action gets a
    // target 181 points above the centre.
    banner->setVisible(false);
    addChild(banner, 3, kTagBanner);
    banner->runAction(eng::Sequence::create(
        std::vector<eng::FiniteTimeAction*>{eng::DelayTime::create(kBannerDelay), eng::Show::create(),
                                            CreateDropAction(VisibleRect::center() + eng::Point(0, 181))}));
}

// With either record missing nothing changes, so the buttons stay as they were.
void CDlgGameResultEx::SetGameResult(const tagGAME_WIN_RESULT* result, const tagPLAYER_INFO* record) {
    if (!result || !record) return;
    const ResultFigures f = MakeResultFigures(*result, *record);
    showBanner(f.win);
    if (eng::Sprite* role = static_cast<eng::Sprite*>(getChildByTag(kTagRole)))
        role->setDisplayFrameWithName(f.roleFrame);
    if (eng::LabelBMFont* hands = static_cast<eng::LabelBMFont*>(getChildByTag(kTagHands)))
        hands->setString(f.handsPlayed);
    const eng::Color3B colour = f.newBest ? eng::Color3B(0, 255, 0) : eng::Color3B(255, 255, 255);
    // The rows hold references to strings inside f, so f has to outlive this array.
    const struct {
        int tag;
        const std::string& text;
    } labels[] = {{kTagChange, f.change}, {kTagRank, f.rankScore}, {kTagHighest, f.highest}};
    for (const auto& l : labels)
        if (eng::LabelTTF* label = static_cast<eng::LabelTTF*>(getChildByTag(l.tag))) {
            label->setString(l.text);
            // A new best turns the rank score and the highest score green, and a later ordinary
            // result turns them white again. The change figure is left in its own colour.
            if (l.tag != kTagChange) label->setColor(colour);
        }
    BTN_ShowButtons(true);
}

// Null when there is no parent or the parent does not implement the interface; the button handlers
// then do nothing more.
IResultDialogOwner* CDlgGameResultEx::owner() {
    return dynamic_cast<IResultDialogOwner*>(getParent());
}

void CDlgGameResultEx::OnBtnGameLeave(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    if (IResultDialogOwner* o = owner()) o->OnGameLeave();
}

// Plays the press sound only; the parent is not asked for anything.
void CDlgGameResultEx::OnBtnHeal(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
}

void CDlgGameResultEx::OnBtnContinue(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    if (IResultDialogOwner* o = owner()) o->GR_Continue();
}

}  // namespace GameOffline
