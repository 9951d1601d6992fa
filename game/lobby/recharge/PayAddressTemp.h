// TEMPORARY until the payment settings land.
#pragma once
#include <string>
#include "game/config/GameConfig.h"
namespace web {
inline std::string paymentAddress() { return cfg::GameConfig::shared().get("pay.service", ""); }
inline std::string paymentSmsCallback() { return cfg::GameConfig::shared().get("pay.sms_callback", ""); }
}  // namespace web
