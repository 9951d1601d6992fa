// The shop data service.
#include "game/session/Shop.h"

#include "game/platform/Charset.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/JsonRead.h"
#include "game/session/WebService.h"

// Keeps the shop's data and turns web replies into offer objects. A request goes out through
// web::get with a member function as its completion, which reads the reply and passes the result
// to web::answer under the shop screen's callback name. Three stores stand side by side: the
// recharge packages built in the constructor, the hidden goods replaced from a JSON list, and the
// coach draw's id and price, which stay 0 until a goods list reveals them and from then on stop
// requests with filter -1.
CShopInfo* CShopInfo::createPay(const std::string& name, int price, const std::string& detail) {
    CShopInfo* info = new CShopInfo();
    info->Name = name;
    info->Price = price;
    info->Detail = detail;
    info->PropType = 100;
    info->CountPerDay = -1;
    return info;
}

// Out of line: retaining and releasing the coach needs its whole type.
CShopInfo::~CShopInfo() = default;

// The offer holds its own reference, so the autoreleased coach made in readOffers lives as long as
// the offer does.
void CShopInfo::setCoach(CCoachInfo* value) {
    coach.reset(value);
}

// The deleter of PayList's pointers. The packages are reference-counted, so they are given up by
// release, which hands back the reference createPay's plain new left with the list.
static void releaseShopInfo(CShopInfo* info) {
    if (info) info->release();
}

Shop::Shop() : UnsellGoods(eng::Array::create()) {
    // The array must outlast the call that created it, so the shop retains it here; the release in
    // the destructor is the other half.
    UnsellGoods->retain();
    // Built-in GBK texts: "<n>钻" and "<n>钻=<yuan>元".
    static const int kPackages[][2] = {{10, 1},   {40, 4},     {50, 5},     {100, 10},  {150, 15},
                                       {500, 50}, {1000, 100}, {2000, 200}, {5000, 500}};
    // The unit characters are stored as GBK bytes and converted once, ahead of the loop that
    // appends them to the numbers.
    const std::string diamond = Charset::convertText(1, "\xD7\xEA", 8);
    const std::string yuan = Charset::convertText(1, "\xD4\xAA", 8);
    for (const auto& p : kPackages) {
        // The row {40, 4} gives a name of 40 plus the diamond character, a detail of that name
        // followed by =4 and the yuan character, and a price of 4.
        std::string name = std::to_string(p[0]) + diamond;
        std::string detail = name + "=" + std::to_string(p[1]) + yuan;
        PayList.emplace_back(CShopInfo::createPay(name, p[1], detail), &releaseShopInfo);
    }
}

Shop::~Shop() {
    UnsellGoods->release();
}

// A relative picture path lives on the web service; an absolute address is taken as it stands.
std::string Shop::imageUrl(const std::string& reply) {
    // compare clamps its count to the text's length, so a reply shorter than the prefix is simply
    // unequal. An empty path therefore yields the web address alone.
    if (reply.compare(0, 7, "http://") == 0 || reply.compare(0, 8, "https://") == 0) return reply;
    return web::address() + reply;
}

// Reads what both lists have in common; the callers add the picture address and the fields found
// in one list only. A missing PriceType becomes 1, the class's own initial value.
static void readOffer(CShopInfo* offer, const Json::Value& e) {
    offer->ID = jsr::getInt(e, "ID");
    offer->Name = jsr::getText(e, "Name");
    offer->Price = jsr::getInt(e, "Price");
    offer->OriginPrice = jsr::getInt(e, "OriginPrice");
    offer->PriceType = jsr::getInt(e, "PriceType", 1);
    offer->CountPerDay = jsr::getInt(e, "CountPerDay");
    offer->PropType = jsr::getInt(e, "PropType");
    offer->PropLabel = jsr::getInt(e, "PropLabel");
    offer->Detail = jsr::getText(e, "Detail");
    offer->Value = jsr::getInt(e, "Value");
}

void Shop::SetUnsellGoodsList(const Json::Value& list) {
    // Null leaves the present goods in place, while an empty array goes on and clears them.
    if (list.isNull()) return;
    UnsellGoods->removeAllObjects();
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(list); ++i) {
        CShopInfo* offer = CShopInfo::create();
        readOffer(offer, list[i]);
        offer->ImageUrl = imageUrl(jsr::getText(list[i], "ImageUrl"));
        offer->GoodsCode = jsr::getInt(list[i], "GoodsCode");
        UnsellGoods->addObject(offer);
    }
}

// A linear search in list order, so the first of two offers with one code wins. The result is
// borrowed from UnsellGoods: a caller that keeps it past the next SetUnsellGoodsList must retain
// it.
CShopInfo* Shop::GetShopInfo(int goodsCode) const {
    for (eng::Ref* ref : *UnsellGoods) {
        auto* offer = dynamic_cast<CShopInfo*>(ref);
        if (offer && offer->GoodsCode == goodsCode) return offer;
    }
    return nullptr;
}

