// The Versus result dialog.
#include "game/modes/cb/dialogs/CDlgGameResultEx.h"

#include <string>

#include "engine/base/Format.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/rules/IntRange.h"
#include "game/table/CGameScene.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameCB {

namespace {

// Builds the Versus result board once with empty labels and fills it later from a hand's result.
// init lays out three rows by view and gives each label a tag. SetGameResult finds the labels
// again by those tags, so init has to succeed first. Rows and seat records are indexed by view,
// but the result's arrays by chair, and chairOf translates between the two before any array is
// read.
const eng::Color3B kYellow(244, 245, 5);
constexpr int kNameFont = 30, kOwnNameFont = 32, kFigureFont = 28;
constexpr float kFigureX = 120;
constexpr float kHPCaptionY = 18, kHPFigureY = 16, kScoreCaptionY = -20, kScoreFigureY = -18;

// Adds the sprite to the parent without a tag and returns it, so a caller can still change its
// anchor, scale, colour or tag.
eng::Sprite* picture(eng::Node* parent, const char* frame, const eng::Point& at, int z = 1) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

// The text starts empty and is found later by its tag. Null when the label can't be created, in
// which case nothing is added and callers must check.
eng::LabelTTF* label(eng::Node* parent, int size, const eng::Point& anchor, const eng::Point& at, int tag) {
    eng::LabelTTF* l = eng::LabelTTF::create("", "Arial", size);
    if (!l) return nullptr;
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    parent->addChild(l, 2, tag);
    return l;
}

// Only a gain needs its sign added, since %d already prints the minus: 5 gives "+5", 0 gives "0"
// and -5 gives "-5".
std::string signedFigure(int value) {
    return eng::boundedFormat("%s%d", value > 0 ? "+" : "", value);
}

}  // namespace

// The room is copied before init runs, and a null room leaves m_room zeroed. Until autorelease the
// dialog belongs to this function, so a failed init must delete it here.
CDlgGameResultEx* CDlgGameResultEx::create(const tagROOM_INFO* room) {
    CDlgGameResultEx* dlg = new CDlgGameResultEx();
    if (room) dlg->m_room = *room;
    if (!dlg->init()) {
        delete dlg;
        return nullptr;
    }
    dlg->autorelease();
    return dlg;
}

bool CDlgGameResultEx::init() {
    if (!CDlgGameResult::init()) return false;
    // Read after the base init, which has to run first. Without a background the rows are centred
    // on the visible area.
    const eng::Point c = m_pBackground ? m_pBackground->getPosition() : VisibleRect::center();
    for (int row = 0; row < kRows; ++row) {
        const eng::Point at = c + eng::Point(0, kFirstRowY - kRowStep * row);
        const bool own = row == kOwnRow;
        picture(this, "g_game_result_line.png", at + eng::Point(0, kLineAbove));
        // At z 0 the plate stays below the row's pictures (z 1) and its labels (z 2).
        if (own) picture(this, "g_game_result_mybg.png", at, 0)->setScale(kOwnPlateScale);
        eng::LabelTTF* name = label(this, own ? kOwnNameFont : kNameFont, eng::Point(0.5f, 0.5f),
                                    at + eng::Point(kNameX, 0), kTagName0 + row);
        struct Figure {
            const char* caption;
            float captionY, figureY;
            int tag;
        } const figures[] = {{"g_game_result_title1.png", kHPCaptionY, kHPFigureY, kTagHPChange0 + row},
                             {"g_game_result_title2.png", kScoreCaptionY, kScoreFigureY, kTagScore0 + row}};
        for (const Figure& f : figures) {
            eng::Sprite* caption = picture(this, f.caption, at + eng::Point(0, f.captionY));
            caption->setAnchorPoint(eng::Point(0, 0.5f));
            caption->setScale(kCaptionScale);
            eng::LabelTTF* figure =
                label(this, kFigureFont, eng::Point(0, 0.5f), at + eng::Point(kFigureX, f.figureY), f.tag);
            // The other seats' rows keep their default colours.
            if (!own) continue;
            caption->setColor(kYellow);
            if (figure) figure->setColor(kYellow);
        }
        if (own && name) name->setColor(kYellow);
    }
    // The loop draws only the line above each row, so this one closes the last: 94 - 80 * 3 + 40
    // puts it at -106.
    picture(this, "g_game_result_line.png", c + eng::Point(0, kFirstRowY - kRowStep * kRows + kLineAbove));
    const eng::Point games = VisibleRect::center() + eng::Point(0, kGamesAbove);
    eng::Sprite* gamesCaption = picture(this, "g_game_result_title4.png", games);
    if (eng::LabelBMFont* count = eng::LabelBMFont::create("0", "fonts/sign_day.fnt")) {
        // Left of the caption, clear of it.
        count->setPosition(games - eng::Point(gamesCaption->getContentSize().width / 2 + kGamesGap, 0));
        addChild(count, 2, kTagGames);
    }
    BTN_ShowButtons(true, nullptr);
    return true;
}

