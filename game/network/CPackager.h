// The older packet format (algorithm blocks and length-prefixed pieces); kept beside the live frame codec.
#pragma once

#include <cstdint>

#include "game/network/CBuffer.h"
#include "game/network/ZubRequest.h"

// Each step puts a 16-byte algorithm block (first word the id, host order) and
// the 4-byte length before the step in front of its bytes.
class CPackager {
public:
    CPackager(const uint8_t* key, int keyBits, int encryptAlgorithm, int compressAlgorithm);
    void SetParam(const uint8_t* key, int keyBits, int encryptAlgorithm, int compressAlgorithm);
    // direction 1: compress, then encipher; 2: undo both. 1, or 0 on failure
    // (the buffer is then unchanged).
    int Package(CBuffer& buffer, int direction);
    int EncryptFile(const char* /*path*/) { return 1; }

private:
    int forward(CBuffer& buffer, int algorithm, bool cipher);
    int backward(CBuffer& buffer, bool cipher);

    uint8_t key_[32];
    int keyBits_;
    int encrypt_;
    int compress_;
};

// Cuts src into pieces of at most maxPiece bytes, each after a 4-byte host-order
// length; returns the number of pieces.
int ZubComposePacket(const CBuffer& src, CBuffer& dst, int maxPiece);
// Joins the pieces again; 0 when a piece is longer than maxPiece or cut short, else 1.
int ZubDecomposePacket(const CBuffer& src, CBuffer& dst, int maxPiece);
// A 24-byte context head, then pieces of a packed record: seven words, the data
// length and the payload. 1, or 0 for anything that does not add up.
int ZubConstructRequest(const void* packet, int n, _tagCONTEXT_HEAD& head, REQUEST& request,
                        const uint8_t* key, int keyBits, int encryptAlgorithm, int compressAlgorithm,
                        int maxPiece);
