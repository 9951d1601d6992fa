// The director and the frame step.
#include "engine/director/Director.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/FrameMark.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/input/TextInput.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/RenderContext.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/text/FontCache.h"
#include "engine/text/LabelBMFont.h"

#if __has_include("engine/services/MainThreadQueue.h")
#include "engine/services/MainThreadQueue.h"
#define ENG_HAVE_MAIN_QUEUE 1
#endif

namespace eng {

namespace {
Director* g_director = nullptr;
// Counted across directors: a texture made for a renderer of an earlier director must never
// take a new renderer at the same address for its own.
unsigned long g_rendererGeneration = 0;

void runCrossThreadWork() {
#ifdef ENG_HAVE_MAIN_QUEUE
    MainThreadQueue::shared().runPending();
#endif
}

bool contains(const std::vector<Scene*>& v, const Scene* s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// The text of an event's fixed buffer, which a faulty sender may leave without its NUL.
std::string fixedText(const char* text, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && text[n]) ++n;
    return std::string(text, n);
}

// The EditKey a key stands for, or -1.
int editKeyFor(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_BACKSPACE:
            return static_cast<int>(EditKey::Backspace);
        case SDLK_DELETE:
            return static_cast<int>(EditKey::Delete);
        case SDLK_LEFT:
            return static_cast<int>(EditKey::Left);
        case SDLK_RIGHT:
            return static_cast<int>(EditKey::Right);
        case SDLK_HOME:
            return static_cast<int>(EditKey::Home);
        case SDLK_END:
            return static_cast<int>(EditKey::End);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return static_cast<int>(EditKey::Return);
        default:
            return -1;
    }
}
}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

bool Director::hasInstance() {
    return g_director != nullptr;
}

void Director::destroyInstance() {
    if (!g_director) return;
    Director* d = g_director;
    // The instance stays reachable while its parts are torn down: nodes ask it for dispatchers.
    d->purge();
    d->scheduler_->unscheduleAll();
    d->actionManager_->removeAllActions();
    AutoreleasePool::current().drain();
    // The caches hold textures of this director's renderer.
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    BMFontConfiguration::purgeCache();
    d->textureCache_->removeAllTextures();
    AutoreleasePool::current().drain();
    g_director = nullptr;
    delete d;
    FontCache::purge();
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      touchDispatcher_(new TouchDispatcher()),
      backKeys_(new BackKeyDispatcher()),
      textureCache_(new TextureCache()) {
    updateViewScale();
    markFrameChanged();
}

Director::~Director() {
    for (auto& t : touches_) t.second->release();
    touches_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Director::purge() {
    if (running_) {
        if (running_->isRunning()) {
            running_->onExitTransitionDidStart();
            running_->onExit();
        }
        running_->cleanup();
        running_->release();
        running_ = nullptr;
    }
    for (Scene* s : stack_) {
        s->cleanup();
        s->release();
    }
    stack_.clear();
    for (Scene* s : leftStack_) {
        s->cleanup();
        s->release();
    }
    leftStack_.clear();
    finishedTransition_ = nullptr;
    input_.clear();
}

bool Director::startVideo() {
    if (!sdlStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("director: SDL video failed: %s", SDL_GetError());
            return false;
        }
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        sdlStarted_ = true;
    }
    return true;
}

bool Director::initHeadless(int w, int h) {
    if (!startVideo()) return false;
    frameSize_ = Size(static_cast<float>(w), static_cast<float>(h));
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return false;
    rendererGeneration_ = ++g_rendererGeneration;
    updateViewScale();
    return true;
}

bool Director::initWindow(const std::string& title, int w, int h, RendererChoice choice) {
    std::string why = "asked for";
    softwareWindow_ = choice == RendererChoice::Software;
    if (choice == RendererChoice::Auto) {
        // Before SDL's video is up here, so that the question is asked in a process of its own.
        const std::string gl = probeOpenGLRenderer();
        softwareWindow_ = drawsOnProcessor(gl);
        why = gl.empty() ? "no OpenGL" : "OpenGL renderer \"" + gl + "\"";
    }
    if (!startVideo()) return false;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        log("director: no window: %s", SDL_GetError());
        return false;
    }
    frameSize_ = Size(static_cast<float>(w), static_cast<float>(h));
    if (!recreateRenderer()) return false;
    log("director: drawing with SDL's %s (%s)",
        softwareWindow_ ? "software renderer through the window surface" : "accelerated renderer",
        why.c_str());
    return true;
}

