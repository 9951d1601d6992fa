// Damaged resource files (property lists, bitmap fonts, pictures) give errors, never crashes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/Animation.h"
#include "engine/resources/Plist.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/text/LabelBMFont.h"
#include "tests/engine/RenderFixture.h"

namespace {

using namespace eng;

const std::string kSheet =
    "<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{0,0},{32,32}}</string>"
    "</dict></dict><key>metadata</key><dict><key>textureFileName</key><string>pic.png</string></dict></dict>"
    "</plist>";
const std::string kFont =
    "common lineHeight=40 base=30\npage id=0 file=\"pic.png\"\nchar id=49 x=0 y=0 width=20 height=30 "
    "xoffset=1 yoffset=2 xadvance=22 page=0\nkerning first=49 second=49 amount=-2\n";

// Flips, cuts and duplicates random bytes; seeded, so a failure replays.
std::string damage(const std::string& text) {
    std::string s = text;
    int edits = 1 + static_cast<int>(lrand48() % 8);
    for (int i = 0; i < edits && !s.empty(); ++i) {
        std::size_t at = static_cast<std::size_t>(lrand48()) % s.size();
        switch (lrand48() % 4) {
            case 0:
                s[at] = static_cast<char>(lrand48() % 256);
                break;
            case 1:
                s.erase(at, static_cast<std::size_t>(lrand48() % 16));
                break;
            case 2:
                s.insert(at, s.substr(at, static_cast<std::size_t>(lrand48() % 24)));
                break;
            default:
                s.resize(at);
                break;
        }
    }
    return s;
}

class Readers : public engtest::RenderFixture {};

TEST_F(Readers, DamagedSheetsFontsAndParticleFilesNeverCrash) {
    writePicture("pic.png", 64, 64);
    LogCapture quiet;  // the readers log every damaged file
    srand48(20261227);
    for (int round = 0; round < 150; ++round) {
        writeText("s.plist", damage(kSheet));
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("s.plist");
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("s.plist");
        writeText("f" + std::to_string(round) + ".fnt", damage(kFont));
        if (LabelBMFont* l = LabelBMFont::create("1\n11", "f" + std::to_string(round) + ".fnt")) {
            EXPECT_GE(l->getContentSize().width, 0);
        }
        writeText("p.plist", damage("<plist><dict><key>maxParticles</key><integer>99999999999</integer>"
                                    "<key>particleLifespan</key><real>0</real><key>duration</key><real>-1"
                                    "</real></dict></plist>"));
        if (ParticleSystem* p = ParticleSystem::create("p.plist")) {
            p->update(0.1f);
            EXPECT_LE(p->getTotalParticles(), 100000u);
        }
        writeText("a.plist",
                  damage("<plist><dict><key>animations</key><dict><key>x</key><dict><key>frames"
                         "</key><array><dict><key>spriteframe</key><string>a</string></dict></array>"
                         "<key>loops</key><integer>-5</integer></dict></dict></dict></plist>"));
        AnimationCache::getInstance()->addAnimationsWithFile("a.plist");
    }
    writeText("bad.png", "not a picture");
    EXPECT_EQ(Sprite::create("bad.png"), nullptr);
    EXPECT_TRUE(quiet.contains("bad.png"));
}

TEST_F(Readers, PlistValuesOfTheWrongKindReadAsDefaults) {
    PlistValue v =
        PlistReader::parse("<plist><dict><key>n</key><string>12</string><key>d</key><array/></dict></plist>");
    EXPECT_EQ(v["n"].asInt(), 12);
    EXPECT_EQ(v["d"]["x"].asInt(7), 7);
    EXPECT_EQ(v["missing"].at(3).asString("z"), "z");
    std::string deep;
    for (int i = 0; i < 500; ++i) deep += "<array>";
    EXPECT_NO_FATAL_FAILURE(PlistReader::parse("<plist>" + deep + "</plist>"));
    EXPECT_EQ(parseRect("{{1,2},{3}}"), Rect());
    EXPECT_EQ(parseRect("{{1,-2},{3,4.5}}"), Rect(1, -2, 3, 4.5f));
}

}  // namespace
