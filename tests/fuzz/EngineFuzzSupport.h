// The engine as the resource fuzz targets need it: a small headless view whose resources are the scratch
// folder.
#pragma once

#include <string>

namespace eng {
class Node;
}

namespace fuzz {

// Once per process: SDL's dummy drivers, a headless 64 x 64 view, the scratch folder as the
// resource root and the log silenced (every damaged input logs).
void startEngine();
// The end of a frame: what the input's objects left to the autorelease pool goes.
void endFrame();
// Shows the node alone in a new scene for that many frames of dt seconds (updates and drawing).
void show(eng::Node* node, int frames, float dt);
// A w x h opaque picture written as PNG into the scratch folder under the name; its path.
std::string writePicture(const std::string& name, int w, int h);

}  // namespace fuzz
