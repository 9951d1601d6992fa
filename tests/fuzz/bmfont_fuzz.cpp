// libFuzzer target: bitmap-font files; a font that reads lays out and draws texts, across lines.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/text/LabelBMFont.h"
#include "tests/fuzz/EngineFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"

// Loads the input as a font and, if it reads, measures a label, changes its text and draws it for
// one frame. Each input uses the same file name, so the configuration cache is purged before
// loading; otherwise an earlier font could be returned.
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
    if (config) {
        eng::LabelBMFont* label = eng::LabelBMFont::create("0123456789 +-:/.,%\nABCabc\n\xe4\xb8\x80", file);
        fuzz::check(label != nullptr, "a font that reads makes labels");
        eng::Size s = label->getContentSize();
        fuzz::check(s.width >= 0, "a label is not of negative width");
        // The text goes from several lines to none, then to one with an empty line in the middle,
        // so the layout is rebuilt each time.
        label->setString("");
        label->setString("99\n\n9");
        fuzz::show(label, 1, 0);
    }
    eng::BMFontConfiguration::purgeCache();
    fuzz::endFrame();
    return 0;
}
