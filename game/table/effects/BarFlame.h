// The flame that burns at the filled end of a stamina bar while the stamina is short.
#pragma once

class CProcess;
namespace eng {
class Node;
}

// Shows (on) or hides the flame of `bar`, a child of `parent` with its anchor at its middle along x: made
// once as the parent's child `tag` at z-order `z`, then moved to the end of the bar's target value.
void ShowBarFlame(eng::Node* parent, CProcess* bar, int tag, int z, bool on);
