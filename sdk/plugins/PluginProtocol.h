// Our stand-in of the engine's plug-in framework: plug-ins loaded by name, configured with
// string maps, answering through listeners.
#pragma once

#include <map>
#include <string>

namespace plugins {

typedef std::map<std::string, std::string> DeveloperInfo;

class PluginProtocol {
public:
    virtual ~PluginProtocol() = default;
    virtual std::string getPluginName() const = 0;
    virtual void setDebugMode(bool on) { debug_ = on; }
    bool isDebugMode() const { return debug_; }
    virtual void configDeveloperInfo(const DeveloperInfo& info) { info_ = info; }
    const DeveloperInfo& developerInfo() const { return info_; }

private:
    bool debug_ = false;
    DeveloperInfo info_;
};

}  // namespace plugins
