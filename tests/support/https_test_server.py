#!/usr/bin/env python3
"""A small HTTPS file server on loopback for the download tests.

Serves the files of --root, and these paths that misbehave on purpose:
  /redirect/N/PATH   302 to /redirect/N-1/PATH; N = 0 serves /PATH
  /relative/PATH     302 with the relative Location "../PATH" (resolves to /PATH)
  /to-http/PATH      302 to http://127.0.0.1:<port>/PATH
  /status/CODE       answers CODE with an empty body
  /slow/PATH         PATH in 4 KiB pieces, 50 ms apart
  /short/PATH        only the first half of PATH, with a matching Content-Length
  /long/PATH         PATH and one more byte
  /corrupt/PATH      PATH with its last byte changed
The chosen port is written to --port-file once the server listens.
"""

import argparse
import http.server
import os
import ssl
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def setup(self):
        # The listening socket hands over connections before their handshake, so that one slow or
        # failing client doesn't hold up the others.
        self.request.do_handshake()
        super().setup()

    def _file(self, relative):
        path = os.path.normpath(os.path.join(self.server.root, relative.lstrip("/")))
        if not path.startswith(self.server.root + os.sep) or not os.path.isfile(path):
            return None
        with open(path, "rb") as source:
            return source.read()

    def _answer(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body:
            self.wfile.write(body)

    def _redirect(self, location):
        self._answer(302, headers=[("Location", location)])

    def do_GET(self):
        try:
            self._route(self.path)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def _route(self, path):
        parts = path.split("/", 3)
        kind = parts[1] if len(parts) > 1 else ""
        if kind == "redirect" and len(parts) == 4 and parts[2].isdigit():
            count = int(parts[2])
            if count > 0:
                return self._redirect("/redirect/%d/%s" % (count - 1, parts[3]))
            return self._route("/" + parts[3])
        rest = path.split("/", 2)[2] if path.count("/") >= 2 else ""
        if kind == "relative":
            return self._redirect("../" + rest)
        if kind == "to-http":
            return self._redirect("http://127.0.0.1:%d/%s" % (self.server.server_port, rest))
        if kind == "status" and rest.isdigit():
            return self._answer(int(rest))
        if kind in ("slow", "short", "long", "corrupt"):
            body = self._file(rest)
            if body is None:
                return self._answer(404)
            if kind == "short":
                return self._answer(200, body[: len(body) // 2])
            if kind == "long":
                return self._answer(200, body + b"!")
            if kind == "corrupt":
                return self._answer(200, body[:-1] + bytes([body[-1] ^ 1]))
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            for start in range(0, len(body), 4096):
                self.wfile.write(body[start : start + 4096])
                self.wfile.flush()
                time.sleep(0.05)
            return None
        body = self._file(path)
        if body is None:
            return self._answer(404)
        return self._answer(200, body)


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--port-file", required=True)
    options = parser.parse_args()

    server = QuietServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.root = os.path.realpath(options.root)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(options.cert, options.key)
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    ready = options.port_file + ".new"
    with open(ready, "w") as out:
        out.write(str(server.server_port))
    os.rename(ready, options.port_file)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
