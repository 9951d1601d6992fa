#!/usr/bin/python3
"""Test lobby server: answers the lobby link's login and logs every other request.

Transport (frames, CRC, zlib, AES with the settings file's "tcp.cipher_key") and the serve loop
are game_peer.py's. The login (500015, awaited) must carry 276 bytes: the user id (int32) at 0,
the session sign at 4 (at most 255 bytes, NUL-padded to 256), the source 2 (int32) at 260 and 12
zero bytes; it is answered with a reply of result 10 on the request's session and no body. Any
other request, or a login of another form, is logged on stderr and not answered. Links stay open
until their client closes them; clients may come one after another or at once.

Usage:
  lobby_peer.py [--config FILE]                  for tests: listens on 127.0.0.1 on a free port,
                                                 prints "PORT <n>", answers commands on stdin
                                                 and ends when stdin closes
  lobby_peer.py --serve [--config FILE] --port P for a local try: listens on 127.0.0.1:P (0: a
                                                 free port, printed as "PORT <n>"), reads no
                                                 stdin, runs until SIGINT or SIGTERM
FILE defaults to the one DDZ_CONFIG names, else assets/game.conf.

Commands (one a line, each answered with one line):
  conns     -> "OK CONN <n>"    connections accepted so far
  open      -> "OK OPEN <n>"    connections open now
  logins    -> "OK LOGINS <n>"  logins answered so far
  last      -> "OK LOGIN <user id> <sign as hex, "=" when empty>" of the last answered login,
               or "OK NONE"
  quit      -> "OK", and the server ends
"""
import argparse
import struct
import sys

import game_peer
import peer_common

LOGIN = 500015
LOGIN_SIZE = 276
RESULT_OK = 10


def log(text):
    print("lobby: " + text, file=sys.stderr, flush=True)


def read_login(body):
    """(user id, sign) of a well-formed login body, or (None, why)."""
    if body is None or len(body) != LOGIN_SIZE:
        return None, "a body of %s bytes" % (None if body is None else len(body))
    user, = struct.unpack_from("<i", body, 0)
    source, = struct.unpack_from("<i", body, 260)
    field = body[4:260]
    if b"\0" not in field:
        return None, "a sign without its NUL"
    if source != 2:
        return None, "source %d" % source
    if any(body[264:]):
        return None, "non-zero bytes after the source"
    return user, field.split(b"\0", 1)[0]


class LobbyMode:
    def __init__(self):
        self.loop = None  # the serve loop, for its connection counts
        self.logins = []

    def connected(self, link):
        log("link %d connected" % link.number)

    def closed(self, link):
        log("link %d closed" % link.number)

    def request(self, link, r, payload):
        if r.request == LOGIN and r.msg_type == 1:
            user, sign = read_login(payload)
            if user is None:
                log("link %d: login refused (%s), not answered" % (link.number, sign))
            elif not r.echo_wait:
                log("link %d: login not awaited, not answered" % link.number)
            else:
                self.logins.append((user, sign))
                log("link %d: login of user %d" % (link.number, user))
                link.send(2, RESULT_OK, r.session_id)
            return
        log("link %d: request %d (kind %d, session %d, %s bytes) not answered" %
            (link.number, r.request, r.msg_type, r.session_id, "no" if payload is None else len(payload)))

    def refused(self, link, why):
        log("link %d: frame refused: %s" % (link.number, why))

    def command(self, words):
        if words == ["conns"]:
            return "OK CONN %d" % self.loop.accepted
        if words == ["open"]:
            return "OK OPEN %d" % len(self.loop.links)
        if words == ["logins"]:
            return "OK LOGINS %d" % len(self.logins)
        if words == ["last"]:
            if not self.logins:
                return "OK NONE"
            user, sign = self.logins[-1]
            return "OK LOGIN %d %s" % (user, sign.hex() or "=")
        return None


def main():
    parser = argparse.ArgumentParser(description="Test lobby server.", allow_abbrev=False)
    parser.add_argument("--config")
    parser.add_argument("--serve", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    codec = game_peer.Codec(game_peer.read_key(peer_common.config_path(args.config)))
    listener = game_peer.listen("127.0.0.1", args.port if args.serve else 0, "lobby")
    mode = LobbyMode()
    mode.loop = game_peer.ServeLoop(listener, codec, mode, control=None if args.serve else sys.stdin.fileno())
    mode.loop.run()


if __name__ == "__main__":
    main()
