#!/usr/bin/python3
"""Independent writer of remembered-accounts files for the tests, from the published derivation.

  usl_writer.py usl OUT SYSTEM_ID NAME:PASSWORD:SAVE ...
  usl_writer.py qk OUT SYSTEM_ID_QK IMEI_QK LATEST_NAME USERID:NAME:PASSWORD:SAVE ...

It shares no code with the game: AES comes from the cryptography package and MD5 (which must
start from a given state) is written out below.
"""
import os
import struct
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def table_byte(table, i):
    return (((i * 167 + table * 59 + 0x2D) & 0xFF) ^ ((i >> 3) * (table + 1))) & 0xFF


def derive_key(table, inputs):
    key = bytearray()
    for i in range(128):
        b = table_byte(table, i)
        for which, text in enumerate(inputs):
            if text:
                b ^= text[(i * (2 * which + 1)) % len(text)]
        key.append(b)
    return bytes(key)


def cipher32(key, text):
    plain = text[:31].ljust(32, b"\0")
    enc = Cipher(algorithms.AES(key[:16]), modes.ECB()).encryptor()
    return enc.update(plain) + enc.finalize()


def md5_from(state, data):
    s = [int(abs(__import__("math").sin(i + 1)) * 2 ** 32) & 0xFFFFFFFF for i in range(64)]
    r = [7, 12, 17, 22] * 4 + [5, 9, 14, 20] * 4 + [4, 11, 16, 23] * 4 + [6, 10, 15, 21] * 4
    a0, b0, c0, d0 = state
    message = data + b"\x80" + b"\0" * ((55 - len(data)) % 64) + struct.pack("<Q", len(data) * 8)
    for chunk in range(0, len(message), 64):
        m = struct.unpack("<16I", message[chunk:chunk + 64])
        a, b, c, d = a0, b0, c0, d0
        for i in range(64):
            if i < 16:
                f, g = (b & c) | (~b & d), i
            elif i < 32:
                f, g = (d & b) | (~d & c), (5 * i + 1) % 16
            elif i < 48:
                f, g = b ^ c ^ d, (3 * i + 5) % 16
            else:
                f, g = c ^ (b | ~d & 0xFFFFFFFF), (7 * i) % 16
            f = (f + a + s[i] + m[g]) & 0xFFFFFFFF
            a, d, c = d, c, b
            b = (b + ((f << r[i]) | (f >> (32 - r[i])))) & 0xFFFFFFFF
        a0, b0, c0, d0 = (a0 + a) & 0xFFFFFFFF, (b0 + b) & 0xFFFFFFFF, (c0 + c) & 0xFFFFFFFF, (d0 + d) & 0xFFFFFFFF
    return struct.pack("<4I", a0, b0, c0, d0).hex()


VERIFY = (0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A)
VERIFY_QK = (0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19)


def unique_id():
    return os.urandom(16).hex()[:31].encode()


def write_usl(out, system_id, accounts):
    sid = system_id.encode()
    name_key = derive_key(0, [sid])
    data = bytearray(64) + cipher32(name_key, sid)
    for entry in accounts:
        name, password, save = entry.split(":")
        record = bytearray(180)
        record[0:4] = struct.pack("<i", int(save))
        record[52:84] = cipher32(name_key, name.encode())
        if int(save):
            uid = unique_id()
            record[20:52] = cipher32(name_key, uid)
            record[84:116] = cipher32(derive_key(1, [sid, uid]), password.encode())
            record[116:148] = md5_from(VERIFY, uid + sid + password.encode()).encode()
        data += record
    with open(out, "wb") as f:
        f.write(data)


def write_qk(out, system_id_qk, imei_qk, latest, accounts):
    sidq, imei = system_id_qk.encode(), imei_qk.encode()
    name_key = derive_key(2, [imei])
    data = bytearray(64) + cipher32(name_key, sidq) + cipher32(name_key, latest.encode())
    for entry in accounts:
        user_id, name, password, save = entry.split(":")
        record = bytearray(192)
        record[0:8] = struct.pack("<ii", int(user_id), int(save))
        uid = unique_id()
        record[32:64] = cipher32(name_key, uid)
        record[64:96] = cipher32(name_key, name.encode())
        if int(save):
            record[96:128] = cipher32(derive_key(3, [sidq, imei, uid]), password.encode())
            record[128:160] = md5_from(VERIFY_QK, uid + imei + password.encode()).encode()
        data += record
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if sys.argv[1] == "usl":
        write_usl(sys.argv[2], sys.argv[3], sys.argv[4:])
    else:
        write_qk(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6:])
