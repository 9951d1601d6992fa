// The desktop Java side's answers taken from the deployment settings.
#pragma once

#include "game/config/GameConfig.h"
#include "sdk/javaside/DesktopJavaSide.h"

// Keys: app.version.name, app.build.no, app.package, app.client.channel, app.client.id,
// analytics.id, analytics.channel, analytics.appkey.
jside::DesktopSettings DesktopJavaSettings(const cfg::GameConfig& config);
