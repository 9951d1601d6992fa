// The payment service's trade reply as the recharge screen reads it: the product information of each way,
// the refusals that keep their message, the damaged replies that change nothing with one log line; and the
// trade and report requests.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "game/session/TradeService.h"

namespace {

using trade::ProductInfo;
using trade::Reading;

// `data` is pasted in as raw JSON, not quoted or escaped, so a caller passes a whole JSON value.
// The refusal rows, most damaged rows and accepted() build their bodies through this wrapper.
std::string reply(const std::string& data) {
    return R"({"data": )" + data + "}";
}

// A trade reply of result 1 with the given ext_info.
std::string accepted(const std::string& ext, const std::string& price = R"("15")") {
    // `price` is JSON text including its own quotes, which lets one parameter change the type: the
    // default gives the string "15", while 50 gives a number and [15] a list. The order number is
    // fixed, and the expected maps and the log check below rely on that same T-0001.
    return reply(R"({"result_code": 1, "result_msg": "", "order_no": "T-0001", "order_price": )" + price +
                 R"(, "ext_info": )" + ext + "}");
}

// The content is percent-escaped as a whole and must be unescaped before use: %3D is =, %22 is a
// quote and %26 is &. The sign is not escaped, and its +, / and = must come through unchanged.
const char* const kAlipayExt =
    R"({"res_client_content": "partner%3D%22p1%22%26subject%3D%22%E9%92%BB%E7%9F%B3%22",
        "res_client_sign": "c2ln+/=", "res_client_sign_type": "RSA"})";
// This single key is also the first one the SMS way needs, so when the text is read as an SMS
// reply the key reported missing is res_client_app_key, not the trade number.
const char* const kUnionExt = R"({"res_client_trade_no": "U-77"})";
// The product id is a JSON number here while the other values are strings. smsMap() expects it
// back as the text "30", so the reader has to accept both kinds.
const char* const kSmsExt =
    R"({"res_client_trade_no": "S-9", "res_client_app_key": "k", "res_client_product_id": 30,
        "res_client_product_name": "150钻", "res_client_money": "15", "res_client_service_tel": "4000",
        "res_client_game_name": "斗地主", "res_client_cp_name": "cp"})";

// The entries every accepted trade yields, whichever way it is paid. Only the order number and the
// price come from the reply; the callback name is a constant, and the pay mode follows from the
// way asked for.
ProductInfo common(const char* payMode) {
    return {{"order_no", "T-0001"},
            {"NotificationResult", "PayLayer::onPayResultCallback"},
            {"PayModeInfo", payMode},
            {"ORDER_MONEY", "15"}};
}

ProductInfo alipayMap() {
    ProductInfo m = common("PAYMODE_ALIPAY");
    // The unescaped content comes first, then the sign and the sign type are appended as further
    // quoted pairs. The comparison is exact, so a change in the order, the quotes or the escaping
    // of the sign fails the test.
    m["AlipayServerTrade"] = R"(partner="p1"&subject="钻石"&sign="c2ln+/="&sign_type="RSA")";
    return m;
}

ProductInfo unionMap() {
    ProductInfo m = common("PAYMODE_UPPAY");
    m["UppayServerTrade"] = "U-77";
    return m;
}

// An SMS trade carries its keys over under the names they have in the reply, except the trade
// number.
ProductInfo smsMap() {
    ProductInfo m = common("PAYMODE_SILVER");
    // The SMS trade number is stored under the same key as the UnionPay one, so PayModeInfo is
    // what tells the two products apart.
    m["UppayServerTrade"] = "S-9";
    m["res_client_app_key"] = "k";
    m["res_client_product_id"] = "30";
    m["res_client_product_name"] = "150钻";
    m["res_client_money"] = "15";
    m["res_client_service_tel"] = "4000";
    m["res_client_game_name"] = "斗地主";
    m["res_client_cp_name"] = "cp";
    // Repeats the order_no found beside ext_info; the reply has no res_client_custom_order_no of
    // its own.
    m["res_client_custom_order_no"] = "T-0001";
    return m;
}

