// Which of SDL's renderers draws a window: the accelerated (OpenGL) one on a real graphics card, SDL's
// software renderer where OpenGL would draw on the processor anyway (llvmpipe, softpipe) or is missing.
#pragma once

#include <string>

namespace eng {

enum class RendererChoice {
    Auto,         // decided by asking OpenGL which renderer it has
    Accelerated,  // SDL's accelerated renderer (software only when SDL has none)
    Software,     // SDL's software renderer, presenting through the window surface
};

// "auto", "accelerated", "software" (as settings and command lines spell them); false for anything else.
bool parseRendererChoice(const std::string& text, RendererChoice* choice);
const char* rendererChoiceName(RendererChoice choice);

// OpenGL's renderer string (GL_RENDERER), from a hidden window and a context made for the question and
// destroyed before the answer; empty when there is no OpenGL (or no answer within ten seconds). Asked in a
// child process while SDL's video is not up in this one, since OpenGL drivers keep their threads until the
// display connection closes and their libraries (tens of megabytes) for the rest of the process; asked here
// otherwise.
std::string probeOpenGLRenderer();

// True when OpenGL would draw on the processor: no OpenGL at all (an empty renderer string), or one of
// Mesa's software rasterisers (llvmpipe, softpipe, swrast) or another named as software.
bool drawsOnProcessor(const std::string& glRenderer);

}  // namespace eng
