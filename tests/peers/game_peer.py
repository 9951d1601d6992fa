#!/usr/bin/python3
"""Test game server for the TCP client: frames, compresses and enciphers on its own.

It shares nothing with the client's code: the message is described here with the
protobuf runtime's descriptors, the cipher is the cryptography package's AES and
the compression is Python's zlib.

Usage: game_peer.py --config FILE [--echo]
It listens on 127.0.0.1 on an ephemeral port and prints "PORT <n>". Then it reads
commands from stdin, one per line, and answers each with one line starting with
"OK" or "ERR". With --echo it answers every request with a reply carrying the
same payload and session, with no commands.

Commands (hex payloads; "-" = no raw_data):
  accept [timeout]                 wait for a connection -> "OK CONN <count>"
  recv [timeout]                   one frame -> "OK REQ <sys> <session> <echo> <msg_type> <request> <hex>"
                                   or "OK CLOSED" / "OK TIMEOUT"
  frame <msg_type> <request> <session> <hex> [opt...]
                                   queue a frame; opts: badcrc, encrypt=<n>, compress=<n>,
                                   origin=<n> (encrypt_origin_len), plain (no cipher, no zip)
  rawhead <L>                      queue 8 bytes: BE L and a zero CRC
  flush [pieces] [gap_ms]          send what is queued, cut into pieces
  flushsome <n>                    send only the first n queued bytes, drop the rest
  flood <total>                    send the queued bytes over and over without pause, in the
                                   background, until total bytes went or the link broke -> "OK"
  flooded [timeout]                wait for the flood -> "OK FLOODED <bytes> <done|broken>"
                                   or "OK TIMEOUT"
  encode <msg_type> <request> <session> <echo> <hex> [opt...]
                                   -> "OK FRAME <hex>" (nothing sent)
  decode <hexframe>                -> "OK REQ ..." as recv, or "ERR <why>"
  close                            close the connection -> "OK"
  quit
"""
import select
import socket
import struct
import sys
import threading
import zlib

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from google.protobuf import descriptor_pb2, descriptor_pool, message_factory

ZIP = 1024
AES = 256


def build_request_class():
    f = descriptor_pb2.FileDescriptorProto()
    f.name = "peer_request.proto"
    f.package = "qz"
    f.syntax = "proto2"
    m = f.message_type.add()
    m.name = "Request"
    T = descriptor_pb2.FieldDescriptorProto
    fields = [
        ("sys_type", 1, T.TYPE_INT32, T.LABEL_REQUIRED),
        ("session_id", 2, T.TYPE_INT32, T.LABEL_REQUIRED),
        ("echo_wait", 3, T.TYPE_BOOL, T.LABEL_REQUIRED),
        ("msg_type", 4, T.TYPE_INT32, T.LABEL_REQUIRED),
        ("request", 5, T.TYPE_INT32, T.LABEL_REQUIRED),
        ("encrypt", 6, T.TYPE_INT32, T.LABEL_OPTIONAL),
        ("encrypt_origin_len", 7, T.TYPE_INT32, T.LABEL_OPTIONAL),
        ("compress", 8, T.TYPE_INT32, T.LABEL_OPTIONAL),
        ("compress_origin_len", 9, T.TYPE_INT32, T.LABEL_OPTIONAL),
        ("raw_data", 10, T.TYPE_BYTES, T.LABEL_OPTIONAL),
    ]
    for name, number, kind, label in fields:
        fd = m.field.add()
        fd.name, fd.number, fd.type, fd.label = name, number, kind, label
    pool = descriptor_pool.DescriptorPool()
    pool.Add(f)
    desc = pool.FindMessageTypeByName("qz.Request")
    if hasattr(message_factory, "GetMessageClass"):
        return message_factory.GetMessageClass(desc)
    return message_factory.MessageFactory(pool).GetPrototype(desc)


Request = build_request_class()


def read_key(path):
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            line = line.strip()
            if line.startswith("#") or "=" not in line:
                continue
            k, v = line.split("=", 1)
            if k.strip() == "tcp.cipher_key":
                return bytes.fromhex(v.strip())
    raise SystemExit("no tcp.cipher_key in " + path)


