// A single-line text-entry box over a nine-slice background, fed by the keyboard when focused.
#pragma once

#include <string>

#include "engine/input/TextInput.h"
#include "engine/widgets/Control.h"

namespace eng {

class ClippingNode;
class EditBox;
class LabelTTF;
class LayerColor;
class Scale9Sprite;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    // The committed text changed by typing (not by setText, not by a composition).
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox* box) = 0;
};

enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class EditBoxInputFlag {
    Password,
    Sensitive,
    InitialCapsWord,
    InitialCapsSentence,
    InitialCapsAllCharacters
};
enum class KeyboardReturnType { Default, Done, Send, Search, Go };

// A tap inside focuses the box (editing begins, the caret at the end; a later tap moves the
// caret); a tap outside, the return key or another box taking the keyboard ends it.
// The text is always well-formed UTF-8 without control characters, and what is typed, committed
// or set goes through one filter: malformed bytes are dropped, the numeric modes keep only their
// ASCII characters (digits; "+-*#" too for phones, "." for decimals), and the maximum length
// counts characters. Editing shows a caret at the insertion point, blinking on the scheduler
// (half a second on, half off, on again at every change). An input method's composition shows
// underlined at the caret, with the caret at the composition's cursor; it is not part of
// getText() until committed, and the editing keys leave the text alone while it shows (they are
// the input method's). Password boxes show one dot per character, the composition's included.
// Text wider than the box scrolls so the caret stays in view and is clipped to the box.
// The delegate is not retained; the box stays alive through its own delegate calls.
class EditBox : public Control, public TextInputReceiver {
public:
    static EditBox* create(const Size& size, Scale9Sprite* background);
    ~EditBox() override;
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

    // Filtered as typed text; editing goes on with the caret at the end.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setFont(const std::string& name, float size);
    void setFontColor(const Color3B& color);
    void setPlaceHolder(const std::string& text);
    void setPlaceholderFontColor(const Color3B& color);
    // Characters; 0 or less: no limit. The text there is cut to it.
    void setMaxLength(int chars);
    int getMaxLength() const { return maxLength_; }
    // The text there is filtered again.
    void setInputMode(EditBoxInputMode mode);
    void setInputFlag(EditBoxInputFlag flag);
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }

    bool isEditing() const { return editing_; }
    void beginEditing();
    void endEditing();
    // What the box shows now: the text with the composition at the caret (dots for passwords),
    // the placeholder when both are empty.
    std::string displayedText() const;
    // The insertion point, in characters of the text.
    int getCaret() const;
    const std::string& getComposition() const { return composition_; }
    int getCompositionCursor() const { return compositionCursor_; }
    // Editing and in the blink's visible half.
    bool isCaretShown() const;
    // The caret's bar in the box's space.
    Rect getCaretRect() const;
    // How far the text is moved left to keep the caret in view, in points.
    float getScroll() const { return scroll_; }

    void insertText(const std::string& utf8) override;
    void setComposition(const std::string& utf8, int cursor) override;
    void editKey(EditKey key) override;
    void textInputTaken() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onExit() override;

private:
    std::string shown(const std::string& text) const;
    void changed(bool textChanged);
    void refresh();
    void blink(float dt);
    void followInputRect();
    void returnPressed();
    void placeCaret(float x);

    Scale9Sprite* background_ = nullptr;
    ClippingNode* clip_ = nullptr;
    LabelTTF* label_ = nullptr;
    LayerColor* caretBar_ = nullptr;
    LayerColor* underline_ = nullptr;
    std::string text_, placeholder_, composition_;
    std::size_t caret_ = 0;  // byte offset into text_, on a character boundary
    int compositionCursor_ = 0;
    float fontSize_ = 0;
    float scroll_ = 0;
    float blinkTime_ = 0;
    Color3B fontColor_ = Color3B::WHITE, placeholderColor_ = Color3B::GRAY;
    int maxLength_ = 0;
    EditBoxInputMode mode_ = EditBoxInputMode::Any;
    bool password_ = false;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    bool editing_ = false;
    bool touchStartedInside_ = false;
};

}  // namespace eng
