// The win or lose banner: the picture, anchored at its bottom centre, and four particles over it.
#include "game/table/effects/CSprWinLose.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"

namespace {
// Shows a win or lose banner and attaches a small endless particle emitter to it. create hands the
// flag to init, which picks the banner frame, gives the emitter its common values, then places and
// moves the particles by outcome. The banner must have its picture before the emitter is placed,
// because the emitter's position and spread come from the banner's content size.
constexpr unsigned int kParticles = 4;
}

CSprWinLose* CSprWinLose::create(bool win) {
    CSprWinLose* s = new CSprWinLose();
    if (!s->init(win)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool CSprWinLose::init(bool win) {
    if (!eng::Sprite::init()) return false;
    const char* banner = win ? "g_game_result_win.png" : "g_game_result_lose.png";
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->spriteFrameByName(banner))
        initWithSpriteFrame(frame);
    else
        setDisplayFrameWithName(banner);
    setAnchorPoint(eng::Point(0.5f, 0));

    eng::ParticleRain* rain = eng::ParticleRain::createWithTotalParticles(kParticles);
    // A false here makes create delete the half-built banner and return null.
    if (!rain) return false;
    const char* picture = win ? "image/game_result_star.png" : "image/game_result_rain.png";
    if (eng::Texture2D* t = eng::Director::getInstance()->getTextureCache()->addImage(picture))
        rain->setTexture(t);
    else
        eng::log("CSprWinLose: %s missing, using the built-in particle", picture);

    // The rain preset's own emitter values (straight down, no radial or tangential pull, emitting
    // from the node's own origin) are set here so that the banner does not depend on them.
    rain->setDuration(eng::ParticleSystem::kDurationInfinity);
    rain->mode = eng::ParticleSystem::Mode::Gravity;
    rain->angle = -90;
    rain->angleVar = 5;
    rain->radialAccel = rain->radialAccelVar = 0;
    rain->tangentialAccel = rain->tangentialAccelVar = 0;
    rain->sourcePosition = eng::Point(0, 0);
    rain->life = 3;
    rain->lifeVar = 1;
    rain->startColor = eng::Color4F(1, 1, 1, 1);
    rain->startColorVar = eng::Color4F(0, 0, 0, 0);
    // With the variance below, a particle ends at an opacity between 0.5 and 1.
    rain->endColor = eng::Color4F(1, 1, 1, 0.75f);
    rain->endColorVar = eng::Color4F(0, 0, 0, 0.25f);
    // 4 / 3 is about 1.33 new particles a second; with a mean life of 3 s that keeps about four
    // alive, which matches the total.
    rain->emissionRate = static_cast<float>(kParticles) / 3;
    // A particle is as wide as its texture, so this has to follow the texture choice above; 16
    // stands in when there is no texture at all.
    rain->startSize = rain->getTexture() ? rain->getTexture()->getContentSize().width : 16;
    rain->startSizeVar = 0;
    rain->endSize = -1;  // as large as it started

    const eng::Size size = getContentSize();
    if (win) {
        rain->setPosition(size.width * 0.5f, size.height * 0.5f);
        // Half the size either way from the centre spreads the stars over the whole banner; with
        // no speed and no gravity they stay where they appear.
        rain->posVar = eng::Point(size.width * 0.5f, size.height * 0.5f);
        rain->speed = rain->speedVar = 0;
        rain->gravity = eng::Point(0, 0);
    } else {
        rain->setPosition(size.width * 0.5f, size.height * 2 / 3);
        // Around two thirds of the height, a quarter either way gives drops between 5/12 and 11/12
        // of the height and across the middle half of the width.
        rain->posVar = eng::Point(size.width * 0.25f, size.height * 0.25f);
        rain->speed = 30;
        rain->speedVar = 10;
        // Drops leave at 20 to 40 points a second, and the pull adds 10 each second: one that
        // starts at 30 is at about 60 after 3 s.
        rain->gravity = eng::Point(0, -10);
    }
    addChild(rain, 1, kTagParticles);
    m_pParticles = rain;
    return true;
}
