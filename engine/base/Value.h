// Boxed values for notification payloads and object arrays.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace eng {

// Wraps an int or a string in a reference-counted object, with an init that always succeeds, so
// create never returns null.
class Integer : public Ref {
public:
    static Integer* create(int value);
    bool init(int value) {
        value_ = value;
        return true;
    }
    int getValue() const { return value_; }

private:
    int value_ = 0;
};

class String : public Ref {
public:
    static String* create(const std::string& text);
    bool init(const std::string& text) {
        text_ = text;
        return true;
    }
    const std::string& getString() const { return text_; }
    // The pointer is good only while this object lives and init is not called again.
    const char* getCString() const { return text_.c_str(); }

private:
    std::string text_;
};

}  // namespace eng
