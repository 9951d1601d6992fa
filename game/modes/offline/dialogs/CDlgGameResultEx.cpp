// The offline result dialog: the hand's figures on the table's result dialog.
#include "game/modes/offline/dialogs/CDlgGameResultEx.h"

#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/offline/core/ResultFigures.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameOffline {

namespace {

// Lays out the offline result dialog on top of the table's own and fills it for one hand. init
// places the titles, adds empty labels and a role sprite under fixed tags, and keeps the buttons
// hidden. SetGameResult later finds those children by tag, writes the texts from MakeResultFigures
// into them and brings the buttons back. The tags are the link between the two steps, so a tag
// changed in one place only would leave its figure blank.
void picture(eng::Node* parent, const char* name, const eng::Point& at, const eng::Point& anchor) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    parent->addChild(s, 1);
}

// The left-middle anchor keeps the start of the text fixed, so a longer number grows to the right,
// away from its title.
void figure(eng::Node* parent, int tag, const eng::Point& at) {
    eng::LabelTTF* label = eng::LabelTTF::create("", "Arial", 30);
    label->setHorizontalAlignment(eng::TextHAlignment::Left);
    label->setAnchorPoint(eng::Point(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 2, tag);
}

}  // namespace

CDlgGameResultEx* CDlgGameResultEx::create() {
    return eng::createAutoreleased<CDlgGameResultEx>();
}

bool CDlgGameResultEx::init() {
    // The base goes first because the button members moved and tagged below belong to it.
    if (!CDlgGameResult::init()) return false;
    const eng::Point m = VisibleRect::center();
    picture(this, "g_game_result_line.png", m + eng::Point(0, 130), eng::Point(0.5f, 0.5f));
    picture(this, "g_game_result_line.png", m + eng::Point(0, -80), eng::Point(0.5f, 0.5f));
    const eng::Point handsTitle = m + eng::Point(0, 158);
    picture(this, "g_game_result_title4.png", handsTitle, eng::Point(0.5f, 0.5f));
    if (eng::LabelBMFont* hands = eng::LabelBMFont::create("", "fonts/sign_day.fnt")) {
        hands->setAnchorPoint(eng::Point(0.5f, 0.5f));
        hands->setPosition(handsTitle + eng::Point(-40, 0));
        addChild(hands, 2, kTagHands);
    }
    // Titles are anchored at their right edge, 10 left of the centre, and figures start 20 further
    // right. With the centre at x 400, a title ends at 390 and its number begins at 410.
    const struct {
        const char* title;
        float dy;
        int tag;
    } rows[] = {{"g_game_result_title2.png", 80, kTagChange},
                {"g_game_result_title6.png", 20, kTagRank},
                {"g_game_result_title7.png", -40, kTagHighest}};
    for (const auto& row : rows) {
        const eng::Point at = m + eng::Point(-10, row.dy);
        picture(this, row.title, at, eng::Point(1, 0.5f));
        figure(this, row.tag, at + eng::Point(20, 0));
    }
    // Created without a picture, since the role is known only when SetGameResult names its frame.
    eng::Sprite* role = eng::Sprite::create();
    role->setPosition(m + eng::Point(160, 30));
    addChild(role, 2, kTagRole);
    // Two buttons share the row the base spreads over three.
    m_pLeave->setPositionX(m.x - kButtonDx);
    m_pContinue->setPositionX(m.x + kButtonDx);
    m_pLeave->setTag(kTagLeave);
    m_pHeal->setTag(kTagHeal);
    m_pContinue->setTag(kTagContinue);
    BTN_ShowButtons(false);
    return true;
}

void CDlgGameResultEx::BTN_ShowButtons(bool show) {
    for (MyMenuItemSprite* item : {m_pLeave, m_pContinue}) {
        item->setVisible(show);
        item->setEnabled(show);
    }
    // Heal is switched off on both paths, so showing the other two also hides it again if the base
    // has shown it.
    m_pHeal->setVisible(false);
    m_pHeal->setEnabled(false);
}

eng::MenuItem* CDlgGameResultEx::GetButton(int tag) {
    for (MyMenuItemSprite* item : {m_pLeave, m_pHeal, m_pContinue})
        if (item && item->getTag() == tag) return item;
    return nullptr;
}

void CDlgGameResultEx::SetGameResult(const tagGAME_WIN_RESULT* result, const tagPLAYER_INFO* record) {
    if (!result || !record) return;
    const ResultFigures f = MakeResultFigures(*result, *record);
    // The base call comes before the final BTN_ShowButtons, which then has the last word on which
    // buttons are visible.
    CDlgGameResult::SetGameResult(f.win);
    if (eng::Sprite* role = static_cast<eng::Sprite*>(getChildByTag(kTagRole)))
        role->setDisplayFrameWithName(f.roleFrame);
    if (eng::LabelBMFont* hands = static_cast<eng::LabelBMFont*>(getChildByTag(kTagHands)))
        hands->setString(f.handsPlayed);
    const eng::Color3B colour = f.newBest ? eng::Color3B(0, 255, 0) : eng::Color3B(255, 255, 255);
    // The entries refer to the strings inside f rather than copying them, so f has to outlive this
    // table.
    const struct {
        int tag;
        const std::string& text;
    } labels[] = {{kTagChange, f.change}, {kTagRank, f.rankScore}, {kTagHighest, f.highest}};
    for (const auto& l : labels)
        if (eng::LabelTTF* label = static_cast<eng::LabelTTF*>(getChildByTag(l.tag))) {
            label->setString(l.text);
            // The score change keeps its own colour; only the rank score and the highest score
            // turn green together on a new best.
            if (l.tag != kTagChange) label->setColor(colour);
        }
    BTN_ShowButtons(true);
}

}  // namespace GameOffline
