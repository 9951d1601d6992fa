// UTF-8 checks shared by everything that takes text from outside (typed text, names for the log).
#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Length (1 to 4) of the well-formed UTF-8 sequence at s[i]; 0 when the bytes there are not one:
// a stray continuation byte, an overlong form, a surrogate, a code point past U+10FFFF, a lead
// byte without its continuation bytes, or i at or past the end.
std::size_t utf8SequenceAt(const std::string& s, std::size_t i);
// Characters in well-formed text.
std::size_t utf8Length(const std::string& s);
// Byte offset of the character `chars` of well-formed text; its size when that is past the end.
std::size_t utf8Offset(const std::string& s, std::size_t chars);

}  // namespace eng
