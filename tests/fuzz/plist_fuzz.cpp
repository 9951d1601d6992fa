// libFuzzer target: the property-list reader and the point and rectangle texts of the sheets.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/resources/Plist.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Reads every value every way, as the sheet, animation and particle readers may.
size_t walk(const eng::PlistValue& v, int depth) {
    fuzz::check(depth < 10000, "nesting is bounded");
    size_t n = 1;
    std::string text = v.asString("?");
    v.asReal(1.5);
    v.asInt(7);
    v.asBool(true);
    eng::parsePoint(text);
    eng::parseRect(text);
    if (v.isDict()) {
        for (const auto& e : v.dict()) {
            fuzz::check(v.has(e.first), "a dictionary has its keys");
            n += walk(e.second, depth + 1);
        }
        v["no such key"].asInt();
    } else if (v.kind() == eng::PlistValue::Kind::Array) {
        for (const auto& item : v.array()) n += walk(item, depth + 1);
        v.at(v.array().size()).asString();
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string xml(reinterpret_cast<const char*>(data), size);
    eng::PlistValue root = eng::PlistReader::parse(xml);
    size_t values = walk(root, 0);
    // The reader keeps nothing between calls: the same text reads the same.
    eng::PlistValue again = eng::PlistReader::parse(xml);
    fuzz::check(again.kind() == root.kind() && walk(again, 0) == values, "a text reads the same twice");
    return 0;
}
