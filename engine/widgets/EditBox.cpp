// The text-entry box.
#include "engine/widgets/EditBox.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"

namespace eng {

namespace {
std::size_t charCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool allowed(EditBoxInputMode mode, unsigned char c) {
    bool digit = c >= '0' && c <= '9';
    switch (mode) {
        case EditBoxInputMode::PhoneNumber:
            return digit || c == '+' || c == '-' || c == '*' || c == '#';
        case EditBoxInputMode::Numeric:
            return digit;
        case EditBoxInputMode::Decimal:
            return digit || c == '.';
        default:
            return c != '\n' && c != '\r';
    }
}
}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    EditBox* e = new EditBox();
    if (!e->initWithSizeAndBackgroundSprite(size, background)) {
        delete e;
        return nullptr;
    }
    e->autorelease();
    return e;
}

EditBox::~EditBox() {
    TextInput::detach(this);
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
    if (!Control::init()) return false;
    setContentSize(size);
    if (background) {
        background_ = background;
        background_->setContentSize(size);
        background_->setPosition(Point(size.width / 2, size.height / 2));
        addChild(background_, 0);
    }
    label_ = LabelTTF::create("", "Arial", size.height * 0.6f);
    label_->setAnchorPoint(Point(0, 0.5f));
    label_->setPosition(Point(8, size.height / 2));
    addChild(label_, 1);
    refresh();
    return true;
}

void EditBox::setText(const std::string& text) {
    std::string filtered;
    for (unsigned char c : text)
        if (allowed(mode_, c) || c >= 0x80) filtered += static_cast<char>(c);
    text_ = filtered;
    refresh();
}

void EditBox::setFont(const std::string& name, float size) {
    label_->setFontName(name);
    label_->setFontSize(size);
    refresh();
}

void EditBox::setFontColor(const Color3B& c) {
    fontColor_ = c;
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void EditBox::setPlaceholderFontColor(const Color3B& c) {
    placeholderColor_ = c;
    refresh();
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    password_ = flag == EditBoxInputFlag::Password;
    refresh();
}

std::string EditBox::displayedText() const {
    if (text_.empty()) return placeholder_;
    if (!password_) return text_;
    std::string dots;
    for (std::size_t i = 0; i < charCount(text_); ++i) dots += "\xE2\x97\x8F";  // U+25CF
    return dots;
}

void EditBox::refresh() {
    if (!label_) return;
    label_->setString(displayedText());
    label_->setColor(text_.empty() ? placeholderColor_ : fontColor_);
}

void EditBox::beginEditing() {
    if (editing_) return;
    editing_ = true;
    TextInput::attach(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (!editing_) return;
    editing_ = false;
    TextInput::detach(this);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& utf8) {
    if (!editing_) return;
    if (utf8.find('\n') != std::string::npos || utf8.find('\r') != std::string::npos) {
        retain();
        endEditing();
        if (delegate_) delegate_->editBoxReturn(this);
        release();
        return;
    }
    std::string before = text_;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (i + len > utf8.size()) break;
        bool ok = len > 1 ? (mode_ == EditBoxInputMode::Any || mode_ == EditBoxInputMode::SingleLine ||
                             mode_ == EditBoxInputMode::EmailAddress || mode_ == EditBoxInputMode::Url)
                          : allowed(mode_, c);
        if (ok && (maxLength_ <= 0 || static_cast<int>(charCount(text_)) < maxLength_))
            text_ += utf8.substr(i, len);
        i += len;
    }
    if (text_ != before) {
        refresh();
        if (delegate_) delegate_->editBoxTextChanged(this, text_);
    }
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    refresh();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

bool EditBox::onTouchBegan(Touch* touch, Event*) {
    bool inside = canTakeTouch(touch);
    if (!inside) {
        // A touch elsewhere ends editing but is left to whoever lies there.
        endEditing();
        return false;
    }
    touchStartedInside_ = true;
    return true;
}

void EditBox::onTouchEnded(Touch* touch, Event*) {
    if (touchStartedInside_ && isTouchInside(touch)) beginEditing();
    touchStartedInside_ = false;
}

void EditBox::onExit() {
    endEditing();
    Control::onExit();
}

}  // namespace eng
