// The short message bubble of every screen: one per parent (tag 1003), centred, pops in and is
// removed after its duration (0 or less: stays until dismissed or replaced).
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class Toast : public eng::Sprite {
public:
    enum { kTagBackground = 1, kTagLabel = 2 };

    // Replaces the parent's earlier toast at once. Null text shows an empty toast.
    static Toast* show(const char* text, float seconds, eng::Node* parent);
    static void dismiss(eng::Node* parent);
    static Toast* create(const char* text, float seconds);
    static Toast* create(float seconds);
    bool init(const char* text, float seconds);

    virtual void show();
    float getDuration() const { return m_fDuration; }
    void setDuration(float seconds) { m_fDuration = seconds; }
    std::string getText() const;

private:
    using eng::Sprite::init;
    float m_fDuration = 0;
};
