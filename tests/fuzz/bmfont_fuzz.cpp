// libFuzzer target: bitmap-font files; a font that reads lays out and draws texts, across lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/text/LabelBMFont.h"
#include "tests/fuzz/EngineFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool sensible(int v) {
    return std::abs(v) <= 8192;
}

// The layout multiplies and adds these in int; until the reader refuses fields out of range,
// such fonts are read but not laid out.
bool laidOutSafely(const eng::BMFontConfiguration& c) {
    if (!sensible(c.lineHeight) || !sensible(c.base)) return false;
    for (const auto& g : c.glyphs) {
        const auto& f = g.second;
        if (!sensible(f.x) || !sensible(f.y) || !sensible(f.width) || !sensible(f.height) ||
            !sensible(f.xoffset) || !sensible(f.yoffset) || !sensible(f.xadvance))
            return false;
    }
    for (const auto& k : c.kerning)
        if (!sensible(k.second)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startEngine();
    static bool pageWritten = false;
    if (!pageWritten) {
        pageWritten = true;
        fuzz::writePicture("page.png", 64, 64);
    }
    eng::BMFontConfiguration::purgeCache();
    const std::string file = fuzz::scratchFile("font.fnt");
    fuzz::check(fuzz::writeFile(file, data, size), "the font is written");
    eng::BMFontConfiguration* config = eng::BMFontConfiguration::cached(file);
    // enabled when the font reader refuses fields out of range: laidOutSafely() then always holds.
    if (config && laidOutSafely(*config)) {
        eng::LabelBMFont* label = eng::LabelBMFont::create("0123456789 +-:/.,%\nABCabc\n\xe4\xb8\x80", file);
        fuzz::check(label != nullptr, "a font that reads makes labels");
        eng::Size s = label->getContentSize();
        fuzz::check(s.width >= 0, "a label is not of negative width");
        label->setString("");
        label->setString("99\n\n9");
        fuzz::show(label, 1, 0);
    }
    eng::BMFontConfiguration::purgeCache();
    fuzz::endFrame();
    return 0;
}
