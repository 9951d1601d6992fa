// A filled rectangle with a closed outline.
#include "game/ui/widgets/RectLayer.h"

#include <vector>

#include "engine/render/RenderContext.h"

// Draws a filled rectangle and its outline from the layer's origin, using the stored size, line
// width and colours. The size is given at creation; set can change the rest later, and draw reads
// the members on each call.
RectLayer* RectLayer::create(float width, float height, float lineWidth, const eng::Color4B& fill,
                             const eng::Color4B& outline) {
    RectLayer* r = new RectLayer();
    if (!r->init()) {
        delete r;
        return nullptr;
    }
    r->m_fWidth = width;
    r->m_fHeight = height;
    r->set(lineWidth, fill, outline);
    r->autorelease();
    return r;
}

void RectLayer::set(float lineWidth, const eng::Color4B& fill, const eng::Color4B& outline) {
    m_fLineWidth = lineWidth;
    m_cFill = fill;
    m_cOutline = outline;
}

// Maps a channel from 0..255 to 0..1, so 51 becomes 0.2.
static eng::Color4F toFloat(const eng::Color4B& c) {
    return eng::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

void RectLayer::draw(eng::RenderContext& context) {
    // The corners run round the edge in order and the first is not repeated, since the outline is
    // closed by the flag.
    std::vector<eng::Point> corners = {eng::Point(0, 0), eng::Point(0, m_fHeight),
                                       eng::Point(m_fWidth, m_fHeight), eng::Point(m_fWidth, 0)};
    context.fillPolygon(corners, toFloat(m_cFill));
    context.drawPolyline(corners, true, m_fLineWidth, toFloat(m_cOutline));
}
