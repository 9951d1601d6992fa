// The dialog base.
#include "game/ui/CDlgBaseDialog.h"

#include "engine/input/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/ui/UiAudio.h"
#include "game/ui/UiButton.h"
#include "game/ui/widgets/RectLayer.h"
#include "game/ui/widgets/VisibleRect.h"

// Lays out a pop-up around its frame picture: init places the frame first and derives the
// positions of panel, title and close button from the frame's corner and size. The centre view
// lives in one of two pointers, and the view getters and setters hide which one from subclasses.
// Both ways of closing, the button and a touch outside the frame, end in CloseLayer.
const eng::Color4B CDlgBaseDialog::kRectColor(192, 182, 167, 255);

namespace {
const char* framePicture(int kind) {
    return kind == 0 ? "layer_0.png" : kind == 1 ? "layer_1.png" : "layer_2.png";
}
}  // namespace

RectLayer* CDlgBaseDialog::makeRectView(const eng::Size& size) {
    return RectLayer::create(size.width, size.height, 1, kRectColor, kRectColor);
}

void CDlgBaseDialog::centreOnFrame(RectLayer* view) {
    // The view's position is its lower-left corner and the frame's its middle, hence the half
    // size: a 746 x 250 view on a frame at (640, 375) goes to (267, 250).
    eng::Size s = view->GetSize();
    view->setPosition(m_pFrame->getPositionX() - s.width / 2, m_pFrame->getPositionY() - s.height / 2);
}

bool CDlgBaseDialog::init(int frameKind, bool centreView, const char* titleFrame) {
    if (!BaseLayer::init()) return false;
    m_nFrameKind = frameKind;
    eng::Point centre = VisibleRect::center();

    m_pFrame = eng::Sprite::create(framePicture(frameKind));
    if (!m_pFrame) m_pFrame = eng::Sprite::create();  // missing art: an empty frame, no crash
    addChild(m_pFrame);
    m_pFrame->setPosition(centre.x, centre.y + 15);

    int w = static_cast<int>(m_pFrame->getContentSize().width);
    int h = static_cast<int>(m_pFrame->getContentSize().height);
    // Lower-left corner of the frame, from which the parts below are measured. A frame of 800 x
    // 600 at (640, 375) gives left 240 and bottom 75, so the panel starts at (270, 105) and is 740
    // wide.
    int left = static_cast<int>(m_pFrame->getPositionX() - w / 2);
    int bottom = static_cast<int>(m_pFrame->getPositionY() - h / 2);

    if (centreView) {
        if (frameKind > 1) {
            m_pRectView = makeRectView(eng::Size(746, 250));
            if (m_pRectView) {
                centreOnFrame(m_pRectView);
                addChild(m_pRectView);
            }
        } else if (eng::Scale9Sprite* panel = eng::Scale9Sprite::create("layer_bg_back.png")) {
            m_pPanelView = panel;
            panel->setAnchorPoint(eng::Point(0, 0));
            panel->setPosition(left + 30, bottom + 30);
            panel->setContentSize(eng::Size(w - 60, 500));
            addChild(panel);
        }
    }
    if (titleFrame) {
        eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty(titleFrame);
        title->setPosition(left + w / 2, bottom + h - 134);
        addChild(title);
    }
    if (eng::MenuItemSprite* close =
            ui::makeButton("all_close_0.png", this, menu_selector(CDlgBaseDialog::OnBtnClose))) {
        AddMenuItem(close, 0, -1);
        if (frameKind > 1)
            close->setPosition(left + w - 4, bottom + h - 50);
        else
            close->setPosition(left + w - 18, bottom + h - 96);
    }
    return true;
}

eng::Node* CDlgBaseDialog::GetCenterViewBg() {
    // At most one of the two pointers is set; both are null when init was told to make no centre
    // view, so callers must expect null.
    if (m_pPanelView) return m_pPanelView;
    return m_pRectView;
}

eng::Point CDlgBaseDialog::GetViewPosition() {
    if (m_pPanelView) return m_pPanelView->getPosition();
    if (m_pRectView) return m_pRectView->getPosition();
    return eng::Point(0, 0);
}

void CDlgBaseDialog::SetViewPosition(eng::Point position) {
    if (m_pPanelView) m_pPanelView->setPosition(position);
    if (m_pRectView) m_pRectView->setPosition(position);
}

eng::Size CDlgBaseDialog::GetViewSize() {
    if (m_pPanelView) return m_pPanelView->getContentSize();
    if (m_pRectView) return m_pRectView->GetSize();
    return eng::Size(0, 0);
}

void CDlgBaseDialog::SetViewSize(eng::Size size) {
    if (m_pPanelView) m_pPanelView->setContentSize(size);
    // The rectangle is replaced, not resized: it is centred on the frame again, which discards a
    // position set earlier, and a pointer taken from GetCenterViewBg before the call must not be
    // used afterwards. The z-order is carried over.
    if (m_pRectView) {
        int z = m_pRectView->getZOrder();
        removeChild(m_pRectView, true);
        m_pRectView = makeRectView(size);
        if (!m_pRectView) return;
        centreOnFrame(m_pRectView);
        addChild(m_pRectView, z);
    }
}

void CDlgBaseDialog::OnBtnClose(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    CloseLayer();
}

bool CDlgBaseDialog::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // The bounding box is in the dialog's coordinates and the touch in the screen's, so the test
    // relies on the dialog layer sitting unscaled at the origin.
    if (m_pFrame && !m_pFrame->boundingBox().containsPoint(touch->getLocation())) CloseLayer();
    return true;
}
