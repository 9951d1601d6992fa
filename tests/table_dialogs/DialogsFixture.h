// Fixture of the seat head, tip and table dialog tests: the headless director with the sheets
// those widgets draw from.
#pragma once

#include <string>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "tests/table_coach/CoachFixture.h"

namespace dialogstest {

class DialogsFixture : public coachtest::CoachFixture {
protected:
    void SetUp() override {
        CoachFixture::SetUp();
        eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
        for (const char* sheet : {"role.plist", "worthtitle.plist", "number.plist", "frame.plist",
                                  "top.plist", "g_game_result.plist"})
            frames->addSpriteFramesWithFile(sheet);
    }

    // The frame a sprite shows, as its description names it.
    static bool shows(eng::Node* node, const std::string& frame) {
        auto* s = dynamic_cast<eng::Sprite*>(node);
        return s && s->describe().find("\"" + frame + "\"") != std::string::npos;
    }
};

}  // namespace dialogstest
