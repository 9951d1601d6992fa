// Damaged resource files (property lists, bitmap fonts, pictures) give errors, never crashes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/Animation.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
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

// A screen asks the loaders whether its files loaded: a sheet cut short answers false and is not there; an
// animation file answers false when it cannot be read, its sheet does not load or an animation has no frame
// it can show, and adds what it could all the same.
TEST_F(Readers, LoadersAnswerWhetherTheFileLoaded) {
    writePicture("pic.png", 64, 64);
    writeText("s.plist", kSheet);
    writeText("cut.plist", kSheet.substr(0, kSheet.size() / 2));
    LogCapture log;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->addSpriteFramesWithFile("s.plist"));
    EXPECT_TRUE(frames->isSheetLoaded("s.plist"));
    EXPECT_FALSE(frames->addSpriteFramesWithFile("cut.plist"));
    EXPECT_FALSE(frames->isSheetLoaded("cut.plist"));
    EXPECT_TRUE(log.contains("cut.plist"));
    frames->removeSpriteFramesFromFile("s.plist");
    EXPECT_FALSE(frames->isSheetLoaded("s.plist"));

    auto animations = [](const std::string& sheet, const std::string& body) {
        return "<plist><dict><key>animations</key><dict>" + body +
               "</dict><key>properties</key><dict><key>spritesheets</key><array><string>" + sheet +
               "</string></array></dict></dict></plist>";
    };
    auto one = [](const std::string& name, const std::string& frame) {
        return "<key>" + name + "</key><dict><key>frames</key><array><dict><key>spriteframe</key><string>" +
               frame + "</string></dict></array></dict>";
    };
    const struct {
        const char* what;
        std::string file;
        bool whole;
        bool madeA;  // the animation "a" was added
    } cases[] = {
        {"whole", animations("s.plist", one("a", "a")), true, true},
        {"one animation of two without a frame", animations("s.plist", one("a", "a") + one("b", "gone")),
         false, true},
        {"its sheet cut short", animations("cut.plist", one("a", "gone")), false, false},
        {"cut short", animations("s.plist", one("a", "a")).substr(0, 60), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationCache::destroyInstance();
        writeText("a.plist", c.file);
        EXPECT_EQ(AnimationCache::getInstance()->addAnimationsWithFile("a.plist"), c.whole);
        EXPECT_EQ(AnimationCache::getInstance()->animationByName("a") != nullptr, c.madeA);
    }
    AnimationCache::destroyInstance();
}

