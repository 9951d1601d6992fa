// Text labels drawn with the TrueType font: wrapping, alignment, cached texture.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Metrics are those of the one installed font at the integer size, so they are the same on every
// run. With dimensions of width 0 the text is one line per '\n'; with a width it wraps there
// (between words, and between any two CJK characters); a height of 0 takes the text's height.
// The texture is made again only when the text or its style changes.
class LabelTTF : public Sprite {
public:
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);
    ~LabelTTF() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name) { fontName_ = name; }
    void setFontSize(float size);
    void setHorizontalAlignment(TextHAlignment a);

    // The wrapped lines as laid out now.
    const std::vector<std::string>& lines() const { return lines_; }
    // Width of a text on one line at a size, in points (layouts measure before they place).
    static float measureWidth(const std::string& text, float fontSize);
    static float lineHeight(float fontSize);

    void draw(RenderContext& context) override;
    std::string describe() const override;

private:
    void layout();
    void renderTexture();

    std::string text_;
    std::string fontName_ = "Arial";
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    bool textureDirty_ = true;
};

// Splits UTF-8 text into lines no wider than maxWidth (0: only at line breaks: '\n', "\r\n" or a lone
// '\r') with a width function.
std::vector<std::string> wrapText(const std::string& text, float maxWidth,
                                  float (*width)(const std::string&, void*), void* context);

}  // namespace eng
