#!/usr/bin/python3
"""Test game server for the TCP client: frames, compresses and enciphers on its own.

It shares nothing with the client's code: the message is described here with the
protobuf runtime's descriptors, the cipher is the cryptography package's AES and
the compression is Python's zlib. The game servers of the lobby and the modes
(lobby_peer.py, challenge_peer.py, league_peer.py, ...) import its Codec, Request, read_key,
read_frame, its ServeLoop (accept, read frames, hand each request to the mode, write the answers),
its LineScript (the commands below) and its ModeScript (those and the commands that write a mode's
records: reply, push, body, fields, drop); the mode peers also its ModeGame (the serve mode's loop
hooks) and run_mode (the serve or the scripted role).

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
import os
import select
import socket
import struct
import sys
import threading
import time
import zlib

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from google.protobuf import descriptor_pb2, descriptor_pool, message_factory

import account_store
import peer_common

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
    return bytes.fromhex(peer_common.read_setting(path, "tcp.cipher_key"))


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


class Link:
    """One client of the serve loop; `number` counts the connections the loop accepted."""

    def __init__(self, sock, number, codec):
        self.sock = sock
        self.number = number
        self.codec = codec
        self.pending = b""

    def send(self, msg_type, request, session, payload=None):
        try:
            self.sock.sendall(self.codec.encode(msg_type, request, session, payload))
        except OSError:
            pass  # the loop sees the closed link at its next read


class ServeLoop:
    """Accepts clients (one after another or several at once), reads their frames and hands each
    request to the mode; the mode writes its answers through the link.

    The mode may define connected(link), request(link, r, payload), refused(link, why),
    closed(link), command(words) -> answer line, and tick() with tick_seconds, called about that
    often for what the mode does on its own time. With a control stream (a test's stdin) each
    of its lines is a command answered with one line, "quit" and the stream's end stop the loop;
    without one the loop runs until SIGINT or SIGTERM.
    """

    MAX_FRAME = 1 << 20  # far above any message of the game; a longer length is a broken stream

    def __init__(self, listener, codec, mode, control=None):
        self.listener = listener
        self.codec = codec
        self.mode = mode
        self.control = control
        self.links = []
        self.accepted = 0

    def close(self, link):
        if link in self.links:
            self.links.remove(link)
            link.sock.close()
            if hasattr(self.mode, "closed"):
                self.mode.closed(link)

    def run(self):
        peer_common.stop_on_signals()
        control = b""
        every = getattr(self.mode, "tick_seconds", None) if hasattr(self.mode, "tick") else None
        next_tick = time.monotonic() + every if every else None
        try:
            while True:
                watched = [self.listener] + [l.sock for l in self.links]
                if self.control is not None:
                    watched.append(self.control)
                wait = None if next_tick is None else max(0.0, next_tick - time.monotonic())
                ready, _, _ = select.select(watched, [], [], wait)
                if next_tick is not None and time.monotonic() >= next_tick:
                    next_tick = time.monotonic() + every
                    self.mode.tick()
                for s in ready:
                    if s == self.control:
                        chunk = os.read(self.control, 4096)
                        if not chunk:
                            return
                        control += chunk
                        while b"\n" in control:
                            line, control = control.split(b"\n", 1)
                            if not self._command(line.decode("utf-8", "replace").split()):
                                return
                    elif s is self.listener:
                        self._accept()
                    else:
                        # A link the mode closed earlier in this round (a newer client replaced it) is gone.
                        link = next((l for l in self.links if l.sock is s), None)
                        if link is not None:
                            self._read(link)
        except peer_common.Stop:
            return
        finally:
            for link in list(self.links):
                self.close(link)
            self.listener.close()

    def _command(self, words):
        if not words:
            return True
        if words[0] == "quit":
            print("OK", flush=True)
            return False
        try:
            out = self.mode.command(words) if hasattr(self.mode, "command") else None
        except Exception as exc:  # a broken script line must not kill the peer silently
            out = "ERR %s: %s" % (type(exc).__name__, exc)
        print(out or "ERR unknown command", flush=True)
        return True

    def _accept(self):
        sock, _ = self.listener.accept()
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.accepted += 1
        link = Link(sock, self.accepted, self.codec)
        self.links.append(link)
        if hasattr(self.mode, "connected"):
            self.mode.connected(link)

    def _read(self, link):
        try:
            chunk = link.sock.recv(65536)
        except OSError:
            chunk = b""
        if not chunk:
            return self.close(link)
        link.pending += chunk
        while len(link.pending) >= 4:
            (length,) = struct.unpack(">I", link.pending[:4])
            if length < 8 or length > self.MAX_FRAME:
                self._refuse(link, "length %d" % length)
                return self.close(link)
            if len(link.pending) < length:
                break
            frame, link.pending = link.pending[:length], link.pending[length:]
            try:
                r, payload = self.codec.decode(frame)
            except Exception as exc:  # an unreadable message: say so, keep the link
                r, payload = None, "%s: %s" % (type(exc).__name__, exc)
            if r is None:
                self._refuse(link, payload)
            else:
                self.mode.request(link, r, payload)
            if link not in self.links:
                return

    def _refuse(self, link, why):
        if hasattr(self.mode, "refused"):
            self.mode.refused(link, why)
        else:
            print("frame of link %d refused: %s" % (link.number, why), file=sys.stderr, flush=True)


class ModeGame:
    """A serve mode's hooks for the ServeLoop, as every mode peer has them: a new connection replaces the old
    one, a closed link abandons the hand (then link_lost), and a request goes to its handler in
    self.handlers (payload -> result, body, pushes) once logged in, a handler's fault refused, the account
    kept after it. A mode names its records module (W, with OK and LOGIN), its refusal codes (REFUSED,
    UNKNOWN) and its log function, and holds loop, link, account, kept and abandon()."""

    def connected(self, link):
        for old in [l for l in self.loop.links if l is not link]:
            self.log("link %d replaces link %d" % (link.number, old.number))
            self.loop.close(old)
        self.link = link
        self.account = None
        self.log("link %d connected" % link.number)

    def closed(self, link):
        self.log("link %d closed" % link.number)
        if link is self.link:
            self.link = None
            self.abandon()
            self.link_lost()

    def link_lost(self):
        """After the player's link closed and the hand was abandoned."""

    def refused(self, link, why):
        self.log("link %d: frame refused: %s" % (link.number, why))

    def side_requests(self):
        """The requests answered (or not) apart from the replies, once logged in: id -> f(link, payload)."""
        return {}

    def request(self, link, r, payload):
        side = self.side_requests().get(r.request) if self.account is not None else None
        if side is not None:
            return side(link, payload)
        if r.msg_type != 1 or not r.echo_wait:
            return  # the pulse and the notes are not answered
        handler = self.handlers.get(r.request)
        if handler is None:
            self.log("request %d not known: refused with %d" % (r.request, self.UNKNOWN))
            return link.send(2, self.UNKNOWN, r.session_id)
        if self.account is None and r.request != self.W.LOGIN:
            self.log("request %d before the login: refused" % r.request)
            return link.send(2, self.REFUSED, r.session_id)
        try:
            result, body, pushes = handler(payload)
        except Exception as exc:  # a body the handler did not foresee must not end the server
            self.log("request %d: %s: %s" % (r.request, type(exc).__name__, exc))
            result, body, pushes = self.REFUSED, None, []
        self.kept.keep(self.account)
        link.send(2, result, r.session_id, body)
        for push_id, push_body in pushes:
            link.send(3, push_id, 0, push_body)
        self.after_request()

    def after_request(self):
        """After a reply and its pushes went."""

    def ok(self, body=None, pushes=()):
        return self.W.OK, body, list(pushes)

    def refuse(self, why, code=None):
        code = self.REFUSED if code is None else code
        self.log("refused (%d): %s" % (code, why))
        return code, None, []


class EchoMode:
    """Every request answered with a reply carrying the same payload and session."""

    @staticmethod
    def request(link, r, payload):
        link.send(2, 10, r.session_id, payload)


def listen(host, port, what):
    """A listening socket on host:port (0: a free port); a port in use ends the process, said why."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        listener.bind((host, port))
    except OSError as exc:
        peer_common.bind_error(what, host, port, exc)
    listener.listen(8)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    return listener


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


class LineScript:
    """The line commands above, on one connection at a time (a new accept replaces it). A mode peer
    derives from it and adds commands as methods do_<name>(rest) answering one line; it queues its
    frames with queue() and they go out with "flush"."""

    def __init__(self, listener, codec):
        self.listener = listener
        self.codec = codec
        self.conn = None
        self.accepted = 0
        self.pending_in = b""
        self.queued = b""
        self.last_session = 0  # of the last request "recv" answered

    def run(self, stream):
        for line in stream:
            words = line.split()
            if not words:
                continue
            if words[0] == "quit":
                print("OK", flush=True)
                break
            print(self.command(words), flush=True)

    def command(self, words):
        handler = getattr(self, "do_" + words[0], None)
        if handler is None:
            return "ERR unknown command"
        try:
            return handler(words[1:])
        except Exception as exc:  # a broken script line must not kill the peer silently
            return "ERR %s: %s" % (type(exc).__name__, exc)

    def queue(self, frame):
        self.queued += frame

    def do_accept(self, rest):
        self.listener.settimeout(float(rest[0]) if rest else 5.0)
        try:
            if self.conn is not None:
                self.conn.close()
            self.conn, _ = self.listener.accept()
            self.conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            self.accepted += 1
            self.pending_in = b""
            return "OK CONN %d" % self.accepted
        except socket.timeout:
            return "OK TIMEOUT"

    def do_recv(self, rest):
        frame, self.pending_in = read_frame(self.conn, self.pending_in, float(rest[0]) if rest else 5.0)
        if isinstance(frame, str):
            return "OK " + frame
        r, payload = self.codec.decode(frame)
        if r is None:
            return "ERR " + payload
        self.last_session = r.session_id
        return describe(r, payload)

    def do_frame(self, rest):
        msg_type, request, session = int(rest[0]), int(rest[1]), int(rest[2])
        self.queue(self.codec.encode(msg_type, request, session, payload_arg(rest[3]), False, rest[4:]))
        return "OK"

    def do_rawhead(self, rest):
        self.queue(struct.pack(">II", int(rest[0]), 0))
        return "OK"

    def do_flush(self, rest):
        pieces = int(rest[0]) if rest else 1
        gap = (int(rest[1]) if len(rest) > 1 else 50) / 1000.0
        size = max(1, -(-len(self.queued) // pieces))
        for i in range(0, len(self.queued), size):
            self.conn.sendall(self.queued[i:i + size])
            if i + size < len(self.queued):
                select.select([], [], [], gap)
        self.queued = b""
        return "OK"

    def do_flushsome(self, rest):
        self.conn.sendall(self.queued[: int(rest[0])])
        self.queued = b""
        return "OK"

    def do_flood(self, rest):
        self.flood = Flood(self.conn, self.queued, int(rest[0]))
        self.queued = b""
        return "OK"

    def do_flooded(self, rest):
        self.flood.join(float(rest[0]) if rest else 5.0)
        if self.flood.is_alive():
            return "OK TIMEOUT"
        return "OK FLOODED %d %s" % (self.flood.sent, self.flood.outcome)

    def do_encode(self, rest):
        frame = self.codec.encode(int(rest[0]), int(rest[1]), int(rest[2]), payload_arg(rest[4]), rest[3] == "1",
                                  rest[5:])
        return "OK FRAME " + frame.hex()

    def do_decode(self, rest):
        r, payload = self.codec.decode(bytes.fromhex(rest[0]))
        return describe(r, payload) if r is not None else "ERR " + payload

    def do_close(self, rest):
        if self.conn is not None:
            self.conn.close()
            self.conn = None
        return "OK"


class ModeScript(LineScript):
    """A mode peer's scripted role: the line commands above and these, with bodies in the mode's body
    language (records.py's BodyLanguage with the mode's records):
      reply <session|last> <result> <body>   queue a reply on that session ("last": of the last "recv")
      push <id> <body>                       queue a push (kind 3, session 0)
      body <body>                            -> "OK BODY <length> <hex, "=" when empty>" (nothing sent)
      fields [record]                        -> "OK FIELDS ..." the language's items, or one record's fields
      drop                                   reset the connection (the link breaks rather than ends)"""

    def __init__(self, listener, codec, language):
        super().__init__(listener, codec)
        self.language = language

    def do_reply(self, rest):
        session = self.last_session if rest[0] == "last" else int(rest[0])
        self.queue(self.codec.encode(2, int(rest[1]), session, self.language.build(rest[2:])))
        return "OK"

    def do_push(self, rest):
        self.queue(self.codec.encode(3, int(rest[0]), 0, self.language.build(rest[1:])))
        return "OK"

    def do_body(self, rest):
        body = self.language.build(rest)
        if body is None:
            return "OK BODY - -"
        return "OK BODY %d %s" % (len(body), body.hex() or "=")

    def do_fields(self, rest):
        return "OK FIELDS " + self.language.help(rest[0] if rest else None)

    def do_drop(self, rest):
        if self.conn is not None:
            # A zero linger turns the close into a reset: the client sees the link break, not end.
            self.conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.conn.close()
            self.conn = None
        return "OK"


def run_mode(args, what, language, make_game):
    """A mode peer's two roles: with --serve the game make_game(store) makes (store: the --accounts account
    store, or None) plays on 127.0.0.1:--port by itself, else the scripted role answers stdin's commands with
    bodies in the mode's body language."""
    codec = Codec(read_key(peer_common.config_path(args.config)))
    listener = listen("127.0.0.1", args.port if args.serve else 0, what)
    if args.serve:
        game = make_game(account_store.AccountStore(args.accounts) if args.accounts else None)
        game.loop = ServeLoop(listener, codec, game)
        game.loop.run()
        return
    ModeScript(listener, codec, language).run(sys.stdin)


def main():
    args = sys.argv[1:]
    codec = Codec(read_key(args[args.index("--config") + 1]))
    listener = listen("127.0.0.1", 0, "game_peer")
    if "--echo" in args:
        ServeLoop(listener, codec, EchoMode(), control=sys.stdin.fileno()).run()
        return
    LineScript(listener, codec).run(sys.stdin)


if __name__ == "__main__":
    main()
