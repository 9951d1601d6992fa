// Boxed values.
#include "engine/base/Value.h"

#include <cstdlib>

#include "engine/base/Format.h"

namespace eng {

Integer* Integer::create(int value) {
    return createAutoreleased<Integer>(value);
}
Float* Float::create(float value) {
    return createAutoreleased<Float>(value);
}
Bool* Bool::create(bool value) {
    return createAutoreleased<Bool>(value);
}
String* String::create(const std::string& text) {
    return createAutoreleased<String>(text);
}

String* String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = boundedVFormat(format, args);
    va_end(args);
    return create(text);
}

int String::intValue() const {
    return std::atoi(text_.c_str());
}
float String::floatValue() const {
    return static_cast<float>(std::atof(text_.c_str()));
}

}  // namespace eng
