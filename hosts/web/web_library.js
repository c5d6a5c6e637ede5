// The page's side of the browser host (an emscripten JS library), and the
// only script that talks to the program: the page's modules reach it
// through Module.program (below), which posts the program's own messages.
// The waits return to the page's event loop through asyncify: the program is
// resumed when something has been posted, the time is up or the box closed.
mergeInto(LibraryManager.library, {
    $ZQ: {
        // Resumes the program while it waits for messages; null otherwise.
        wake: null,
        context: null,
        observer: null,
        // Pictures put on the canvas so far, and who wants to hear of them.
        presents: 0,
        listeners: [],
        // The largest canvas side, in device pixels, that a canvas and the
        // memory can hold.
        limit: 4096,
        // The client size is the canvas's size in device pixels, so the
        // picture is stretched by the layer's rule at the screen's pixels.
        fit: function (entry) {
            var canvas = document.getElementById('canvas');
            var ratio = window.devicePixelRatio || 1;
            var width = Math.round(entry.contentRect.width * ratio);
            var height = Math.round(entry.contentRect.height * ratio);
            // The browser's own count of the device pixels, where it has one
            // that agrees (Chromium's device emulation reports CSS pixels).
            if (entry.devicePixelContentBoxSize) {
                var box = entry.devicePixelContentBoxSize[0];
                if (Math.abs(box.inlineSize - width) <= 1 && Math.abs(box.blockSize - height) <= 1) {
                    width = box.inlineSize;
                    height = box.blockSize;
                }
            }
            width = Math.max(0, Math.min(ZQ.limit, width));
            height = Math.max(0, Math.min(ZQ.limit, height));
            if (canvas.width !== width || canvas.height !== height) {
                canvas.width = width;
                canvas.height = height;
                ZQ.context = null;
            }
            Module['_zq_web_resized'](width, height);
        },
        // A new pixel ratio (page zoom, another screen) may keep the CSS
        // size: observing afresh reports the size again.
        watchRatio: function () {
            var query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
            query.addEventListener('change', function () {
                if (ZQ.observer) {
                    var canvas = document.getElementById('canvas');
                    ZQ.observer.unobserve(canvas);
                    ZQ.observe(canvas);
                    ZQ.watchRatio();
                }
            }, {once: true});
        },
        observe: function (canvas) {
            try {
                ZQ.observer.observe(canvas, {box: 'device-pixel-content-box'});
            } catch (error) {
                ZQ.observer.observe(canvas);
            }
        },
        // What the page's modules may do with the program.
        program: {
            // The canvas the program draws on.
            canvas: function () {
                return document.getElementById('canvas');
            },
            // A key pressed once, by its virtual-key code.
            key: function (code) {
                Module['_zq_web_key'](code);
            },
            // A button pressed at a canvas pixel (device pixels).
            click: function (x, y, right) {
                Module['_zq_web_click'](x, y, right ? 1 : 0);
            },
            // The page's hold on the timer: no ticks while held.
            hold: function (held) {
                Module['_zq_web_hold'](held ? 1 : 0);
            },
            // The toggles as they will be from the next step on.
            toggles: function () {
                var bits = Module['_zq_web_toggles']();
                return {
                    autopilot: !!(bits & 1),
                    realPart: !!(bits & 2),
                    markers: !!(bits & 4),
                    julia: !!(bits & 8),
                };
            },
            // The view the picture shows.
            view: function () {
                return {
                    re: Module['_zq_web_view'](0),
                    im: Module['_zq_web_view'](1),
                    width: Module['_zq_web_view'](2),
                    julia: !!(Module['_zq_web_toggles']() & 8),
                };
            },
            // Equal for key codes bound to the same action, 0 when unbound.
            keyAction: function (code) {
                return Module['_zq_web_key_action'](code);
            },
            // The key of the width x height large picture of the frame on
            // show (a copy of its bytes): equal keys, the same picture; the
            // workers render from it.
            pictureKey: function (width, height) {
                var size = Module['_zq_web_picture_key_size'](width, height);
                var at = Module['_zq_web_picture_key'](width, height);
                return HEAPU8.slice(at, at + size);
            },
            // How many rows each band of a width x height picture has.
            bandRows: function (width, height) {
                return Module['_zq_web_band_rows'](width, height);
            },
            // The session so far, in the recording format ("Share").
            session: function () {
                return UTF8ToString(Module['_zq_web_session']());
            },
            // A shared session (read by the program before its start-up):
            // messages() gives how many messages its replay plays; step()
            // posts the next and gives how many are left, counting it (0 at
            // the end); finish(keepCalendar) lets the clock run again.
            // replayable(text): whether the page could replay a session.
            replay: {
                messages: function () {
                    return Module['_zq_web_replay_messages']();
                },
                replayable: function (text) {
                    var length = lengthBytesUTF8(text);
                    var at = Module['_malloc'](length + 1);
                    stringToUTF8(text, at, length + 1);
                    var fits = Module['_zq_web_replayable'](at, length);
                    Module['_free'](at);
                    return fits !== 0;
                },
                step: function () {
                    var left = Module['_zq_web_replay_step']();
                    if (left < 0) {
                        throw new Error(UTF8ToString(Module['_zq_web_replay_problem']()));
                    }
                    return left;
                },
                finish: function (keepCalendar) {
                    Module['_zq_web_replay_finish'](keepCalendar ? 1 : 0);
                    var canvas = document.getElementById('canvas');
                    // The window's own size again, after the recorded ones.
                    Module['_zq_web_resized'](canvas.width, canvas.height);
                },
            },
            // The frame's close button.
            close: function () {
                Module['_zq_web_close']();
            },
            // fn() after every picture put on the canvas.
            onPresent: function (fn) {
                ZQ.listeners.push(fn);
            },
            presents: function () {
                return ZQ.presents;
            },
            // Whether the program waits for messages.
            idle: function () {
                return !!ZQ.wake;
            },
            // With ?paused: one timer message.
            tick: function () {
                Module['_zq_web_tick']();
            },
        },
    },

    zq_web_create_canvas__deps: ['$ZQ'],
    zq_web_create_canvas: function (title, width, height) {
        title = UTF8ToString(title);
        document.title = title;
        document.getElementById('title').textContent = title;
        // The page has sized the window already: the first WM_SIZE tells
        // the program.
        Module['zq'] = ZQ;
    },

    zq_web_show_canvas__deps: ['$ZQ'],
    zq_web_show_canvas: function () {
        document.getElementById('window').hidden = false;
        document.getElementById('close').onclick = function () {
            Module['_zq_web_close']();
        };
        ZQ.observer = new ResizeObserver(function (entries) {
            ZQ.fit(entries[entries.length - 1]);
        });
        ZQ.observe(document.getElementById('canvas'));
        ZQ.watchRatio();
        Module['program'] = ZQ.program;
        if (Module['onProgramShown']) {
            Module['onProgramShown'](ZQ.program);
        }
    },

    zq_web_destroy_canvas__deps: ['$ZQ'],
    zq_web_destroy_canvas: function () {
        if (ZQ.observer) {
            ZQ.observer.disconnect();
            ZQ.observer = null;
        }
        document.getElementById('close').onclick = null;
        document.getElementById('window').hidden = true;
    },

    zq_web_present__deps: ['$ZQ'],
    zq_web_present: function (pixels, width, height) {
        var canvas = document.getElementById('canvas');
        if (canvas.width !== width || canvas.height !== height) {
            return;
        }
        if (!ZQ.context) {
            ZQ.context = canvas.getContext('2d');
        }
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
        ZQ.context.putImageData(new ImageData(bytes, width, height), 0, 0);
        ZQ.presents++;
        for (var i = 0; i < ZQ.listeners.length; i++) {
            ZQ.listeners[i]();
        }
    },

    zq_web_wait__deps: ['$ZQ'],
    zq_web_wait: function (timeout_ms) {
        return Asyncify.handleSleep(function (resume) {
            var timer = 0;
            ZQ.wake = function () {
                ZQ.wake = null;
                if (timer) {
                    clearTimeout(timer);
                }
                // Not from inside the handler that posted, which runs in the
                // program: once it has returned to the page.
                Promise.resolve().then(function () {
                    resume();
                });
            };
            if (timeout_ms >= 0) {
                timer = setTimeout(function () {
                    timer = 0;
                    if (ZQ.wake) {
                        ZQ.wake();
                    }
                }, timeout_ms);
            }
        });
    },

    zq_web_wake__deps: ['$ZQ'],
    zq_web_wake: function () {
        if (ZQ.wake) {
            ZQ.wake();
        }
    },

    zq_web_message_box: function (caption, text) {
        caption = UTF8ToString(caption);
        text = UTF8ToString(text);
        return Asyncify.handleSleep(function (resume) {
            var box = document.getElementById('box');
            document.getElementById('box-caption').textContent = caption;
            document.getElementById('box-text').textContent = text;
            box.addEventListener('close', function () {
                resume();
            }, {once: true});
            box.showModal();
            document.getElementById('box-ok').focus();
        });
    },

    zq_web_pause: function (milliseconds) {
        return Asyncify.handleSleep(function (resume) {
            setTimeout(function () {
                resume();
            }, milliseconds);
        });
    },

    // The bytes of the shared session the page put in Module.sharedSession.
    zq_web_shared_session: function (length) {
        var bytes = Module['sharedSession'];
        if (!bytes) {
            HEAP32[length >> 2] = 0;
            return 0;
        }
        var at = Module['_malloc'](bytes.length + 1);
        HEAPU8.set(bytes, at);
        HEAP32[length >> 2] = bytes.length;
        return at;
    },

    zq_web_ended: function (status, message) {
        message = UTF8ToString(message);
        document.getElementById('window').hidden = true;
        var line = document.getElementById('status');
        line.textContent = message !== '' ? message : 'Zephyrquill has ended.';
        line.className = message !== '' ? 'error' : 'ended';
        Module['zephyrquillEnded'] = status;
        if (Module['onProgramEnded']) {
            Module['onProgramEnded'](status, message);
        }
    },
});
