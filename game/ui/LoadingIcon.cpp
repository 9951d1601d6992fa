// The loading indicator.
#include "game/ui/LoadingIcon.h"

#include "engine/actions/Action.h"
#include "engine/actions/IntervalActions.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/StringUtils.h"
#include "game/ui/widgets/VisibleRect.h"

// Builds a node at the centre of the visible area with the spinning picture 70 to the left of its
// origin and the caption 70 to the right, so moving the node moves both together.
LoadingIcon* LoadingIcon::create() {
    return eng::createAutoreleased<LoadingIcon>();
}

bool LoadingIcon::init() {
    if (!eng::Node::init()) return false;
    if (eng::LabelTTF* label =
            eng::LabelTTF::create(StringUtils::getStringByKey("LoadingIcon_Tip"), "Arial", 30)) {
        label->setAnchorPoint(eng::Point(0.5f, 0.5f));
        label->setPosition(70, 0);
        addChild(label, 0, kTagLabel);
    }
    if (eng::Sprite* spinner = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_loading_1.png")) {
        spinner->setPosition(-70, 0);
        // Each step turns 30 degrees in 0.1 s, so twelve steps make a full turn in 1.2 s.
        spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.1f, -30)));
        addChild(spinner, 0, kTagSpinner);
    }
    setPosition(VisibleRect::center());
    return true;
}
