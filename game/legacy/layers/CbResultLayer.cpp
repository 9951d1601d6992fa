// The legacy result layer: its layout from the hand's result, the user's figures it books, its buttons and
// its move on to the rest scene.
#include "game/legacy/layers/CbResultLayer.h"

#include <cstring>
#include <string>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/legacy/base/CbBaseScene.h"
#include "game/legacy/base/CbSceneMakers.h"
#include "game/legacy/core/CbGameData.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/layers/CbResultLayerListener.h"
#include "game/legacy/layers/CbRules.h"
#include "game/modes/cb/core/VersusRules.h"
#include "game/modes/cb/table/RestBoard.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/Charset.h"
#include "game/rules/IntRange.h"
#include "game/table/effects/CSprWinLose.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Shows the end of a hand and books it into the session. While the layer is built, figures are
// read out of the raw result by byte offset, the bout count goes up, and the user's own row writes
// stamina, luck and combo back to the session. Entering starts a one-second count and registers
// for notifications; leaving undoes both. The buttons decide from the booked stamina and report
// through the listener, while the count, when it runs out, replaces the scene with the rest scene.
// Building therefore has to come before the buttons, and once per hand.
const eng::Color3B kYellow(244, 245, 5);
const eng::Color3B kWhite(255, 255, 255);
constexpr int kDimAlpha = 125;
constexpr float kPanelBelowCentre = 35, kPanelScale = 1.1f;
constexpr float kBannerAbove = 200, kBoutsTitleAbove = 180, kBoutsLeft = 40, kBoutsScale = 1.5f;
constexpr float kLines[4] = {149, 62, -25, -112};
constexpr float kRows[3] = {105, 18, -69};
constexpr float kNameX = -150, kFigureX = 120, kCaptionDy = 19, kFigureDy = 17, kCaptionScale = 0.82f;
constexpr float kBadgeX = 270, kBadgeScale = 0.7f;
constexpr float kButtonsBelow = 485, kButtonGap = 250;
constexpr int kNameFont = 30, kOwnNameFont = 32, kFigureFont = 28;

// The result's per-chair figures by their offsets: eight ints per figure, the chair's at + 4 * chair.
enum : int {
    // A single int read with word(), not one per chair; 1 means the banker won.
    kBankerWon = 52,
    // Eight ints take 32 bytes, so the next figure starts at 128 + 32 = 160, and chair 2's old
    // stamina is at 128 + 4 * 2 = 136.
    kOldStamina = 128,
    kOldLuck = 160,
    kScore = 192,
    kStaminaChange = 224,
    kLuckChange = 256,
    kStaminaTaken = 288,
    kOldCombo = 320,
    kComboChange = 384,
    kExtraScore = 448,
};

// Copies the bytes rather than casting the pointer to int, so alignment and aliasing rules hold;
// the offset is not checked and must leave four bytes inside the record.
int word(const GameCB::tagGAME_WIN_RESULT& r, int offset) {
    int v = 0;
    std::memcpy(&v, reinterpret_cast<const char*>(&r) + offset, sizeof v);
    return v;
}
int chairWord(const GameCB::tagGAME_WIN_RESULT& r, int offset, int chair) {
    return word(r, offset + 4 * chair);
}

}  // namespace

bool CbResultLayer::UserWon(int userChair, const GameCB::tagGAME_WIN_RESULT& result) {
    // Any value other than 1 counts as a loss for the banker, so both other chairs then win
    // together.
    const bool bankerWon = word(result, kBankerWon) == 1;
    return userChair == result.BankerChair ? bankerWon : !bankerWon;
}

std::string CbResultLayer::FigureText(int value) {
    if (value > 0) return eng::boundedFormat("+ %d", value);
    // Widened before the sign is turned, because the lowest int has no positive counterpart:
    // -2147483648 gives "- 2147483648".
    if (value < 0) return eng::boundedFormat("- %lld", -static_cast<long long>(value));
    return "0";
}

int CbResultLayer::RestAfterResult(int roomRestSeconds) {
    // A room rest of 100 gives 40, and 45 gives 0 after the clamp; the saturated sum keeps a very
    // low rest from wrapping to a large one.
    const int rest = SaturatedAdd(roomRestSeconds, -kRestShortened);
    return rest > 0 ? rest : 0;
}

