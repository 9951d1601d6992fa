// The text-entry box.
#include "engine/widgets/EditBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/director/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/Utf8.h"

namespace eng {

namespace {

// Lets the player type, compose and edit one line of text, and draws it with a caret, an underline
// for the composition and a scroll offset. Text set or typed passes the filter into the stored
// string, then one shared step restarts the blink, lays everything out again and, for typed
// changes, tells the delegate. The caret is a byte offset on a character boundary, so the boundary
// helpers move it and widths are measured on prefixes cut there. Beginning and ending are a pair:
// they attach and detach the keyboard, start and stop the blink, and drop a pending composition.
constexpr float kPadding = 8;       // between the frame and the text
constexpr float kBlinkHalf = 0.5f;  // seconds on, then as long off
constexpr int kNoLimit = std::numeric_limits<int>::max();
const char kDot[] = "\xE2\x97\x8F";  // U+25CF, one per character of a password

// Whether a mode takes the well-formed character of `len` bytes at s[i].
bool takes(EditBoxInputMode mode, const std::string& s, std::size_t i, std::size_t len) {
    // Each character is judged alone, without its neighbours: a phone box turns "+49 30-1" into
    // "+4930-1", and a decimal box takes "1.2.3" whole.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (len > 1)
        return mode != EditBoxInputMode::Numeric && mode != EditBoxInputMode::Decimal &&
               mode != EditBoxInputMode::PhoneNumber;
    if (c < 0x20 || c == 0x7F) return false;  // controls, new lines among them: never in one line
    bool digit = c >= '0' && c <= '9';
    switch (mode) {
        case EditBoxInputMode::PhoneNumber:
            return digit || c == '+' || c == '-' || c == '*' || c == '#';
        case EditBoxInputMode::Numeric:
            return digit;
        case EditBoxInputMode::Decimal:
            return digit || c == '.';
        default:
            return true;
    }
}

// Steps over UTF-8 continuation bytes (10xxxxxx) to a lead byte. In "a€", whose second character
// fills bytes 1 to 3, offset 4 goes back to 1. At 0 it stays, so Backspace there erases nothing.
std::size_t previousBoundary(const std::string& s, std::size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// The mirror step: in "a€" offset 1 goes to 4. At the end it returns the size, which is how Delete
// learns that nothing follows the caret.
std::size_t nextBoundary(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// What a box in `mode` keeps of `text`, at most `room` characters.
std::string filtered(const std::string& text, EditBoxInputMode mode, int room) {
    std::string out;
    // Only kept characters use up room: "12a3" in a numeric box with room for 3 gives "123". A
    // room of 0 or less gives an empty string.
    for (std::size_t i = 0; i < text.size() && room > 0;) {
        std::size_t len = utf8SequenceAt(text, i);
        if (len == 0) {  // a malformed or cut sequence: its first byte goes, the rest is read again
            ++i;
            continue;
        }
        if (takes(mode, text, i, len)) {
            out.append(text, i, len);
            --room;
        }
        i += len;
    }
    return out;
}

// Keeps the box alive through a delegate call that may remove it.
struct Hold {
    explicit Hold(Ref* r) : ref(r) { ref->retain(); }
    // This release can destroy the box, so a Hold is declared before the calls it covers and no
    // member may be touched once its scope has closed.
    ~Hold() { ref->release(); }
    Ref* ref;
};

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
    // Only detaches. Unlike endEditing, it makes no delegate call, as the box is already being
    // destroyed.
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
    // The caret may stand on the last pixel of the text area, so the clip leaves it room.
    Node* stencil = Node::create();
    // In a box 200 wide the stencil is 192 wide at x 4, while the text has 184 from x 8. The 4
    // spare points on each side hold a caret centred on either end of the text.
    stencil->setPosition(Point(kPadding / 2, 0));
    stencil->setContentSize(Size(std::max(0.0f, size.width - kPadding), size.height));
    clip_ = ClippingNode::create(stencil);
    addChild(clip_, 1);
    fontSize_ = size.height * 0.6f;
    label_ = LabelTTF::create("", "Arial", fontSize_);
    // Anchored at its left middle, so refresh can place the text by its start and the box's half
    // height.
    label_->setAnchorPoint(Point(0, 0.5f));
    clip_->addChild(label_, 0);
    underline_ = LayerColor::create(Color4B(255, 255, 255, 255), 0, 0);
    clip_->addChild(underline_, 1);
    caretBar_ = LayerColor::create(Color4B(255, 255, 255, 255), 0, 0);
    clip_->addChild(caretBar_, 2);
    refresh();
    return true;
}

std::string EditBox::shown(const std::string& text) const {
    if (!password_) return text;
    std::string dots;
    // A dot is three bytes whatever it replaces, so offsets into text_ don't fit the result.
    // Callers cut the text first and convert the pieces.
    for (std::size_t i = utf8Length(text); i > 0; --i) dots += kDot;
    return dots;
}

void EditBox::setText(const std::string& text) {
    // The filter builds a new string before text_ is assigned, which lets setMaxLength and
    // setInputMode pass text_ itself. Both therefore also move the caret to the end.
    text_ = filtered(text, mode_, maxLength_ > 0 ? maxLength_ : kNoLimit);
    caret_ = text_.size();
    changed(false);
}

void EditBox::setMaxLength(int chars) {
    maxLength_ = chars;
    setText(text_);
}

void EditBox::setInputMode(EditBoxInputMode mode) {
    mode_ = mode;
    setText(text_);
}

void EditBox::setFont(const std::string& name, float size) {
    // Uses the label directly, so the box must be initialised first. A size of 0 or less keeps the
    // current one.
    label_->setFontName(name);
    if (size > 0) {
        fontSize_ = size;
        label_->setFontSize(size);
    }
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
    // Only the display changes; text_ keeps the real characters, so another flag makes them
    // readable again.
    password_ = flag == EditBoxInputFlag::Password;
    refresh();
}

std::string EditBox::displayedText() const {
    // The placeholder skips the dots and stays readable in a password box.
    if (text_.empty() && composition_.empty()) return placeholder_;
    return shown(text_.substr(0, caret_)) + shown(composition_) + shown(text_.substr(caret_));
}

int EditBox::getCaret() const {
    return static_cast<int>(utf8Length(text_.substr(0, caret_)));
}

bool EditBox::isCaretShown() const {
    return editing_ && caretBar_->isVisible();
}

Rect EditBox::getCaretRect() const {
    // The bar is a child of the clip, so the clip's position is added to get box space.
    Point p = caretBar_->getPosition() + clip_->getPosition();
    return Rect(p, caretBar_->getContentSize());
}

// Every change restarts the blink in its visible half, as a player expects after a key.
void EditBox::changed(bool textChanged) {
    // Must come before refresh, which reads the blink time to decide whether the caret is visible.
    blinkTime_ = 0;
    refresh();
    if (textChanged && delegate_) {
        // The delegate comes last, when text, caret and layout agree, so it may call back into the
        // box. It gets a reference to text_, which a setText from inside the call changes under
        // it.
        Hold hold(this);
        delegate_->editBoxTextChanged(this, text_);
    }
}

void EditBox::refresh() {
    // Setters may run before init has made the label; they then store their value, and the refresh
    // at the end of init shows it.
    if (!label_) return;
    const Size& size = getContentSize();
    bool empty = text_.empty() && composition_.empty();
    label_->setString(displayedText());
    label_->setColor(empty ? placeholderColor_ : fontColor_);

    std::string before = empty ? std::string() : shown(text_.substr(0, caret_));
    float compositionStart = LabelTTF::measureWidth(before, fontSize_);
    float compositionEnd = compositionStart, caretX = compositionStart;
    if (!composition_.empty()) {
        // Widths are measured from the start of the text. If the text before the caret is 50 wide
        // and 80 with the composition, the underline runs from 50 to 80 and the caret stands
        // between them.
        compositionEnd = LabelTTF::measureWidth(before + shown(composition_), fontSize_);
        // The input method's cursor counts characters, while substr needs bytes.
        std::size_t cursor = utf8Offset(composition_, static_cast<std::size_t>(compositionCursor_));
        caretX = LabelTTF::measureWidth(before + shown(composition_.substr(0, cursor)), fontSize_);
    }

    float room = std::max(0.0f, size.width - 2 * kPadding);
    if (!editing_) {
        scroll_ = 0;  // at rest the box shows the start of its text
    } else {
        float textWidth = empty ? 0 : label_->getContentSize().width;
        // With room 184 and the caret at 200, scroll becomes 16. If deleting then leaves text 190
        // wide, only 174 of it lies right of the scroll, so the last rule lowers it to 6 and no
        // gap opens at the end. That rule runs last and keeps the caret in view, as the caret
        // can't lie beyond the text's end.
        if (caretX - scroll_ > room) scroll_ = caretX - room;
        if (caretX < scroll_) scroll_ = caretX;
        if (textWidth - scroll_ < room) scroll_ = std::max(0.0f, textWidth - room);
    }
    // The clip's origin is the box's, so text positions are box positions.
    float left = kPadding - scroll_;
    label_->setPosition(Point(left, size.height / 2));

    float lineHeight = LabelTTF::lineHeight(fontSize_);
    // A 24 point font gives a bar 2 wide and 26 high. Sizes and positions are rounded to whole
    // points, and the bar is centred on the boundary between two characters.
    float caretWidth = std::max(2.0f, std::round(fontSize_ / 14));
    float caretHeight = std::round(fontSize_ * 1.1f);
    caretBar_->setContentSize(Size(caretWidth, caretHeight));
    caretBar_->setPosition(
        Point(std::round(left + caretX - caretWidth / 2), std::round(size.height / 2 - caretHeight / 2)));
    caretBar_->setColor(fontColor_);
    // Reads the running blink time, so a colour or font change in mid-blink keeps the phase.
    caretBar_->setVisible(editing_ && blinkTime_ < kBlinkHalf);

    float thickness = std::max(1.0f, std::round(fontSize_ / 14));
    underline_->setContentSize(Size(compositionEnd - compositionStart, thickness));
    underline_->setPosition(
        Point(std::round(left + compositionStart), std::round(size.height / 2 - lineHeight / 2 + thickness)));
    underline_->setColor(fontColor_);
    underline_->setVisible(!composition_.empty());
}

void EditBox::blink(float dt) {
    // Wraps at one full period: 0.9 plus a frame of 0.2 gives 0.1, back in the visible half. A
    // long frame can't make the time grow.
    blinkTime_ = std::fmod(blinkTime_ + dt, 2 * kBlinkHalf);
    caretBar_->setVisible(blinkTime_ < kBlinkHalf);
    followInputRect();
}

// The candidate window of an input method goes below this rectangle; the box may move (a dialog
// sliding in), so it is renewed every frame while editing.
void EditBox::followInputRect() {
    Rect world = nodeToWorldTransform().apply(Rect(Point(), getContentSize()));
    Director* d = Director::getInstance();
    Point a = d->pointsToPixels(Point(world.getMinX(), world.getMaxY()));
    Point b = d->pointsToPixels(Point(world.getMaxX(), world.getMinY()));
    // Minimum and absolute difference give a proper rectangle whichever way the pixel axes run.
    TextInput::setInputRect(
        Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
}

void EditBox::beginEditing() {
    if (editing_) return;
    // Taken before attach, because the box losing the keyboard may call its own delegate there,
    // and that code could remove this box.
    Hold hold(this);
    TextInput::attach(this);  // the box that had the keyboard ends its editing first
    editing_ = true;
    caret_ = text_.size();
    composition_.clear();
    schedule(schedule_selector(EditBox::blink));
    // Done at once, so the input method has a rectangle before the first blink tick.
    followInputRect();
    changed(false);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (!editing_) return;
    Hold hold(this);
    // Cleared before detaching and before the delegate call, so a call back into endEditing
    // returns at the top and the end is reported once. The composition is dropped, not committed.
    editing_ = false;
    composition_.clear();
    unschedule(schedule_selector(EditBox::blink));
    TextInput::detach(this);
    changed(false);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::textInputTaken() {
    endEditing();
}

void EditBox::returnPressed() {
    // An outer hold is needed: the one in endEditing is gone when delegate_ is read below. The
    // delegate hears of the end first, then of the return.
    Hold hold(this);
    endEditing();
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::insertText(const std::string& utf8) {
    if (!editing_) return;
    // Checked on the raw input, because the filter would drop the line break and the return with
    // it.
    if (utf8.find_first_of("\r\n") != std::string::npos) {
        returnPressed();
        return;
    }
    // A commit takes the place of the composition it ends.
    composition_.clear();
    // With a limit of 10 and 8 characters present, room is 2 and "abcd" adds "ab". The clamp keeps
    // room from going negative.
    int room = maxLength_ > 0 ? std::max(0, maxLength_ - static_cast<int>(utf8Length(text_))) : kNoLimit;
    std::string add = filtered(utf8, mode_, room);
    text_.insert(caret_, add);
    caret_ += add.size();
    // Runs even when nothing was added, to take the ended composition off the screen; the delegate
    // is told only of real additions.
    changed(!add.empty());
}

void EditBox::setComposition(const std::string& utf8, int cursor) {
    if (!editing_) return;
    // Shown only, so any character the box can draw; the commit is filtered as typed.
    composition_ = filtered(utf8, EditBoxInputMode::Any, kNoLimit);
    // Clamped after filtering, since dropped bytes can leave fewer characters than the cursor
    // counted.
    compositionCursor_ = std::clamp(cursor, 0, static_cast<int>(utf8Length(composition_)));
    changed(false);
}

void EditBox::editKey(EditKey key) {
    if (!editing_ || !composition_.empty()) return;
    std::size_t before = caret_;
    bool edited = false;
    switch (key) {
        case EditKey::Return:
            returnPressed();
            return;
        case EditKey::Backspace:
            caret_ = previousBoundary(text_, caret_);
            // The caret has already moved back, so the erased bytes lie between it and its old
            // place.
            text_.erase(caret_, before - caret_);
            edited = caret_ != before;
            break;
        case EditKey::Delete: {
            std::size_t end = nextBoundary(text_, caret_);
            edited = end != caret_;
            text_.erase(caret_, end - caret_);
            break;
        }
        case EditKey::Left:
            caret_ = previousBoundary(text_, caret_);
            break;
        case EditKey::Right:
            caret_ = nextBoundary(text_, caret_);
            break;
        case EditKey::Home:
            caret_ = 0;
            break;
        case EditKey::End:
            caret_ = text_.size();
            break;
    }
    // Plain caret moves come here too, for the scroll and the blink, but without a delegate call.
    changed(edited);
}

// To the character boundary nearest to x (box space).
void EditBox::placeCaret(float x) {
    // Undoes the label's offset from refresh, turning box space into a distance from the start of
    // the text.
    float target = x - kPadding + scroll_;
    std::size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    // Tries every boundary, the end included, so the exit test follows the measuring. With
    // boundaries at 0, 10 and 20, a target of 14 is 4 from the second and 6 from the third, so the
    // second wins; a tie keeps the earlier one. Composition widths aren't counted, hence the
    // caller's check.
    for (std::size_t i = 0;; i = nextBoundary(text_, i)) {
        float distance = std::fabs(LabelTTF::measureWidth(shown(text_.substr(0, i)), fontSize_) - target);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
        if (i >= text_.size()) break;
    }
    caret_ = best;
    changed(false);
}

bool EditBox::onTouchBegan(Touch* touch, Event*) {
    bool inside = canTakeTouch(touch);
    if (!inside) {
        // A touch elsewhere ends editing but is left to whoever lies there.
        endEditing();
        return false;
    }
    // Claims the touch only; focus and caret wait for the release, which must also be inside.
    touchStartedInside_ = true;
    return true;
}

void EditBox::onTouchEnded(Touch* touch, Event*) {
    bool tapped = touchStartedInside_ && isTouchInside(touch);
    touchStartedInside_ = false;
    if (!tapped) return;
    if (!editing_) {
        beginEditing();
    } else if (composition_.empty()) {
        placeCaret(convertTouchToNodeSpace(touch).x);
    }
}

void EditBox::onExit() {
    // Ends editing before the base class leaves the scene, so the keyboard and the blink don't
    // outlast the box's stay there.
    endEditing();
    Control::onExit();
}

}  // namespace eng
