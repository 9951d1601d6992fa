// The application object.
#include "game/app/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SimpleAudioEngine.h"
#include "game/app/EngineMCScheduler.h"
#include "game/app/GameDelegate.h"
#include "game/app/ModeList.h"
#include "game/config/GameConfig.h"
#include "game/lobby/StartScene.h"
#include "game/network/MCClient.h"
#include "game/platform/JniUtils.h"
#include "game/session/Global.h"
#include "game/table/CCardDropManager.h"
#include "game/ui/GameSheets.h"
#include "game/ui/IGame.h"
#include "game/ui/SceneExtras.h"
#include "sdk/analytics/MobClickCpp.h"

namespace {
// Brings the game up in one pass, then halts and restarts it as the app leaves and returns to the
// screen. Launch first hands settings and hooks to the lower layers, then sets up sizes, resources
// and the mode list, and runs the first scene last because that scene draws on all of it. The two
// later events handle the engine first, then sound, then the current scene. Sound goes through one
// shared set of hooks, built from the defaults on first use and looked up again at each event.
AppDelegate::SoundHooks& hooks() {
    static AppDelegate::SoundHooks h = AppDelegate::defaultSoundHooks();
    return h;
}

// What the lower folders take from the application: the network its key from the settings, the scene
// base the table's falling cards.
void handInSettingsAndPieces() {
    // A refused key is logged by its setting's name, without the value, and launch goes on.
    if (!mc::MCClientFactory::setCipherKey(cfg::GameConfig::shared().get("tcp.cipher_key")))
        eng::log("launch: no valid tcp.cipher_key setting; the game servers cannot be reached");
    // The lambda captures nothing, so it stays valid however late a scene calls it.
    ui::sceneExtras().cardDrop = [](eng::Node* node, const char* frameName) -> eng::Node* {
        return CCardDropManager::create(node, frameName);
    };
}
}  // namespace

// Each lambda fetches the player when it is called, so building the hooks does not touch the audio
// engine.
AppDelegate::SoundHooks AppDelegate::defaultSoundHooks() {
    SoundHooks h;
    h.pauseAllEffects = [] { eng::SimpleAudioEngine::getInstance()->pauseAllEffects(); };
    h.pauseBackgroundMusic = [] { eng::SimpleAudioEngine::getInstance()->pauseBackgroundMusic(); };
    h.resumeAllEffects = [] { eng::SimpleAudioEngine::getInstance()->resumeAllEffects(); };
    return h;
}

// Replaces the whole set: a member left empty makes that step silent. Pass defaultSoundHooks() to
// go back to the engine's player.
void AppDelegate::setSoundHooks(const SoundHooks& h) {
    hooks() = h;
}

// Takes the smaller of the width and height ratios. A resource size of 1280x720 over a design size
// of 960x640 gives 1.33 and 1.125, so the answer is 1.125. Both design sides must be non-zero.
float AppDelegate::contentScaleFactor() {
    Global* g = Global::instance();
    float byWidth = g->ResourceSize.width / g->DesignSize.width;
    float byHeight = g->ResourceSize.height / g->DesignSize.height;
    return byHeight > byWidth ? byWidth : byHeight;
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // Before any scene: the start scene's lobby client and the Java bridge's identity calls need both.
    EngineMCScheduler::installOn(director->getScheduler());
    handInSettingsAndPieces();
    Global::installSessionRecord();
    Global* g = Global::instance();
    director->setDesignResolutionSize(g->DesignSize.width, g->DesignSize.height,
                                      eng::ResolutionPolicy::NoBorder);
    umeng::MobClickCpp::startWithAppkey(JniUtils_getUMENG_APPKEY(), JniUtils_getUMENG_CHANNEL());
    eng::FileUtils::getInstance().setSearchPaths({"plist", "game", "image"});
    director->setContentScaleFactor(contentScaleFactor());
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    for (const char* sheet : gamesheets::kLaunch)
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    director->getTextureCache()->dumpCachedTextureInfo();
    eng::TextureCache::setPVRImagesHavePremultipliedAlpha(true);

    // Before the first scene: the hall, the scene factory and the rooms find every mode in this list.
    installGameModes(modeList());
    // The start scene installs the factory into IGame at each entry.
    StartScene::setSceneFactory(GameDelegate::instance());
    eng::Scene* first = GameDelegate::instance()->getStartScene();
    // The director is thus handed a scene even when the factory answers null, and launch still
    // reports success.
    if (!first) {
        eng::log("launch: the start scene could not be made; running an empty scene");
        first = eng::Scene::create();
    }
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    umeng::MobClickCpp::applicationDidEnterBackground();
    eng::Director* director = eng::Director::getInstance();
    director->stopAnimation();
    director->pause();
    // Calling an empty std::function throws, so each hook is tested first.
    if (hooks().pauseAllEffects) hooks().pauseAllEffects();
    if (hooks().pauseBackgroundMusic) hooks().pauseBackgroundMusic();
    // There may be no current scene yet; the event then ends with the sound.
    if (IGameDelegate2* scene = IGame::get()->m_pCurScene) scene->onPause();
}

void AppDelegate::applicationWillEnterForeground() {
    umeng::MobClickCpp::applicationWillEnterForeground();
    eng::Director* director = eng::Director::getInstance();
    director->startAnimation();
    director->resume();
    if (hooks().resumeAllEffects) hooks().resumeAllEffects();
    if (IGameDelegate2* scene = IGame::get()->m_pCurScene) scene->onResume();
}
