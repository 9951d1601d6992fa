// What the legacy result and supply layers report of the user's choice: the legacy table and the rest scene
// implement it, each only the operations it answers.
#pragma once

class CbResultLayerListener {
public:
    virtual ~CbResultLayerListener() = default;
    // Leave the room.
    virtual void onResultBack() {}
    // Buy stamina.
    virtual void onResultAddHp() {}
    // Play on.
    virtual void onResultNext() {}
    // The own figures changed: show them again.
    virtual void onResultUpdate() {}
};
