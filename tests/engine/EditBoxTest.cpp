// The text-entry box: typing, compositions and editing keys through the director's SDL events,
// the filter of set text, the caret's blink, scrolling, the input method's rectangle, goldens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/input/TextInput.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/EditBox.h"
#include "tests/engine/RenderFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using namespace eng;
using engtest::RenderFixture;

// One character of three bytes, which a password box displays in place of each character of its
// text.
const std::string kDot = "\xE2\x97\x8F";

// Counts characters, not bytes: dots(4) is 12 bytes long.
std::string dots(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += kDot;
    return s;
}

// Appends one word per callback, each followed by a space, so a single string comparison checks
// the calls, their order and their arguments. Expected logs therefore end in a space too.
class BoxWatcher : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { log += "begin "; }
    void editBoxEditingDidEnd(EditBox*) override { log += "end "; }
    void editBoxTextChanged(EditBox*, const std::string& t) override { log += "changed:" + t + " "; }
    void editBoxReturn(EditBox*) override { log += "return "; }
    std::string log;
};

// What the host's event loop hands the director.
struct Ev {
    // KeyRepeat is a key press with the repeat flag set, as when a key is held down. TapOutside
    // carries no data; its place is fixed in send().
    enum Kind { Text, Compose, ComposeExt, Key, KeyRepeat, TapOutside } kind;
    std::string text;
    int n = 0;  // the composition's cursor, or the key
};
Ev text(const std::string& s) {
    return {Ev::Text, s};
}
Ev compose(const std::string& s, int cursor) {
    return {Ev::Compose, s, cursor};
}
// For compositions too long for the fixed array of the ordinary editing event; SDL passes these as
// a heap string instead.
Ev composeExt(const std::string& s, int cursor) {
    return {Ev::ComposeExt, s, cursor};
}
Ev key(SDL_Keycode k) {
    return {Ev::Key, "", static_cast<int>(k)};
}
Ev held(SDL_Keycode k) {
    return {Ev::KeyRepeat, "", static_cast<int>(k)};
}
using Evs = std::vector<Ev>;
Ev tapOutside() {
    return {Ev::TapOutside, ""};
}

class EditBoxes : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A frame and a dark inside, as a text field's background is drawn.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFFC8C8D2u);
        // 26 of the 30 pixels, starting at 2, leave a light border two pixels wide on each side.
        SDL_Rect inside{2, 2, 26, 26};
        SDL_FillRect(s, &inside, 0xFF23232Du);
        IMG_SavePNG(s, dir.file("field.png").c_str());
        SDL_FreeSurface(s);
    }
    // The switch is queued, so the step is needed before the scene is running and can take clicks.
    // The caller does not own the returned scene.
    Scene* freshScene() {
        Scene* scene = Scene::create();
        director->replaceScene(scene);
        director->step(0);
        return scene;
    }
    // A name box as the login dialog makes it, in the middle of the 1280 x 720 design.
    EditBox* nameBox(Scene* scene) {
        EditBox* box = EditBox::create(Size(380, 82), Scale9Sprite::create("field.png"));
        box->setFont("Arial", 28);
        // The limit counts characters: sixteen Chinese characters fit, although they take 48
        // bytes.
        box->setMaxLength(16);
        box->setReturnType(KeyboardReturnType::Done);
        box->setInputMode(EditBoxInputMode::SingleLine);
        box->setPosition(Point(640, 360));
        // The watcher belongs to the fixture and is shared by the boxes made here, so a test that
        // makes several must clear the log between them.
        box->setDelegate(&watcher);
        scene->addChild(box);
        return box;
    }
    // A mouse click at a design point (1280 x 720 design in a 480 x 270 frame).
    void click(const Point& p) {
        Point px = director->pointsToPixels(p);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        // The cast drops the fraction of a pixel, and a pixel is about 2.67 points here. A click
        // at (100, 100) becomes 37.5 by 232.5 and is sent as 37 by 232, so clicks near an edge
        // need some slack.
        e.button.x = static_cast<int>(px.x);
        e.button.y = static_cast<int>(px.y);
        director->handleEvent(e);
        e.type = SDL_MOUSEBUTTONUP;
        director->handleEvent(e);
    }
    // Builds one SDL event and hands it to the director. The event starts zeroed, so a text
    // shorter than its array stays terminated after the copy.
    void send(const Ev& ev) {
        SDL_Event e{};
        switch (ev.kind) {
            case Ev::Text:
                e.type = SDL_TEXTINPUT;
                // Text beyond the array is cut, which is why the longer strings in these tests are
                // sent in two pieces.
                std::memcpy(e.text.text, ev.text.data(), std::min(ev.text.size(), sizeof e.text.text));
                break;
            case Ev::Compose:
                e.type = SDL_TEXTEDITING;
                std::memcpy(e.edit.text, ev.text.data(), std::min(ev.text.size(), sizeof e.edit.text));
                // The cursor counts characters within the composition.
                e.edit.start = ev.n;
                break;
            case Ev::ComposeExt:
                e.type = SDL_TEXTEDITING_EXT;
                e.editExt.text = SDL_strdup(ev.text.c_str());  // freed by the director, as SDL's own
                e.editExt.start = ev.n;
                break;
            case Ev::Key:
            case Ev::KeyRepeat:
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = ev.n;
                e.key.repeat = ev.kind == Ev::KeyRepeat;
                break;
            case Ev::TapOutside:
                click(Point(100, 100));
                // click() has already sent its own two events, and e has no type to send.
                return;
        }
        director->handleEvent(e);
    }
    BoxWatcher watcher;
};

