// The lucky draw's avatar strip.
#include "game/lobby/coach/CoachALLAvatar.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "game/session/Coach.h"

// Builds a row of avatar cells one cellWidth apart and can later swap one of them for the drawn
// coach. The create calls end in init, which seeds the generator before the first quality is
// drawn, so the same seed, width and id list give the same row. The main cells carry tags from 1
// upward, and setSelectAvatar relies on these to find the cell it replaces; the repeated cells
// carry none.
CoachALLAvatar* CoachALLAvatar::create(float cellWidth) {
    return create(cellWidth, static_cast<long>(std::time(nullptr)));
}

CoachALLAvatar* CoachALLAvatar::create(float cellWidth, long seed) {
    auto* strip = new CoachALLAvatar();
    if (!strip->init(cellWidth, seed)) {
        delete strip;
        return nullptr;
    }
    strip->autorelease();
    return strip;
}

eng::Node* CoachALLAvatar::makeCell(int avatarId, int quality, int rare, int index) {
    eng::Node* cell = Coach::instance()->getAvaterSpriteEx(avatarId, quality, rare);
    if (!cell) return nullptr;
    const float width = cell->getContentSize().width;
    // The sprite is scaled by its own width, so a picture 200 wide becomes 100 wide at an avatar
    // size of 100. The width test avoids a division by zero.
    if (width > 0) cell->setScale(m_fAvatarSize / width);
    cell->setAnchorPoint(eng::Point(0, 0));
    cell->setPosition(eng::Point(index * (m_fAvatarSize + 30), 0));
    return cell;
}

bool CoachALLAvatar::init(float cellWidth, long seed) {
    if (!eng::Sprite::init()) return false;
    m_random.seed48(seed);
    m_fAvatarSize = cellWidth - 30;
    const std::vector<int>& ids = Coach::instance()->getAvatarIdList();
    m_nAvatarCount = std::min(static_cast<int>(ids.size()), kMaxAvatars);
    for (int i = 0; i < m_nAvatarCount; ++i) {
        const int quality = static_cast<int>(m_random.next() % 5);
        if (eng::Node* cell = makeCell(ids[static_cast<std::size_t>(i)], quality, 0, i))
            addChild(cell, 1, i + 1);
    }
    // The end repeats the start, so a wrap from the last window to the first shows the same cells.
    const int repeats = std::min(kRepeats, m_nAvatarCount);
    for (int i = 0; i < repeats; ++i) {
        const int quality = static_cast<int>(m_random.next() % 5);
        if (eng::Node* cell = makeCell(ids[static_cast<std::size_t>(i)], quality, 0, m_nAvatarCount + i))
            addChild(cell, 1);
    }
    setContentSize(eng::Size((m_nAvatarCount + kRepeats) * cellWidth, cellWidth));
    return true;
}

float CoachALLAvatar::setSelectAvatar(int avatarId, int quality, int rare) {
    // With 20 avatars and a cellWidth of 130, cell 10 is replaced at x 1170 and the answer is
    // 1300; with 6 avatars it is cell 6 and 780.
    const int k = std::min(m_nAvatarCount, kSelectCell);
    if (k < 1) return 0;
    removeChildByTag(k);
    if (eng::Node* cell = makeCell(avatarId, quality, rare, k - 1)) addChild(cell, 1, k);
    return (m_fAvatarSize + 30) * k;
}
