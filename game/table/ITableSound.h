// The table scene's sound entry as the card views reach it (the scene implements it).
#pragma once

class ITableSound {
public:
    virtual ~ITableSound() = default;
    // voice -1: the neutral voice.
    virtual void PlayGameSound(const char* name, int voice, bool loop) = 0;
};
