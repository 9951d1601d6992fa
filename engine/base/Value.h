// Boxed values for notification payloads and object arrays.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace eng {

class Integer : public Ref {
public:
    static Integer* create(int value);
    bool init(int value) {
        value_ = value;
        return true;
    }
    int getValue() const { return value_; }
    void setValue(int value) { value_ = value; }

private:
    int value_ = 0;
};

class Float : public Ref {
public:
    static Float* create(float value);
    bool init(float value) {
        value_ = value;
        return true;
    }
    float getValue() const { return value_; }

private:
    float value_ = 0;
};

class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool init(bool value) {
        value_ = value;
        return true;
    }
    bool getValue() const { return value_; }

private:
    bool value_ = false;
};

class String : public Ref {
public:
    static String* create(const std::string& text);
    // Bounded like every engine formatting: at most 999 bytes of output.
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    bool init(const std::string& text) {
        text_ = text;
        return true;
    }
    const std::string& getString() const { return text_; }
    const char* getCString() const { return text_.c_str(); }
    std::size_t length() const { return text_.size(); }
    int intValue() const;
    float floatValue() const;
    bool isEqual(const String* other) const { return other && other->text_ == text_; }

private:
    std::string text_;
};

}  // namespace eng
