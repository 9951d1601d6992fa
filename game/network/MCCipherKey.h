// The TCP cipher key, a setting shared with the servers.
#pragma once

#include <cstdint>

namespace cfg {
class GameConfig;
}

// Reads "tcp.cipher_key" (32 hexadecimal digits) into key; false when it is
// missing or malformed. The value is never logged.
bool MCReadCipherKey(const cfg::GameConfig& config, uint8_t key[16]);
