// The shop data service: goods list with tab filters, purchases, hidden goods, coach draw, packages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "game/platform/Singleton.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng

class CCoachInfo;

class CShopInfo : public eng::Ref {
public:
    static CShopInfo* create() { return eng::createAutoreleased<CShopInfo>(); }
    // A recharge package; not autoreleased (the shop owns it).
    static CShopInfo* createPay(const std::string& name, int price, const std::string& detail);
    ~CShopInfo() override;
    bool init() { return true; }

    void setCoach(CCoachInfo* coach);
    CCoachInfo* getCoach() const { return coach.get(); }

    int ID = 0;
    std::string Name;
    int Price = 0;
    int OriginPrice = 0;
    int PriceType = 1;
    std::string ImageUrl;
    int CountPerDay = 0;
    int PropType = 0;
    int PropLabel = 0;
    int FirstBuyRate = 0;
    bool IfHasFirstRate = false;
    std::string Detail;
    int Value = 0;
    int GoodsCode = 0;

private:
    eng::RefPtr<CCoachInfo> coach;
};

class Shop : public eng::Ref, public Singleton<Shop> {
public:
    Shop();
    ~Shop() override;

    void SetUnsellGoodsList(const Json::Value& list);
    CShopInfo* GetShopInfo(int goodsCode) const;
    // 1 gold, 2 medal, 3 coach; -1 (the coach screen) asks only while the coach draw is unknown.
    void getShopList(int filter);
    void buyShop(int propId);
    // Whether an offer of that PropType is shown under the filter.
    static bool keeps(int filter, int propType);

    void getShopListCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void buyShopCompleted(eng::HttpClient* client, eng::HttpResponse* response);

    int CoachDrawID = 0;
    int CoachDrawPrice = 0;
    std::vector<std::unique_ptr<CShopInfo, void (*)(CShopInfo*)>> PayList;
    eng::Array* UnsellGoods;

private:
    static std::string imageUrl(const std::string& reply);
    // The offers of a list reply the filter keeps; the first medal-priced draw becomes the coach draw.
    eng::Array* readOffers(const Json::Value& data, int filter);
};