// Each row is one body read for one way, with the result, the outputs and the log line it must
// give. Rows that are no trade leave `product` empty because the loop then compares with `before`
// instead. A new row needs `logged` set for every result but a trade.
TEST(TradeReply, EachWayAndEachDamage) {
    // One byte past the limit, and refused both as a trade number and as a refusal's message. With
    // `longest`, which has exactly the limit and must be read, it pins the boundary from both
    // sides.
    const std::string longText(trade::kMaxTradeText + 1, 'x');
    const std::string longest(trade::kMaxTradeText, 'y');
    // Not empty on purpose: a failed reading that clears the map shows up, and so does a
    // successful one that adds to the old entries instead of replacing them.
    const ProductInfo before = {{"kept", "1"}};
    ProductInfo longestUnion = unionMap();
    longestUnion["UppayServerTrade"] = longest;
    // 50 differs from the usual 15, so the expected text can only have come from the number in the
    // body.
    ProductInfo numericPrice = unionMap();
    numericPrice["ORDER_MONEY"] = "50";
    const struct {
        const char* name;
        std::string body;
        int way;
        Reading read;
        ProductInfo product;  // a trade's
        std::string message;  // a refusal's
        const char* logged;   // a part of the one log line
    } cases[] = {
        {"alipay", accepted(kAlipayExt), trade::kWayAlipay, Reading::kTrade, alipayMap(), "", nullptr},
        {"unionpay", accepted(kUnionExt), trade::kWayUnionPay, Reading::kTrade, unionMap(), "", nullptr},
        {"sms", accepted(kSmsExt), trade::kWaySms, Reading::kTrade, smsMap(), "", nullptr},
        {"a price written as a number", accepted(kUnionExt, "50"), trade::kWayUnionPay, Reading::kTrade,
         numericPrice, "", nullptr},
        {"the longest text", accepted(R"({"res_client_trade_no": ")" + longest + R"("})"),
         trade::kWayUnionPay, Reading::kTrade, longestUnion, "", nullptr},
        // A refusal keeps its message for the screen.
        {"refused",
         reply(R"({"result_code": 0, "result_msg": "订单创建失败"})"),
         trade::kWayAlipay,
         Reading::kRefused,
         {},
         "订单创建失败",
         "result_code 0"},
        {"refused without a message",
         reply(R"({"result_code": 7})"),
         trade::kWaySms,
         Reading::kRefused,
         {},
         "",
         "result_code 7"},
        {"refused with a mistyped message",
         reply(R"({"result_code": 0, "result_msg": 5})"),
         trade::kWayAlipay,
         Reading::kUnreadable,
         {},
         "",
         "\"result_msg\""},
        // Damaged replies.
        {"empty", "", trade::kWayAlipay, Reading::kUnreadable, {}, "", "not a JSON object"},
        {"not JSON", "<html>", trade::kWayAlipay, Reading::kUnreadable, {}, "", "not a JSON object"},
        {"an array", "[1, 2]", trade::kWayAlipay, Reading::kUnreadable, {}, "", "not a JSON object"},
        {"a number", "1", trade::kWayAlipay, Reading::kUnreadable, {}, "", "not a JSON object"},
        {"no data", R"({"result_code": 1})", trade::kWayAlipay, Reading::kUnreadable, {}, "", "\"data\""},
        {"data not an object",
         R"({"data": "x"})",
         trade::kWayAlipay,
         Reading::kUnreadable,
         {},
         "",
         "\"data\""},
        {"no result code",
         reply(R"({"order_no": "T"})"),
         trade::kWayAlipay,
         Reading::kUnreadable,
         {},
         "",
         "\"result_code\""},
        {"a result code as text",
         reply(R"({"result_code": "1"})"),
         trade::kWayAlipay,
         Reading::kUnreadable,
         {},
         "",
         "\"result_code\""},
        {"a result code as a flag",
         reply(R"({"result_code": true})"),
         trade::kWayAlipay,
         Reading::kUnreadable,
         {},
         "",
         "\"result_code\""},
        {"a fraction of a result code",
         reply(R"({"result_code": 1.5})"),
         trade::kWayAlipay,
         Reading::kUnreadable,
         {},
         "",
         "\"result_code\""},
        {"no order",
         reply(R"({"result_code": 1, "order_price": "1", "ext_info": {"res_client_trade_no": "U"}})"),
         trade::kWayUnionPay,
         Reading::kUnreadable,
         {},
         "",
         "\"order_no\""},
        {"an order number as a number",
         reply(
             R"({"result_code": 1, "order_no": 5, "order_price": "1", "ext_info": {"res_client_trade_no": "U"}})"),
         trade::kWayUnionPay,
         Reading::kUnreadable,
         {},
         "",
         "\"order_no\""},
        {"an empty order",
         reply(R"({"result_code": 1, "order_no": "", "order_price": "1", "ext_info": {}})"),
         trade::kWayUnionPay,
         Reading::kUnreadable,
         {},
         "",
         "\"order_no\""},
        {"a price as a list",
         accepted(kUnionExt, "[15]"),
         trade::kWayUnionPay,
         Reading::kUnreadable,
         {},
         "",
         "\"order_price\""},
        {"no ext_info",
         reply(R"({"result_code": 1, "order_no": "T", "order_price": "1"})"),
         trade::kWayUnionPay,
         Reading::kUnreadable,
         {},
         "",
         "\"ext_info\""},
        {"ext_info a text",
         accepted(R"("x")"),
         trade::kWayUnionPay,
         Reading::kUnreadable,
         {},
         "",
         "\"ext_info\""},
        // Each way needs its own keys: the Alipay reply does not pay by UnionPay.
        {"alipay keys for unionpay",
         accepted(kAlipayExt),
         trade::kWayUnionPay,
         Reading::kUnreadable,
         {},
         "",
         "\"res_client_trade_no\""},
        {"unionpay keys for sms",
         accepted(kUnionExt),
         trade::kWaySms,
         Reading::kUnreadable,
         {},
         "",
         "\"res_client_app_key\""},
        {"a sign as a number",
         accepted(R"({"res_client_content": "a", "res_client_sign": 1, "res_client_sign_type": "RSA"})"),
         trade::kWayAlipay,
         Reading::kUnreadable,
         {},
         "",
         "\"res_client_sign\""},
        {"an SMS key as a list",
         accepted(R"({"res_client_trade_no": "S", "res_client_app_key": ["k"], "res_client_product_id": 30,
                      "res_client_product_name": "", "res_client_money": "15", "res_client_service_tel": "",
                      "res_client_game_name": "", "res_client_cp_name": ""})"),
         trade::kWaySms,
         Reading::kUnreadable,
         {},
         "",
         "\"res_client_app_key\""},
        {"an over-long text",
         accepted(R"({"res_client_trade_no": ")" + longText + R"("})"),
         trade::kWayUnionPay,
         Reading::kUnreadable,
         {},
         "",
         "longer than 4096 bytes"},
        {"an over-long message",
         reply(R"({"result_code": 0, "result_msg": ")" + longText + R"("})"),
         trade::kWayAlipay,
         Reading::kUnreadable,
         {},
         "",
         "\"result_msg\" is longer"},
        {"a text not UTF-8",
         accepted("{\"res_client_trade_no\": \"\xC3\x28\"}"),
         trade::kWayUnionPay,
         Reading::kUnreadable,
         {},
         "",
         "not well-formed UTF-8"},
        {"a NUL in a text",
         accepted(R"({"res_client_trade_no": "U\u0000V"})"),
         trade::kWayUnionPay,
         Reading::kUnreadable,
         {},
         "",
         "not well-formed UTF-8"},
        {"a NUL once unescaped",
         accepted(
             R"({"res_client_content": "a%00b", "res_client_sign": "s", "res_client_sign_type": "RSA"})"),
         trade::kWayAlipay,
         Reading::kUnreadable,
         {},
         "",
         "once unescaped"},
        {"not UTF-8 once unescaped",
         accepted(
             R"({"res_client_content": "a%C3%28", "res_client_sign": "s", "res_client_sign_type": "RSA"})"),
         trade::kWayAlipay,
         Reading::kUnreadable,
         {},
         "",
         "once unescaped"},
        {"an over-long body",
         accepted(kUnionExt) + std::string(trade::kMaxTradeBody, ' '),
         trade::kWayUnionPay,
         Reading::kUnreadable,
         {},
         "",
         "bytes, more than"},
        {"no way to pay", accepted(kUnionExt), 4, Reading::kUnreadable, {}, "", "no way to pay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, made before the call, so the line count below belongs to
        // this row alone.
        eng::LogCapture log;
        ProductInfo product = before;
        std::string message = "before";
        EXPECT_EQ(trade::readTradeReply(c.body, c.way, product, message), c.read);
        // Only a trade may replace the caller's map. A refusal leaves it as it was, just like an
        // unreadable reply.
        EXPECT_EQ(product, c.read == Reading::kTrade ? c.product : before);
        // Only a refusal writes the message. A refusal without one sets it to empty, so the old
        // "before" must go, whereas a mistyped or over-long message makes the reply unreadable and
        // "before" stays.
        EXPECT_EQ(message, c.read == Reading::kRefused ? c.message : "before");
        if (c.logged) {
            // ASSERT rather than EXPECT, because the next line reads lines()[0], which must exist.
            // A failure here ends the whole test, so the rows after it are not run.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains(c.logged)) << log.lines()[0];
        } else {
            // A trade that was read logs nothing at all.
            EXPECT_TRUE(log.lines().empty());
        }
        // No value of the reply reaches the log: the sign and the order stay out of it.
        EXPECT_FALSE(log.contains("c2ln"));
        // This matters most in rows that hold a good order number but fail later, such as the
        // Alipay keys read for UnionPay.
        EXPECT_FALSE(log.contains("T-0001"));
    }
}

