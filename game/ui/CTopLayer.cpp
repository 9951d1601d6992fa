// The layer stack.
#include "game/ui/CTopLayer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Format.h"
#include "engine/director/Director.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/UiTags.h"

namespace {

// The lowest touch priority of a layer and of every layer stacked on it, however deep.
int lowestStackedPriority(const CTopLayer* layer) {
    int lowest = layer->getTouchPriority();
    // The recursion follows stacks of stacks: a layer at -10 carrying one at -200, which itself
    // carries one at -350, answers -350.
    for (const CTopLayer* above : layer->getStack()) lowest = std::min(lowest, lowestStackedPriority(above));
    return lowest;
}

// The dialog text's bound, counted as the GBK bytes the text table and the servers use.
constexpr std::size_t kInfoTextBytes = eng::kFormatBufferSize - 1;

// Formats in two passes: the first measures the text, the second writes it. Measuring uses up its
// argument list, so it works on a copy and leaves args for the writing pass. An empty result and a
// format error both give an empty string.
std::string formatUnbounded(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    // One byte more than the text, for the terminator vsnprintf writes; the resize below drops it
    // again.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Cuts a UTF-8 text so that its GBK form fits maxBytes, never inside a character.
std::string fitGbkBytes(const std::string& utf8, std::size_t maxBytes) {
    std::string gbk = Charset::convertText(2, utf8.c_str(), static_cast<long>(utf8.size()) + 1);
    if (gbk.empty()) return utf8.substr(0, std::min(utf8.size(), maxBytes));  // not UTF-8: bytes
    if (gbk.size() <= maxBytes) return utf8;
    std::size_t cut = 0;
    while (cut < gbk.size()) {
        // In GBK a byte from 0x81 up begins a two-byte character. With a bound of 4 and the text
        // "A" plus two such characters (5 bytes), cut goes to 1, then 3, and stops there because 5
        // would exceed the bound.
        std::size_t step = static_cast<unsigned char>(gbk[cut]) >= 0x81 ? 2 : 1;
        if (cut + step > maxBytes) break;
        cut += step;
    }
    return Charset::convertText(1, gbk.substr(0, cut).c_str(), static_cast<long>(cut));
}

// Off-screen rest of the sliding kinds: one design height above the screen.
const eng::Point kAbove(0, 720);
// Where a layer rests once a sliding entrance has ended.
const eng::Point kHome(0, 0);
}  // namespace

CTopLayer::CTopLayer() = default;

CTopLayer::~CTopLayer() {
    // Gives back the references AddTopLayerDelay took for layers that are still stacked.
    for (CTopLayer* layer : m_vLayers) layer->release();
}

bool CTopLayer::init(bool isRoot) {
    if (!CMenuLayer::init()) return false;
    m_bIsRoot = isRoot;
    setTouchMode(eng::kTouchesOneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);

    // The half-transparent mask starts hidden; UpdateColorLayer shows it while a stacked layer
    // wants it.
    m_pColorLayer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 125));
    if (!m_pColorLayer) return false;
    addChild(m_pColorLayer, ui::kZMask);
    m_pColorLayer->setVisible(false);

    UnexpectionLayer* waiting = UnexpectionLayer::create(this);
    if (!waiting) return false;
    waiting->setPosition(0, 0);
    // The tag is how getWaitingLayer finds this child again, as no member points to it.
    addChild(waiting, ui::kZWaitingLayer, ui::kTagWaitingLayer);
    return true;
}