TEST_F(EditBoxes, EventsThroughTheDirector) {
    const std::string ext = "输入法里很长很长的一段组合文字";  // 15 characters, 45 bytes
    struct Case {
        // The rows fall into groups: typing and commits, keys during a composition, editing keys,
        // ways to end the edit, extended compositions, bytes that must be dropped, and the
        // password display.
        const char* name;
        // A password box masks the composition as well as the text: "ab" with "ni" pending shows
        // four dots.
        bool password;
        // Sent in order after the focusing click. In the arrows row, "abc" with two lefts puts the
        // caret at 1, X gives "aXbc", home and delete give "Xbc", and end and Y give "XbcY". While
        // a composition is pending, backspace, delete and return leave the text and the edit
        // alone, since those keys belong to the input method.
        Evs events;
        // The text holds committed characters only; the shown string has the composition inserted
        // at the caret. "ab" with the caret at 1 and "ni" pending shows "anib".
        std::string text, shown;
        // Counted in characters of the committed text, so "ab中文" ends at 4 and a pending
        // composition does not move it.
        int caret;
        // Committed text replaces the composition at once, whether or not an empty composition
        // event follows it.
        std::string composition;
        bool editing;
        // A change is reported only when the text really changes: the pieces of the malformed row
        // that filter down to nothing add no call. Return logs "end" and then "return", while a
        // tap outside logs "end" alone.
        std::string calls;
    } cases[] = {
        {"typed", false, Evs{text("ab"), text("中文")}, "ab中文", "ab中文", 4, "", true,
         "begin changed:ab changed:ab中文 "},
        {"composition start and update", false, Evs{text("a"), compose("n", 1), compose("ni", 2)}, "a", "ani",
         1, "ni", true, "begin changed:a "},
        {"commit replaces the composition", false,
         Evs{text("a"), compose("ni", 2), compose("你", 1), text("你"), compose("", 0)}, "a你", "a你", 2, "",
         true, "begin changed:a changed:a你 "},
        {"commit before the composition's end", false, Evs{compose("hao", 3), text("好")}, "好", "好", 1, "",
         true, "begin changed:好 "},
        {"cancel", false, Evs{text("a"), compose("ni", 2), compose("", 0)}, "a", "a", 1, "", true,
         "begin changed:a "},
        {"composition at a caret moved left", false, Evs{text("ab"), key(SDLK_LEFT), compose("ni", 2)}, "ab",
         "anib", 1, "ni", true, "begin changed:ab "},
        {"backspace during a composition", false,
         Evs{text("ab"), compose("ni", 2), key(SDLK_BACKSPACE), held(SDLK_BACKSPACE), key(SDLK_DELETE)}, "ab",
         "abni", 2, "ni", true, "begin changed:ab "},
        {"backspace held", false,
         Evs{text("abcd"), key(SDLK_BACKSPACE), held(SDLK_BACKSPACE), held(SDLK_BACKSPACE)}, "a", "a", 1, "",
         true, "begin changed:abcd changed:abc changed:ab changed:a "},
        {"backspace on a wide character", false, Evs{text("a中"), key(SDLK_BACKSPACE)}, "a", "a", 1, "", true,
         "begin changed:a中 changed:a "},
        {"arrows, home, delete, end", false,
         Evs{text("abc"), key(SDLK_LEFT), held(SDLK_LEFT), text("X"), key(SDLK_HOME), key(SDLK_DELETE),
             key(SDLK_END), text("Y")},
         "XbcY", "XbcY", 4, "", true, "begin changed:abc changed:aXbc changed:Xbc changed:XbcY "},
        {"return", false, Evs{text("ab"), key(SDLK_RETURN)}, "ab", "ab", 2, "", false,
         "begin changed:ab end return "},
        {"return during a composition", false, Evs{text("a"), compose("ni", 2), key(SDLK_RETURN)}, "a", "ani",
         1, "ni", true, "begin changed:a "},
        {"ending the edit drops the composition", false, Evs{text("a"), compose("ni", 2), tapOutside()}, "a",
         "a", 1, "", false, "begin changed:a end "},
        {"extended composition, committed in pieces", false,
         Evs{composeExt(ext, 15), text(ext.substr(0, 30)), text(ext.substr(30))}, ext, ext, 15, "", true,
         "begin changed:" + ext.substr(0, 30) + " changed:" + ext + " "},
        {"extended composition shown whole", false, Evs{text("a"), composeExt(ext, 3)}, "a", "a" + ext, 1,
         ext, true, "begin changed:a "},
        {"malformed bytes", false,
         Evs{text("a\x80z"), text("\xE4\xB8"), text("\xC0\xAF"), text("\xED\xA0\x80"),
             text("\xF4\x90\x80\x80"), text("c\xE4\xB8")},
         "azc", "azc", 3, "", true, "begin changed:az changed:azc "},
        {"controls are not text", false, Evs{text("a\tb\x7F")}, "ab", "ab", 2, "", true, "begin changed:ab "},
        {"password", true, Evs{text("ab"), compose("ni", 2)}, "ab", dots(4), 2, "ni", true,
         "begin changed:ab "},
    };
    // The rows above cut this string at byte 30, which is a character boundary because its 15
    // characters take three bytes each.
    ASSERT_EQ(utf8Length(ext), 15u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = freshScene();
        // Cleared after the scene switch, so anything the previous case's box reports on leaving
        // stays out of this case's log.
        watcher.log.clear();
        EditBox* box = nameBox(scene);
        if (c.password) box->setInputFlag(EditBoxInputFlag::Password);
        click(Point(640, 360));  // focuses; what follows is queued behind it
        for (const Ev& e : c.events) send(e);
        // One step handles the click and the whole queue, so the expectations see the final state
        // and the log is what shows the stages between.
        director->step(0);
        EXPECT_EQ(box->getText(), c.text);
        EXPECT_EQ(box->displayedText(), c.shown);
        EXPECT_EQ(box->getCaret(), c.caret);
        EXPECT_EQ(box->getComposition(), c.composition);
        EXPECT_EQ(box->isEditing(), c.editing);
        EXPECT_EQ(watcher.log, c.calls);
    }
}