CbResultLayer* CbResultLayer::create(const ZP_SOLOPLAYER (&seats)[3], const legacy::CbHandResult* result,
                                     CbResultLayerListener* listener) {
    if (!result) {
        eng::log("CbResultLayer: no hand result");
        return nullptr;
    }
    CbResultLayer* layer = new CbResultLayer();
    // Set before init and not owned; the button handlers allow null, but a listener given must
    // outlive their calls.
    layer->m_pListener = listener;
    if (!layer->init(seats, *result)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CbResultLayer* CbResultLayer::create(const CbGameData& data, const legacy::CbHandResult* result,
                                     CbResultLayerListener* listener) {
    return create(data.m_Players, result, listener);
}

// Not a pure layout step: it raises the bout count and, through addRow, overwrites the user's
// figures, so a second layer for the same hand would count the bout twice.
bool CbResultLayer::init(const ZP_SOLOPLAYER (&seats)[3], const legacy::CbHandResult& hand) {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("g_game.plist");
    frames->addSpriteFramesWithFile("g_game_result.plist");
    const GameCB::tagGAME_WIN_RESULT& r = hand.result;

    GameCB::rest::AddDimmer(this, kDimAlpha);
    eng::Sprite* panel = eng::Sprite::create("bg_common_tip.png");
    // An empty sprite stands in for a missing picture, since the rest of the layout is placed from
    // the panel's position.
    if (!panel) panel = eng::Sprite::create();
    panel->setScale(kPanelScale);
    panel->setPosition(VisibleRect::center() - eng::Point(0, kPanelBelowCentre));
    addChild(panel);
    const eng::Point c = panel->getPosition();

    const int userChair = seats[1].Chair;
    m_bWon = UserWon(userChair, r);
    if (CSprWinLose* banner = CSprWinLose::create(m_bWon)) {
        banner->setAnchorPoint(eng::Point(0.5f, 0));
        banner->setPosition(c + eng::Point(0, kBannerAbove));
        addChild(banner, 1, kTagWinLose);
    }
    AudioEngine::shareAudioEngine()->playGameEffect(m_bWon ? "game_win" : "game_lose", -1);

    CbGameManage* session = CbGameManage::instance();
    // Raised before the label below is made, so the number shown includes this hand: 4 before it
    // shows 5.
    session->setUserReachBout(SaturatedAdd(session->getUserReachBout(), 1));

    for (float dy : kLines) {
        eng::Sprite* line = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_result_line.png");
        line->setPosition(c + eng::Point(0, dy));
        addChild(line, 1);
    }
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_result_title4.png");
    title->setPosition(c + eng::Point(0, kBoutsTitleAbove));
    addChild(title, 1);
    if (eng::LabelBMFont* bouts = eng::LabelBMFont::create(
            eng::boundedFormat("%d", session->getUserReachBout()), "fonts/sign_day.fnt")) {
        bouts->setScale(kBoutsScale);
        bouts->setPosition(title->getPosition() - eng::Point(kBoutsLeft, 0));
        addChild(bouts, 2, kTagBouts);
    }

    // Rows stand in chair order while seats are indexed by view, so each chair looks up its view.
    // With chairs 2, 0, 1 at views 0, 1, 2 the user's row is the top one. A chair with no seat
    // still gets a row, with an empty name.
    for (int chair = 0; chair < 3; ++chair) {
        const ZP_SOLOPLAYER* seat = nullptr;
        bool own = false;
        for (int view = 0; view < 3; ++view) {
            if (seats[view].Chair != chair) continue;
            seat = &seats[view];
            own = view == 1;
            break;
        }
        addRow(chair, seat, own, r, c + eng::Point(0, kRows[chair]));
    }

    const float top = VisibleRect::center().y + c.y - kButtonsBelow;
    GameCB::rest::AddLeaveHealContinue(
        this, c.x, top, kButtonGap,
        {menu_selector(CbResultLayer::onBack), menu_selector(CbResultLayer::onAddHp),
         menu_selector(CbResultLayer::onNext), kTagLeave, kTagHeal, kTagContinue});
    return true;
}

void CbResultLayer::addRow(int chair, const ZP_SOLOPLAYER* seat, bool own,
                           const GameCB::tagGAME_WIN_RESULT& r, const eng::Point& at) {
    const eng::Color3B colour = own ? kYellow : kWhite;
    if (own) {
        eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_result_mybg.png");
        back->setPosition(at);
        addChild(back, 0, kTagMyBack);
    }
    const std::string name = seat ? Charset::convertText(1, seat->NickName, sizeof seat->NickName) : "";
    if (eng::LabelTTF* label = eng::LabelTTF::create(name, "Arial", own ? kOwnNameFont : kNameFont)) {
        label->setColor(colour);
        label->setPosition(at + eng::Point(kNameX, 0));
        addChild(label, 2, kTagName0 + chair);
    }
    const int score = chairWord(r, kScore, chair);
    // The extra score is added to a gain alone: 20 with 5 extra shows 25, while -20 stays -20
    // whatever the extra.
    const int shownScore = score > 0 ? SaturatedAdd(score, chairWord(r, kExtraScore, chair)) : score;
    // The sign in dy mirrors the two figures about the row's middle: stamina above, score below.
    const struct {
        const char* caption;
        float dy;
        int value;
        int tag;
    } figures[] = {{"g_game_result_title1.png", 1, chairWord(r, kStaminaChange, chair), kTagHp0 + chair},
                   {"g_game_result_title2.png", -1, shownScore, kTagScore0 + chair}};
    for (const auto& f : figures) {
        eng::Sprite* caption = eng::Sprite::createWithSpriteFrameNameOrEmpty(f.caption);
        caption->setAnchorPoint(eng::Point(0, 0.5f));
        caption->setScale(kCaptionScale);
        caption->setPosition(at + eng::Point(0, f.dy * kCaptionDy));
        if (own) caption->setColor(colour);
        addChild(caption, 1);
        if (eng::LabelTTF* value = eng::LabelTTF::create(FigureText(f.value), "Arial", kFigureFont)) {
            value->setColor(colour);
            value->setAnchorPoint(eng::Point(0, 0.5f));
            value->setPosition(at + eng::Point(kFigureX, f.dy * kFigureDy));
            addChild(value, 2, f.tag);
        }
    }
    if (!own) return;
    eng::Sprite* badge = eng::Sprite::createWithSpriteFrameNameOrEmpty(
        chair == r.BankerChair ? "g_game_banker_1.png" : "g_game_farmer_1.png");
    badge->setScale(kBadgeScale);
    badge->setPosition(at + eng::Point(kBadgeX, 0));
    addChild(badge, 2, kTagBadge);

    // The figures after the hand, summed within int's range.
    ZP_SOLOPLAYER& me = CbGameManage::instance()->m_MyPlayer;
    // Old stamina 100, change -10 and 5 taken give 85. Summed in 64 bits so that the clamp sees
    // the true total. The sums start from the result's own old figures, not the session's, so
    // booking the same hand again gives the same values.
    me.HP = ClampToInt(static_cast<long long>(chairWord(r, kStaminaChange, chair)) +
                       chairWord(r, kOldStamina, chair) - chairWord(r, kStaminaTaken, chair));
    me.RP = SaturatedAdd(chairWord(r, kLuckChange, chair), chairWord(r, kOldLuck, chair));
    CbGameManage::instance()->setUserComboWin(
        SaturatedAdd(chairWord(r, kComboChange, chair), chairWord(r, kOldCombo, chair)));
}

void CbResultLayer::onEnter() {
    BaseLayer::onEnter();
    m_nSeconds = 0;
    m_bCounting = true;
    schedule(schedule_selector(CbResultLayer::updateSecond), 1.0f);
    // From here until onExit the notifier can reach this layer, so the two calls must stay paired.
    CbGameNotify::instance()->InitResultLayer(this);
}

void CbResultLayer::onExit() {
    CbGameNotify::instance()->ClearResultLayer();
    unschedule(schedule_selector(CbResultLayer::updateSecond));
    BaseLayer::onExit();
}

void CbResultLayer::updateSecond(float) {
    // The 32nd call is the first to pass: 31 < 32 still returns.
    if (++m_nSeconds < kAutoNextSeconds) return;
    // Stops the timer first, so the move is tried once even when no rest scene can be made.
    NTF_OnRoomClose();
    const int rest = RestAfterResult(CbGameManage::instance()->getRoomInfo().RestSeconds);
    if (eng::Scene* next = legacy::MakeRestScene(rest)) eng::Director::getInstance()->replaceScene(next);
}

// Ends the countdown and nothing else: the layer stays up and its buttons still work, but it no
// longer leaves by itself.
void CbResultLayer::NTF_OnRoomClose() {
    m_bCounting = false;
    unschedule(schedule_selector(CbResultLayer::updateSecond));
}

void CbResultLayer::onBack(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    const int hp = CbGameManage::instance()->m_MyPlayer.HP;
    // With no stamina left the question is skipped and the confirm handler is called directly.
    if (hp <= 0) {
        onLeaveRoomOk(nullptr, 0);
        return;
    }
    showMustDialog(GameCB::LeaveConfirmText(hp).c_str(), callfuncOU_selector(CbResultLayer::onLeaveRoomOk),
                   callfuncOU_selector(CTopLayer::onBaseCancel), false);
}

void CbResultLayer::onLeaveRoomOk(eng::Ref*, unsigned int) {
    if (m_pListener) m_pListener->onResultBack();
}

void CbResultLayer::onAddHp(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    if (m_pListener) m_pListener->onResultAddHp();
}

void CbResultLayer::onAddHpOk(eng::Ref*, unsigned int) {
    if (m_pListener) m_pListener->onResultAddHp();
}

void CbResultLayer::onNext(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    CbGameManage* session = CbGameManage::instance();
    const ZP_SOLOPLAYER& me = session->m_MyPlayer;
    const ZP_ROOM_INFO room = session->getRoomInfo();
    if (GameCB::CanContinue(me.HP, room.HandHP)) {
        if (m_pListener) m_pListener->onResultNext();
        return;
    }
    // In the cheapest room the scene's relief rule goes first; when it asked for relief gold that is all.
    auto* scene = dynamic_cast<CbBaseScene*>(getParent());
    // The tests run left to right: a parent that is no legacy scene, or a room the relief rule
    // leaves out, goes straight to the stamina question without calling the relief check.
    if (scene && GameCB::LowStaminaTriesRelief(room.Deposit, legacy::CheapestFee(session->m_RoomList)) &&
        scene->checkHelpInfo(me.HP, room.HandHP, me.HelpCount, &session->m_HelpInfo))
        return;
    showMustDialog(legacy::NextHpLowText(me.HP, room.HandHP).c_str(),
                   callfuncOU_selector(CbResultLayer::onAddHpOk),
                   callfuncOU_selector(CTopLayer::onBaseCancel), false);
}
