// The message box behind showInfoDialog / showMustDialog: a board with a content node and one
// or two buttons whose actions run on the layer that opened the dialog.
#pragma once

#include <string>

#include "game/ui/BaseLayer.h"

class InfoDialog : public BaseLayer {
public:
    enum { kTagBoard = 2000, kTagBackdrop = 2001, kTagOk = 1, kTagCancel = 2 };
    static constexpr unsigned char kBackdropOpacity = 215;

    static InfoDialog* create(eng::Node* content, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                              bool cancellable);
    // Each non-empty name replaces its default picture.
    static InfoDialog* create(eng::Node* content, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                              bool cancellable, const char* okNormal, const char* okPressed,
                              const char* cancelNormal, const char* cancelPressed);
    virtual bool init(eng::Node* content);

    virtual void onPositiveClick(eng::Ref* sender);
    virtual void onNegativeClick(eng::Ref* sender);

    // Cancellable: a touch outside the board runs the cancel action with (null, 1) and closes.
    // Every touch that the buttons did not take is claimed.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    // The back key closes a cancellable dialog without running its cancel action.
    bool baseKeyBackClicked() override { return m_bCancellable; }

    bool isCancellable() const { return m_bCancellable; }
    eng::Node* getContent() const { return m_pContent; }

    using BaseLayer::init;

private:
    void fire(SEL_DialogHandler action, eng::Ref* sender, unsigned int how);

    std::string m_sOkNormal = "all_sure_0.png";
    std::string m_sOkPressed = "all_sure_1.png";  // kept; the button draws from the normal picture
    std::string m_sCancelNormal = "all_cancel_0.png";
    std::string m_sCancelPressed = "all_cancel_1.png";
    eng::Node* m_pContent = nullptr;
    SEL_DialogHandler m_pfnOk = nullptr;
    SEL_DialogHandler m_pfnCancel = nullptr;
    bool m_bCancellable = false;
};
