// GBK <-> UTF-8 conversion of game texts over the converter registry.
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace Charset {

// The converted text as an autoreleased engine string (valid until the end of the frame);
// never null. The rules are those of convertText.
eng::String* convert(int kind, const char* text, long limit);

// Kind 1: GBK to UTF-8; any other kind: UTF-8 to GBK. The text is read up to its first NUL or
// limit bytes, whichever comes first. Never fails loudly: a null or empty text, limit <= 0 or
// an invalid UTF-8 lead byte give "".
std::string convertText(int kind, const char* text, long limit);

// Frees both directions' registries; the next conversion builds them again.
void purgeCharset();

}  // namespace Charset
