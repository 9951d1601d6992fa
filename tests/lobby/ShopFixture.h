// Fixture of the shop screens' tests: the hall fixture with a scene factory that answers the real shops, the
// shop chooser and the first-recharge offer (and records what it was asked), goods lists built in one line
// and queued on the fake transport, and helpers to reach a screen's cells and dialogs.
#pragma once

#include <string>
#include <vector>

#include <json/value.h>
#include <json/writer.h>

#include "engine/services/NotificationCenter.h"
#include "game/app/GameDelegate.h"
#include "game/lobby/shop/CFirstPayLayer.h"
#include "game/lobby/shop/CShopItem.h"
#include "game/lobby/shop/ShopLayer.h"
#include "game/lobby/shop/ShopSelectLayer.h"
#include "game/session/Shop.h"
#include "game/ui/AwardReceiveActionInfo.h"
#include "tests/lobby/HallFixture.h"

namespace halltest {

// The real shops through the application's factory; the rest as the hall fixture answers it.
class ShopFactory : public HallFactory {
public:
    BaseLayer* getShopSelectLayer() override {
        asked.push_back("shop select");
        return GameDelegate::instance()->getShopSelectLayer();
    }
    BaseLayer* getShopLayer(enSHOP_TYPE kind) override {
        asked.push_back("shop(" + std::to_string(kind) + ")");
        return GameDelegate::instance()->getShopLayer(kind);
    }
    BaseLayer* getFirstPayLayer(CMainTopLayerListener* listener) override {
        asked.push_back("first pay");
        return GameDelegate::instance()->getFirstPayLayer(listener);
    }
};

// One goods of a list reply, with the keys the shop service reads.
struct GoodsRow {
    int id = 1;
    int propType = 1;
    int value = 800;
    int price = 100;
    int originPrice = 100;
    int countPerDay = 1;
    int firstBuyRate = 0;
    bool firstRate = false;
    int priceType = 1;
};

inline Json::Value goodsJson(const GoodsRow& r) {
    Json::Value g(Json::objectValue);
    g["ID"] = r.id;
    g["Name"] = "货品" + std::to_string(r.id);
    g["Price"] = r.price;
    g["OriginPrice"] = r.originPrice;
    g["PriceType"] = r.priceType;
    g["ImageUrl"] = "/img/1.png";
    g["CountPerDay"] = r.countPerDay;
    g["PropType"] = r.propType;
    g["PropLabel"] = 0;
    g["Detail"] = "说明" + std::to_string(r.id);
    g["Value"] = r.value;
    g["FirstBuyRate"] = r.firstBuyRate;
    g["IfHasFirstRate"] = r.firstRate;
    if (r.propType == 3) {
        Json::Value c(Json::objectValue);
        c["AvatarID"] = 104;
        c["CoachName"] = "商店教练";
        c["Quality"] = 4;
        c["Rare"] = 2;
        g["CoachTempResultInfo"] = c;
    }
    return g;
}

inline std::string reply(const Json::Value& data, bool success = true, const std::string& message = "") {
    Json::Value r(Json::objectValue);
    r["Success"] = success ? 1 : -1;
    r["MsgNo"] = success ? 0 : 7;
    r["Data"] = data;
    r["Message"] = message;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, r);
}

inline std::string goodsReply(const std::vector<GoodsRow>& rows) {
    Json::Value list(Json::arrayValue);
    for (const GoodsRow& r : rows) list.append(goodsJson(r));
    return reply(list);
}

inline Json::Value wealthJson() {
    Json::Value w(Json::objectValue);
    w["Diamond"] = 120;
    w["Gold"] = 5000;
    w["Medal"] = 300;
    w["Exp"] = 40;
    w["LevelID"] = 3;
    return w;
}

// Every award the scene base was asked to show, kept.
class AwardWitness : public eng::Ref {
public:
    void seen(eng::Ref* object) {
        auto* award = dynamic_cast<AwardReceiveActionInfo*>(object);
        if (!award) return;
        award->retain();
        awards.push_back(award);
    }
    void clear() {
        for (AwardReceiveActionInfo* a : awards) a->release();
        awards.clear();
    }
    ~AwardWitness() override { clear(); }
    std::vector<AwardReceiveActionInfo*> awards;
};

class ShopTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        IGame::get()->m_pGameDelegate = &shops;
        prepareModeEntry();
        hall = enter();
        ASSERT_NE(hall, nullptr);
        eng::NotificationCenter::getInstance().addObserver(&witness, &AwardWitness::seen,
                                                           "BaseScene::showAwardReceive");
        umeng::MobClickCpp::clearRecorded();
    }
    void TearDown() override {
        eng::NotificationCenter::getInstance().removeAllObservers(&witness);
        hall = nullptr;
        HallTest::TearDown();
    }

    // The top bar's add-gold (1) or add-medal (2) button, or the coach shop (3) through the mall, with the
    // goods list queued; the screen after its list arrived.
    ShopLayer* openShop(enSHOP_TYPE kind, const std::string& list) {
        http->queueAnswer(200, list, "/Prop/GetPropList");
        if (kind == SHOP_TYPE_GOLD) {
            hall->MainTopLayerListener_onAddGold();
        } else if (kind == SHOP_TYPE_MEDAL) {
            hall->MainTopLayerListener_onAddMedal();
        } else {
            hall->menuShop(nullptr);
            auto* chooser = topLayer<ShopSelectLayer>(hall);
            if (!chooser) return nullptr;
            chooser->OnBtnBuyCoach(nullptr);
            advance(0.5f);
            auto* shop =
                chooser->getStack().empty() ? nullptr : dynamic_cast<ShopLayer*>(chooser->getStack().back());
            advance(0.2f);
            steps(3);
            return shop;
        }
        ShopLayer* shop = topLayer<ShopLayer>(hall);
        advance(0.5f);
        steps(3);
        return shop;
    }
    static std::vector<CShopItem*> cells(ShopLayer* shop) {
        std::vector<CShopItem*> out;
        for (eng::Node* child : shop->getContainer()->getChildren())
            if (auto* cell = dynamic_cast<CShopItem*>(child)) out.push_back(cell);
        return out;
    }
    // Buys the goods of the cell: its buy button, the question's confirmation, and the reply queued.
    void buy(ShopLayer* shop, CShopItem* cell, const std::string& answer) {
        cell->MenuItem(CShopItem::kTagBuy)->activate();
        InfoDialog* question = dialogOf(shop);
        ASSERT_NE(question, nullptr);
        http->queueAnswer(200, answer, "/Prop/BuyProp");
        question->MenuItem(InfoDialog::kTagOk)->activate();
    }
    static InfoDialog* dialogOf(eng::Node* layer) {
        return layer ? dynamic_cast<InfoDialog*>(layer->getChildByTag(ui::kTagMustDialog)) : nullptr;
    }
    int requestsTo(const std::string& path) const {
        int n = 0;
        for (const auto& r : http->requests()) n += r.url.find(path) != std::string::npos;
        return n;
    }
    std::string lastRequestTo(const std::string& path) const {
        std::string last;
        for (const auto& r : http->requests())
            if (r.url.find(path) != std::string::npos) last = r.url;
        return last;
    }

    ShopFactory shops;
    AwardWitness witness;
    MainScene* hall = nullptr;
};

}  // namespace halltest