// Filter 3 gathers three types, 2, 3 and 5. A filter without a case, -1 included, keeps the whole
// list.
bool Shop::keeps(int filter, int propType) {
    switch (filter) {
        case 1:
            return propType == 1;
        case 2:
            return propType == 4;
        case 3:
            return propType == 2 || propType == 3 || propType == 5;
        default:
            return true;
    }
}

void Shop::getShopList(int filter) {
    // Nothing is posted on this path, so the caller must take the draw from CoachDrawID instead of
    // waiting for a callback.
    if (filter == -1 && CoachDrawID != 0) return;
    // The filter is not part of the address. It travels as the request's user data and is applied
    // by readOffers when the reply arrives.
    web::get(web::format("%s/Prop/GetPropList?sign=%s", web::address().c_str(), web::sign().c_str()), this,
             &Shop::getShopListCompleted, filter);
}

void Shop::buyShop(int propId) {
    web::get(
        web::format("%s/Prop/BuyProp?sign=%s&propID=%d", web::address().c_str(), web::sign().c_str(), propId),
        this, &Shop::buyShopCompleted);
}

void Shop::getShopListCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = web::readReply(response, data, message);
    if (result == web::kResultInvalidTicket) web::postTicketFailure();
    web::answer({"ShopLayer::getShopListCallback"}, result, message, "Shop_GetList_Failure", [&] {
        return HttpCallBackInfo::create(true, "",
                                        readOffers(data, static_cast<int>(web::userDataOf(response))));
    });
}

eng::Array* Shop::readOffers(const Json::Value& data, int filter) {
    eng::Array* offers = eng::Array::create();
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(data); ++i) {
        const Json::Value& e = data[i];
        // Skipped entries cannot set the coach draw either: under filter 1 or 2 the draw's type 2
        // is dropped here, before the test below.
        if (!keeps(filter, jsr::getInt(e, "PropType"))) continue;
        CShopInfo* offer = CShopInfo::create();
        readOffer(offer, e);
        offer->ImageUrl = imageUrl(jsr::getText(e, "ImageUrl"));
        offer->FirstBuyRate = jsr::getInt(e, "FirstBuyRate");
        offer->IfHasFirstRate = jsr::getBool(e, "IfHasFirstRate");
        // The test for 0 lets the first match stick, through later lists too.
        if (CoachDrawID == 0 && offer->PropType == 2 && offer->PriceType == 3) {
            CoachDrawID = offer->ID;
            CoachDrawPrice = offer->Price;
        }
        // An offer of type 3 gets a coach even when the reply lacks its details; the coach then
        // keeps its initial values and getCoach is not null.
        if (offer->PropType == 3) {
            CCoachInfo* coach = CCoachInfo::create();
            const Json::Value& c = jsr::member(e, "CoachTempResultInfo");
            if (c.isObject()) {
                coach->AvatarID = jsr::getInt(c, "AvatarID");
                jsr::copyText(coach->CoachName, sizeof coach->CoachName, jsr::getText(c, "CoachName"));
                coach->Quality = jsr::getInt(c, "Quality");
                coach->Rare = jsr::getInt(c, "Rare");
                coach->RpRecover = jsr::getInt(c, "RpRecover");
                coach->RpDouble = jsr::getInt(c, "RpDouble");
                coach->SellMedal = jsr::getInt(c, "SellMedal");
                coach->TotalLearnStar = jsr::getInt(c, "TotalLearnStar");
                ReadTalentList(coach, c);
            }
            offer->setCoach(coach);
        }
        offers->addObject(offer);
    }
    return offers;
}

void Shop::buyShopCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = web::readReply(response, data, message);
    if (result == web::kResultInvalidTicket) web::postTicketFailure();
    // Receives the answer object from web::answer, so that a refusal can be passed on to the coach
    // screen as well.
    HttpCallBackInfo* answered = nullptr;
    const web::Outcome outcome = web::answer(
        {"ShopLayer::buyShopCallback"}, result, message, "Shop_Buy_Failure",
        [&] {
            // The wealth is brought up to date before the callbacks below are posted, so a screen
            // that reads it in its callback finds the new amounts.
            Global::instance()->UpdateWealthLevel(data);
            // A CoachID in the reply marks a bought coach. Both screens then get the same object,
            // ahead of the general success answer returned below.
            if (data.isObject() && data.isMember("CoachID")) {
                HttpCallBackInfo* bought = HttpCallBackInfo::create(true, "", ReadCoachInfo(data));
                web::post("ShopLayer::buyCoachSuccessCallback", bought);
                web::post("CoachLayer::buyCoachSuccessCallback", bought);
            }
            return HttpCallBackInfo::create(true, web::text("Shop_Buy_Success"));
        },
        web::Refusal::kKeyAndMessage, &answered);
    // A refusal also answers the coach screen, which may be waiting on a coach it asked to buy.
    if (outcome == web::Outcome::kRefused) web::post("CoachLayer::buyCoachSuccessCallback", answered);
}
