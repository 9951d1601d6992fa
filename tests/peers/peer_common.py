"""What every test server shares besides its protocol: the settings file, addresses, stop signals.

The settings file is read by the game's own rules (one "key = value" a line, "#" starts a comment,
blanks around key and value dropped, the last of a repeated key wins), so that a peer and the game
read one file alike.
"""
import os
import signal
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The servers listen on this machine only: they are test servers, never services for a network.
LOOPBACK = ("127.0.0.1", "localhost")


def config_path(explicit=None):
    """The settings file: the one given, else the one DDZ_CONFIG names, else the repository's."""
    if explicit:
        return explicit
    return os.environ.get("DDZ_CONFIG") or os.path.join(SOURCE_DIR, "assets", "game.conf")


def read_settings(path):
    values = {}
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            line = line.strip()
            if not line or line.startswith("#") or "=" not in line:
                continue
            key, value = line.split("=", 1)
            values[key.strip()] = value.strip()
    return values


def read_setting(path, key):
    value = read_settings(path).get(key)
    if value is None:
        raise SystemExit("no %s in %s" % (key, path))
    return value


def split_address(text):
    """"host:port" as (host, port); SystemExit with the reason when it is not a loopback address."""
    host, sep, port = text.rpartition(":")
    if not sep or not port.isdigit() or int(port) > 65535:
        raise SystemExit("not an address HOST:PORT: %r" % text)
    if host not in LOOPBACK:
        raise SystemExit("%s is not this machine's loopback address (%s)" % (host, LOOPBACK[0]))
    return "127.0.0.1", int(port)


class Stop(BaseException):
    """Raised in the main thread by SIGINT or SIGTERM."""


def stop_on_signals():
    """SIGINT and SIGTERM end the server (a shell may start it with SIGINT ignored). Ctrl-C reaches
    every process of the terminal's group and the script that started the server may send SIGTERM
    as well: the first signal stops, later ones must not break off the shutdown."""
    def handler(signum, frame):
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        raise Stop(signum)
    signal.signal(signal.SIGINT, handler)
    signal.signal(signal.SIGTERM, handler)


def bind_error(what, host, port, error):
    """Says why a server could not listen, on stderr, and ends the process with status 2."""
    print("%s: cannot listen on %s:%d: %s" % (what, host, port, error.strerror or error), file=sys.stderr,
          flush=True)
    raise SystemExit(2)
