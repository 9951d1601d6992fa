// The recharge screen's pay-method panel and the trade each of its buttons creates.
#include "game/lobby/recharge/PayItemLayer.h"

#include <string>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/services/HttpResponse.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/pay/MyPurchase.h"
#include "game/platform/ICore.h"
#include "game/platform/JniUtils.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/session/Shop.h"
#include "game/session/TradeService.h"
#include "game/session/WebService.h"
#include "game/ui/CTopLayer.h"
#include "game/ui/widgets/ControlWidgets.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Lays out the panel for one package and turns a tap on a pay button into a trade. setPayIndex has
// to run before a payment, since the price it stores is the one the request sends. A tap leads
// through onPay to createTrade, which sends the request and tells the listener; the completion
// tells the listener again and then starts the purchase, shows the refusal or reports a network
// failure. The button's tag is the pay way throughout: it travels with the request and finally
// selects the purchase mode.
const eng::Color3B kLabelColour(244, 245, 5);
constexpr float kLabelSize = 38;
constexpr float kButtonDrop = 60;
constexpr float kIconGap = 10;

eng::Sprite* frameSprite(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// Anchored at the left middle, so text set later grows to the right from a fixed point. Null if
// the label cannot be created, which init checks.
eng::LabelTTF* label() {
    eng::LabelTTF* l = eng::LabelTTF::create("", "Arial", kLabelSize);
    if (l) {
        l->setColor(kLabelColour);
        l->setAnchorPoint(eng::Point(0, 0.5f));
    }
    return l;
}

// A device identifier as the SMS way sends it: what the device gives, in a zeroed 32-byte buffer.
std::string deviceId(void (ICore::*read)(char*)) {
    char buffer[32] = {};
    (ICore::sharedCore()->*read)(buffer);
    // A reader that fills all 32 bytes leaves no terminator; forcing one here limits the result to
    // 31 characters. A reader that writes nothing gives an empty string.
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

}  // namespace

PayItemLayer* PayItemLayer::create(PayItemLayerListener* listener) {
    auto* panel = new PayItemLayer();
    if (!panel->init(listener)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool PayItemLayer::init(PayItemLayerListener* listener) {
    if (!eng::Sprite::init()) return false;
    // The listener may be null: both places that notify it test for that.
    m_pListener = listener;
    const eng::Size visible = VisibleRect::getVisibleRect().size;
    const float w = visible.width - 60, h = visible.height - 140;
    // Rows are placed in sixths of the height, measured from the top. On a 1280 by 720 screen the
    // panel is 1220 by 580, u is about 96.7, the price row lies near y 468 and the pay row near
    // 143.
    const float u = h / 6, centre = w / 2;
    setContentSize(eng::Size(w, h));

    // Children of a batch node must share its texture, so the pay pictures go in here, while
    // labels, diamond and buttons are added to the panel itself.
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::create("pay.pvr.ccz");
    if (!batch) return false;
    addChild(batch);
    // Returns the sprite because two callers need it afterwards: the split line for its bounds and
    // the SMS title for hiding it.
    auto picture = [&](const char* name, eng::Point anchor, eng::Point at) {
        eng::Sprite* s = frameSprite(name);
        s->setAnchorPoint(anchor);
        s->setPosition(at);
        batch->addChild(s);
        return s;
    };
    // The price, then the package's name with its diamond, each right of a picture ending left of the centre.
    picture("pay_money.png", eng::Point(1, 0.5f), eng::Point(centre - 20, h - u - 15));
    picture("pay_diamond.png", eng::Point(1, 0.5f), eng::Point(centre - 20, h - 2 * u - 20));
    m_pPriceLabel = label();
    m_pNameLabel = label();
    m_pDiamond = frameSprite("all_diamond.png");
    if (!m_pPriceLabel || !m_pNameLabel) return false;
    m_pPriceLabel->setPosition(eng::Point(centre, h - u - 15));
    m_pNameLabel->setPosition(eng::Point(centre, h - 2 * u - 20));
    m_pDiamond->setAnchorPoint(eng::Point(0, 0.5f));
    m_pDiamond->setPosition(eng::Point(centre + kIconGap, h - 2 * u - 20));
    addChild(m_pPriceLabel, 1);
    addChild(m_pNameLabel, 1);
    addChild(m_pDiamond, 1);

    eng::Sprite* split = picture("pay_split.png", eng::Point(0.5f, 0.5f), eng::Point(centre, h - 3 * u - 40));
    // The batch node stays at the panel's origin, so this box is valid in panel coordinates too;
    // the caption hangs from the line's lower left corner.
    const eng::Rect line = split->boundingBox();
    picture("pay_type.png", eng::Point(0, 1), eng::Point(line.getMinX(), line.getMinY()));

    const float row = h - 4 * u - 50;
    const struct {
        int tag;
        const char* title;
        const char* button;
        float dx;
        MyControlButton** out;
    } ways[] = {
        {kTagAlipay, "pay_alipay.png", "pay_ali_0.png", -250, &m_pAlipay},
        {kTagUnionPay, "pay_unionpay.png", "pay_union_0.png", 50, &m_pUnionPay},
        {kTagSms, "pay_silverpay.png", "pay_silver_0.png", 350, &m_pSms},
    };
    // Each table row yields a title, a button below it and the member that keeps the button. With
    // the centre at 610 the columns stand at 360, 660 and 960.
    for (const auto& way : ways) {
        eng::Sprite* title = picture(way.title, eng::Point(0.5f, 0.5f), eng::Point(centre + way.dx, row));
        if (way.tag == kTagSms) m_pSmsTitle = title;
        eng::Scale9Sprite* normal = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty(way.button);
        MyControlButton* button = normal ? MyControlButton::create(normal, nullptr, nullptr, this,
                                                                   cccontrol_selector(PayItemLayer::onPay))
                                         : nullptr;
        // This also covers a missing button picture, so normal is not null from here on.
        if (!button) return false;
        button->setPreferredSize(normal->getOriginalSize());
        button->setPosition(eng::Point(centre + way.dx, row - kButtonDrop));
        // onPay reads this tag back as the way to pay, so the tag values have to agree with the
        // trade way codes.
        button->setTag(way.tag);
        addChild(button, 1, way.tag);
        *way.out = button;
    }
    return true;
}

// The price is tested first, so the device is asked about its SIM card only when the amount is
// within the SMS limit.
bool PayItemLayer::smsOffered(int price) {
    return price <= kMaxSmsPrice && JniUtils_getIsSimCardSupported() != 0;
}

// A null package is ignored and the previous price, name and SMS choice stay. Init must have
// succeeded, since labels and buttons are used unchecked.
void PayItemLayer::setPayIndex(CShopInfo* package) {
    if (!package) return;
    m_nPrice = package->Price;
    // "%.d" prints no digit for a price of 0, which no package has.
    m_pPriceLabel->setString(eng::boundedFormat("%.d %s", m_nPrice, "元"));
    m_pNameLabel->setString(package->Name);
    // Done after the name is set, because the diamond follows the text's right edge: a name ending
    // at 760 puts it at 770.
    m_pDiamond->setPositionX(m_pNameLabel->boundingBox().getMaxX() + kIconGap);
    // Evaluated anew for each package, so the SMS way can disappear and come back; its title is a
    // separate sprite and has to be switched along with the button.
    const bool sms = smsOffered(m_nPrice);
    m_pSms->setVisible(sms);
    m_pSmsTitle->setVisible(sms);
}

// Null buttons are skipped, so a call is harmless even if a button was not created.
void PayItemLayer::setTouchPriority(int priority) {
    for (MyControlButton* button : {m_pAlipay, m_pUnionPay, m_pSms})
        if (button) button->setTouchPriority(priority);
}

MyControlButton* PayItemLayer::getButton(int way) const {
    switch (way) {
        case kTagAlipay:
            return m_pAlipay;
        case kTagUnionPay:
            return m_pUnionPay;
        case kTagSms:
            return m_pSms;
        default:
            return nullptr;
    }
}

void PayItemLayer::onPay(eng::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (button) createTrade(button->getTag());
}

void PayItemLayer::createTrade(int way) {
    // An unknown way ends here, before the event is logged, a request is sent or the listener is
    // told.
    if (!trade::wayCode(way)) return;
    MobClickCppHelp::logEvent("event:Pay");
    trade::TradeRequest request;
    request.channelId = trade::clientId(JniUtils_getClientChannelId());
    request.appId = trade::clientId(JniUtils_getAppClientId());
    request.way = way;
    request.price = m_nPrice;
    const char* user = ICore::sharedCore()->getUserName();
    // A null name is sent as an empty one, since a std::string must not be built from a null
    // pointer.
    request.userName = user ? user : "";
    // The device identifiers are read and sent for the SMS way alone; the other ways leave these
    // fields as the request was created.
    if (way == trade::kWaySms) {
        request.deviceIds[0] = deviceId(&ICore::getHardId);
        request.deviceIds[1] = deviceId(&ICore::getImeiQK);
        request.deviceIds[2] = deviceId(&ICore::getSystemIdQK);
    }
    // The request keeps the panel alive until its completion has run.
    web::get(trade::tradeUrl(web::paymentAddress(), request), this, &PayItemLayer::createTradeCompleted, way,
             trade::tradeTag(way));
    if (m_pListener) m_pListener->createTrade();
}

void PayItemLayer::createTradeCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    // Comes before the checks so that the listener learns of the end of the request on success and
    // failure alike.
    if (m_pListener) m_pListener->createTradeComplete();
    if (!response || !response->isSucceed()) {
        web::postNetworkFailure();
        return;
    }
    // The way comes from the request itself, not from the panel, so a later tap on another button
    // cannot change how this reply is handled.
    const int way = static_cast<int>(web::userDataOf(response));
    trade::ProductInfo product;
    std::string message;
    switch (trade::readTradeReply(response->getResponseDataString(), way, product, message)) {
        case trade::Reading::kTrade:
            // The way is cast straight to the purchase mode, so the two sets of numbers must stay
            // equal. The product is meaningful in this case, the message in the refused one.
            MyPurchase::sharedPurchase()->payByMode(product, static_cast<MyPurchase::MyPayMode>(way));
            break;
        case trade::Reading::kRefused:
            showRefusal(message);
            break;
        case trade::Reading::kUnreadable:
            break;
    }
}

void PayItemLayer::showRefusal(const std::string& message) {
    // The toolkit's information dialog stands where a platform's message box would: the engine has none.
    for (eng::Node* up = getParent(); up; up = up->getParent()) {
        if (auto* screen = dynamic_cast<CTopLayer*>(up)) {
            // The service's message is passed as an argument, not as the format, so a percent sign
            // in it is shown as it stands.
            screen->showInfoDialog("%s", message.c_str());
            return;
        }
    }
    // Reached when no parent is a CTopLayer, for instance when the panel was taken off its screen
    // while the request was still running.
    eng::log("trade refused with no screen left to show it");
}
