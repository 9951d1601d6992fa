// The TCP cipher key in the written form the settings share with the servers.
#pragma once

#include <cstdint>
#include <string>

// Reads 32 hexadecimal digits into key; false, key untouched, for any other text. The value is
// never logged.
bool MCParseCipherKey(const std::string& text, uint8_t key[16]);
