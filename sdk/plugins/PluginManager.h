// Loads and unloads plug-ins by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sdk/plugins/PluginProtocol.h"

namespace plugins {

// Known names: "UserSDK" (a user protocol); "IAPAlipay", "IAPUppay", "IAPSShellpay" (payment
// protocols). Other names can be registered (tests), and registering a known name replaces it. Loading a
// loaded name answers the same object; an unknown name answers null.
class PluginManager {
public:
    typedef std::function<PluginProtocol*(const std::string& name)> Factory;

    static PluginManager* getInstance();
    static void end();

    PluginProtocol* loadPlugin(const std::string& name);
    void unloadPlugin(const std::string& name);
    bool isLoaded(const std::string& name) const { return loaded_.count(name) > 0; }
    void registerPlugin(const std::string& name, Factory factory);

private:
    PluginManager();
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::unique_ptr<PluginProtocol>> loaded_;
};

}  // namespace plugins