// A % without two hex digits after it stays as it stands, also at the end of the text, and a plus
// is not turned into a space. In "%%41" the first % is kept because "%4" is no hex pair, and
// reading goes on at the next character, where %41 gives A: the result is "%A".
TEST(TradeReply, Unescaping) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"partner%3D%22p1%22", "partner=\"p1\""},
        {"%e9%92%bb", "钻"},
        {"a+b", "a+b"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%G1x", "%G1x"},
        {"%%41", "%A"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(trade::urlUnescape(c.in), c.out) << c.in;
}

TEST(TradeRequests, TradeAndReportAddresses) {
    trade::TradeRequest r;
    r.channelId = "100001";
    // The space must become %20 in the query, not a plus.
    r.appId = "app 1";
    r.price = 15;
    // The & inside the name must become %26, or it would end the username parameter and start
    // another.
    r.userName = "张&三";
    r.deviceIds[0] = "hard";
    r.deviceIds[1] = "imei";
    r.deviceIds[2] = "sys/1";
    // The base ends in a slash, and the page name follows it directly.
    const std::string base = "http://pay.test/cz/";
    const std::string common =
        "http://pay.test/cz/createtrade.aspx?client_channel_id=100001&app_client_id=app%201";
    const std::string user = "&price=15&username=%E5%BC%A0%26%E4%B8%89&sign=";
    const struct {
        int way;
        std::string url;
        const char* tag;
    } cases[] = {
        {trade::kWayAlipay, common + "&paywaycode=alipaywapsecure" + user, "GET createAliPayTrade"},
        {trade::kWayUnionPay, common + "&paywaycode=unionbankwapsecure" + user, "GET createTrade"},
        {trade::kWaySms,
         common + "&paywaycode=sshellsmswapsecure" + user +
             "&device_no1=hard&device_no2=imei&device_no3=sys%2F1",
         "GET createTrade"},
        {0, "", ""},
    };
    for (const auto& c : cases) {
        // One request serves all the rows and only its way changes. The device ids are therefore
        // set for Alipay and UnionPay too, and the exact addresses show that only the SMS way
        // sends them. Way 0 gives an empty address and an empty tag.
        r.way = c.way;
        EXPECT_EQ(trade::tradeUrl(base, r), c.url) << c.way;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(trade::tradeTag(c.way), c.tag);
    }
    // The ids the Java side does not give are "100001".
    EXPECT_EQ(trade::clientId(nullptr), "100001");
    // An empty id is treated like a null one, while any other text, as "7" below, is passed
    // through.
    EXPECT_EQ(trade::clientId(""), "100001");
    EXPECT_EQ(trade::clientId("7"), "7");
    // The gateway hears 1 paid, 4 cancelled and 2 for a failure or anything else.
    const int statuses[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 2}, {-1, 2}};
    // The first number is the client's status and the second the one to send. 3 and -1 lie outside
    // the known 0 to 2 and end up as a failure, never as paid.
    for (const auto& s : statuses) EXPECT_EQ(trade::reportStatus(s[0]), s[1]) << s[0];
    // The address comes without a question mark, which is added here. The status is already the
    // gateway's own, as reportStatus gives it, and 4 is written unchanged. The message is escaped,
    // its space as %20 and its & as %26.
    EXPECT_EQ(
        trade::reportUrl("http://gw.test/callback/wapsshellsms.aspx", "100001", "T-1", 4, "用户取消 &"),
        "http://gw.test/callback/wapsshellsms.aspx?input_charset=UTF-8&app_client_id=100001&order_no=T-1"
        "&client_pay_status=4&call_back_data=%E7%94%A8%E6%88%B7%E5%8F%96%E6%B6%88%20%26");
}

}  // namespace
