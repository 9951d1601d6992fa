// The payment result posted to the paying screen.
#include "game/lobby/pay/NotificationResult.h"

#include <climits>

// Builds the payment result object, handed out autoreleased, and reads the order's amount from
// text.
NotificationResult::NotificationResult(int code, const std::string& msg, const std::string& payMode,
                                       const std::string& orderNo, int money)
    : code(code), msg(msg), payMode(payMode), orderNo(orderNo), money(money) {}

NotificationResult* NotificationResult::create(int code, const std::string& msg, const std::string& payMode,
                                               const std::string& orderNo, int money) {
    NotificationResult* result = new NotificationResult(code, msg, payMode, orderNo, money);
    result->autorelease();
    return result;
}

int readOrderMoney(const std::string& text) {
    if (text.empty()) return 0;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        // Checked after each digit, so the long long itself cannot overflow however long the text
        // is: "2147483647" is accepted, "2147483648" gives 0. Leading zeros do no harm: "007"
        // reads as 7.
        if (value > INT_MAX) return 0;
    }
    return static_cast<int>(value);
}
