// The payment web service's trade and report requests and the reader of the trade's reply.
#include "game/session/TradeService.h"

#include <cstring>

#include <json/value.h>

#include "engine/base/Log.h"
#include "game/platform/JsonHelp.h"
#include "game/platform/Utf8Codec.h"
#include "game/session/WebService.h"

namespace trade {

namespace {

// Builds the addresses of the trade and report requests and turns a trade reply into the key-value
// pairs a payment plug-in takes. One table row per way to pay supplies the request code, the pay
// mode and the tag, so the request and the reader of its reply agree on the way. A reply passes
// checks from the outside in: way, size, JSON shape, result code, then the single texts. Results
// are gathered in locals and handed over at the end, so a reply that fails halfway changes nothing
// for the caller.
struct WayRow {
    int way;
    const char* code;
    const char* payMode;
    const char* tag;
};

// A new way needs more than a row here: readTrade chooses the ext_info keys by way, and tradeUrl
// adds the device numbers for SMS.
const WayRow kWays[] = {
    {kWayAlipay, "alipaywapsecure", "PAYMODE_ALIPAY", "GET createAliPayTrade"},
    {kWayUnionPay, "unionbankwapsecure", "PAYMODE_UPPAY", "GET createTrade"},
    {kWaySms, "sshellsmswapsecure", "PAYMODE_SILVER", "GET createTrade"},
};

// The result points into the constant table and is not to be freed. Null means no such way, which
// each caller turns into its own fallback.
const WayRow* rowOf(int way) {
    for (const WayRow& row : kWays)
        if (row.way == way) return &row;
    return nullptr;
}

// What the SMS plug-in reads of the service's ext_info, handed on under the same names.
const char* const kSmsKeys[] = {"res_client_app_key", "res_client_product_id",  "res_client_product_name",
                                "res_client_money",   "res_client_service_tel", "res_client_game_name",
                                "res_client_cp_name"};

// Decodes one character after another and stops at the first bad one. A NUL counts as bad, so an
// accepted text keeps its full length when passed on through c_str(). An empty text is
// well-formed.
bool wellFormed(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    long left = static_cast<long>(text.size());
    while (left > 0) {
        unsigned long cp = 0;
        const long n = csc::decodeStrictUtf8(bytes, left, &cp);
        if (n <= 0 || cp == 0) return false;
        bytes += n;
        left -= n;
    }
    return true;
}

// A JSON null is treated like a missing key. find demands an object or null, so callers check
// isObject before they come here.
const Json::Value* field(const Json::Value& object, const char* key) {
    const Json::Value* v = object.find(key, key + std::strlen(key));
    return v && !v->isNull() ? v : nullptr;
}

// isInt checks the range too: 3000000000 does not fit an int and is turned down, so the later
// asInt cannot fail.
bool isInteger(const Json::Value& v) {
    return !v.isBool() && v.isInt();
}

// The length is tested first, so an overlong text is never decoded.
bool fits(const std::string& text) {
    return text.size() <= kMaxTradeText && wellFormed(text);
}

// One refusal's line: the key at fault, never its value.
Reading unreadable(const char* why, const char* key) {
    eng::log("trade reply refused: %s \"%s\"", why, key);
    return Reading::kUnreadable;
}

// A text of the reply (or, with numbers, an integer in its decimal form); false when it is missing,
// empty where needed, of another type, too long or not well-formed.
bool readText(const Json::Value& object, const char* key, bool numbers, bool nonEmpty, std::string& out) {
    const Json::Value* v = field(object, key);
    if (!v) {
        unreadable("it lacks", key);
        return false;
    }
    // With numbers set, an integer 30 is taken as the text 30, while 30.5 is neither an integer
    // nor a string and is refused below.
    if (numbers && isInteger(*v)) {
        out = std::to_string(v->asInt());
        return true;
    }
    if (!v->isString()) {
        unreadable("not a text:", key);
        return false;
    }
    std::string text = v->asString();
    if (!fits(text)) {
        eng::log("trade reply refused: \"%s\" is longer than %zu bytes or not well-formed UTF-8", key,
                 kMaxTradeText);
        return false;
    }
    if (nonEmpty && text.empty()) {
        unreadable("an empty", key);
        return false;
    }
    out = std::move(text);
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Reading readTrade(const Json::Value& data, const WayRow& way, ProductInfo& product) {
    // Filled in place of product, which is assigned only after the last check has passed.
    ProductInfo out;
    std::string orderNo, price;
    if (!readText(data, "order_no", false, true, orderNo) ||
        !readText(data, "order_price", true, true, price))
        return Reading::kUnreadable;
    const Json::Value* ext = field(data, "ext_info");
    if (!ext || !ext->isObject()) return unreadable("no object under", "ext_info");
    out["order_no"] = orderNo;
    out["NotificationResult"] = kResultNotification;
    out["PayModeInfo"] = way.payMode;
    out["ORDER_MONEY"] = price;
    if (way.way == kWayAlipay) {
        std::string content, sign, signType;
        if (!readText(*ext, "res_client_content", false, true, content) ||
            !readText(*ext, "res_client_sign", false, false, sign) ||
            !readText(*ext, "res_client_sign_type", false, false, signType))
            return Reading::kUnreadable;
        // Unescaping can bring in bytes the first check could not see, such as a NUL from %00, so
        // the text is tested again below.
        content = urlUnescape(content);
        if (!wellFormed(content)) return unreadable("not well-formed once unescaped:", "res_client_content");
        // Content a=1 with sign X and type RSA becomes a=1&sign="X"&sign_type="RSA". The signature
        // is inserted as delivered, without unescaping.
        out["AlipayServerTrade"] = content + "&sign=\"" + sign + "\"&sign_type=\"" + signType + "\"";
    } else {
        std::string tradeNo;
        if (!readText(*ext, "res_client_trade_no", false, true, tradeNo)) return Reading::kUnreadable;
        out["UppayServerTrade"] = tradeNo;
    }
    if (way.way == kWaySms) {
        // out[key] creates the entry before the text is read; a failure drops it together with the
        // local map.
        for (const char* key : kSmsKeys)
            if (!readText(*ext, key, true, false, out[key])) return Reading::kUnreadable;
        out["res_client_custom_order_no"] = orderNo;
    }
    product = std::move(out);
    return Reading::kTrade;
}

}  // namespace

const char* wayCode(int way) {
    const WayRow* row = rowOf(way);
    return row ? row->code : nullptr;
}

const char* payModeOf(int way) {
    const WayRow* row = rowOf(way);
    return row ? row->payMode : nullptr;
}

// Falls back to an empty text, unlike wayCode and payModeOf, which give null.
const char* tradeTag(int way) {
    const WayRow* row = rowOf(way);
    return row ? row->tag : "";
}

Reading readTradeReply(const std::string& body, int way, ProductInfo& product, std::string& message) {
    const WayRow* row = rowOf(way);
    if (!row) {
        eng::log("trade reply refused: %d is no way to pay", way);
        return Reading::kUnreadable;
    }
    if (body.size() > kMaxTradeBody) {
        eng::log("trade reply refused: %zu bytes, more than %zu", body.size(), kMaxTradeBody);
        return Reading::kUnreadable;
    }
    // root must stay in scope to the end, since data and code point into it.
    const Json::Value root = JsonHelp::instance()->DeserializeObject(body);
    if (!root.isObject()) {
        eng::log("trade reply refused: it is not a JSON object");
        return Reading::kUnreadable;
    }
    const Json::Value* data = field(root, "data");
    if (!data || !data->isObject()) return unreadable("no object under", "data");
    const Json::Value* code = field(*data, "result_code");
    if (!code || !isInteger(*code)) return unreadable("no integer under", "result_code");
    if (code->asInt() == 1) return readTrade(*data, *row, product);
    std::string text;
    // Looking for the key first lets a refusal come without a message, while a message that is
    // present but not a proper text makes the whole reply unreadable.
    if (field(*data, "result_msg") && !readText(*data, "result_msg", false, false, text))
        return Reading::kUnreadable;
    eng::log("trade refused by the payment service: result_code %d", code->asInt());
    message = text;
    return Reading::kRefused;
}

std::string clientId(const char* id) {
    return id && *id ? id : "100001";
}

std::string tradeUrl(const std::string& base, const TradeRequest& r) {
    const WayRow* row = rowOf(r.way);
    if (!row) return "";
    // The temporary strings behind the c_str() calls live until the end of the full expression, so
    // they outlast the formatting.
    std::string url = web::format(
        "%screatetrade.aspx?client_channel_id=%s&app_client_id=%s&paywaycode=%s&price=%d&username=%s&sign=%s",
        base.c_str(), web::urlEncode(r.channelId).c_str(), web::urlEncode(r.appId).c_str(), row->code,
        r.price, web::urlEncode(r.userName).c_str(), "");
    if (r.way == kWaySms)
        url +=
            web::format("&device_no1=%s&device_no2=%s&device_no3=%s", web::urlEncode(r.deviceIds[0]).c_str(),
                        web::urlEncode(r.deviceIds[1]).c_str(), web::urlEncode(r.deviceIds[2]).c_str());
    return url;
}

// The two number ranges differ: a result of 2 is reported as 4, and a reported 2 stands for
// results other than 0 and 2.
int reportStatus(int resultCode) {
    switch (resultCode) {
        case 0:
            return 1;
        case 2:
            return 4;
        default:
            return 2;
    }
}

// page goes in as it stands and must not carry a query yet, because the ? is added here.
std::string reportUrl(const std::string& page, const std::string& appId, const std::string& orderNo,
                      int status, const std::string& message) {
    return web::format(
        "%s?input_charset=UTF-8&app_client_id=%s&order_no=%s&client_pay_status=%d&call_back_data=%s",
        page.c_str(), web::urlEncode(appId).c_str(), web::urlEncode(orderNo).c_str(), status,
        web::urlEncode(message).c_str());
}

std::string urlUnescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: %41 at the very end is accepted, a final %4 is
        // copied as it is.
        const int high = text[i] == '%' && i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0) {
            out += text[i];
            continue;
        }
        // For %41 this gives 4 * 16 + 1 = 65, the letter A. Skipping both digits keeps the result
        // from being unescaped again: %2541 becomes %41 and stays so.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace trade
