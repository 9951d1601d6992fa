// Boxed values.
#include "engine/base/Value.h"

namespace eng {

// Both factories return pool-owned objects; retain one to keep it past the drain.
Integer* Integer::create(int value) {
    return createAutoreleased<Integer>(value);
}
String* String::create(const std::string& text) {
    return createAutoreleased<String>(text);
}

}  // namespace eng
