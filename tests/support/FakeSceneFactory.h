// A stand-in for the lobby's scene factory: fresh empty scenes and plain panels, every request recorded.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/IGameDelegate.h"

namespace testkit {

// Header-only on purpose: test_support itself links no engine, and every test that needs a factory
// already links the game library.
class FakeSceneFactory : public IGameDelegate {
public:
    // Every request in order, refused ones too: "offline", "start", "role select", "main(true)",
    // "main(false)", "setting(<from>)", "shop select", "shop(<kind>)", "first pay", "pay", "role(<from>)".
    std::vector<std::string> asked;
    // Kinds (a request without its argument: "main", "shop", "start"...) answered with null, as a build
    // without that screen answers.
    std::set<std::string> refused;
    // The last hall handed out, to compare with the running scene.
    eng::Scene* hall = nullptr;

    // How many requests of a kind came.
    int count(const std::string& kind) const {
        return static_cast<int>(std::count_if(asked.begin(), asked.end(),
                                              [&](const std::string& a) { return kindOf(a) == kind; }));
    }

    eng::Scene* getGameOfflineScene() override { return scene("offline"); }
    eng::Scene* getStartScene() override { return scene("start"); }
    eng::Scene* getRoleSelectScene() override { return scene("role select"); }
    eng::Scene* getMainScene(bool openLogin) override {
        eng::Scene* s = scene(openLogin ? "main(true)" : "main(false)");
        if (s) hall = s;
        return s;
    }
    BaseLayer* getSettingLayer(enFROM_TYPE from) override {
        return panel("setting(" + std::to_string(from) + ")");
    }
    BaseLayer* getShopSelectLayer() override { return panel("shop select"); }
    BaseLayer* getShopLayer(enSHOP_TYPE kind) override { return panel("shop(" + std::to_string(kind) + ")"); }
    BaseLayer* getFirstPayLayer(CMainTopLayerListener*) override { return panel("first pay"); }
    BaseLayer* getPayLayer() override { return panel("pay"); }
    BaseLayer* getRoleLayer(enFROM_TYPE from) override { return panel("role(" + std::to_string(from) + ")"); }

private:
    class Panel : public BaseLayer {};

    static std::string kindOf(const std::string& request) { return request.substr(0, request.find('(')); }
    bool answers(const std::string& request) {
        asked.push_back(request);
        return refused.count(kindOf(request)) == 0;
    }
    eng::Scene* scene(const std::string& request) {
        return answers(request) ? eng::Scene::create() : nullptr;
    }
    BaseLayer* panel(const std::string& request) {
        return answers(request) ? eng::createAutoreleased<Panel>() : nullptr;
    }
};

}  // namespace testkit
