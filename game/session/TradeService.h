// The payment web service's requests of the recharge screen (creating a trade, the SMS payment's report to
// the gateway) and the one reader of the trade's reply, which turns it into the product information a
// payment plug-in is paid with.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace trade {

// The ways to pay; the values are the payment library's modes.
enum Way { kWayAlipay = 1, kWayUnionPay = 2, kWaySms = 3 };

// The way's code in the trade request and its name in the product information ("PayModeInfo"); null for
// a value that is no way.
const char* wayCode(int way);
const char* payModeOf(int way);

// The notification the payment's result is posted under.
constexpr const char* kResultNotification = "PayLayer::onPayResultCallback";

// A reply longer than this is refused unread, and so is any text of it longer than kMaxTradeText: the
// longest the service sends is the Alipay order text with its signature, well under a kilobyte.
constexpr std::size_t kMaxTradeBody = 64 * 1024;
constexpr std::size_t kMaxTradeText = 4096;

using ProductInfo = std::map<std::string, std::string>;

enum class Reading {
    kTrade,       // the trade was created: the product information is filled
    kRefused,     // the service refused (a result code other than 1): its message is filled
    kUnreadable,  // logged; nothing is changed
};

// The trade's reply, a JSON object without the lobby's envelope: {"data": {"result_code": 1,
// "result_msg": ..., "order_no": ..., "order_price": ..., "ext_info": {...}}}. "result_code" is a JSON
// integer; the texts are texts (a price or an SMS key may also be an integer, taken in its decimal form),
// well-formed UTF-8 without NUL and at most kMaxTradeText bytes. A refusal's "result_msg" may be absent
// (an empty message). A trade needs a non-empty "order_no", "order_price" and the way's ext_info keys:
// Alipay "res_client_content" (URL-escaped), "res_client_sign", "res_client_sign_type"; UnionPay
// "res_client_trade_no"; SMS "res_client_trade_no" and the seven keys it hands on to its plug-in.
// Every answer but kTrade leaves product alone, and only kRefused sets message; each refusal and each
// unreadable reply writes one log line, which names the key at fault and never a value.
Reading readTradeReply(const std::string& body, int way, ProductInfo& product, std::string& message);

// What the trade request carries besides the way. Every text goes in percent-encoded.
struct TradeRequest {
    std::string channelId;  // the client's channel and application ids
    std::string appId;
    int way = kWayAlipay;
    int price = 0;  // yuan
    std::string userName;
    // The SMS way's three device identifiers: the hardware id, the IMEI and the system id.
    std::string deviceIds[3];
};
// A client channel or application id as the Java side gives it; "100001" when it gives none.
std::string clientId(const char* id);
// base: the payment service's address, ending in "/cz/". The sign is empty: nothing on the client can
// sign a trade, the service checks it. Empty for a value that is no way.
std::string tradeUrl(const std::string& base, const TradeRequest& request);
// The request's tag: the Alipay trade is told apart from the others.
const char* tradeTag(int way);

// The SMS payment's result as the gateway is told it: 1 paid, 4 cancelled, 2 anything else.
int reportStatus(int resultCode);
// page: the gateway's SMS callback page. The message is the plug-in's, percent-encoded.
std::string reportUrl(const std::string& page, const std::string& appId, const std::string& orderNo,
                      int status, const std::string& message);

// %XX sequences as their bytes; a '%' not followed by two hexadecimal digits stays as it is, and '+'
// stays '+'.
std::string urlUnescape(const std::string& text);

}  // namespace trade
