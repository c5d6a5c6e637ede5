# SPDX-License-Identifier: MIT
"""Chrome's own trace of a stretch of the page's life, through the DevTools
protocol's Tracing domain on the browser's endpoint (chromedriver's own
connection hands no events back). A websocket client of the least kind:
text frames, masked as a client's must be, read until the trace is complete."""
import base64
import json
import math
import os
import socket
import struct
import urllib.request


DISPLAY_FRAME_MS = 1000 / 60


class Tracer:
    """Tracer(driver): .start(categories), .stop() -> the trace's events."""

    def __init__(self, driver):
        address = driver.capabilities['goog:chromeOptions']['debuggerAddress']
        with urllib.request.urlopen('http://%s/json/version' % address, timeout=30) as reply:
            url = json.load(reply)['webSocketDebuggerUrl']
        host, port = address.rsplit(':', 1)
        self.sock = socket.create_connection((host, int(port)), timeout=120)
        key = base64.b64encode(os.urandom(16)).decode()
        path = url.split(address, 1)[1]
        self.sock.sendall(('GET %s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\n'
                           'Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n'
                           'Sec-WebSocket-Version: 13\r\n\r\n' % (path, address, key)).encode())
        head = b''
        while b'\r\n\r\n' not in head:
            part = self.sock.recv(1)
            if not part:
                raise RuntimeError('the browser closed its DevTools endpoint')
            head += part
        if b' 101 ' not in head.split(b'\r\n', 1)[0]:
            raise RuntimeError('the browser refused the websocket: %r' % head[:80])
        self.serial = 0

    def _read(self, count):
        data = b''
        while len(data) < count:
            part = self.sock.recv(count - len(data))
            if not part:
                raise RuntimeError('the browser closed its DevTools endpoint')
            data += part
        return data

    def _message(self):
        text = b''
        while True:
            first, second = self._read(2)
            length = second & 0x7f
            if length == 126:
                length = struct.unpack('>H', self._read(2))[0]
            elif length == 127:
                length = struct.unpack('>Q', self._read(8))[0]
            payload = self._read(length)
            if first & 0x0f in (0, 1):
                text += payload
                if first & 0x80:
                    return json.loads(text)

    def _send(self, method, params):
        self.serial += 1
        payload = json.dumps({'id': self.serial, 'method': method, 'params': params}).encode()
        mask = os.urandom(4)
        head = bytes([0x81])
        if len(payload) < 126:
            head += bytes([0x80 | len(payload)])
        else:
            head += bytes([0x80 | 126]) + struct.pack('>H', len(payload))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(head + mask + masked)
        return self.serial

    def start(self, categories):
        serial = self._send('Tracing.start', {'traceConfig': {'includedCategories': categories},
                                              'transferMode': 'ReportEvents'})
        while self._message().get('id') != serial:
            pass

    def stop(self):
        self._send('Tracing.end', {})
        events = []
        while True:
            message = self._message()
            if message.get('method') == 'Tracing.dataCollected':
                events.extend(message['params']['value'])
            elif message.get('method') == 'Tracing.tracingComplete':
                return events

    def close(self):
        self.sock.close()


def _spans(events, name):
    """The async spans of that name (begin and end by process and id), each
    with its stages: the spans and marks of the same process and id inside
    it, as Chrome nests a latency's or a frame's steps."""
    spans = []
    open_spans = {}
    for event in sorted(events, key=lambda e: e['ts']):
        if event.get('ph') not in ('b', 'e', 'n'):
            continue
        key = (event['pid'], json.dumps(event.get('id2', event.get('id'))))
        at = event['ts'] / 1000
        if event['name'] == name:
            if event['ph'] == 'b':
                open_spans[key] = {'pid': event['pid'], 'args': event['args'], 'start': at,
                                   'stages': {}, 'pending': {}}
            elif event['ph'] == 'e' and key in open_spans:
                span = open_spans.pop(key)
                span['end'] = at
                spans.append(span)
        elif key in open_spans:
            span = open_spans[key]
            if event['ph'] == 'b':
                span['pending'][event['name']] = at
            elif event['ph'] == 'e' and event['name'] in span['pending']:
                span['stages'][event['name']] = (span['pending'].pop(event['name']), at)
            elif event['ph'] == 'n':
                span['stages'][event['name']] = (at, at)
    return spans


def touch_moves(events):
    """Each touch move as Chrome's input latency and frame reports have it
    (ms): 'harness', from the event's time stamp to the browser's main thread
    receiving it (the DevTools protocol's synthesised touch); 'to-page', from
    there to its dispatch on the page's main thread (the page's compositor
    thread, then the wait for the next frame, where Chrome aligns touch moves,
    or for a task of the page's); 'handlers', the page's own handlers;
    'to-present', from the handlers' end to the presentation of the frame
    that shows their change (the first of the page's frames presented whose
    commit came after them); 'received-to-present', from the
    browser's receipt to that presentation (what telemetry calls the input's
    latency); 'frames', display frames (1/60 s) from the start of the frame
    in which the page got the move (or from its dispatch, out of a frame) to
    that presentation, rounded up: 1 when it is shown in the frame it came
    in."""
    main_frames = {}
    for span in _spans(events, 'PipelineReporter'):
        if 'SendBeginMainFrameToCommit' in span['stages']:
            main_frames.setdefault(span['pid'], []).append(span)
    moves = []
    for span in _spans(events, 'EventLatency'):
        stages = span['stages']
        if (span['args']['event_latency']['event_type'] != 'TOUCH_MOVED'
                or 'GenerationToBrowserMain' not in stages
                or 'RendererMainProcessing' not in stages):
            continue
        received = stages['GenerationToBrowserMain'][1]
        dispatched, handled = stages['RendererMainProcessing']
        frames = main_frames.get(span['pid'], [])
        # The main frame that ran the handlers (touch moves are dispatched
        # at its start), and the first presented whose commit followed them.
        within = [f['start'] for f in frames
                  if f['stages']['SendBeginMainFrameToCommit'][0] <= handled
                  <= f['stages']['SendBeginMainFrameToCommit'][1]]
        shown = [f['end'] for f in frames if 'Commit' in f['stages']
                 and f['stages']['Commit'][0] >= handled
                 and f['args']['frame_reporter']['state'].startswith('STATE_PRESENTED')]
        if not shown:
            continue
        begin = min(within) if within else dispatched
        present = min(shown)
        moves.append({'harness': received - span['start'], 'to-page': dispatched - received,
                      'handlers': handled - dispatched, 'to-present': present - handled,
                      'received-to-present': present - received,
                      'total': present - span['start'],
                      'frames': math.ceil((present - begin) / DISPLAY_FRAME_MS)})
    return moves
