// The page's side of the browser host (an emscripten JS library). The
// waits return to the page's event loop through asyncify: the program is
// resumed when something has been posted, the time is up or the box closed.
mergeInto(LibraryManager.library, {
    $ZQ: {
        // Resumes the program while it waits for messages; null otherwise.
        wake: null,
        context: null,
        observer: null,
        // The canvas's size: the frame's content box, kept within bounds a
        // canvas and the memory can hold.
        fit: function (box) {
            var canvas = document.getElementById('canvas');
            var limit = 4096;
            var width = Math.max(0, Math.min(limit, Math.floor(box.width)));
            var height = Math.max(0, Math.min(limit, Math.floor(box.height)));
            if (canvas.width !== width || canvas.height !== height) {
                canvas.width = width;
                canvas.height = height;
                canvas.style.width = width + 'px';
                canvas.style.height = height + 'px';
                ZQ.context = null;
            }
            Module['_zq_web_resized'](width, height);
        },
    },

    zq_web_create_canvas__deps: ['$ZQ'],
    zq_web_create_canvas: function (title, width, height) {
        title = UTF8ToString(title);
        document.title = title;
        document.getElementById('title').textContent = title;
        var frame = document.getElementById('frame');
        var canvas = document.getElementById('canvas');
        frame.style.width = width + 'px';
        frame.style.height = height + 'px';
        canvas.width = width;
        canvas.height = height;
        canvas.style.width = width + 'px';
        canvas.style.height = height + 'px';
        Module['zq'] = ZQ;
    },

    zq_web_show_canvas__deps: ['$ZQ'],
    zq_web_show_canvas: function () {
        document.getElementById('window').hidden = false;
        document.getElementById('status').textContent = '';
        document.getElementById('close').onclick = function () {
            Module['_zq_web_close']();
        };
        // Right clicks are the program's.
        document.getElementById('canvas').oncontextmenu = function (event) {
            event.preventDefault();
        };
        ZQ.observer = new ResizeObserver(function (entries) {
            ZQ.fit(entries[entries.length - 1].contentRect);
        });
        ZQ.observer.observe(document.getElementById('frame'));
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

    zq_web_ended: function (status, message) {
        message = UTF8ToString(message);
        document.getElementById('window').hidden = true;
        var line = document.getElementById('status');
        line.textContent = message !== '' ? message
            : 'Zephyrquill has ended. Reload the page to start it again.';
        line.className = message !== '' ? 'error' : 'ended';
        Module['zephyrquillEnded'] = status;
    },
});
