#!/usr/bin/env python3
"""A CalDAV server for the faults a real one does not make, for the sync tests.

faultserver.py PORTFILE [CERTIFICATE KEY]: listens on a free loopback port, which it writes into
PORTFILE, over TLS when a certificate and its key are given. Every address /MODE/... answers a PROPFIND
as a calendar that takes events, and every other request (the sync's report) with the fault MODE names:
500, 401, garbage (no XML), huge (100 MB of body, its length unsaid) or stall (no answer at all).
"""
import http.server
import os
import socketserver
import ssl
import sys
import time

CALENDAR = b"""<?xml version="1.0" encoding="utf-8"?>
<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:response><d:href>%s</d:href>
<d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/></d:resourcetype>
<c:supported-calendar-component-set><c:comp name="VEVENT"/></c:supported-calendar-component-set>
</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>"""


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(min(length, 1 << 20))
        mode = self.path.strip("/").split("/")[0]
        if self.command == "PROPFIND":
            return self.answer(207, CALENDAR % self.path.encode(), [("Content-Type", "application/xml")])
        if mode == "500":
            return self.answer(500)
        if mode == "401":
            return self.answer(401, b"", [("WWW-Authenticate", 'Basic realm="test"')])
        if mode == "garbage":
            return self.answer(207, b"<d:multistatus xmlns:d=\"DAV:\"><<<\x00\xff not xml",
                               [("Content-Type", "application/xml")])
        if mode == "huge":
            self.send_response(207)
            self.send_header("Content-Type", "application/xml")
            self.end_headers()
            chunk = b"<x>" + b"y" * (1 << 20) + b"</x>"
            try:
                self.wfile.write(b"<d:multistatus xmlns:d=\"DAV:\">")
                for _ in range(100):
                    self.wfile.write(chunk)
            except OSError:
                pass
            return None
        if mode == "stall":
            time.sleep(3600)
            return None
        return self.answer(404)

    do_PROPFIND = do_REPORT = do_GET = do_PUT = do_DELETE = do_POST = handle_any


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    server = Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) > 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(sys.argv[1] + ".part", "w") as port:
        port.write(str(server.server_address[1]))

    os.rename(sys.argv[1] + ".part", sys.argv[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
