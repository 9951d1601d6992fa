// Routes the keyboard (typed and committed text, an input method's composition, editing keys) to
// the focused text field, and tells the input method where that field is.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Return };

class TextInputReceiver {
public:
    virtual ~TextInputReceiver() = default;
    // Typed or committed text, as it came (the receiver checks it); a new line is the return key.
    virtual void insertText(const std::string& utf8) = 0;
    // The text an input method is composing, whole each time, with its cursor in characters;
    // empty when the composition ends (committed or cancelled).
    virtual void setComposition(const std::string& utf8, int cursor) = 0;
    virtual void editKey(EditKey key) = 0;
    // Another field took the keyboard.
    virtual void textInputTaken() = 0;
};

class TextInput {
public:
    // One receiver at a time: focusing a field takes the keyboard from the previous one, which
    // is told first. Attaching starts SDL's text input with compositions of any length
    // (SDL_TEXTEDITING_EXT); detaching the current receiver stops it.
    static void attach(TextInputReceiver* receiver);
    static void detach(TextInputReceiver* receiver);
    static TextInputReceiver* receiver();
    static void insertText(const std::string& utf8);
    static void setComposition(const std::string& utf8, int cursor);
    static void editKey(EditKey key);
    static void deleteBackward() { editKey(EditKey::Backspace); }
    // The focused field in window pixels (origin top-left), where the input method puts its
    // candidate window (below it). Passed to SDL only when it changes.
    static void setInputRect(const Rect& pixels);
    static Rect inputRect();
};

}  // namespace eng