void CTopLayer::registerWithTouchDispatcher() {
    // Registered as swallowing: a touch that onTouchBegan claims goes no further to layers with a
    // later turn.
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void CTopLayer::SetCloseListener(eng::Ref* target, eng::SEL_CallFunc closeAction) {
    m_pCloseTarget = target;
    m_pfnCloseAction = closeAction;
}

void CTopLayer::LockLayer(bool locked) {
    m_bLocked = locked;
}

CTopLayer* CTopLayer::opener() const {
    // Null for a layer without a parent and for one placed in something other than a CTopLayer,
    // such as a scene.
    return dynamic_cast<CTopLayer*>(getParent());
}

void CTopLayer::switchBackKey(CTopLayer* layer, bool on) {
    if (layer) layer->setKeypadEnabled(on);
}

CTopLayer* CTopLayer::GetCurTopLayer() {
    return m_vLayers.empty() ? nullptr : m_vLayers.back();
}

void CTopLayer::AddTopLayer(CTopLayer* layer, int entrance, eng::SEL_CallFunc closeAction, bool mask) {
    AddTopLayerDelay(layer, entrance, 0, closeAction, mask);
}

void CTopLayer::AddTopLayerDelay(CTopLayer* layer, int entrance, float delay, eng::SEL_CallFunc closeAction,
                                 bool mask) {
    // A layer that already has a parent is refused, so none can sit in two stacks or twice in one.
    if (!layer || layer == this || layer->getParent()) return;
    CTopLayer* top = GetCurTopLayer();
    // The back key moves with the top of the stack: whoever was on top, or this layer when the
    // stack was empty, stops listening. RemoveTopLayerFromParent gives it back.
    switchBackKey(top ? top : this, false);

    layer->m_nEntrance = entrance;
    layer->m_bWantsMask = mask;
    if (closeAction) layer->SetCloseListener(this, closeAction);

    // The stack holds its own reference beside the one of the child list. It ends when the layer
    // leaves the stack, while the child reference lasts until the exit has run.
    layer->retain();
    m_vLayers.push_back(layer);
    UpdateColorLayer();

    // Counted after the push, so the first stacked layer has n = 1 and lies one step above the
    // base.
    int n = static_cast<int>(m_vLayers.size());
    // The new layer is drawn over the whole of every layer below it, their own stacks included (a pop-up
    // of the scene over a screen's dialog): it hears touches before all of them too.
    int priority = getTouchPriority() - n * ui::kZStackStep - 1;
    // A lower number is asked first. Were the step 100 and this layer's priority 0, the second
    // layer would start at -201; with a nested layer at -300 below it, it would end at -400.
    for (CTopLayer* below : m_vLayers)
        for (CTopLayer* nested : below->getStack())
            if (nested != layer)
                priority = std::min(priority, lowestStackedPriority(nested) - ui::kZStackStep);
    layer->setTouchPriority(priority);
    addChild(layer, n * ui::kZStackStep + ui::kZStackBase);
    layer->runEntrance(delay);
}

// The sequence hides the layer, waits out the delay and shows it, then plays the moves of its
// kind. Scale and position are set at once, outside the sequence, so the layer is already in its
// starting pose when it appears.
void CTopLayer::runEntrance(float delay) {
    std::vector<eng::FiniteTimeAction*> steps{eng::Hide::create(), eng::DelayTime::create(delay),
                                              eng::Show::create()};
    switch (m_nEntrance) {
        case kEntranceNone:
            steps.push_back(eng::Place::create(kHome));
            break;
        case kEntrancePop:
            setScale(0.3f);
            steps.push_back(eng::ScaleTo::create(0.15f, 1.0f));
            steps.push_back(eng::ScaleTo::create(0.07f, 1.06f));
            steps.push_back(eng::ScaleTo::create(0.15f, 1.0f));
            break;
        case kEntranceSlide:
            setPosition(kAbove);
            steps.push_back(eng::MoveTo::create(0.2f, kHome));
            break;
        case kEntranceBounce:
            setPosition(kAbove);
            steps.push_back(eng::MoveTo::create(0.15f, kHome));
            // The bounce overshoots 10 points below the rest place, springs 25 above it and
            // settles.
            steps.push_back(eng::MoveTo::create(0.1f, eng::Point(0, -10)));
            steps.push_back(eng::MoveTo::create(0.1f, eng::Point(0, 25)));
            steps.push_back(eng::MoveTo::create(0.15f, kHome));
            break;
        default:  // kinds above 3 and negative ones: no animation of their own
            break;
    }
    runAction(eng::Sequence::create(steps));
}

// Leaves the opener's stack at once but stays its child until the exit animation has run, so the
// opener can push or close other layers meanwhile. True means the exit has started, not that the
// layer is gone.
bool CTopLayer::CloseLayer() {
    if (m_bLocked || m_bClosing) return false;
    CTopLayer* parent = opener();
    // A layer whose parent is not a CTopLayer, such as the root in its scene, is not closed this
    // way. One without a parent passes.
    if (getParent() && !parent) return false;
    // Set before the opener is told, so a second call during the exit is refused and the close
    // action is queued once.
    m_bClosing = true;
    // A closing must-answer dialog stays on screen until its exit has run; giving up its tag now
    // lets the next dialog of the same opener find the one that is really open.
    if (getTag() == ui::kTagMustDialog) setTag(eng::Node::kInvalidTag);
    // The call below releases the stack's reference; this one keeps the layer alive until its exit
    // sequence has been started.
    retain();
    if (parent) parent->RemoveTopLayerFromParent(this);

    // The entrance may still be running (a delayed push closed early); the exit replaces it.
    stopAllActions();
    std::vector<eng::FiniteTimeAction*> steps;
    switch (m_nEntrance) {
        case kEntrancePop:
            steps.push_back(eng::ScaleTo::create(0.15f, 1.1f));
            steps.push_back(eng::ScaleTo::create(0.07f, 1.0f));
            steps.push_back(eng::ScaleTo::create(0.15f, 0.0f));
            break;
        case kEntranceSlide:
            steps.push_back(eng::MoveTo::create(0.2f, kAbove));
            break;
        default:
            // Kinds above the bounce have no entrance moves but leave the way the bounce does.
            // kEntranceNone adds no steps and goes straight to the close action and the removal.
            if (m_nEntrance >= kEntranceBounce) {
                steps.push_back(eng::MoveTo::create(0.1f, eng::Point(0, -25)));
                steps.push_back(eng::MoveTo::create(0.15f, kAbove));
            }
            break;
    }
    // Placed after the exit moves and before RemoveSelf, so the opener's action runs while the
    // layer is still its child.
    if (m_pCloseTarget && m_pfnCloseAction)
        steps.push_back(eng::CallFunc::create(m_pCloseTarget, m_pfnCloseAction));
    steps.push_back(eng::RemoveSelf::create(true));
    runAction(eng::Sequence::create(steps));
    release();
    return true;
}

// Gives the exit's length plus 0.05 seconds: the pop's steps sum to 0.37 and give 0.42, the
// slide's 0.2 gives 0.25, the bounce's 0.25 gives 0.3. ReplaceThisTopLayer uses it as the new
// layer's delay, so a change to the steps in CloseLayer belongs here too.
float CTopLayer::CalcActionTime() {
    switch (m_nEntrance) {
        case kEntrancePop:
            return 0.42f;
        case kEntranceSlide:
            return 0.25f;
        default:
            return m_nEntrance >= kEntranceBounce ? 0.3f : 0.0f;
    }
}

void CTopLayer::RemoveTopLayerFromParent(CTopLayer* child) {
    auto it = std::find(m_vLayers.begin(), m_vLayers.end(), child);
    // A layer that is not in the stack is ignored, which keeps the release below matched to one
    // retain.
    if (it == m_vLayers.end()) return;
    m_vLayers.erase(it);
    // Asked after the erase, so this is the layer that remains on top. When none remains, the back
    // key returns to this layer.
    CTopLayer* top = GetCurTopLayer();
    switchBackKey(top ? top : this, true);
    UpdateColorLayer();
    child->release();
}

void CTopLayer::UpdateColorLayer() {
    bool wanted =
        std::any_of(m_vLayers.begin(), m_vLayers.end(), [](CTopLayer* l) { return l->m_bWantsMask; });
    setColorLayerVisible(wanted);
}

void CTopLayer::setColorLayerVisible(bool visible) {
    if (m_pColorLayer) m_pColorLayer->setVisible(visible);
}

bool CTopLayer::IsColorLayerVisible() {
    return m_pColorLayer && m_pColorLayer->isVisible();
}

int CTopLayer::CloseAllLayer(bool force) {
    std::size_t i = 0;
    // A successful close takes the layer out of the vector, so the next one slides into place i;
    // the index moves on past a refusal. With A locked and B free, A stays, B closes and the
    // answer is 1. force unlocks each layer before trying it.
    while (i < m_vLayers.size()) {
        CTopLayer* layer = m_vLayers[i];
        if (force) layer->LockLayer(false);
        if (!layer->CloseLayer()) ++i;
    }
    return static_cast<int>(m_vLayers.size());
}

void CTopLayer::ReplaceThisTopLayer(CTopLayer* layer, int entrance, eng::SEL_CallFunc closeAction,
                                    bool mask) {
    // Fetched before the close, since the new layer is pushed on the same opener.
    CTopLayer* parent = opener();
    if (!parent) return;
    // A locked layer stays while the new one still arrives: the opener asked for the new screen.
    CloseLayer();
    parent->AddTopLayerDelay(layer, entrance, CalcActionTime(), closeAction, mask);
}

void CTopLayer::CloseLayerByTag(int tag) {
    if (auto* layer = dynamic_cast<CTopLayer*>(getChildByTag(tag))) layer->CloseLayer();
}

void CTopLayer::onBaseCancel(eng::Ref*, unsigned int) {}

UnexpectionLayer* CTopLayer::getWaitingLayer() const {
    return dynamic_cast<UnexpectionLayer*>(getChildByTag(ui::kTagWaitingLayer));
}

// Passes the key through several conditions before acting. A stacked layer gives way to one drawn
// higher in its opener's stack, a layer with a stack of its own leaves the key to that stack, and
// a visible waiting layer swallows it. After that baseKeyBackClicked decides whether to close.
void CTopLayer::keyBackClicked() {
    if (!m_bIsRoot) {
        CTopLayer* parent = opener();
        if (!parent) return;
        CTopLayer* top = parent->GetCurTopLayer();
        if (top && top->getZOrder() > getZOrder()) return;
    }
    if (!m_vLayers.empty()) return;
    UnexpectionLayer* waiting = getWaitingLayer();
    if (waiting && waiting->isVisible()) return;
    if (baseKeyBackClicked()) CloseLayer();
}

void CTopLayer::showInfoDialog(eng::Node* content) {
    showMustDialog(content, nullptr, nullptr, true);
}

void CTopLayer::showMustDialog(eng::Node* content, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                               bool cancellable) {
    showMustDialogEx(content, ok, cancel, cancellable, "", "", "", "");
}

void CTopLayer::showMustDialogEx(eng::Node* content, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                                 bool cancellable, const char* okNormal, const char* okPressed,
                                 const char* cancelNormal, const char* cancelPressed) {
    // The previous dialog goes first, since the tag is meant for one open dialog per opener.
    CloseLayerByTag(ui::kTagMustDialog);
    InfoDialog* dialog = InfoDialog::create(content, ok, cancel, cancellable, okNormal, okPressed,
                                            cancelNormal, cancelPressed);
    if (!dialog) return;
    // The push comes before the lines below, because it assigns a z-order and a touch priority of
    // its own, which they then replace.
    AddTopLayer(dialog, kEntranceNone, nullptr, false);
    // What it asks about may push a layer of its own while it is open (a hand's result under a question
    // about leaving): none may be drawn over the question.
    reorderChild(dialog, ui::kZMustDialog);
    dialog->setTag(ui::kTagMustDialog);
    dialog->setTouchPriority(ui::kPriorityModal);
}

void CTopLayer::showInfoDialog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The text is finished here and handed on as plain text, so a percent sign in an argument is
    // not read as a format again.
    std::string text = format ? fitGbkBytes(formatUnbounded(format, args), kInfoTextBytes) : std::string();
    va_end(args);
    showMustDialog(text.c_str(), nullptr, nullptr, true);
}