TEST_F(EditBoxes, TextBeforeFocusOrAfterTheEndGoesNowhere) {
    Scene* scene = freshScene();
    EditBox* box = nameBox(scene);
    // No click comes first, so no box has the focus. The events must be dropped rather than kept
    // for a box focused later.
    send(text("a"));
    send(compose("ni", 2));
    send(key(SDLK_BACKSPACE));
    director->step(0);
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(box->getComposition(), "");
    EXPECT_FALSE(box->isCaretShown());
    EXPECT_EQ(watcher.log, "");
    // A composition that comes without a focused field must still be freed (the sanitizer run
    // tells).
    send(composeExt("输入法里很长很长的一段组合文字", 0));
    director->step(0);
}

TEST_F(EditBoxes, FocusMovesBetweenBoxesAndTheInputMethodFollows) {
    Scene* scene = freshScene();
    EditBox* name = nameBox(scene);
    // The second box keeps a pointer to this local. Its edit is ended at the bottom of the test,
    // while the watcher still exists.
    BoxWatcher second;
    EditBox* pass = EditBox::create(Size(380, 82), Scale9Sprite::create("field.png"));
    pass->setInputFlag(EditBoxInputFlag::Password);
    pass->setPosition(Point(640, 200));
    pass->setDelegate(&second);
    scene->addChild(pass);

    click(Point(640, 360));
    director->step(0);
    // The box spans 450..830 x 319..401 in points: at 0.375, pixels from the top-left.
    Rect r = TextInput::inputRect();
    // The box's edges times 0.375: 450 gives 168.75 and the width of 380 gives 142.5. The top edge
    // at 401 points is 150.375 pixels up, so it is 119.625 down from the top of the 270-pixel
    // frame.
    EXPECT_NEAR(r.origin.x, 168.75, 0.01);
    EXPECT_NEAR(r.origin.y, 270 - 401 * 0.375, 0.01);
    EXPECT_NEAR(r.size.width, 142.5, 0.01);
    EXPECT_NEAR(r.size.height, 30.75, 0.01);
    // It follows the box while it moves (a dialog sliding in).
    name->setPosition(Point(740, 360));
    // The rectangle is refreshed by the step. Moved by 100 points, the left edge is at 550, and
    // 550 * 0.375 is 206.25.
    director->step(1.0f / 60);
    EXPECT_NEAR(TextInput::inputRect().origin.x, 206.25, 0.01);

    click(Point(640, 200));
    // Queued behind the click in the same step, so the text shows that the focus has already moved
    // by the time it is handled: the second box gets it and the first stays empty.
    send(text("pw"));
    director->step(0);
    EXPECT_FALSE(name->isEditing());
    EXPECT_FALSE(name->isCaretShown());
    EXPECT_TRUE(pass->isEditing());
    EXPECT_EQ(name->getText(), "");
    EXPECT_EQ(pass->getText(), "pw");
    EXPECT_EQ(watcher.log, "begin end ");
    EXPECT_EQ(second.log, "begin changed:pw ");
    EXPECT_NEAR(TextInput::inputRect().origin.y, 270 - 241 * 0.375, 0.01);
    // Ending the edit from code must also give up the input receiver, not just the box's own
    // editing state.
    pass->endEditing();
    EXPECT_EQ(TextInput::receiver(), nullptr);
}

