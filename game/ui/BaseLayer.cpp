// The panel base.
#include "game/ui/BaseLayer.h"

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/ui/HttpReply.h"
#include "game/ui/LoadingIcon.h"
#include "game/ui/widgets/VisibleRect.h"

// Gives panels a loading icon that appears after a short delay, and sends their tagged web
// requests. HTTP_Request names HTTP_Received as the callback, which unpacks the reply and hands
// tag and data to HTTP_DataReceived, empty here for panels to override. The icon is created at the
// first showLoadingIcon and then kept as a hidden or visible child.
bool BaseLayer::init() {
    return CTopLayer::init(false);
}

void BaseLayer::HTTP_Request(tagHTTP_REQUEST tag, const char* url) {
    ui::sendTaggedGet(url, tag, this, httpresponse_selector(BaseLayer::HTTP_Received));
}

void BaseLayer::HTTP_Received(eng::HttpClient*, eng::HttpResponse* response) {
    ui::completeHttp(response,
                     [this](tagHTTP_REQUEST* tag, Json::Value* data) { HTTP_DataReceived(tag, data); });
}

void BaseLayer::HTTP_DataReceived(tagHTTP_REQUEST*, Json::Value*) {}

void BaseLayer::showLoadingIcon(eng::Point point) {
    if (!m_pLoadingIcon) {
        m_pLoadingIcon = LoadingIcon::create();
        if (!m_pLoadingIcon) return;
        // Hidden until the delay has run, the first time as every time: a reply that comes within
        // a tenth of a second never flashes the icon.
        m_pLoadingIcon->setVisible(false);
        addChild(m_pLoadingIcon, 10);
    }
    // The point (0, 0) stands for the visible centre, so an icon cannot be asked for at exactly
    // that corner.
    m_pLoadingIcon->setPosition(point.x == 0 && point.y == 0 ? VisibleRect::center() : point);
    // A second call before the delay has run starts the wait afresh, while an icon already visible
    // stays visible.
    m_pLoadingIcon->stopAllActions();
    m_pLoadingIcon->runAction(
        eng::Sequence::createWithTwoActions(eng::DelayTime::create(kLoadingIconDelay), eng::Show::create()));
}

void BaseLayer::hideLoadingIcon() {
    if (!m_pLoadingIcon) return;
    // Without this a pending Show would still run and bring the icon back after it was hidden.
    m_pLoadingIcon->stopAllActions();
    m_pLoadingIcon->setVisible(false);
}

bool BaseLayer::IsLoadingIconVisible() {
    return m_pLoadingIcon && m_pLoadingIcon->isVisible();
}