// Numbers beyond sensible bounds are refused as the font is read: the common line refuses the
// font, a glyph, page or kerning line is left out; the log names the file, the line and the field.
TEST_F(Readers, BitmapFontFieldsOutOfRangeAreRefused) {
    writePicture("pic.png", 64, 64);
    const std::string page = "page id=0 file=\"pic.png\"\n";
    const std::string glyph =
        "char id=49 x=0 y=0 width=20 height=30 xoffset=1 yoffset=2 xadvance=22 page=0\n";
    struct Case {
        const char* name;
        std::string font;
        bool loads;
        float width;  // of "11", in font pixels (the content scale is 1 here)
        const char* logged;
    };
    const Case cases[] = {
        {"sound", "common lineHeight=40 base=30\n" + page + glyph + "kerning first=49 second=49 amount=-2\n",
         true, 42, nullptr},
        {"huge line height", "common lineHeight=2147483647 base=30\n" + page + glyph, false, 0,
         "line 1: lineHeight=2147483647 is out of range"},
        {"line height past long", "common lineHeight=99999999999999999999 base=3\n" + page + glyph, false, 0,
         "lineHeight=99999999999999999999 is out of range"},
        {"negative line height", "common lineHeight=-40 base=30\n" + page + glyph, false, 0,
         "lineHeight=-40"},
        {"page id out of range", "common lineHeight=40 base=30\npage id=64 file=\"pic.png\"\n" + glyph, false,
         0, "refused 1 line(s) with values out of range, the first at line 2 (id=64)"},
        {"huge glyph", "common lineHeight=40 base=30\n" + page + "char id=49 width=100000 height=30 page=0\n",
         true, 0, "the first at line 3 (width=100000)"},
        {"glyph offset not a number",
         "common lineHeight=40 base=30\n" + page + glyph +
             "char id=50 width=20 height=30 yoffset=-2147483648x page=0\n",
         true, 44, "(yoffset=-2147483648x)"},
        {"glyph on a page past the last",
         "common lineHeight=40 base=30\n" + page + "char id=49 width=20 height=30 xadvance=22 page=99\n",
         true, 0, "(page=99)"},
        {"huge kerning",
         "common lineHeight=40 base=30\n" + page + glyph + "kerning first=49 second=49 amount=2147483647\n",
         true, 44, "(amount=2147483647)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".fnt";
        writeText(file, c.font);
        LogCapture log;
        LabelBMFont* label = LabelBMFont::create("11\n1\n1", file);
        EXPECT_EQ(label != nullptr, c.loads);
        if (label) {
            EXPECT_FLOAT_EQ(label->getContentSize().width, c.width);
            EXPECT_FLOAT_EQ(label->getContentSize().height, 120);
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains("bitmap font " + file + ": "));
            EXPECT_TRUE(log.contains(c.logged));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

std::uint32_t crc32Of(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string be(std::uint32_t v, int n) {
    std::string out;
    for (int i = n - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A PNG of a few dozen bytes whose header claims w x h pixels (RGBA, 8 bits); its one data chunk
// is a stored zlib block of a single byte, far short of the pixels.
std::string claimingPng(std::uint32_t w, std::uint32_t h) {
    auto chunk = [](const std::string& kind, const std::string& body) {
        return be(static_cast<std::uint32_t>(body.size()), 4) + kind + body + be(crc32Of(kind + body), 4);
    };
    const std::string ihdr = be(w, 4) + be(h, 4) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string idat("\x78\x01\x01\x01\x00\xfe\xff\x00\x00\x01\x00\x01", 12);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) +
           chunk("IEND", "");
}

// A JPEG of a few dozen bytes: a frame header claiming w x h (one component) and a scan header.
std::string claimingJpeg(std::uint32_t w, std::uint32_t h) {
    return std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08", 7) + be(h, 2) + be(w, 2) +
           std::string("\x01\x01\x11\x00\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\x34\xFF\xD9", 18);
}

// The largest single request made through SDL's allocator, which the picture decoder uses for
// its surface; counted while a test runs a decode.
std::atomic<std::size_t> g_largestRequest{0};
SDL_malloc_func g_malloc;
SDL_calloc_func g_calloc;
SDL_realloc_func g_realloc;
SDL_free_func g_free;

void noteRequest(std::size_t n) {
    std::size_t seen = g_largestRequest.load();
    while (n > seen && !g_largestRequest.compare_exchange_weak(seen, n)) {
    }
}

class CountedSdlAllocations {
public:
    CountedSdlAllocations() {
        SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
        g_largestRequest = 0;
        SDL_SetMemoryFunctions(
            [](std::size_t n) {
                noteRequest(n);
                return g_malloc(n);
            },
            [](std::size_t k, std::size_t n) {
                noteRequest(k * n);
                return g_calloc(k, n);
            },
            [](void* p, std::size_t n) {
                noteRequest(n);
                return g_realloc(p, n);
            },
            [](void* p) { g_free(p); });
    }
    ~CountedSdlAllocations() { SDL_SetMemoryFunctions(g_malloc, g_calloc, g_realloc, g_free); }
    std::size_t largest() const { return g_largestRequest.load(); }
};

// A picture whose header claims more than the renderer takes is refused before anything the size of
// its pixels is allocated, and the log says why; sheets (".pvr.ccz" names) alike.
TEST_F(Readers, PicturesClaimingHugeSizesAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"huge.png", claimingPng(20000, 20000)},
        {"huge.jpg", claimingJpeg(20000, 20000)},
        {"wide.png", claimingPng(kMaxPictureSide + 1, 1)},
        {"over-budget.png", claimingPng(kMaxPictureSide, kMaxPicturePixels / kMaxPictureSide + 1)},
        {"empty-sized.png", claimingPng(0, 5)},
        {"sheet.pvr.ccz", claimingPng(20000, 20000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.bytes.size(), 100u);
        writeText(c.name, c.bytes);
        LogCapture log;
        CountedSdlAllocations counted;
        EXPECT_EQ(director->getTextureCache()->addImage(c.name), nullptr);
        EXPECT_LT(counted.largest(), 1u << 20);
        EXPECT_EQ(log.count(std::string("image ") + c.name + ": refused"), 1);
        EXPECT_EQ(Texture2D::createWithImageData(std::vector<unsigned char>(c.bytes.begin(), c.bytes.end())),
                  nullptr);
        EXPECT_LT(counted.largest(), 1u << 20);
    }
    // Within the limits a picture still decodes.
    writePicture("fine.png", 300, 200);
    LogCapture log;
    Texture2D* fine = director->getTextureCache()->addImage("fine.png");
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->pixelsWide(), 300);
    EXPECT_FALSE(log.contains("refused"));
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
