// The waiting overlay.
#include "game/ui/UnexpectionLayer.h"

#include "engine/actions/Action.h"
#include "engine/actions/IntervalActions.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/StringUtils.h"
#include "game/ui/widgets/VisibleRect.h"
#include "game/ui/UiTags.h"

// Blocks touches during a wait and shows a spinner only if the wait lasts. Visibility is the
// state: a visible overlay is a running wait, and setVisible switches touch handling along with
// it. Starting a wait sets two timers, one that reveals the icons and one that ends the wait and
// tells the listener; stopping it earlier cancels both.
UnexpectionLayer* UnexpectionLayer::create(UnexpectionListener* listener) {
    return eng::createAutoreleased<UnexpectionLayer>(listener);
}

bool UnexpectionLayer::init(UnexpectionListener* listener) {
    if (!eng::Layer::init()) return false;
    m_pListener = listener;
    setTouchMode(eng::kTouchesOneByOne);
    setSwallowsTouches(true);

    eng::Point centre = VisibleRect::center();
    eng::Sprite* board = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_loading_board.png");
    board->setPosition(centre);
    addChild(board, 10000, kTagBoard);

    eng::Sprite* spinner = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_loading_1.png");
    spinner->setAnchorPoint(eng::Point(0.5f, 0.5f));
    // Places the spinner 70 units in from the left edge of the centred board: for a board 400 wide
    // that is centre.x - 130.
    spinner->setPosition(centre.x + 70 - board->getContentSize().width / 2, centre.y);
    addChild(spinner, 10001, kTagSpinner);

    if (eng::LabelTTF* caption =
            eng::LabelTTF::create(StringUtils::getStringByKey("UnExpection_Tip"), "Arial", 30)) {
        caption->setAnchorPoint(eng::Point(0, 0.5f));
        caption->setPosition(spinner->getPositionX() + 65, spinner->getPositionY());
        addChild(caption, 10000, kTagCaption);
    }
    // Comes last because hiding also hides the icons, which are found by tag and so must have been
    // added already.
    setVisible(false);
    return true;
}

void UnexpectionLayer::setVisible(bool visible) {
    eng::Layer::setVisible(visible);
    if (visible) {
        setTouchPriority(ui::kPriorityModal);
        setTouchEnabled(true);
    } else {
        // Touches go off before the priority drops, the reverse of the order used for showing.
        setTouchEnabled(false);
        setTouchPriority(ui::kPriorityWaitingOff);
        ShowIcon(false);
    }
}

bool UnexpectionLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    // Claims every touch that arrives; with swallowing on, none reaches the layers below.
    return true;
}

void UnexpectionLayer::ShowIcon(bool show) {
    for (int tag : {kTagBoard, kTagCaption, kTagSpinner})
        if (eng::Node* n = getChildByTag(tag)) n->setVisible(show);
    if (eng::Node* spinner = getChildByTag(kTagSpinner)) {
        // Stops the old rotation first, so repeated calls do not stack spins. Each step turns 30
        // degrees in 0.1 seconds, a full turn in 1.2 seconds.
        spinner->stopAllActions();
        if (show) spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.1f, -30)));
    }
}

void UnexpectionLayer::startUnexpectionAni(float delay, float timeout, const char* text) {
    if (isVisible()) return;
    setVisible(true);
    // The overlay blocks touches at once, but its icons wait for showTimer. With a delay of 1 and
    // a timeout of 10, they appear after one second and the wait ends nine seconds later.
    ShowIcon(false);
    // Hiding through setVisible alone leaves the timers scheduled, so leftovers are cleared before
    // new ones are set.
    unschedule(schedule_selector(UnexpectionLayer::showTimer));
    unschedule(schedule_selector(UnexpectionLayer::timeOver));
    scheduleOnce(schedule_selector(UnexpectionLayer::showTimer), delay);
    scheduleOnce(schedule_selector(UnexpectionLayer::timeOver), timeout);
    if (text)
        if (auto* caption = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagCaption)))
            caption->setString(text);
}

void UnexpectionLayer::stopUnexpectionAni() {
    if (!isVisible()) return;
    setVisible(false);
    unschedule(schedule_selector(UnexpectionLayer::showTimer));
    unschedule(schedule_selector(UnexpectionLayer::timeOver));
}

void UnexpectionLayer::showTimer(float) {
    ShowIcon(true);
}

void UnexpectionLayer::timeOver(float) {
    // The wait is ended before the listener is told, so the listener can start a new one from its
    // callback; the other order would stop that new wait.
    stopUnexpectionAni();
    if (m_pListener) m_pListener->waitingTimeout();
}

std::string UnexpectionLayer::caption() const {
    auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagCaption));
    return label ? label->getString() : std::string();
}
