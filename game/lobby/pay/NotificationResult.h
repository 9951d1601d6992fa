// The result of one payment, as the payment library posts it to the screen that paid.
#pragma once

#include <string>

#include "engine/base/Ref.h"

// Posted autoreleased under the product information's "NotificationResult": the post's own reference goes
// with the frame, so an observer that keeps the result retains it, and one that does not keep it does
// nothing (it must not release or autorelease it again).
class NotificationResult : public eng::Ref {
public:
    NotificationResult(int code, const std::string& msg, const std::string& payMode,
                       const std::string& orderNo, int money);
    static NotificationResult* create(int code, const std::string& msg, const std::string& payMode,
                                      const std::string& orderNo, int money);

    // The plug-in's result code: 0 success, 1 failure, 2 cancelled; any other value means none of these.
    int code;
    // The plug-in's message.
    std::string msg;
    // The product information's "PayModeInfo" and "order_no".
    std::string payMode;
    std::string orderNo;
    // The product information's "ORDER_MONEY", in yuan.
    int money;
};

// "ORDER_MONEY" as a whole decimal number of yuan: digits only and within an int; anything else
// (empty, a sign, a fraction, letters, too large) reads as 0.
int readOrderMoney(const std::string& text);