bool Director::recreateRenderer() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_ && !softwareWindow_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) {
            log("director: no accelerated renderer (%s); drawing with the software one", SDL_GetError());
            softwareWindow_ = true;
        }
    }
    if (window_ && softwareWindow_) {
        if (makeWindowFrame()) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else if (surface_) {
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    rendererGeneration_ = ++g_rendererGeneration;
    textureCache_->reloadAllTextures();
    updateViewScale();
    markFrameChanged();
    return renderer_ != nullptr;
}

bool Director::makeWindowFrame() {
    // Else SDL shows a window surface through an OpenGL texture where it can: the rasteriser this window
    // was to do without.
    if (!framebufferFallback_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int w = static_cast<int>(frameSize_.width), h = static_cast<int>(frameSize_.height);
    if (surface_ && surface_->w == w && surface_->h == h) return true;
    if (surface_) SDL_FreeSurface(surface_);
    // The headless frame's format, so that a window shows the pixels a headless run draws.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    return surface_ != nullptr;
}

void Director::presentWindowFrame() {
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown && !framebufferFallback_) {
        // A video driver with no window surface of its own (SDL then shows one through a texture).
        framebufferFallback_ = true;
        log("director: the window has no surface of its own (%s); showing it through a texture",
            SDL_GetError());
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
        shown = SDL_GetWindowSurface(window_);
    }
    if (!shown || !surface_) return;
    const SDL_PixelFormat* f = shown->format;
    if (f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
        f->Bmask == 0x000000FFu) {
        // The frame's layout, whether the fourth byte is alpha or unused: row by row as it is (SDL's blit
        // would convert every pixel).
        const bool locked = SDL_MUSTLOCK(shown) && SDL_LockSurface(shown) == 0;
        const int w = std::min(shown->w, surface_->w), h = std::min(shown->h, surface_->h);
        for (int y = 0; y < h; ++y)
            std::memcpy(
                static_cast<unsigned char*>(shown->pixels) + static_cast<std::ptrdiff_t>(y) * shown->pitch,
                static_cast<const unsigned char*>(surface_->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface_->pitch,
                static_cast<std::size_t>(w) * 4);
        if (locked) SDL_UnlockSurface(shown);
    } else {
        SDL_BlitSurface(surface_, nullptr, shown, nullptr);
    }
    SDL_UpdateWindowSurface(window_);
}

void Director::setFrameSize(int w, int h) {
    frameSize_ = Size(static_cast<float>(w), static_cast<float>(h));
    // A software window's frame follows the window.
    if (isSoftwareWindow() && surface_ && (surface_->w != w || surface_->h != h)) recreateRenderer();
    updateViewScale();
}

void Director::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    if (w <= 0 || h <= 0) return;
    designSize_ = Size(w, h);
    policy_ = policy;
    updateViewScale();
}

void Director::updateViewScale() {
    markFrameChanged();
    float sx = frameSize_.width / designSize_.width, sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::ExactFit:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
    }
}

Size Director::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder) return designSize_;
    return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
}

Point Director::getVisibleOrigin() const {
    Size v = getVisibleSize();
    return Point((designSize_.width - v.width) / 2, (designSize_.height - v.height) / 2);
}

void Director::setContentScaleFactor(float f) {
    if (f > 0 && f != contentScale_) {
        contentScale_ = f;
        markFrameChanged();
    }
}

AffineTransform Director::pointsToPixelsTransform() const {
    float ox = (frameSize_.width - designSize_.width * scaleX_) / 2;
    float oy = (frameSize_.height - designSize_.height * scaleY_) / 2;
    // y grows upwards in points and downwards in pixels.
    return AffineTransform::make(scaleX_, 0, 0, -scaleY_, ox, frameSize_.height - oy);
}