TEST_F(EditBoxes, CaretBlinksOnTheSchedulerAndShowsAgainAfterAKey) {
    Scene* scene = freshScene();
    EditBox* box = nameBox(scene);
    EXPECT_FALSE(box->isCaretShown());
    click(Point(640, 360));
    director->step(0);
    std::string seen;
    for (int i = 0; i < 8; ++i) {
        // Read before the step, so the samples fall at 0, 0.25, 0.5 seconds and so on: two shown
        // and two hidden make half a second each.
        seen += box->isCaretShown() ? '|' : '.';
        director->step(0.25f);
    }
    EXPECT_EQ(seen, "||..||..");
    director->step(0.5f);  // hidden again
    EXPECT_FALSE(box->isCaretShown());
    // Typing restarts the blink with the caret shown. The check a quarter second later would fail
    // if the old rhythm had gone on, because its hidden half lasts until 0.5 seconds after the
    // last step above.
    send(text("a"));
    director->step(0);
    EXPECT_TRUE(box->isCaretShown());
    director->step(0.25f);
    EXPECT_TRUE(box->isCaretShown());
    // Paused, the blink stands still with the rest of the game's time.
    director->pause();
    // With time running this would be 1.55 seconds after the key, in a hidden half, so a visible
    // caret shows that the blink did not advance.
    director->step(1.3f);
    EXPECT_TRUE(box->isCaretShown());
}

