#!/usr/bin/python3
"""Scriptable local web server for the HTTP client's tests.

Listens on 127.0.0.1 with an ephemeral port, prints "PORT <n>" on stdout, and serves until its
stdin closes (so it ends with the test process that started it). Paths:
  /status/<code>[?body=<text>]  answers <code> with the body (default "status <code>")
  /slow/<ms>                    waits <ms> milliseconds, then answers 200 "slow"
  /bytes/<n>                    answers 200 with n bytes 0, 1, ..., 255, 0, ...
  /echo?...                     answers 200 with the request line's target
  /redirect?to=<path>           answers 302 to the path on this server
anything else answers 404 "not found".
"""

import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # keep the test output quiet
        pass

    def answer(self, code, body, extra_headers=()):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra_headers:
            self.send_header(name, value)
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        parts = [p for p in url.path.split("/") if p]
        try:
            if len(parts) == 2 and parts[0] == "status":
                code = int(parts[1])
                self.answer(code, query.get("body", ["status %d" % code])[0])
            elif len(parts) == 2 and parts[0] == "slow":
                time.sleep(int(parts[1]) / 1000.0)
                self.answer(200, "slow")
            elif len(parts) == 2 and parts[0] == "bytes":
                count = int(parts[1])
                self.answer(200, bytes(i % 256 for i in range(count)))
            elif parts == ["echo"]:
                self.answer(200, self.path)
            elif parts == ["redirect"]:
                self.answer(302, "", [("Location", query.get("to", ["/echo"])[0])])
            else:
                self.answer(404, "not found")
        except ValueError:
            self.answer(400, "bad request")


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()  # returns when the test closes our stdin or dies
    server.shutdown()


if __name__ == "__main__":
    main()