class Codec:
    def __init__(self, key):
        self.key = key

    def _ecb(self, data, forward):
        c = Cipher(algorithms.AES(self.key), modes.ECB())
        op = c.encryptor() if forward else c.decryptor()
        return op.update(data) + op.finalize()

    def encipher(self, data):
        # Whole blocks plus one more, zero-filled: the servers' padding.
        size = len(data) - len(data) % 16 + 16
        return self._ecb(data + b"\0" * (size - len(data)), True)

    def decipher(self, data):
        return self._ecb(data + b"\0" * ((-len(data)) % 16), False)

    @staticmethod
    def deflate(data):
        if not data:
            return b""
        z = zlib.compressobj(-1)
        return z.compress(data) + z.flush(zlib.Z_SYNC_FLUSH)

    @staticmethod
    def inflate(data):
        return zlib.decompressobj().decompress(data)

    def encode(self, msg_type, request, session, payload, echo=False, opts=()):
        r = Request()
        r.sys_type = 1
        r.session_id = session
        r.echo_wait = echo
        r.msg_type = msg_type
        r.request = request
        opts = dict(o.split("=", 1) if "=" in o else (o, "") for o in opts)
        if payload is not None:
            if "plain" in opts:
                # Untransformed bytes, optionally claiming a compression that was not applied.
                r.raw_data = payload
                if "compress" in opts:
                    r.compress = int(opts["compress"])
            else:
                z = self.deflate(payload)
                e = self.encipher(z)
                r.compress = int(opts.get("compress", ZIP))
                r.compress_origin_len = len(payload)
                r.encrypt = int(opts.get("encrypt", AES))
                r.encrypt_origin_len = int(opts.get("origin", len(z)))
                r.raw_data = e
        body = r.SerializePartialToString()
        head = struct.pack(">II", len(body) + 8, 0)
        crc = zlib.crc32(head + body) & 0xFFFFFFFF
        if "badcrc" in opts:
            crc ^= 0x00010000
        return struct.pack(">II", len(body) + 8, crc) + body

    def decode(self, frame):
        if len(frame) < 8:
            return None, "short"
        length, crc = struct.unpack(">II", frame[:8])
        if length != len(frame):
            return None, "length"
        if zlib.crc32(frame[:4] + b"\0\0\0\0" + frame[8:]) & 0xFFFFFFFF != crc:
            return None, "crc"
        r = Request()
        r.ParseFromString(frame[8:])
        payload = None
        if r.HasField("raw_data"):
            payload = r.raw_data
            if r.HasField("encrypt"):
                if r.encrypt != AES:
                    return None, "encrypt"
                payload = self.decipher(payload)[: r.encrypt_origin_len]
            if r.HasField("compress"):
                if r.compress != ZIP:
                    return None, "compress"
                payload = self.inflate(payload)
                if len(payload) != r.compress_origin_len:
                    return None, "origin"
        return r, payload


def describe(r, payload):
    hexp = "-" if payload is None else (payload.hex() or "")
    return "OK REQ %d %d %d %d %d %s" % (r.sys_type, r.session_id, int(r.echo_wait), r.msg_type, r.request,
                                         hexp if hexp else "=")


def read_frame(conn, pending, timeout):
    """One whole frame from conn; (frame, pending) or (None, pending) on close / time-out."""
    while True:
        if len(pending) >= 4:
            (length,) = struct.unpack(">I", pending[:4])
            if length >= 8 and len(pending) >= length:
                return pending[:length], pending[length:]
        ready, _, _ = select.select([conn], [], [], timeout)
        if not ready:
            return "TIMEOUT", pending
        chunk = conn.recv(65536)
        if not chunk:
            return "CLOSED", pending
        pending += chunk


def payload_arg(text):
    if text == "-":
        return None
    if text == "=":
        return b""
    return bytes.fromhex(text)