TEST_F(EditBoxes, TapPlacesTheCaretWhileEditing) {
    Scene* scene = freshScene();
    EditBox* box = nameBox(scene);
    box->setText("abcdef");
    click(Point(640, 360));
    director->step(0);
    EXPECT_EQ(box->getCaret(), 6);  // focusing puts it at the end
    // The box is 380 wide around 640, so its left edge is at 450, and the text is inset by 8 to
    // 458.
    float left = 640 - 190 + 8;     // where the text starts
    // One point past the end of "ab", so the nearest gap between characters is the one after the
    // second.
    click(Point(left + LabelTTF::measureWidth("ab", 28) + 1, 360));
    director->step(0);
    EXPECT_EQ(box->getCaret(), 2);
    // 453 is left of the text but still in the box. Cut to a whole pixel it lands at about 450.67,
    // which is inside the edge at 450, so the tap moves the caret and does not end the edit.
    click(Point(left - 5, 360));
    director->step(0);
    EXPECT_EQ(box->getCaret(), 0);
}

TEST_F(EditBoxes, LongTextScrollsToKeepTheCaretInTheBox) {
    Scene* scene = freshScene();
    EditBox* box = nameBox(scene);
    const std::string wide = "斗地主欢乐对战开始了农民联手对抗";  // 16 characters
    // The test needs text wider than the box; otherwise nothing would scroll and the checks below
    // would mean little.
    ASSERT_GT(LabelTTF::measureWidth(wide, 28), 380);
    click(Point(640, 360));
    // Ten characters, then six. Byte 30 is a character boundary, and each piece fits the text
    // event's array.
    send(text(wide.substr(0, 30)));
    send(text(wide.substr(30)));
    director->step(0);
    EXPECT_EQ(box->getText(), wide);
    Rect caret = box->getCaretRect();
    EXPECT_GT(box->getScroll(), 0);
    EXPECT_GE(caret.getMinX(), 0);
    EXPECT_LE(caret.getMaxX(), 380 - 4);  // inside the clip
    // The caret rectangle is in the box's own coordinates with the scroll applied. At the end of
    // long text it rests at the right inset, 380 - 8 = 372.
    EXPECT_NEAR(caret.getMidX(), 380 - 8, 1.0f);
    send(key(SDLK_HOME));
    director->step(0);
    EXPECT_FLOAT_EQ(box->getScroll(), 0);
    EXPECT_NEAR(box->getCaretRect().getMidX(), 8, 1.0f);
    // Deleting at the end pulls the text back so no empty room is left on the right.
    send(key(SDLK_END));
    // Ten of the sixteen characters go. The remaining six fit in the box, so the scroll has to
    // return to exactly 0.
    for (int i = 0; i < 10; ++i) send(held(SDLK_BACKSPACE));
    director->step(0);
    EXPECT_EQ(box->getCaret(), 6);
    EXPECT_FLOAT_EQ(box->getScroll(), 0);
    // At rest the box shows the start of its text.
    box->setText(wide);
    // Scrolls to the end first, so that ending the edit with Return has an offset to reset.
    send(key(SDLK_END));
    send(key(SDLK_RETURN));
    director->step(0);
    EXPECT_FLOAT_EQ(box->getScroll(), 0);
}

