// The director: view and design resolution, the scene stack with deferred switches, and the
// frame step that runs input, timers, scene switches, drawing and the autorelease pool.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RendererChoice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace eng {

class ActionManager;
class BackKeyDispatcher;
class Node;
class Scene;
class Scheduler;
class TextureCache;
class Touch;
class TouchDispatcher;
class TransitionScene;

enum class ResolutionPolicy { NoBorder, ShowAll, ExactFit };

// One frame is step(dt):
//   1. queued input is delivered (touches, then the back key), unless a transition runs;
//   2. timers, unless paused: actions first, then per-frame updates, then interval selectors,
//      then work handed over by other threads (HTTP completions, network deliveries);
//   3. the pending scene switch, if the stack's top is not the running scene;
//   4. drawing (when there is a view and animation is on, and, when unchanged frames are skipped, something
//      on the screen changed since the frame drawn last); once a second (kSweepFrames), and on each of
//      the frames right after a scene switch, the pictures and bitmap fonts that nothing but their caches
//      has held since the sweep before are let go; after the last of those, the kept stretches that no
//      frame since the switch has drawn;
//   5. the autorelease pool is drained.
// Scene calls (run, replace, push, pop) change the stack at once; the switch itself waits for
// phase 3, so several calls in one frame compose and only the final top enters. Without a
// transition the old scene exits (and is cleaned up when it left the stack) before the new one
// enters. With a transition the new scene enters at the start while the old one still runs; the
// old one exits (and is cleaned up) when the transition ends; no touches are delivered meanwhile.
class Director {
public:
    static Director* getInstance();
    static bool hasInstance();
    // Frames between two sweeps of the caches, and the sweeps on the frames right after a scene switch.
    static constexpr unsigned long kSweepFrames = 60;
    static constexpr int kSwitchSweeps = 3;
    // Ends everything and forgets the director (tests start each case afresh).
    static void destroyInstance();

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Views. Headless: SDL's software renderer on a surface; byte-identical frames. Windowed: an
    // SDL window drawn by SDL's accelerated renderer, or by its software renderer on a surface of the
    // window's size that each frame is presented through the window surface (the same pixels as
    // headless). Auto takes the software one where OpenGL is missing or draws on the processor itself
    // (llvmpipe, softpipe); the choice made and why is logged once, when the window opens. False when
    // SDL fails.
    bool initHeadless(int frameWidth, int frameHeight);
    bool initWindow(const std::string& title, int frameWidth, int frameHeight,
                    RendererChoice choice = RendererChoice::Auto);
    bool hasView() const { return renderer_ != nullptr; }
    // A window drawn by SDL's software renderer.
    bool isSoftwareWindow() const { return window_ && softwareWindow_; }
    // Re-creates the renderer (the desktop's stand-in for a lost GL context); textures follow.
    bool recreateRenderer();
    void setFrameSize(int width, int height);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    // The design size: what every layout is written against.
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Points = picture pixels / factor.
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return contentScale_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    void setProjection2D(bool on) { projection2D_ = on; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() {
        animating_ = true;
        requestFrame();
    }
    bool isAnimating() const { return animating_; }
    // Pause freezes timer and action time; input and cross-thread work still flow.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Asks the host to end; the scenes exit at the next step.
    void end() { endRequested_ = true; }
    bool isEnded() const { return ended_; }

    // After a lost graphics context: hooks the game registers for its own state (shaders,
    // primitives, GL defaults are ours to restore), run by restoreGraphics() in order.
    void addGraphicsRestoreHook(std::function<void()> hook) { restoreHooks_.push_back(std::move(hook)); }
    void restoreGraphics();
    void setGLDefaultValues() {}

    // Scenes.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return running_; }
    std::size_t sceneStackSize() const { return stack_.size(); }
    // Called by a transition when its time is up; the swap happens in the next scene phase.
    void transitionFinished(TransitionScene* transition);

    // The frame.
    void step(float dt);
    // Off (the default: headless runs, tests, goldens): every step draws. On (a window): a step draws and
    // presents only when something visible changed since the frame drawn last (engine/director/FrameMark.h)
    // or a frame was asked for; input, timers, actions and cross-thread work run in every step either way.
    void setSkipUnchangedFrames(bool on) {
        skipUnchanged_ = on;
        requestFrame();
    }
    bool skipsUnchangedFrames() const { return skipUnchanged_; }
    // The next step draws whatever changed.
    void requestFrame();
    // Whether the last step drew (and presented) its frame.
    bool lastStepDrew() const { return lastStepDrew_; }
    // Frames stepped so far; kept stretches are aged by it.
    unsigned long frameCount() const { return frames_; }

    // Input, in design points (origin bottom-left). Queued; delivered in the next step.
    void injectTouchBegan(int id, const Point& location);
    void injectTouchMoved(int id, const Point& location);
    void injectTouchEnded(int id, const Point& location);
    void injectTouchCancelled(int id, const Point& location);
    void injectBackKey();
    // SDL events from the host: mouse as touch 0, fingers by id, Escape and AC Back as the back
    // key; for the focused text field typed text, an input method's composition and the editing
    // keys (Backspace, Delete, the arrows, Home and End repeat while held; Return does not).
    // Queued in arrival order with the touches, so a tap that focuses a field comes before the
    // keys after it. The text of an SDL_TEXTEDITING_EXT is copied and freed here, as SDL asks of
    // whoever takes the event. Window events that end the loop are the host's.
    void handleEvent(const SDL_Event& event);
    Point pixelsToPoints(const Point& pixels) const;
    Point pointsToPixels(const Point& points) const;

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    BackKeyDispatcher* getBackKeyDispatcher() const { return backKeys_.get(); }
    TextureCache* getTextureCache() const { return textureCache_.get(); }

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }
    unsigned long rendererGeneration() const { return rendererGeneration_; }
    // The frame drawn into memory: headless, or in a window with the software renderer (else null).
    SDL_Surface* frameSurface() const { return surface_; }
    bool saveFramePNG(const std::string& path) const;
    // Copy path for axis-aligned sprites (on) or triangles for everything (off, for comparison).
    void setFastPath(bool on) { fastPath_ = on; }
    // Opaque pictures copied without blending (on) or every copy blended as asked (off, for
    // comparison); the pixels are the same either way.
    void setOpaqueCopies(bool on) { opaqueCopies_ = on; }
    // Draws the running scene now (also done by step); returns the number of draw calls.
    int drawScene();
    int lastCopies() const { return lastCopies_; }
    int lastGeometry() const { return lastGeometry_; }
    int lastOpaqueCopies() const { return lastStats_.opaque; }
    // Every count of the last drawn frame.
    const RenderStats& lastStats() const { return lastStats_; }
    // The node tree of the running scene, one node a line, indented by depth.
    std::string dumpTree() const;

private:
    struct InputEvent {
        enum Kind { Began, Moved, Ended, Cancelled, Back, Text, Composition, Key } kind;
        int id;  // touches: the finger; Composition: the cursor; Key: the EditKey
        Point location;
        std::string text;
    };
    void deliverInput();
    void applySceneSwitch();
    void releaseUnusedResources();
    void finishTransitionIfDone();
    void updateViewScale();
    bool startVideo();
    // The software window's frame: the surface the renderer draws into, copied to the window surface.
    bool makeWindowFrame();
    void presentWindowFrame();
    void purge();
    AffineTransform pointsToPixelsTransform() const;
    Touch* touchFor(int id, bool create);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<BackKeyDispatcher> backKeys_;
    std::unique_ptr<TextureCache> textureCache_;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    unsigned long rendererGeneration_ = 0;
    bool sdlStarted_ = false;
    bool softwareWindow_ = false;
    bool framebufferFallback_ = false;  // the window surface is shown through a texture (no native one)

    Size frameSize_{1280, 720};
    Size designSize_{1280, 720};
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1, scaleY_ = 1;
    float contentScale_ = 1;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool projection2D_ = true;
    bool animating_ = true;
    bool paused_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    bool fastPath_ = true;
    bool opaqueCopies_ = true;
    int lastCopies_ = 0, lastGeometry_ = 0;
    RenderStats lastStats_;
    unsigned long frames_ = 0;
    int switchSweeps_ = 0;           // sweeps still to come on the frames after a scene switch
    unsigned long switchFrame_ = 0;  // the frame of the last scene switch (or transition's end)
    bool skipUnchanged_ = false;
    bool lastStepDrew_ = false;

    std::vector<Scene*> stack_;      // retained
    std::vector<Scene*> leftStack_;  // retained: scenes taken off the stack since the last switch
    Scene* running_ = nullptr;       // retained
    TransitionScene* finishedTransition_ = nullptr;

    std::vector<InputEvent> input_;
    std::vector<std::pair<int, Touch*>> touches_;  // live touches by id (retained)
    bool mouseDown_ = false;
    std::vector<std::function<void()>> restoreHooks_;
};

}  // namespace eng
