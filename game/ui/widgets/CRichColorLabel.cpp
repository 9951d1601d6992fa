// A block of coloured text pieces and embedded nodes.
#include "game/ui/widgets/CRichColorLabel.h"

#include <cmath>
#include <cstring>

#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"

// Lays text pieces and nodes from left to right at a cursor whose y stays 0. A new line is made by
// lifting everything already placed, so the newest line is at the bottom. Markup passes through
// convertMarkup, which cuts it into coloured pieces, addPiece, which turns GBK into UTF-8 where
// asked, and the text AddString, which splits at newlines and hands a label per line to the node
// AddString. Calls keep appending to the current line until Reset clears children, cursor and size
// together.
CRichColorLabel* CRichColorLabel::create(const char* fontName, int fontSize) {
    CRichColorLabel* label = new CRichColorLabel();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->m_strFont = fontName ? fontName : "Arial";
    label->m_nFontSize = fontSize;
    label->setCascadeColorEnabled(true);
    label->setCascadeOpacityEnabled(true);
    label->autorelease();
    return label;
}

void CRichColorLabel::Reset() {
    removeAllChildren();
    m_ptCursor = eng::Point(0, 0);
    setContentSize(eng::Size(0, 0));
}

void CRichColorLabel::AddString(eng::Node* node, int yOffset) {
    if (!node) return;
    node->setAnchorPoint(eng::Point(0, 0));
    node->setPosition(m_ptCursor.x, m_ptCursor.y + yOffset);
    addChild(node);
    m_ptCursor.x += node->getContentSize().width * node->getScaleX();
    eng::Size size = getContentSize();
    float width = std::max(std::trunc(size.width), std::trunc(m_ptCursor.x));
    float height = size.height;
    // Only while the height is still 0 does a node set it; a taller node added later on the line
    // leaves it alone, and AddEnter adds the rest.
    if (height == 0) height = node->getContentSize().height * node->getScaleY();
    setContentSize(eng::Size(width, height));
}

void CRichColorLabel::AddString(const char* text, const eng::Color3B& colour, int size) {
    if (!text || !*text) return;
    std::string s(text);
    bool first = true;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = s.find('\n', start);
        std::string line = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The break comes before each line except the first, so the text joins the line in
        // progress, and a single newline at the very end opens no line: "a\n" adds one label and
        // no break.
        if (!first) AddEnter();
        first = false;
        if (!line.empty()) {
            eng::LabelTTF* label =
                eng::LabelTTF::create(line, m_strFont, static_cast<float>(size > 0 ? size : m_nFontSize));
            if (label) {
                label->setColor(colour);
                AddString(label, 0);
            }
        }
        if (end == std::string::npos) break;
        start = end + 1;
        // "a\n\nb": the empty middle line still takes its own line.
        if (start == s.size()) break;
    }
}

void CRichColorLabel::AddEnter() {
    // The step follows the default font size, even for pieces drawn at a size of their own: size
    // 20 lifts every child by 26 points and adds 26 to the height.
    float step = m_nFontSize * kLineFactor;
    for (eng::Node* child : getChildren()) child->setPositionY(child->getPositionY() + step);
    m_ptCursor.x = 0;
    setContentSize(eng::Size(getContentSize().width, getContentSize().height + step));
}

eng::Color3B CRichColorLabel::ConvertChatColor(const char* hex) {
    if (!hex || std::strlen(hex) != 6) return eng::Color3B(255, 255, 255);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    auto pair = [&](int i) { return static_cast<std::uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])); };
    return eng::Color3B(pair(0), pair(2), pair(4));
}

void CRichColorLabel::addPiece(const std::string& text, const eng::Color3B& colour, bool gbk) {
    if (text.empty()) return;
    if (gbk) {
        std::string utf8 = Charset::convertText(1, text.c_str(), static_cast<long>(text.size()));
        AddString(utf8.c_str(), colour, 0);
    } else {
        AddString(text.c_str(), colour, 0);
    }
}

void CRichColorLabel::convertMarkup(const std::string& markup, bool gbk) {
    static const std::string open = "<font color='#";
    static const std::string mid = "'>";
    static const std::string close = "</font>";
    const eng::Color3B white(255, 255, 255);
    std::string s = markup;
    while (!s.empty()) {
        std::size_t a = s.find(open), b = s.find(mid), e = s.find(close);
        // The first closing quote-bracket must lie exactly 20 characters after the tag's start, 14
        // of opening text and 6 of colour, with a closing tag after it. The first failure ends the
        // loop, and all that is left is shown in white as it stands.
        if (a == std::string::npos || b == std::string::npos || e == std::string::npos ||
            b != a + open.size() + 6 || e < b)
            break;
        if (a > 0) {
            addPiece(s.substr(0, a), white, gbk);
            s.erase(0, a);
        }
        std::string colour = s.substr(open.size(), 6);
        // The plain text before the tag is gone by now, so the tag starts at 0 and is 22
        // characters long. The closing tag is searched again because the erasing has shifted the
        // earlier offsets.
        s.erase(0, open.size() + 6 + mid.size());
        std::size_t end = s.find(close);
        addPiece(s.substr(0, end), ConvertChatColor(colour.c_str()), gbk);
        s.erase(0, end + close.size());
    }
    if (!s.empty()) addPiece(s, white, gbk);
}

void CRichColorLabel::ConvertChatInfo(const char* markup) {
    if (!markup || !*markup) return;
    convertMarkup(markup, true);
}

void CRichColorLabel::ConvertChatInfoUtf8(const char* markup) {
    if (!markup || !*markup) return;
    convertMarkup(markup, false);
}
