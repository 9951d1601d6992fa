// A block of text pieces, each with its own colour, and embedded nodes, laid on lines that grow
// upward (a new line is added at the bottom); reads the chat colour markup
// "<font color='#RRGGBB'>...</font>".
#pragma once

#include <string>

#include "engine/scene/Node.h"

class CRichColorLabel : public eng::Node {
public:
    static constexpr float kLineFactor = 1.3f;

    static CRichColorLabel* create(const char* fontName, int fontSize);

    virtual void Reset();
    // The node sits with its lower-left corner at the cursor, lifted by yOffset.
    virtual void AddString(eng::Node* node, int yOffset);
    // UTF-8 text; "\n" starts a new line; size 0 or below takes the default size.
    virtual void AddString(const char* text, const eng::Color3B& colour, int size);
    virtual void AddEnter();
    // GBK text with colour markup; a malformed tag shows as plain text.
    virtual void ConvertChatInfo(const char* markup);
    // The same markup over UTF-8 text (texts the session already converted).
    void ConvertChatInfoUtf8(const char* markup);

    // Exactly six hex digits give that colour (a non-hex digit counts 0); anything else white.
    static eng::Color3B ConvertChatColor(const char* hex);

    const std::string& getFontName() const { return m_strFont; }
    int getFontSize() const { return m_nFontSize; }
    eng::Point getCursor() const { return m_ptCursor; }

protected:
    void convertMarkup(const std::string& markup, bool gbk);
    void addPiece(const std::string& text, const eng::Color3B& colour, bool gbk);

    std::string m_strFont;
    int m_nFontSize = 0;
    eng::Point m_ptCursor;
};
