// Lenient readers of web-service JSON: a missing key, a wrong type or a huge number never throws.
#pragma once

#include <cstddef>
#include <string>

#include <json/value.h>

namespace jsr {

// The member of an object; a null value when v is not an object or lacks the key.
const Json::Value& member(const Json::Value& v, const char* key);
// True when the key exists and its value is neither null nor the number 0 (the service's "absent").
bool present(const Json::Value& v, const char* key);
bool isZeroOrNull(const Json::Value& v);

// Numbers, booleans and numeric texts within int, read by readJsonInt; a value of another type or
// out of range is absent and answers the fallback.
int toInt(const Json::Value& v, int fallback = 0);
int getInt(const Json::Value& v, const char* key, int fallback = 0);
bool getBool(const Json::Value& v, const char* key);
// Texts as they stand, numbers in their decimal form, anything else "".
std::string toText(const Json::Value& v);
std::string getText(const Json::Value& v, const char* key);

// Copies a text into a fixed array, cut at a UTF-8 character boundary so the NUL fits.
void copyText(char* dst, std::size_t size, const std::string& text);

// Elements of an array; none for any other value.
Json::ArrayIndex arraySize(const Json::Value& v);

}  // namespace jsr