// The table's answer counts only when it is within 0..2, otherwise the record's own chair is tried
// under the same limit. The result is therefore a valid index into three chairs, or -1, which
// callers must test before indexing.
int CDlgGameResultEx::chairOf(int row, const tagPLAYER_INFO& seat) const {
    if (CGameScene* table = Table()) {
        const int chair = table->Chair(row);
        if (chair >= 0 && chair <= 2) return chair;
    }
    return seat.Chair >= 0 && seat.Chair <= 2 ? seat.Chair : -1;
}

void CDlgGameResultEx::SetGameResult(const tagPLAYER_INFO* seats, const tagGAME_WIN_RESULT* result) {
    if (!seats || !result) return;
    const int ownChair = chairOf(kOwnRow, seats[kOwnRow]);
    // The banner goes by Score alone, so a score of 0 or an unknown own chair does not count as a
    // win. The row's figure below also adds H.
    CDlgGameResult::SetGameResult(ownChair >= 0 && result->Score[ownChair] > 0);
    if (auto* games = dynamic_cast<eng::LabelBMFont*>(getChildByTag(kTagGames)))
        games->setString(std::to_string(seats[kOwnRow].GameCount));
    // The badge belongs to whichever row held the bank last time. Without this, a second call
    // would leave the old one standing beside the new.
    removeChildByTag(kTagBanker);
    for (int row = 0; row < kRows; ++row) {
        const tagPLAYER_INFO& seat = seats[row];
        const int chair = chairOf(row, seat);
        auto* name = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagName0 + row));
        // The nickname is the server's GBK text, read within its field.
        if (name) name->setString(Charset::convertText(1, seat.NickName, sizeof seat.NickName));
        auto* hp = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagHPChange0 + row));
        auto* score = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagScore0 + row));
        // With no chair there is no index into the result. The figures are emptied so that those
        // of an earlier hand don't remain, while the name stays.
        if (chair < 0) {
            if (hp) hp->setString("");
            if (score) score->setString("");
            continue;
        }
        if (hp) hp->setString(signedFigure(result->HPChange[chair]));
        if (score) score->setString(signedFigure(SaturatedAdd(result->Score[chair], result->H[chair])));
        // Rows without a chair have already been skipped, so a BankerChair of -1 matches none of
        // them. The badge is placed from the name label and needs it to exist.
        if (result->BankerChair == chair && name) {
            eng::Sprite* banker =
                picture(this, "g_game_banker_1.png", name->getPosition() + eng::Point(kBankerGap, 0), 2);
            banker->setScale(kBankerScale);
            // picture sets no tag, and the next call can remove the badge only by this one.
            banker->setTag(kTagBanker);
        }
    }
    BTN_ShowButtons(true, &seats[kOwnRow]);
}

// Buttons the base didn't create are skipped. Continue has only its visibility changed here, its
// enabled state is left as it was.
void CDlgGameResultEx::BTN_ShowButtons(bool show, const tagPLAYER_INFO*) {
    for (MyMenuItemSprite* item : {m_pLeave, m_pHeal}) {
        if (!item) continue;
        item->setVisible(show);
        item->setEnabled(show);
    }
    if (m_pContinue) m_pContinue->setVisible(show);
}

}  // namespace GameCB