TEST_F(EditBoxes, SetTextIsFilteredAsTyped) {
    const std::string sixteen = "斗地主欢乐对战开始了农民联手对抗";
    struct Case {
        EditBoxInputMode mode;
        // A limit of 0 means no limit. Otherwise it counts the characters left after filtering:
        // "１２３4567" with a limit of 3 loses its full-width digits first and then keeps "456".
        int max;
        // Characters the mode does not accept are removed one by one and the rest close up; the
        // text is not refused as a whole. Malformed bytes and control characters go in the same
        // way.
        std::string in, out;
    } cases[] = {
        {EditBoxInputMode::Numeric, 0, "12３４5", "125"},  // full-width digits are not ASCII digits
        {EditBoxInputMode::Numeric, 3, "１２３4567", "456"},
        {EditBoxInputMode::Numeric, 0, "1a2.3-4", "1234"},
        {EditBoxInputMode::Decimal, 0, "1.5e。2", "1.52"},
        {EditBoxInputMode::PhoneNumber, 0, "+86 138-0000*#号", "+86138-0000*#"},
        {EditBoxInputMode::SingleLine, 16, sixteen + "多余", sixteen},
        {EditBoxInputMode::Any, 4, "ab中文字", "ab中文"},
        {EditBoxInputMode::Any, 0, "ab\xE4\xB8", "ab"},  // cut short at the end
        {EditBoxInputMode::Any, 0, "x\x80\xBFy\xE4\xB8z", "xyz"},
        {EditBoxInputMode::SingleLine, 0, "a\nb\tc\r", "abc"},
        {EditBoxInputMode::EmailAddress, 0, "用户@例子.com", "用户@例子.com"},
        {EditBoxInputMode::Url, 2, "\xF0\x9F\x83\x8Fxy", "\xF0\x9F\x83\x8Fx"},  // a character of 4 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // A box without a background sprite, and not in a scene, still filters its text.
        EditBox* box = EditBox::create(Size(380, 82), nullptr);
        box->setMaxLength(c.max);
        box->setInputMode(c.mode);
        box->setText(c.in);
        EXPECT_EQ(box->getText(), c.out);
    }
    // Limits set after the text apply to it too.
    EditBox* box = EditBox::create(Size(380, 82), nullptr);
    // The other order: a limit of 4 cuts the existing text to "ab12", and then the numeric mode
    // leaves "12".
    box->setText("ab12中");
    box->setMaxLength(4);
    EXPECT_EQ(box->getText(), "ab12");
    box->setInputMode(EditBoxInputMode::Numeric);
    EXPECT_EQ(box->getText(), "12");
}

TEST_F(EditBoxes, Utf8SequenceTable) {
    struct Case {
        std::string bytes;
        // The byte length of the well-formed character at the given offset, or 0 if there is none.
        // The empty string gives 0 too, so a caller walking a string must step over a bad byte
        // itself.
        std::size_t length;
    } cases[] = {
        {"a", 1},
        {"\xC2\xA9", 2},
        {"\xE4\xB8\xAD", 3},
        {"\xF0\x9F\x83\x8F", 4},
        {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
        {"\x80", 0},              // a continuation byte alone
        {"\xC0\xAF", 0},          // overlong
        {"\xE0\x80\xAF", 0},      // overlong
        {"\xED\xA0\x80", 0},      // a surrogate
        {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0},
        {"\xE4\xB8", 0},  // cut short
        {"\xE4z\xAD", 0},
        {"", 0},
    };
    // The message gives the number of bytes, since many of these strings are not printable.
    for (const Case& c : cases) EXPECT_EQ(utf8SequenceAt(c.bytes, 0), c.length) << c.bytes.size();
    EXPECT_EQ(utf8Length("a中b"), 3u);
    // Turns a character index into a byte offset: one byte for "a" and three for "中" make 4. An
    // index past the end stops at the string's size, 5.
    EXPECT_EQ(utf8Offset("a中b", 2), 4u);
    EXPECT_EQ(utf8Offset("a中b", 9), 5u);
}

TEST_F(EditBoxes, FocusModesLengthAndPassword) {
    Scene* scene = freshScene();
    EditBox* box = EditBox::create(Size(300, 60), Scale9Sprite::create("field.png"));
    box->setPosition(Point(640, 360));
    box->setDelegate(&watcher);
    box->setMaxLength(4);
    box->setInputMode(EditBoxInputMode::PhoneNumber);
    box->setPlaceHolder("phone");
    scene->addChild(box);
    // An empty box at rest displays its placeholder, while its text stays empty.
    EXPECT_EQ(box->displayedText(), "phone");
    TextInput::insertText("1");  // not focused: ignored
    click(Point(640, 360));
    director->step(0);
    EXPECT_TRUE(box->isEditing());
    // These calls go straight to the focused box and act at once, with no step. The letter is
    // filtered out, leaving "12"; of "345" just two digits fit the limit of 4; deleting one then
    // gives "123".
    TextInput::insertText("1a2");
    TextInput::insertText("345");
    TextInput::deleteBackward();
    EXPECT_EQ(box->getText(), "123");
    // A newline sent as text acts as the Return key: it ends the edit and does not enter the text.
    TextInput::insertText("\n");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(watcher.log, "begin changed:12 changed:1234 changed:123 end return ");

    EditBox* pass = EditBox::create(Size(300, 60), nullptr);
    pass->setInputFlag(EditBoxInputFlag::Password);
    pass->setText("密码ab");
    // Four characters in eight bytes give four dots, so the masking goes by characters.
    EXPECT_EQ(pass->displayedText(), dots(4));
}

// Goldens: the design is the 480 x 270 frame itself, so a point is a pixel and the 380-point box
// is seen at its size.
class EditBoxPictures : public EditBoxes {
protected:
    Scene* pictureScene() {
        // Set before the scene and boxes are made, so they are laid out at a scale of 1 in the 480
        // x 270 frame.
        director->setDesignResolutionSize(480, 270, ResolutionPolicy::ExactFit);
        Scene* scene = freshScene();
        // The negative order keeps the backdrop behind the boxes, which are added at the default
        // order.
        scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255)), -10);
        return scene;
    }
    EditBox* box(Scene* scene, float y, bool password) {
        EditBox* b = EditBox::create(Size(380, 82), Scale9Sprite::create("field.png"));
        b->setFont("Arial", 28);
        b->setPosition(Point(240, y));
        if (password) b->setInputFlag(EditBoxInputFlag::Password);
        scene->addChild(b);
        return b;
    }
    // Taps the box's own position, which is its centre in the scene. The touch is injected in
    // design points, so no pixel conversion is involved, and the step makes the box take the
    // focus.
    void focus(EditBox* b) {
        director->injectTouchBegan(1, b->getPosition());
        director->injectTouchEnded(1, b->getPosition());
        director->step(0);
    }
};