Point Director::pointsToPixels(const Point& p) const {
    return pointsToPixelsTransform().apply(p);
}
Point Director::pixelsToPoints(const Point& p) const {
    return pointsToPixelsTransform().invert().apply(p);
}

void Director::restoreGraphics() {
    recreateRenderer();
    for (auto& hook : restoreHooks_) hook();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (!stack_.empty()) {
        log("director: runWithScene with a scene already running; replacing");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    leftStack_.push_back(stack_.back());  // keeps the stack's reference
    stack_.back() = scene;
    scene->retain();
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    stack_.push_back(scene);
}

void Director::popScene() {
    if (stack_.size() <= 1) {
        // The last scene stays: popping it would leave nothing to draw.
        log("director: popScene on the last scene ignored");
        return;
    }
    leftStack_.push_back(stack_.back());
    stack_.pop_back();
}

void Director::transitionFinished(TransitionScene* transition) {
    finishedTransition_ = transition;
}

void Director::finishTransitionIfDone() {
    auto* t = dynamic_cast<TransitionScene*>(running_);
    if (!t || finishedTransition_ != t) return;
    finishedTransition_ = nullptr;
    Scene* in = t->getInScene();
    in->retain();
    t->finish();
    // The transition leaves the stack in favour of its scene, which is already running.
    for (Scene*& s : stack_)
        if (s == t) {
            s = in;
            in->retain();
            t->release();
        }
    running_ = in;  // takes the reference retained above
    t->onExit();
    t->cleanup();
    t->release();  // the running reference
    switchSweeps_ = kSwitchSweeps;
    markFrameChanged();
    switchFrame_ = frames_;
}

void Director::applySceneSwitch() {
    Scene* top = stack_.empty() ? nullptr : stack_.back();
    // A switch away from a transition still under way first ends it, so that both of its scenes
    // get their exit and entry as if it had run to the end.
    if (auto* t = dynamic_cast<TransitionScene*>(running_))
        if (top != t) finishedTransition_ = t;
    finishTransitionIfDone();
    top = stack_.empty() ? nullptr : stack_.back();
    Scene* handled = nullptr;  // the scene switched away from here; it needs nothing more below
    if (top && top != running_) {
        markFrameChanged();
        Scene* old = running_;
        handled = old;
        bool oldLeft = old && !contains(stack_, old);
        auto* transition = dynamic_cast<TransitionScene*>(top);
        if (transition && old && !dynamic_cast<TransitionScene*>(old)) {
            running_ = top;
            top->retain();
            transition->start(old, oldLeft);  // the transition keeps `old` until it ends
            old->release();
        } else {
            if (old) {
                if (old->isRunning()) {
                    old->onExitTransitionDidStart();
                    old->onExit();
                }
                if (oldLeft) old->cleanup();
            }
            running_ = top;
            top->retain();
            if (transition) {
                transition->start(nullptr, false);
            } else {
                top->onEnter();
                top->onEnterTransitionDidFinish();
            }
            if (old) old->release();
        }
    }
    if (handled) {
        switchSweeps_ = kSwitchSweeps;
        switchFrame_ = frames_;
    }
    // Scenes that left the stack without running now (pushed over, then replaced or popped).
    std::vector<Scene*> left;
    left.swap(leftStack_);
    for (Scene* s : left) {
        if (s != running_ && s != handled && !contains(stack_, s)) {
            auto* t = dynamic_cast<TransitionScene*>(running_);
            bool held = t && t->getOutScene() == s;
            if (!held) {
                if (s->isRunning()) s->onExit();
                s->cleanup();
            }
        }
        s->release();
    }
}

void Director::step(float dt) {
    if (ended_) return;
    if (endRequested_) {
        purge();
        ended_ = true;
        AutoreleasePool::current().drain();
        return;
    }
    if (dt < 0) dt = 0;
    deliverInput();
    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    runCrossThreadWork();
    applySceneSwitch();
    lastStepDrew_ = renderer_ && animating_ && (!skipUnchanged_ || frameChangedSinceDrawn());
    if (lastStepDrew_) drawScene();
    // Large stretches kept for pictures no longer drawn (a screen left) go after a minute; a dialog that
    // comes back each hand finds its own still there.
    const unsigned long kKeepFrames = 3600;
    if (frames_ % 60 == 0 && frames_ > kKeepFrames)
        textureCache_->dropStretchesUnusedBefore(frames_ - kKeepFrames);
    // Right after a scene switch the sweeps come frame after frame, so that what the scene left goes
    // before the next screen's own pictures come (three: the left scene may go only with this frame's pool).
    if (frames_ % kSweepFrames == 0) {
        releaseUnusedResources();
    } else if (switchSweeps_ > 0) {
        --switchSweeps_;
        releaseUnusedResources();
        // The screen left drew parts of sheets the next screen may hold too; kept, they would stay with
        // the sheet, and each visit that drew a part or a size not drawn before (a card at a size of the
        // deal, another player's figure) would add one.
        if (switchSweeps_ == 0) textureCache_->dropAllStretchesUnusedBefore(switchFrame_);
    }
    ++frames_;
    AutoreleasePool::current().drain();
}

void Director::requestFrame() {
    markFrameChanged();
}

void Director::releaseUnusedResources() {
    BMFontConfiguration::purgeUnused();
    if (textureCache_->sweepUnused() == 0) return;
#ifdef __GLIBC__
    // The pictures' memory went back to the heap; what of it lies between blocks still in use goes back to
    // the system only when asked.
    malloc_trim(0);
#endif
}

int Director::drawScene() {
    if (!renderer_) return 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    RenderContext context(renderer_, pointsToPixelsTransform(), static_cast<int>(frameSize_.width),
                          static_cast<int>(frameSize_.height));
    context.fastPath = fastPath_;
    context.opaqueCopies = opaqueCopies_;
    context.setFrameSurface(surface_);
    // Put off so that a full-screen opaque background spares it; made whatever the shortcut switch
    // says when off, so the two can be compared.
    if (opaqueCopies_) {
        context.clearLater(Color4B(0, 0, 0, 255));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        ++context.stats.clears;
    }
    if (running_) running_->visit(context);
    context.flushClear();
    // What the drawing itself raised (a label making its picture) is in this frame.
    clearFrameChanged();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderPresent(renderer_);
    if (isSoftwareWindow()) presentWindowFrame();
    lastCopies_ = context.stats.copies;
    lastGeometry_ = context.stats.geometry;
    lastStats_ = context.stats;
    return context.stats.copies + context.stats.geometry + context.stats.fills;
}

bool Director::saveFramePNG(const std::string& path) const {
    if (!surface_) return false;
    return IMG_SavePNG(surface_, path.c_str()) == 0;
}

Touch* Director::touchFor(int id, bool create) {
    for (auto& t : touches_)
        if (t.first == id) return t.second;
    if (!create) return nullptr;
    Touch* touch = new Touch();
    touches_.push_back({id, touch});
    return touch;
}

void Director::injectTouchBegan(int id, const Point& p) {
    input_.push_back({InputEvent::Began, id, p, std::string()});
}
void Director::injectTouchMoved(int id, const Point& p) {
    input_.push_back({InputEvent::Moved, id, p, std::string()});
}
void Director::injectTouchEnded(int id, const Point& p) {
    input_.push_back({InputEvent::Ended, id, p, std::string()});
}
void Director::injectTouchCancelled(int id, const Point& p) {
    input_.push_back({InputEvent::Cancelled, id, p, std::string()});
}
void Director::injectBackKey() {
    input_.push_back({InputEvent::Back, 0, Point(), std::string()});
}

void Director::deliverInput() {
    std::vector<InputEvent> events;
    events.swap(input_);
    // What a touch or a key does shows at once (a pressed button, a typed letter).
    if (!events.empty()) markFrameChanged();
    bool inTransition = dynamic_cast<TransitionScene*>(running_) != nullptr;
    touchDispatcher_->setDispatchEnabled(!inTransition);
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Back) {
            if (!inTransition) backKeys_->dispatchBackClicked();
            continue;
        }
        // The keyboard goes on during a transition: the focused field does not move under it.
        if (e.kind == InputEvent::Text) {
            TextInput::insertText(e.text);
            continue;
        }
        if (e.kind == InputEvent::Composition) {
            TextInput::setComposition(e.text, e.id);
            continue;
        }
        if (e.kind == InputEvent::Key) {
            TextInput::editKey(static_cast<EditKey>(e.id));
            continue;
        }
        Touch* touch = touchFor(e.id, e.kind == InputEvent::Began);
        if (!touch) continue;  // moves and ends of a finger we never saw begin
        touch->retain();
        switch (e.kind) {
            case InputEvent::Began:
                touch->begin(e.id, e.location);
                touchDispatcher_->touchBegan(touch);
                break;
            case InputEvent::Moved:
                touch->setTouchInfo(e.id, e.location);
                touchDispatcher_->touchMoved(touch);
                break;
            case InputEvent::Ended:
            case InputEvent::Cancelled:
                touch->setTouchInfo(e.id, e.location);
                if (e.kind == InputEvent::Ended)
                    touchDispatcher_->touchEnded(touch);
                else
                    touchDispatcher_->touchCancelled(touch);
                for (auto it = touches_.begin(); it != touches_.end(); ++it)
                    if (it->first == e.id) {
                        it->second->release();
                        touches_.erase(it);
                        break;
                    }
                break;
            default:
                break;
        }
        touch->release();
    }
}

