// Base64 decoder of the web service's compressed data, with its own rules for tails and padding.
#pragma once

namespace Mybase64 {

// Decodes n characters into a new array (free() it); returns the bytes produced. On an error
// (a final group of one character) output is null and the result 0.
int base64DecodeMy(const unsigned char* input, unsigned int n, unsigned char** output);

// Characters outside the alphabet are skipped and "=" ends the input. Groups of four give three
// bytes; a final group of two or three gives one or two bytes only when "=" ended the input.
// Returns 0, or 1 when the input ends with a group of one character.
int _base64DecodeMy(const unsigned char* input, unsigned int n, unsigned char* output, unsigned int* outLen);

}  // namespace Mybase64
