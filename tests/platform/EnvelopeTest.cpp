// Tests of the reply envelope and its base64 and inflate steps; packed fixtures are made here with
// zlib and iconv directly, not with the code under test.
#include <iconv.h>
#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/platform/CBufferMy.h"
#include "game/platform/JsonHelp.h"
#include "game/platform/Mybase64.h"

namespace {

// Converts with the system's iconv. The output starts larger than needed and is then cut by the
// room iconv reports as left: two Chinese characters are 6 bytes of UTF-8, get 16 bytes of room,
// leave 12 and so end as 4.
std::string toGbk(const std::string& utf8) {
    iconv_t cd = iconv_open("CP936", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    // iconv takes a non-const source pointer, but only moves the pointer and does not change the
    // text.
    char* src = const_cast<char*>(utf8.data());
    size_t srcLeft = utf8.size();
    char* dst = &out[0];
    size_t dstLeft = out.size();
    EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

std::string zlibOf(const std::string& bytes) {
    // size goes in as the worst-case capacity and comes out as the real packed length, hence the
    // resize below.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                        reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9),
              Z_OK);
    out.resize(size);
    return out;
}

// With pad false the closing "=" signs are left off, to make input for the decoder's unpadded
// cases.
std::string base64Of(const std::string& bytes, bool pad = true) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts matter: where char is signed, a byte of 0x80 or more would be negative and its
        // sign bits would overwrite the neighbouring bytes.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        // Takes 6 bits at a time from the top: "abc" is 0x616263, giving 24, 22, 9 and 35, which
        // is "YWJj".
        for (int k = 3; k >= 0; --k) out += alphabet[(v >> (6 * k)) & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest) {
        // The leftover bytes sit at the top of the 24 bits, so the same shifts apply. A single "d"
        // gives "ZA", then "==".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        if (rest == 2) out += alphabet[(v >> 6) & 63];
        if (pad) out += rest == 2 ? "=" : "==";
    }
    return out;
}

// The order is the reverse of unpacking: zlib first, then base64. The base64 alphabet has no quote
// or backslash, so the result goes into the JSON string without escaping.
std::string packedReply(const std::string& gbkJson) {
    return "{\"Success\":1,\"Message\":\"ok\",\"Compress\":1,\"Data\":\"" + base64Of(zlibOf(gbkJson)) + "\"}";
}

struct EnvelopeCase {
    const char* what;
    std::string reply;
    int result;
    std::string message;
    std::string data;  // compact JSON of data afterwards; "keep" for unchanged
};

TEST(JsonHelp, EnvelopeAnswers) {
    // A readable success answers 100. A negative Success answers MsgNo instead, or 0 when that is
    // absent or unreadable; a failure numbered 100 also becomes 0, so it cannot pass for success.
    // Replies that cannot be parsed or unpacked, or whose Success or Compress cannot be read,
    // answer -1 and leave data alone. Fractions are cut, so -1.5 counts as -1 and 2.9 as 2. An
    // unreadable Tick does not fail the reply.
    const EnvelopeCase cases[] = {
        {"failure with number", R"({"Success":-1,"MsgNo":1,"Message":"x"})", 1, "x", "keep"},
        {"failure needing a code", R"({"Success":-1,"MsgNo":2,"Message":"code"})", 2, "code", "keep"},
        {"failure numbered like success", R"({"Success":-1,"MsgNo":100,"Message":"m"})", 0, "m", "keep"},
        {"failure numbered -1", R"({"Success":-1,"MsgNo":-1})", -1, "", "keep"},
        {"failure without number", R"({"Success":-1})", 0, "", "keep"},
        {"success with data", R"({"Success":1,"Message":"ok","Data":{"A":5}})", 100, "ok", R"({"A":5})"},
        {"success without data", R"({"Success":1})", 100, "", "0"},
        {"missing success counts as success", R"({"Data":[1,2]})", 100, "", "[1,2]"},
        {"empty text", "", -1, "", "keep"},
        {"not JSON", "<html>busy</html>", -1, "", "keep"},
        {"not an object", "[1]", -1, "", "keep"},
        {"packed GBK data", packedReply(toGbk(R"({"Name":"中国","N":3})")), 100, "ok",
         R"({"N":3,"Name":"中国"})"},
        {"packed data not base64 of zlib", R"({"Success":1,"Compress":1,"Data":"aGVsbG8="})", -1, "", "keep"},
        {"packed data not text", R"({"Success":1,"Compress":1,"Data":5})", -1, "", "keep"},
        {"packed data over the limit", packedReply("[\"" + std::string(100001, 'a') + "\"]"), -1, "ok",
         "keep"},
        {"success beyond int", R"({"Success":2147483648,"Data":1})", -1, "", "keep"},
        {"success not a number", R"({"Success":"yes","Data":1})", -1, "", "keep"},
        {"success as a numeric text", R"({"Success":"-1","MsgNo":2})", 2, "", "keep"},
        {"success null counts as missing", R"({"Success":null,"Data":1})", 100, "", "1"},
        {"failure number beyond int", R"({"Success":-1,"MsgNo":4294967296,"Message":"m"})", 0, "m", "keep"},
        {"failure number an object", R"({"Success":-1,"MsgNo":{"a":1}})", 0, "", "keep"},
        {"failure number a fraction", R"({"Success":-1.5,"MsgNo":2.9})", 2, "", "keep"},
        {"tick beyond int", R"({"Tick":1e10,"Data":[3]})", 100, "", "[3]"},
        {"compress beyond int", R"({"Success":1,"Compress":-2147483649,"Data":1})", -1, "", "keep"},
        {"nested deeper than the reader allows", std::string(5000, '[') + std::string(5000, ']'), -1, "",
         "keep"},
    };
    JsonHelp* json = JsonHelp::instance();
    for (const EnvelopeCase& c : cases) {
        // The two presets show what GetData touches: "keep" must survive a failure, while "stale"
        // must be replaced even when the reply cannot be parsed.
        Json::Value data("keep");
        std::string message = "stale";
        EXPECT_EQ(json->GetData(c.reply, data, message), c.result) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        // isString is asked first because asString throws for arrays and objects.
        const std::string got =
            data.isString() && data.asString() == "keep" ? "keep" : json->SerializeObject(data);
        EXPECT_EQ(got, c.data) << c.what;
    }
}

TEST(JsonHelp, ExtraCarriesTheTick) {
    Json::Value data;
    std::string message;
    // A value no expected result has, so an output left unwritten would show.
    int extra = -5;
    EXPECT_EQ(JsonHelp::instance()->GetData(R"({"Success":1,"Tick":42,"Data":[]})", data, message, extra),
              100);
    EXPECT_EQ(extra, 42);
    EXPECT_EQ(JsonHelp::instance()->GetData(R"({"Success":1})", data, message, extra), 100);
    // A reply without a tick sets extra to 0 and does not leave the 42 from the call before.
    EXPECT_EQ(extra, 0);
}

TEST(JsonHelp, ExtraOfAnUnreadableTickIsZeroAndLogged) {
    eng::LogCapture log;
    Json::Value data;
    std::string message;
    int extra = -5;
    // -1e10 lies far below the range of int. The reply still succeeds, so the log line is the only
    // sign that the tick was dropped.
    EXPECT_EQ(JsonHelp::instance()->GetData(R"({"Success":1,"Tick":-1e10})", data, message, extra), 100);
    EXPECT_EQ(extra, 0);
    EXPECT_TRUE(log.contains("\"Tick\" holds no number within range"));
}

TEST(JsonHelp, CheckedNumbersAnswerAbsentOutsideInt) {
    struct Case {
        const char* json;  // a one-element array holding the value
        bool read;
        int value;
    };
    // A fraction is cut toward zero before the range counts: 2147483647.9 is accepted as INT_MAX,
    // and -3.7 gives -3. 4294967296 has 32 zero low bits, so a plain narrowing would wrongly give
    // 0. A text is read only if all of it is a plain whole number, which rules out "12abc" and
    // "1e10".
    const Case cases[] = {
        {"[7]", true, 7},
        {"[-2147483648]", true, INT_MIN},
        {"[2147483647]", true, INT_MAX},
        {"[2147483648]", false, 0},
        {"[-2147483649]", false, 0},
        {"[4294967296]", false, 0},
        {"[18446744073709551615]", false, 0},
        {"[1e10]", false, 0},
        {"[-1e300]", false, 0},
        {"[2147483647.9]", true, INT_MAX},
        {"[-3.7]", true, -3},
        {"[true]", true, 1},
        {"[false]", true, 0},
        {R"(["42"])", true, 42},
        {R"(["-1"])", true, -1},
        {R"(["12abc"])", false, 0},
        {R"([""])", false, 0},
        {R"(["1e10"])", false, 0},
        {R"(["nan"])", false, 0},
        {"[null]", false, 0},
        {"[[1]]", false, 0},
        {R"([{"a":1}])", false, 0},
    };
    for (const Case& c : cases) {
        // The element is copied into v, because the array it comes from is a temporary that is
        // gone after this statement.
        const Json::Value v = JsonHelp::instance()->DeserializeObject(c.json)[0];
        // 99 must still be there after a refusal: the function writes out only when it returns
        // true, so a caller can preset a default.
        int out = 99;
        EXPECT_EQ(readJsonInt(v, out), c.read) << c.json;
        EXPECT_EQ(out, c.read ? c.value : 99) << c.json;
    }
}

TEST(JsonHelp, SerializeAndDeserialize) {
    JsonHelp* json = JsonHelp::instance();
    EXPECT_EQ(json->SerializeObject(json->DeserializeObject(R"({ "a" : [1, "b"] })")), R"({"a":[1,"b"]})");
    // Unreadable text gives the number 0, not null, so a caller cannot tell it from a document
    // that is just 0.
    EXPECT_EQ(json->DeserializeObject("{bad"), Json::Value(0));
}

struct Base64Case {
    const char* what;
    std::string input;
    int length;
    std::string bytes;
};

TEST(Mybase64, Groups) {
    // Characters outside the alphabet do not count toward a group: without the newline and the
    // star, the input is "YWJjZGVm". A last group of two or three characters is decoded only if
    // "=" follows, otherwise its bytes are dropped. One character left over holds just 6 bits,
    // less than a byte, and voids the whole result, including the good group before it.
    const Base64Case cases[] = {
        {"whole groups", base64Of("abcdef"), 6, "abcdef"},
        {"padded two", base64Of("abcd"), 4, "abcd"},
        {"padded three", base64Of("abcde"), 5, "abcde"},
        {"unpadded two gives none", base64Of("abcd", false), 3, "abc"},
        {"unpadded three gives none", base64Of("abcde", false), 3, "abc"},
        {"outside the alphabet skipped", "YW\nJj*ZGVm", 6, "abcdef"},
        {"equals ends the input", "YWJj=ZGVm", 3, "abc"},
        {"one character is an error", "YWJjZ", 0, ""},
        {"empty", "", 0, ""},
    };
    for (const Base64Case& c : cases) {
        unsigned char* out = nullptr;
        const int n = Mybase64::base64DecodeMy(reinterpret_cast<const unsigned char*>(c.input.data()),
                                               static_cast<unsigned int>(c.input.size()), &out);
        EXPECT_EQ(n, c.length) << c.what;
        // out may be null when the length is 0, so the length is then forced to 0 and no byte is
        // read through it.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), out ? static_cast<std::size_t>(n) : 0), c.bytes)
            << c.what;
        // A decoding error must also leave no buffer behind. For empty input the test does not fix
        // whether there is one.
        if (c.length == 0 && std::string(c.what) != "empty") {
            EXPECT_EQ(out, nullptr) << c.what;
        }
        // The decoded buffer belongs to the caller and is released with free, which also accepts
        // null.
        std::free(out);
    }
    unsigned char raw[4];
    unsigned int len = 0;
    // The inner function answers with a status and gives the length through len. The 1 here
    // reports the lone character as an error and is not a byte count.
    EXPECT_EQ(Mybase64::_base64DecodeMy(reinterpret_cast<const unsigned char*>("Q"), 1, raw, &len), 1);
}

TEST(Inflate, AppendsAndReportsDamage) {
    const std::string text(50000, 'z');
    const std::string packed = zlibOf(text);
    CBufferMy in;
    CBufferMy out;
    // A byte already in the target must survive, hence 1 + 50000 = 50001 bytes below. The repeated
    // letter packs very small, so the output is many times larger than the input.
    out.Write(">", 1);
    in.Write(packed.data(), static_cast<uint32_t>(packed.size()));
    EXPECT_TRUE(Inflate(out, in));
    EXPECT_EQ(out.GetBufferLen(), 50001u);
    // Inflating uses up the input buffer, so it cannot be unpacked a second time.
    EXPECT_EQ(in.GetBufferLen(), 0u);

    CBufferMy bad;
    CBufferMy sink;
    bad.Write("not zlib at all", 15);
    EXPECT_FALSE(Inflate(sink, bad));
}

}  // namespace
