#!/usr/bin/python3
"""Writes the fuzz seed corpus: valid frames made by the Python test game server's own codec."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peers"))
from game_peer import Codec  # noqa: E402

KEY = bytes(range(16))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    c = Codec(KEY)
    frames = [
        c.encode(2, 10, 1, b"0123456789"),
        c.encode(3, 500190, 0, None),
        c.encode(3, 7, 0, b""),
        c.encode(2, -1, 2, bytes(range(256)) * 3),
        c.encode(3, 9, 0, b"plain", opts=["plain"]),
        c.encode(3, 9, 0, b"x" * 40, opts=["badcrc"]),
        c.encode(3, 1, 0, b"ab") + c.encode(3, 2, 0, b"cd"),
    ]
    for i, f in enumerate(frames):
        with open(os.path.join(out, "frame%02d" % i), "wb") as fh:
            fh.write(f)


if __name__ == "__main__":
    main()
