// The room's current-coach button.
#include "game/table/coach/CMenuCoachBoard.h"

#include <cstring>

#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/session/Coach.h"

namespace {

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kGrey(MyMenuItemSprite::kDisabledGrey, MyMenuItemSprite::kDisabledGrey,
                         MyMenuItemSprite::kDisabledGrey);

}  // namespace

// The zeroed record is what init draws until a coach is set.
CMenuCoachBoard::CMenuCoachBoard() {
    std::memset(&m_coach, 0, sizeof m_coach);
}

CMenuCoachBoard::~CMenuCoachBoard() = default;

CMenuCoachBoard* CMenuCoachBoard::create(eng::Ref* target, eng::SEL_MenuHandler down,
                                         eng::SEL_MenuHandler up) {
    CMenuCoachBoard* item = new CMenuCoachBoard();
    if (!item->init(target, down, up)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

// The labels are children of the board picture, not of the item, so the other methods look them up
// through getNormalImage. They must be in place before SetCoachInfo, which finds the name by its
// tag.
bool CMenuCoachBoard::init(eng::Ref* target, eng::SEL_MenuHandler down, eng::SEL_MenuHandler up) {
    eng::Sprite* board =
        eng::Sprite::createWithSpriteFrameNameOrEmpty("g_room_coach_board.png", eng::Size(300, 150));
    if (!MyMenuItemSprite::init(board, nullptr, nullptr, target, down, up)) return false;
    eng::LabelTTF* name = eng::LabelTTF::create("", "Arial", 28);
    name->setAnchorPoint(eng::Point(0, 0.5f));
    name->setPosition(130, 95);
    board->addChild(name, 1, kTagName);
    eng::LabelTTF* hint = eng::LabelTTF::create("点击更换教练", "Arial", 26);
    hint->setAnchorPoint(eng::Point(0, 0.5f));
    hint->setPosition(130, 44);
    board->addChild(hint, 1, kTagHint);
    SetCoachInfo(&m_coach);
    return true;
}

// Can be called again at any time: the head is replaced, while the name label stays and gets a new
// text and the colour of the coach's quality. The item's own record may be passed to redraw it, as
// init does.
void CMenuCoachBoard::SetCoachInfo(const tagCOACH_INFO* coach) {
    if (!coach)
        std::memset(&m_coach, 0, sizeof m_coach);
    else if (coach != &m_coach)
        std::memcpy(&m_coach, coach, sizeof m_coach);
    eng::Node* board = getNormalImage();
    if (!board) return;
    // Removed first, or each new coach would leave another head under the same tag.
    board->removeChildByTag(kTagHead);
    eng::Node* head = Coach::instance()->getAvaterSpriteEx(m_coach.AvatarID, m_coach.Quality, m_coach.Rare);
    if (head) {
        // Lets the grey that setEnabled puts on the head reach the sprites inside it.
        head->setCascadeColorEnabled(true);
        head->setPosition(78, 70);
        head->setScale(0.75f);
        board->addChild(head, 0, kTagHead);
    }
    if (auto* name = static_cast<eng::LabelTTF*>(board->getChildByTag(kTagName))) {
        // The size of the field goes along as the limit for the conversion.
        name->setString(Charset::convertText(1, m_coach.CoachName, sizeof m_coach.CoachName));
        name->setColor(Coach::getColor(m_coach.Quality));
    }
    // The new head takes the state the board is in.
    setEnabled(isEnabled());
    setVisible(isVisible());
}

void CMenuCoachBoard::setEnabled(bool enabled) {
    // The board's own state only: the base's tint would grey the whole board.
    eng::MenuItemSprite::setEnabled(enabled);
    // The state is already stored at this point; without a board there is just nothing to
    // recolour.
    eng::Node* board = getNormalImage();
    if (!board) return;
    if (eng::Node* hint = board->getChildByTag(kTagHint)) hint->setVisible(enabled);
    if (eng::Node* head = board->getChildByTag(kTagHead)) head->setColor(enabled ? kWhite : kGrey);
}
