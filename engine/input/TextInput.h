// Routes typed text (SDL text input, an input method's committed text) to the focused field.
#pragma once

#include <string>

namespace eng {

class TextInputReceiver {
public:
    virtual ~TextInputReceiver() = default;
    virtual void insertText(const std::string& utf8) = 0;  // "\n" is the return key
    virtual void deleteBackward() = 0;
};

class TextInput {
public:
    // One receiver at a time: focusing a field takes the keyboard from the previous one.
    static void attach(TextInputReceiver* receiver);
    static void detach(TextInputReceiver* receiver);
    static void insertText(const std::string& utf8);
    static void deleteBackward();
};

}  // namespace eng