class Flood(threading.Thread):
    """A server that sends faster than any client reads: the same bytes again and again."""

    def __init__(self, conn, chunk, total):
        super().__init__(daemon=True)
        self.conn, self.total = conn, total
        self.chunk = chunk * max(1, 65536 // len(chunk))
        self.sent, self.outcome = 0, "done"
        self.start()

    def run(self):
        try:
            while self.sent < self.total:
                self.conn.sendall(self.chunk)
                self.sent += len(self.chunk)
        except OSError:
            self.outcome = "broken"


def serve_echo(listener, codec):
    conns = {}
    while True:
        ready, _, _ = select.select([listener, sys.stdin] + list(conns), [], [], 60)
        if not ready:
            return
        for s in ready:
            if s is sys.stdin:
                if not sys.stdin.readline():
                    return
            elif s is listener:
                c, _ = listener.accept()
                c.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                conns[c] = b""
            else:
                chunk = s.recv(65536)
                if not chunk:
                    del conns[s]
                    s.close()
                    continue
                buf = conns[s] + chunk
                while len(buf) >= 4:
                    (length,) = struct.unpack(">I", buf[:4])
                    if length < 8 or len(buf) < length:
                        break
                    r, payload = codec.decode(buf[:length])
                    buf = buf[length:]
                    if r is not None:
                        s.sendall(codec.encode(2, 10, r.session_id, payload))
                conns[s] = buf


def main():
    args = sys.argv[1:]
    key = read_key(args[args.index("--config") + 1])
    codec = Codec(key)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    if "--echo" in args:
        serve_echo(listener, codec)
        return

    conn = None
    accepted = 0
    pending_in = b""
    queued = b""
    flood = None
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        cmd, rest = words[0], words[1:]
        try:
            if cmd == "quit":
                print("OK", flush=True)
                break
            elif cmd == "accept":
                listener.settimeout(float(rest[0]) if rest else 5.0)
                try:
                    if conn is not None:
                        conn.close()
                    conn, _ = listener.accept()
                    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                    accepted += 1
                    pending_in = b""
                    out = "OK CONN %d" % accepted
                except socket.timeout:
                    out = "OK TIMEOUT"
            elif cmd == "recv":
                frame, pending_in = read_frame(conn, pending_in, float(rest[0]) if rest else 5.0)
                if isinstance(frame, str):
                    out = "OK " + frame
                else:
                    r, payload = codec.decode(frame)
                    out = describe(r, payload) if r is not None else "ERR " + payload
            elif cmd == "frame":
                msg_type, request, session = int(rest[0]), int(rest[1]), int(rest[2])
                queued += codec.encode(msg_type, request, session, payload_arg(rest[3]), False, rest[4:])
                out = "OK"
            elif cmd == "rawhead":
                queued += struct.pack(">II", int(rest[0]), 0)
                out = "OK"
            elif cmd == "flush":
                pieces = int(rest[0]) if rest else 1
                gap = (int(rest[1]) if len(rest) > 1 else 50) / 1000.0
                size = max(1, -(-len(queued) // pieces))
                for i in range(0, len(queued), size):
                    conn.sendall(queued[i:i + size])
                    if i + size < len(queued):
                        select.select([], [], [], gap)
                queued = b""
                out = "OK"
            elif cmd == "flushsome":
                conn.sendall(queued[: int(rest[0])])
                queued = b""
                out = "OK"
            elif cmd == "flood":
                flood = Flood(conn, queued, int(rest[0]))
                queued = b""
                out = "OK"
            elif cmd == "flooded":
                flood.join(float(rest[0]) if rest else 5.0)
                out = "OK TIMEOUT" if flood.is_alive() else "OK FLOODED %d %s" % (flood.sent, flood.outcome)
            elif cmd == "encode":
                frame = codec.encode(int(rest[0]), int(rest[1]), int(rest[2]), payload_arg(rest[4]),
                                     rest[3] == "1", rest[5:])
                out = "OK FRAME " + frame.hex()
            elif cmd == "decode":
                r, payload = codec.decode(bytes.fromhex(rest[0]))
                out = describe(r, payload) if r is not None else "ERR " + payload
            elif cmd == "close":
                if conn is not None:
                    conn.close()
                    conn = None
                out = "OK"
            else:
                out = "ERR unknown command"
        except Exception as exc:  # a broken script line must not kill the peer silently
            out = "ERR %s: %s" % (type(exc).__name__, exc)
        print(out, flush=True)


if __name__ == "__main__":
    main()