// Proves by eye: the caret stands inside the composition at its cursor (after "你") and the
// composition is underlined; the password box at rest below shows four dots and no caret.
TEST_F(EditBoxPictures, GoldenCaretAndComposition) {
    Scene* scene = pictureScene();
    EditBox* plain = box(scene, 185, false);
    // Not focused, so the picture also covers masked text without a caret.
    box(scene, 80, true)->setText("ab12");
    // Set before focusing, which puts the caret at the end, so the composition is drawn after
    // these two characters.
    plain->setText("登录");
    focus(plain);
    send(compose("你hao", 1));
    // 0.1 seconds is within the first, visible half second of the blink. The further 0.5 below
    // makes 0.6, in the hidden half.
    director->step(0.1f);
    EXPECT_TRUE(plain->isCaretShown());
    EXPECT_EQ(plain->displayedText(), "登录你hao");
    ddztest::expectGoldenFrame("engine", "edit_box_composition");
    // The same frames every run: half a second later the caret is off.
    director->step(0.5f);
    EXPECT_FALSE(plain->isCaretShown());
}

// Proves by eye: while editing, the end of a long text shows with the caret after it; at rest,
// its start; neither draws outside its box.
TEST_F(EditBoxPictures, GoldenScrolledLongTextClipped) {
    Scene* scene = pictureScene();
    const std::string wide = "斗地主欢乐对战开始了农民联手对抗";
    EditBox* rest = box(scene, 80, false);
    // This box is not focused, so it shows the start of the same text that the other box shows
    // scrolled to its end.
    rest->setText(wide);
    EditBox* editing = box(scene, 185, false);
    focus(editing);
    send(text(wide.substr(0, 30)));
    send(text(wide.substr(30)));
    // A step of 0 handles the queued text without moving the blink, so the caret is visible in the
    // compared frame.
    director->step(0);
    EXPECT_TRUE(editing->isCaretShown());
    ddztest::expectGoldenFrame("engine", "edit_box_scrolled");
}

}  // namespace
