// The plug-in manager.
#include "sdk/plugins/PluginManager.h"

#include "sdk/plugins/ProtocolIAP.h"
#include "sdk/plugins/ProtocolUser.h"

namespace plugins {

namespace {
// Keeps one factory and at most one live object per plug-in name. The constructor registers the
// built-in factories, loadPlugin runs a factory on first use and keeps what it makes, and end
// destroys the manager with the plug-ins still loaded.
PluginManager* g_manager = nullptr;
}

PluginManager* PluginManager::getInstance() {
    if (!g_manager) g_manager = new PluginManager();
    return g_manager;
}

void PluginManager::end() {
    delete g_manager;
    // Nulled so that the next getInstance builds a fresh manager, with the built-in factories
    // only.
    g_manager = nullptr;
}

PluginManager::PluginManager() {
    registerPlugin("UserSDK",
                   [](const std::string& name) -> PluginProtocol* { return new ProtocolUser(name); });
    // The payment plug-ins: Alipay, UnionPay and SMS payment, one stand-in each.
    for (const char* name : {"IAPAlipay", "IAPUppay", "IAPSShellpay"}) {
        registerPlugin(name, [](const std::string& n) -> PluginProtocol* { return new ProtocolIAP(n); });
    }
}

void PluginManager::registerPlugin(const std::string& name, Factory factory) {
    // An object already loaded from the replaced factory stays until it is unloaded.
    factories_[name] = std::move(factory);
}

PluginProtocol* PluginManager::loadPlugin(const std::string& name) {
    auto it = loaded_.find(name);
    if (it != loaded_.end()) return it->second.get();
    auto f = factories_.find(name);
    if (f == factories_.end() || !f->second) return nullptr;
    PluginProtocol* plugin = f->second(name);
    if (!plugin) return nullptr;
    // The map owns the object from here on; the pointer handed out dies with unloadPlugin or end.
    loaded_[name].reset(plugin);
    return plugin;
}

void PluginManager::unloadPlugin(const std::string& name) {
    loaded_.erase(name);
}

}  // namespace plugins
