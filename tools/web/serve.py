#!/usr/bin/env python3
"""Serves the page's static site on the loopback address, with the two
headers that make it cross-origin isolated (without them the page has no
SharedArrayBuffer, and the engine's command queue needs one).

    tools/web/serve.py [--dir build-web/site] [--port 8080] [--no-isolation]

Without --dir it serves the folder it stands in when that holds the site (as
in the web release archive), else build-web/site.

--port 0 takes a free port. The first line printed is "serving URL", so a
test can read where the server listens. --no-isolation leaves the two
headers out, to see how the page behaves without them.
"""
import argparse
import functools
import http.server
import os
import sys

ISOLATION_HEADERS = {
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.mjs': 'text/javascript',
        '.css': 'text/css',
        '.svg': 'image/svg+xml',
        '.txt': 'text/plain; charset=utf-8',
        '.html': 'text/html; charset=utf-8',
    }
    isolation = True
    quiet = False

    def end_headers(self):
        if self.isolation:
            for name, value in ISOLATION_HEADERS.items():
                self.send_header(name, value)
        # A rebuilt site shows at the next reload.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    beside = os.path.dirname(os.path.abspath(__file__))
    default_dir = beside if os.path.isfile(os.path.join(beside, 'index.html')) else 'build-web/site'
    parser.add_argument('--dir', default=default_dir, help='the folder to serve')
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8080, help='0 takes a free port')
    parser.add_argument('--no-isolation', action='store_true', help='leave out COOP and COEP')
    parser.add_argument('--quiet', action='store_true', help='no line per request')
    options = parser.parse_args()

    Handler.isolation = not options.no_isolation
    Handler.quiet = options.quiet
    handler = functools.partial(Handler, directory=options.dir)
    http.server.ThreadingHTTPServer.allow_reuse_address = True
    with http.server.ThreadingHTTPServer((options.host, options.port), handler) as server:
        host, port = server.server_address[:2]
        print(f'serving http://{host}:{port}/', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
