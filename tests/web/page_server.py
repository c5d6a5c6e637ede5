# SPDX-License-Identifier: MIT
"""A static server for the page's tests, on 127.0.0.1: the folder's files with
the types a browser wants (the program's .wasm, the manifest), gzipped when
the browser takes it, as any production server does, and never cached by the
browser's HTTP cache, so that what the service worker keeps is all that is
kept. Offline is the browser's own emulation, not the server's."""
import gzip
import http.server
import os
import shutil
import threading
import time

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
}
COMPRESSED = ('.html', '.css', '.js', '.wasm', '.webmanifest', '.json', '.txt')


class PageServer:
    """PageServer(folder[, port]): .base (http://127.0.0.1:PORT), .port, .requests
    (the paths asked for), .log ((time.time(), path) of each), .stop()."""

    def __init__(self, folder, port=0):
        self.folder = os.path.abspath(folder)
        self.requests = []
        self.log = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                path = self.path.split('?', 1)[0].split('#', 1)[0]
                server.log.append((time.time(), path))
                server.requests.append(path)
                if path.endswith('/'):
                    path += 'index.html'
                local = os.path.normpath(os.path.join(server.folder, path.lstrip('/')))
                if not local.startswith(server.folder) or not os.path.isfile(local):
                    self.send_error(404)
                    return
                extension = os.path.splitext(local)[1]
                with open(local, 'rb') as f:
                    body = f.read()
                self.send_response(200)
                self.send_header('Content-Type', TYPES.get(extension, 'application/octet-stream'))
                self.send_header('Cache-Control', 'no-cache')
                if extension in COMPRESSED and 'gzip' in self.headers.get('Accept-Encoding', ''):
                    body = gzip.compress(body, 9, mtime=0)
                    self.send_header('Content-Encoding', 'gzip')
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.base = 'http://127.0.0.1:%d' % self.port
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def site_copy(page_dir, folder):
    """The site as a release holds it (the build's site-files.txt), copied
    into folder."""
    with open(os.path.join(page_dir, 'site-files.txt')) as f:
        files = [line.strip() for line in f if line.strip()]
    for name in files:
        target = os.path.join(folder, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(os.path.join(page_dir, name), target)
