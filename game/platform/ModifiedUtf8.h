// Text conversion at the Java boundary: UTF-8 to the VM's modified UTF-8, and UTF-16 back to UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace jtext {

// Well-formed UTF-8 to modified UTF-8: NUL as C0 80, characters beyond U+FFFF as two encoded
// surrogates. Every ill-formed byte becomes U+FFFD, so the VM never sees bytes it rejects.
std::string toModifiedUtf8(const std::string& utf8);

// UTF-16 units (as Java strings hold them) to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(const char16_t* units, std::size_t n);

}  // namespace jtext
