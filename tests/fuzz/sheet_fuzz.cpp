// libFuzzer target: sprite sheets; every frame a sheet adds lies within its texture and draws.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/resources/Plist.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "tests/fuzz/EngineFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"

// Each input is the raw text of one sheet, loaded through the shared cache against a fixed 64 by
// 48 picture; a sheet the cache refuses ends the run without a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startEngine();
    static const std::string texture = fuzz::writePicture("sheet.png", 64, 48);
    const std::string sheet = fuzz::scratchFile("sheet.plist");
    fuzz::check(fuzz::writeFile(sheet, data, size), "the sheet is written");
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    if (cache->addSpriteFramesWithFile(sheet, texture)) {
        // The same bytes are parsed again here to learn the frame names to look up in the cache.
        eng::PlistValue root =
            eng::PlistReader::parse(std::string(reinterpret_cast<const char*>(data), size));
        int shown = 0;
        for (const auto& entry : root["frames"].dict()) {
            if (!cache->hasFrame(entry.first)) continue;
            eng::SpriteFrame* frame = cache->spriteFrameByName(entry.first);
            const eng::Rect& r = frame->getRectInPixels();
            eng::Texture2D* t = frame->getTexture();
            // The texture is tested before its size is read. On the 64 by 48 picture, a rectangle
            // from x 60 to 70 fails because 70 exceeds 64.
            fuzz::check(t && r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= t->pixelsWide() &&
                            r.getMaxY() <= t->pixelsHigh(),
                        "a frame lies within its texture");
            // Every frame is checked, but only the first four are drawn, which bounds the drawing
            // per input.
            if (shown++ < 4) fuzz::show(eng::Sprite::createWithSpriteFrame(frame), 1, 0);
        }
        // The cache outlives this call, so frames left in it could answer for a later input's
        // names.
        cache->removeSpriteFramesFromFile(sheet);
    }
    fuzz::endFrame();
    return 0;
}
