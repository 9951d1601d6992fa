// The message box.
#include "game/ui/InfoDialog.h"

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/ui/UiAudio.h"
#include "game/ui/UiButton.h"
#include "game/ui/widgets/VisibleRect.h"

// Builds a message box and routes each way of answering it into one closing path. Creation stores
// the pictures, actions and cancellable flag before init runs, because init picks the button
// layout from which actions are set. A button, or a touch outside the board of a cancellable
// dialog, ends in fire, which runs the chosen action on the parent and then closes the dialog.
InfoDialog* InfoDialog::create(eng::Node* content, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                               bool cancellable) {
    return create(content, ok, cancel, cancellable, "", "", "", "");
}

InfoDialog* InfoDialog::create(eng::Node* content, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                               bool cancellable, const char* okNormal, const char* okPressed,
                               const char* cancelNormal, const char* cancelPressed) {
    InfoDialog* dialog = new InfoDialog();
    // Null and "" both leave the default picture in place, which is why the shorter create can
    // pass four empty strings.
    auto pick = [](std::string& slot, const char* name) {
        if (name && *name) slot = name;
    };
    pick(dialog->m_sOkNormal, okNormal);
    pick(dialog->m_sOkPressed, okPressed);
    pick(dialog->m_sCancelNormal, cancelNormal);
    pick(dialog->m_sCancelPressed, cancelPressed);
    dialog->m_pfnOk = ok;
    dialog->m_pfnCancel = cancel;
    dialog->m_bCancellable = cancellable;
    // On failure the dialog has not been autoreleased yet, so it is deleted directly; after
    // autorelease a delete would free it twice.
    if (!dialog->init(content)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool InfoDialog::init(eng::Node* content) {
    if (!BaseLayer::init()) return false;
    eng::Point centre = VisibleRect::center();
    // The dialog asks about what lies below it and is stacked without its opener's mask: its own dark
    // backdrop keeps what is below from reading as part of it (buttons of a dialog below beside its own).
    if (eng::LayerColor* backdrop = eng::LayerColor::create(eng::Color4B(0, 0, 0, kBackdropOpacity)))
        addChild(backdrop, -1, kTagBackdrop);
    eng::Sprite* board = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_dialog_bg.png");
    board->setPosition(centre);
    addChild(board, 0, kTagBoard);

    m_pContent = content;
    eng::Point contentAt(centre.x - 200, centre.y + 80);
    if (content) {
        // With its top left corner as anchor the content grows right and down from contentAt: for
        // a centre of (640, 360) that corner is at (440, 440), whatever the content's size.
        content->setAnchorPoint(eng::Point(0, 1));
        content->setPosition(contentAt);
        addChild(content, 1);
    }
    eng::Sprite* tip = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_dialog_tip.png");
    tip->setPosition(contentAt.x - 60, contentAt.y - 22);
    addChild(tip, 0);

    eng::MenuItemSprite* ok =
        ui::makeButton(m_sOkNormal.c_str(), this, menu_selector(InfoDialog::onPositiveClick));
    eng::MenuItemSprite* cancel =
        ui::makeButton(m_sCancelNormal.c_str(), this, menu_selector(InfoDialog::onNegativeClick));
    // Both buttons are made before the layout is chosen, so a failure of either one fails the
    // dialog, even if only the other would be shown.
    if (!ok || !cancel) return false;
    ok->setAnchorPoint(eng::Point(0.5f, 0.5f));
    cancel->setAnchorPoint(eng::Point(0.5f, 0.5f));
    // Two actions put cancel on the left and OK on the right, 266 apart. Without a cancel action
    // OK stands alone in the middle, also when both actions are null, so there is a button to
    // close with in every case.
    if (m_pfnOk && m_pfnCancel) {
        cancel->setPosition(centre.x - 133, centre.y - 103);
        ok->setPosition(centre.x + 133, centre.y - 103);
        AddMenuItem(cancel, 0, kTagCancel);
        AddMenuItem(ok, 0, kTagOk);
    } else if (!m_pfnCancel) {
        ok->setPosition(centre.x, centre.y - 103);
        AddMenuItem(ok, 0, kTagOk);
    } else {
        cancel->setPosition(centre.x, centre.y - 103);
        AddMenuItem(cancel, 0, kTagCancel);
    }
    return true;
}

void InfoDialog::fire(SEL_DialogHandler action, eng::Ref* sender, unsigned int how) {
    // The action may close or replace the opener; the dialog stays alive until it has closed.
    retain();
    // The opener is looked up when the action runs, and the action is called as its member, so it
    // must belong to the parent's class. A null action or a missing parent skips the call, and
    // closing is still tried.
    if (action)
        if (eng::Node* opener = getParent()) (opener->*action)(sender, how);
    CloseLayer();
    release();
}

void InfoDialog::onPositiveClick(eng::Ref* sender) {
    ui::audio().playPressEffect();
    fire(m_pfnOk, sender, 0);
}

void InfoDialog::onNegativeClick(eng::Ref* sender) {
    ui::audio().playPressEffect();
    fire(m_pfnCancel, sender, 0);
}

bool InfoDialog::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Touches are still claimed during the exit animation, but they no longer reach fire, so a
    // second tap outside cannot run the cancel action again.
    if (!m_bCancellable || isClosing()) return true;
    eng::Node* board = getChildByTag(kTagBoard);
    // The board's box is in this layer's coordinates, so the touch is converted to them before the
    // test.
    if (board && !board->boundingBox().containsPoint(convertTouchToNodeSpace(touch)))
        fire(m_pfnCancel, nullptr, 1);
    return true;
}
