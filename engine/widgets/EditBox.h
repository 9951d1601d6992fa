// A single-line text-entry box over a nine-slice background, fed by SDL text input when focused.
#pragma once

#include <string>

#include "engine/input/TextInput.h"
#include "engine/widgets/Control.h"

namespace eng {

class EditBox;
class LabelTTF;
class Scale9Sprite;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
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

// A touch inside focuses the box (editing begins); a touch outside, or the return key, ends it.
// Typed text is inserted as UTF-8; the maximum length counts characters, not bytes; the phone
// and numeric modes keep only digits (and "+-*#" for phones, "." for decimals); new lines are
// never inserted. Password boxes show one dot per character. The delegate is not retained.
class EditBox : public Control, public TextInputReceiver {
public:
    static EditBox* create(const Size& size, Scale9Sprite* background);
    ~EditBox() override;
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setFont(const std::string& name, float size);
    void setFontColor(const Color3B& color);
    void setPlaceHolder(const std::string& text);
    void setPlaceholderFontColor(const Color3B& color);
    void setMaxLength(int chars) { maxLength_ = chars; }
    void setInputMode(EditBoxInputMode mode) { mode_ = mode; }
    void setInputFlag(EditBoxInputFlag flag);
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }

    bool isEditing() const { return editing_; }
    void beginEditing();
    void endEditing();
    // What the box shows now (dots for passwords, the placeholder when empty).
    std::string displayedText() const;

    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onExit() override;

private:
    void refresh();
    Scale9Sprite* background_ = nullptr;
    LabelTTF* label_ = nullptr;
    std::string text_, placeholder_;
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
