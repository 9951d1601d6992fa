// The jumping-letter wave: the row is built once, a scheduled step moves two letters.
#include "game/table/effects/CGameTipAni.h"

#include <algorithm>
#include <string>

#include "engine/actions/IntervalActions.h"
#include "engine/resources/SpriteFrameCache.h"

namespace {
// Builds a row of letter and dot sprites side by side, then runs a wave along it. Each scheduled
// step lowers the current sprite and raises the next, wrapping at the end, with m_nCurIndex naming
// the raised one. The sprites are retained in m_letters, so the steps can use them without looking
// up children.
constexpr int kDots = 3;
// More letters than any tip has: a wild range must not build thousands of sprites.
constexpr int kMostLetters = 64;
}  // namespace

CGameTipAni* CGameTipAni::create(const char* prefix, const char* dotName, int first, int last, float interval,
                                 float jump) {
    CGameTipAni* tip = new CGameTipAni();
    // Set before init, which already schedules Step with the interval.
    tip->m_fInterval = interval;
    tip->m_fJump = jump;
    if (!tip->init(prefix, dotName, first, last)) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

CGameTipAni::~CGameTipAni() {
    // Balances the retain that init takes for each entry.
    for (eng::Sprite* s : m_letters) s->release();
}

bool CGameTipAni::init(const char* prefix, const char* dotName, int first, int last) {
    if (!eng::Sprite::init()) return false;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_tipani.plist");
    const std::string head = prefix ? prefix : "";
    const std::string dot = std::string(dotName ? dotName : "") + ".png";
    // Counted in wide integers so that an extreme last cannot overflow.
    const long long count =
        std::min<long long>(static_cast<long long>(last) + kDots - first + 1, kMostLetters);
    float x = 0, height = 0;
    for (long long k = 0; k < count; ++k) {
        const long long i = first + k;
        std::string name = i <= last ? head + std::to_string(i) + ".png" : dot;
        eng::Sprite* letter = eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
        letter->setAnchorPoint(eng::Point(0, 0));
        letter->setPosition(x, 0);
        addChild(letter);
        letter->retain();
        m_letters.push_back(letter);
        x += letter->getContentSize().width;
        height = std::max(height, letter->getContentSize().height);
    }
    setContentSize(eng::Size(x, height));
    // Starts on the last sprite, so the first step lowers one that is already down and raises
    // sprite 0.
    m_nCurIndex = static_cast<int>(m_letters.size()) - 1;
    if (!m_letters.empty()) schedule(schedule_selector(CGameTipAni::Step), m_fInterval);
    return true;
}

void CGameTipAni::Step(float) {
    const int n = static_cast<int>(m_letters.size());
    if (n == 0) return;
    if (m_nCurIndex < 0 || m_nCurIndex >= n) m_nCurIndex = 0;
    eng::Sprite* down = m_letters[static_cast<std::size_t>(m_nCurIndex)];
    // A move lasts as long as a step, so the previous one may still be running and would pull
    // against the new one.
    down->stopAllActions();
    down->runAction(eng::MoveTo::create(m_fInterval, eng::Point(down->getPositionX(), 0)));
    m_nCurIndex = (m_nCurIndex + 1) % n;
    eng::Sprite* up = m_letters[static_cast<std::size_t>(m_nCurIndex)];
    up->stopAllActions();
    up->runAction(eng::MoveTo::create(m_fInterval, eng::Point(up->getPositionX(), m_fJump)));
}