void Director::handleEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                injectTouchBegan(0, pixelsToPoints(Point(static_cast<float>(ev.button.x),
                                                         static_cast<float>(ev.button.y))));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && ev.motion.which != SDL_TOUCH_MOUSEID)
                injectTouchMoved(0, pixelsToPoints(Point(static_cast<float>(ev.motion.x),
                                                         static_cast<float>(ev.motion.y))));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && mouseDown_ && ev.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                injectTouchEnded(0, pixelsToPoints(Point(static_cast<float>(ev.button.x),
                                                         static_cast<float>(ev.button.y))));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Point p =
                pixelsToPoints(Point(ev.tfinger.x * frameSize_.width, ev.tfinger.y * frameSize_.height));
            int id = 1 + static_cast<int>(ev.tfinger.fingerId & 0x3fffffff);
            if (ev.type == SDL_FINGERDOWN)
                injectTouchBegan(id, p);
            else if (ev.type == SDL_FINGERMOTION)
                injectTouchMoved(id, p);
            else
                injectTouchEnded(id, p);
            break;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode sym = ev.key.keysym.sym;
            if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
                if (!ev.key.repeat) injectBackKey();
                break;
            }
            int key = editKeyFor(sym);
            if (key < 0 || (ev.key.repeat && key == static_cast<int>(EditKey::Return))) break;
            input_.push_back({InputEvent::Key, key, Point(), std::string()});
            break;
        }
        case SDL_TEXTINPUT:
            input_.push_back({InputEvent::Text, 0, Point(), fixedText(ev.text.text, sizeof ev.text.text)});
            break;
        case SDL_TEXTEDITING:
            input_.push_back({InputEvent::Composition, ev.edit.start, Point(),
                              fixedText(ev.edit.text, sizeof ev.edit.text)});
            break;
        case SDL_TEXTEDITING_EXT:
            input_.push_back({InputEvent::Composition, ev.editExt.start, Point(),
                              ev.editExt.text ? std::string(ev.editExt.text) : std::string()});
            SDL_free(ev.editExt.text);
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                setFrameSize(ev.window.data1, ev.window.data2);
            // The window's pixels may have been lost or uncovered: the next step draws them again.
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                ev.window.event == SDL_WINDOWEVENT_RESIZED)
                markFrameChanged();
            break;
        default:
            break;
    }
}

namespace {
void dumpNode(const Node* node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += node->describe();
    out += '\n';
    for (const Node* child : node->getChildren()) dumpNode(child, depth + 1, out);
}
}  // namespace

std::string Director::dumpTree() const {
    std::string out;
    if (running_) dumpNode(running_, 0, out);
    return out;
}

}  // namespace eng