void CTopLayer::showMustDialog(const char* text, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                               bool cancellable) {
    showMustDialogEx(text, ok, cancel, cancellable, "", "", "", "");
}

void CTopLayer::showMustDialogEx(const char* text, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                                 bool cancellable, const char* okNormal, const char* okPressed,
                                 const char* cancelNormal, const char* cancelPressed) {
    // The label wraps inside a fixed box of 440 by 210 points; a null text becomes an empty one.
    eng::LabelTTF* label = eng::LabelTTF::create(text ? text : "", "Arial", 36, eng::Size(440, 210),
                                                 eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    if (!label) return;
    label->setColor(eng::Color3B(255, 255, 255));
    showMustDialogEx(static_cast<eng::Node*>(label), ok, cancel, cancellable, okNormal, okPressed,
                     cancelNormal, cancelPressed);
}

void CTopLayer::showWaitingProcess(float delay, float timeout, const char* text) {
    if (UnexpectionLayer* waiting = getWaitingLayer()) waiting->startUnexpectionAni(delay, timeout, text);
}

void CTopLayer::hideWaitingProcess(bool recursive) {
    if (recursive) {
        // A copy is walked, so the loop stays valid if the stack changes while the layers are
        // being told.
        std::vector<CTopLayer*> layers = m_vLayers;
        for (CTopLayer* layer : layers) layer->hideWaitingProcess(true);
    }
    if (UnexpectionLayer* waiting = getWaitingLayer()) waiting->stopUnexpectionAni();
}
