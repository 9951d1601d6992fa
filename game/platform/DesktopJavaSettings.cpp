// The desktop Java side's answers taken from the deployment settings.
#include "game/platform/DesktopJavaSettings.h"

// Builds the desktop Java side's settings by reading eight configuration keys into a fresh struct,
// passing 0 as the default for the build number and the analytics id.
jside::DesktopSettings DesktopJavaSettings(const cfg::GameConfig& config) {
    jside::DesktopSettings s;
    s.versionName = config.get("app.version.name");
    s.buildNo = config.getInt("app.build.no", 0);
    s.packageName = config.get("app.package");
    s.clientChannelId = config.get("app.client.channel");
    s.appClientId = config.get("app.client.id");
    s.umengId = config.getInt("analytics.id", 0);
    s.umengChannel = config.get("analytics.channel");
    s.umengAppKey = config.get("analytics.appkey");
    return s;
}
