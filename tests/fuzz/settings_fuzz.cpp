// libFuzzer target: the settings store file; what is set reads back the same from the file, and what was read
// survives.
//
// Input: the file's content (two-byte length first), then entries of a kind byte, a key and a
// value. Odd entries are set; even ones only probed, so a value read from the damaged file must
// read the same after the store rewrote it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/UserDefault.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct Entry {
    int kind;
    std::string key, value;
};

int asInt(const std::string& v) {
    int32_t n = 0;
    std::memcpy(&n, (v + std::string(4, '\0')).data(), 4);
    return n;
}

double asDouble(const std::string& v) {
    double d = 0;
    std::memcpy(&d, (v + std::string(8, '\0')).data(), 8);
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = false;
    if (!quiet && !std::getenv("DDZ_FUZZ_LOG")) eng::setLogSink([](const std::string&) {});
    quiet = true;
    fuzz::Reader in(data, size);
    // Each input from an empty folder: damaged files kept aside by earlier inputs would take every
    // name the store keeps a damaged file under, and then it rightly refuses to write.
    fuzz::emptyScratch();
    const std::string path = fuzz::scratchFile("settings.txt");
    fuzz::check(fuzz::writeFile(path, in.bigPiece(8192)), "the settings file is written");
    std::vector<Entry> entries;
    while (!in.empty() && entries.size() < 16) {
        int kind = in.byte() % 5;
        std::string key = in.piece(64);
        entries.push_back({kind, key, in.piece(64)});
    }

    std::map<std::string, std::string> probed;  // as text, what the first store read
    std::map<std::string, const Entry*> set;
    {
        eng::UserDefault first(path);
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (i % 2 == 0) {
                if (!set.count(e.key))
                    probed[e.key] = first.hasKey(e.key) ? "=" + first.getStringForKey(e.key) : "";
                continue;
            }
            switch (e.kind) {
                case 0:
                    first.setStringForKey(e.key, e.value);
                    break;
                case 1:
                    first.setIntegerForKey(e.key, asInt(e.value));
                    break;
                case 2:
                    first.setDoubleForKey(e.key, asDouble(e.value));
                    break;
                case 3:
                    first.setFloatForKey(e.key, static_cast<float>(asDouble(e.value)));
                    break;
                default:
                    first.setBoolForKey(e.key, !e.value.empty() && (e.value[0] & 1));
                    break;
            }
            set[e.key] = &e;
            probed.erase(e.key);
        }
        fuzz::check(first.flush(), "the settings are saved");
    }

    eng::UserDefault second(path);
    for (const auto& p : probed) {
        std::string now = second.hasKey(p.first) ? "=" + second.getStringForKey(p.first) : "";
        fuzz::check(now == p.second, "a value read from the file survives the store rewriting it");
    }
    for (const auto& s : set) {
        const Entry& e = *s.second;
        switch (e.kind) {
            case 0:
                fuzz::check(second.getStringForKey(e.key, "?") == e.value, "a text reads back the same");
                break;
            case 1:
                fuzz::check(second.getIntegerForKey(e.key, -1) == asInt(e.value),
                            "a number reads back the same");
                break;
            case 2: {
                double d = asDouble(e.value);
                // A value that is no finite number reads as the default.
                if (std::isfinite(d))
                    fuzz::check(second.getDoubleForKey(e.key, 0.5) == d, "a real number reads back the same");
                break;
            }
            case 3: {
                float f = static_cast<float>(asDouble(e.value));
                if (std::isfinite(f))
                    fuzz::check(second.getFloatForKey(e.key, 0.5f) == f, "a single real reads back the same");
                break;
            }
            default: {
                bool b = !e.value.empty() && (e.value[0] & 1);
                fuzz::check(second.getBoolForKey(e.key, !b) == b, "a flag reads back the same");
                break;
            }
        }
    }
    if (!set.empty()) {
        const std::string& gone = set.begin()->first;
        second.deleteValueForKey(gone);
        fuzz::check(!eng::UserDefault(path).hasKey(gone), "a deleted value stays deleted");
    }
    return 0;
}
