// A number drawn from equal cells of one strip picture: cells 0-9 are the digits, 10-13 the
// signs + - * /.
#pragma once

#include "engine/scene/Sprite.h"

class CSprNumber : public eng::Sprite {
public:
    static constexpr int kTextLimit = 128;

    // The strip is an image file or an atlas frame. Null when the picture is missing or cells < 1.
    static CSprNumber* create(const char* imageFile, int cells);
    static CSprNumber* createWithSpriteFrameName(const char* frameName, int cells);

    // A space leaves its cell empty, as does a character with no cell in the strip. Text beyond
    // 127 characters is cut.
    void SetNumber(const char* text);
    // "+%d" for a positive value with sign, else "%d".
    void SetNumber(int value, bool sign);
    // Copies the text into out (kTextLimit bytes) when given; answers it read as a decimal number.
    int GetNumber(char* out);

    float GetCellWidth() const { return m_rcStrip.size.width / m_nCells; }
    const std::string& GetText() const { return m_strText; }

protected:
    CSprNumber(const std::string& strip, int cells, const eng::Rect& rect, bool fromAtlas);
    bool init() override;
    eng::Sprite* makeCell(int cell);

    std::string m_strText = "0";
    std::string m_strStrip;
    int m_nCells;
    eng::Rect m_rcStrip;  // points, in the strip's texture
    bool m_bFromAtlas;
};
