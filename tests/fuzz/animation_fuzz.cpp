// libFuzzer target: animation files; every animation kept has frames, and plays on a sprite.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/resources/Animation.h"
#include "engine/resources/Plist.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "tests/fuzz/EngineFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The sheet the seeds' animations take their frames from: a0 .. a3.
const char kSheet[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
    "<key>a0</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict>"
    "<key>a1</key><dict><key>frame</key><string>{{16,0},{16,16}}</string></dict>"
    "<key>a2</key><dict><key>frame</key><string>{{0,16},{16,16}}</string></dict>"
    "<key>a3</key><dict><key>frame</key><string>{{16,16},{16,16}}</string></dict>"
    "</dict><key>metadata</key><dict><key>textureFileName</key><string>anim_sheet.png</string></dict>"
    "</dict></plist>\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startEngine();
    static bool sheetWritten = false;
    if (!sheetWritten) {
        sheetWritten = true;
        // Four 16 x 16 frames in a 2 x 2 grid cover this picture exactly. It is written once
        // because this target does not empty the scratch folder between inputs.
        fuzz::writePicture("anim_sheet.png", 32, 32);
        fuzz::check(fuzz::writeFile(fuzz::scratchFile("anim_sheet.plist"), kSheet), "the sheet is written");
    }
    // Loaded for every input, since the frame cache is destroyed at the end of each, and before
    // the animations that refer to its frames.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("anim_sheet.plist");
    const std::string file = fuzz::scratchFile("animations.plist");
    fuzz::check(fuzz::writeFile(file, data, size), "the animations are written");
    eng::AnimationCache* cache = eng::AnimationCache::getInstance();
    if (cache->addAnimationsWithFile(file)) {
        // The same bytes are parsed a second time only to learn the names to ask the cache for; a
        // name it did not keep gives null and is skipped.
        eng::PlistValue root =
            eng::PlistReader::parse(std::string(reinterpret_cast<const char*>(data), size));
        int played = 0;
        for (const auto& entry : root["animations"].dict()) {
            eng::Animation* a = cache->animationByName(entry.first);
            if (!a) continue;
            fuzz::check(a->frameCount() > 0, "a kept animation has frames");
            for (size_t i = 0; i < a->frameCount(); ++i)
                fuzz::check(a->frameAt(i) != nullptr, "frames are there");
            // Only the first three animations are played, which bounds the time per input; the
            // others still have their frames checked above.
            if (played++ >= 3) continue;
            eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(a->frameAt(0));
            eng::Animate* animate = eng::Animate::create(a);
            animate->startWithTarget(sprite);
            // The action is driven by hand, without the director. The last step, 1.0, is the
            // boundary where a frame index worked out from the time could land one past the end.
            for (float t : {0.0f, 0.3f, 0.99f, 1.0f}) animate->update(t);
            animate->stop();
        }
    }
    // Both caches go, so no animation or frame of this input can answer a lookup made for the next
    // one.
    eng::AnimationCache::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    fuzz::endFrame();
    return 0;
}
