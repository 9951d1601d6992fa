// A filled rectangle with a closed outline, drawn at the size given to it whatever the layer's
// own size.
#pragma once

#include "engine/scene/Layer.h"

class RectLayer : public eng::Layer {
public:
    static RectLayer* create(float width, float height, float lineWidth, const eng::Color4B& fill,
                             const eng::Color4B& outline);
    void set(float lineWidth, const eng::Color4B& fill, const eng::Color4B& outline);
    eng::Size GetSize() const { return eng::Size(m_fWidth, m_fHeight); }
    float GetLineWidth() const { return m_fLineWidth; }
    const eng::Color4B& GetFillColor() const { return m_cFill; }
    const eng::Color4B& GetOutlineColor() const { return m_cOutline; }
    void draw(eng::RenderContext& context) override;

protected:
    float m_fWidth = 0, m_fHeight = 0, m_fLineWidth = 1;
    eng::Color4B m_cFill, m_cOutline;
};
