// The renderer a window gets: which OpenGL renderers draw on the processor, and how the choice is spelt.
#include <gtest/gtest.h>

#include "engine/render/RendererChoice.h"

namespace {

using eng::RendererChoice;

// A name that wraps another in brackets is judged by the inner one: zink over llvmpipe draws on
// the processor, while virgl over an Intel chip does not. The AMD entry mentions LLVM too, so a
// match on that word alone would fail here.
TEST(RendererChoice, OpenGLRenderersThatDrawOnTheProcessor) {
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"", true},  // no OpenGL at all
        {"   ", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"AMD Radeon RX 6700 XT (navi22, LLVM 15.0.7, DRM 3.49, 6.1.0-13-amd64)", false},
        {"virgl (Mesa Intel(R) Xe Graphics)", false},
        {"D3D12 (NVIDIA GeForce RTX 3060)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::drawsOnProcessor(c.renderer), c.software) << '"' << c.renderer << '"';
}

TEST(RendererChoice, SpeltAsSettingsAndOptionsSpellIt) {
    for (RendererChoice c : {RendererChoice::Auto, RendererChoice::Accelerated, RendererChoice::Software}) {
        // Starts at a value other than c, so a parser that returned true without writing its
        // result would be caught.
        RendererChoice read = c == RendererChoice::Auto ? RendererChoice::Software : RendererChoice::Auto;
        EXPECT_TRUE(eng::parseRendererChoice(eng::rendererChoiceName(c), &read));
        EXPECT_EQ(read, c);
    }
    RendererChoice untouched = RendererChoice::Software;
    for (const char* bad : {"", "Software", "gl", "software ", "opengl"}) {
        // Matching is exact: a capital letter, a trailing space or an empty string is refused, and
        // a refusal must leave the caller's value alone.
        EXPECT_FALSE(eng::parseRendererChoice(bad, &untouched)) << bad;
        EXPECT_EQ(untouched, RendererChoice::Software);
    }
}

}  // namespace
