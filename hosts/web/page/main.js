// The page's start: checks that this browser can run the program, passes the
// query (?seed=N, ?paused) as its command line, loads it, and once its window
// shows hands it to the page's parts, each in a module of its own.
import {setUpToolbar} from './toolbar.js';
import {setUpLayout} from './layout.js';
import {setUpGestures} from './gestures.js';
import {setUpHelp} from './help.js';
import {setUpCalm} from './calm.js';
import {setUpPictures} from './pictures.js';
import {setUpVideo} from './video.js';
import {setUpShare} from './share.js';
import {registerServiceWorker} from './install.js';
import {notLoaded, say, unsay} from './offline.js';
import {setUpCanvasName} from './name.js';
import {SessionError, replay, sharedSession} from './replay.js';

const status = document.getElementById('status');

// #deep, #deep&…: the deep mode's address.
const deepAddress = () => /^#deep(&|$)/.test(location.hash);

function fail(text) {
    document.getElementById('window').hidden = true;
    status.textContent = text;
    status.className = 'error';
}

// A shared session that cannot be replayed: the message, and the way on.
function refuseSession(text) {
    fail(text);
    const again = document.getElementById('again');
    again.textContent = 'Start afresh';
    document.getElementById('again-line').hidden = false;
    again.focus();
}

// The engine needs WebAssembly's vector instructions: a function that
// returns a vector (i32.const 0, i8x16.splat).
const simd = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123,
                             3, 2, 1, 0, 10, 8, 1, 6, 0, 65, 0, 253, 15, 11]);

function canRun() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        fail('This browser cannot run Zephyrquill: it has no WebAssembly.');
        return false;
    }
    if (!WebAssembly.validate(simd)) {
        fail('This browser cannot run Zephyrquill: its WebAssembly has no vector '
             + 'instructions (SIMD). A newer browser runs it.');
        return false;
    }
    return true;
}

// The page's parts, once the program's window is there.
function programShown(parts, program) {
    status.textContent = '';
    parts.program = program;
    parts.calm = setUpCalm(parts);
    parts.toolbar = setUpToolbar(parts);
    setUpGestures(parts);
    setUpCanvasName(parts);
    parts.help = setUpHelp(parts);
    parts.pictures = setUpPictures(parts);
    parts.video = setUpVideo(parts);
    parts.share = setUpShare(parts);
    parts.toolbar.connect(parts);
    // The deep mode's switch is loaded when first wanted: the Deep button, an
    // address #deep… opened or gone back to.
    // Where it cannot load (offline before it was kept), the page says so
    // and the next try loads it anew.
    let deepSwitch = null;
    parts.deepSwitch = (how) => {
        deepSwitch = deepSwitch || import('./deep_switch.js')
            .then((module) => {
                unsay('deep');
                return module.setUpDeepSwitch(parts, how);
            }, (error) => {
                deepSwitch = null;
                say('deep', notLoaded('The deep mode', error.message) + '.');
                throw error;
            });
        return deepSwitch;
    };
    const deepWanted = (how) => {
        if (deepAddress()) {
            parts.deepSwitch(how);
        }
    };
    window.addEventListener('popstate', () => deepWanted('history'));
    deepWanted('fresh');
    window.zephyrquill = Object.assign(window.zephyrquill || {}, {parts});
    performance.mark('zephyrquill-shown');
    program.canvas().focus({preventScroll: true});
    if (parts.session !== null) {
        replay(parts).then(() => {
            window.zephyrquill.replayed = true;
        }, (error) => {
            refuseSession('The shared session in this address could not be replayed: '
                          + error.message + '.');
        });
    }
}

async function start() {
    if (!canRun()) {
        return;
    }
    // The window takes its place at once, so nothing moves when the program
    // comes.
    const parts = {};
    document.getElementById('again').addEventListener('click', () => {
        // A new start, without the shared session of the address.
        location.replace(location.pathname + location.search);
    });
    parts.layout = setUpLayout(parts);
    document.getElementById('window').hidden = false;
    // The deep mode takes the window's place when the address names it.
    if (deepAddress()) {
        document.documentElement.dataset.mode = 'deep';
    }
    // ?seed=N: the calendar time every initialisation sees. ?paused: the
    // timer stands still and window.zephyrquill.tick() gives one tick.
    const query = new URLSearchParams(location.search);
    parts.query = query;
    const args = [];
    if (query.has('seed')) {
        args.push('--seed', query.get('seed'));
    }
    if (query.has('paused')) {
        args.push('--paused');
    }
    // A shared session: the program reads it before its start-up, which
    // then sees its first calendar time.
    try {
        parts.session = await sharedSession();
    } catch (error) {
        if (!(error instanceof SessionError)) {
            throw error;
        }
        refuseSession('The shared session in this address cannot be read: ' + error.message + '.');
        return;
    }
    if (parts.session !== null) {
        args.push('--replay');
    }
    window.zephyrquill = {
        tick: () => window.Module.program.tick(),
        idle: () => !!(window.Module.program && window.Module.program.idle()),
    };
    let firstPicture = true;
    window.Module = {
        arguments: args,
        sharedSession: parts.session,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onAbort: (what) => fail('Zephyrquill could not run: ' + what),
        onProgramShown: (program) => {
            program.onPresent(() => {
                if (firstPicture) {
                    firstPicture = false;
                    performance.mark('zephyrquill-first-picture');
                }
            });
            // Once the program waits: not from inside its call that shows the window.
            Promise.resolve().then(() => programShown(parts, program));
        },
        onProgramEnded: (code, message) => {
            if (message === '') {
                document.getElementById('again-line').hidden = false;
            } else if (parts.session) {
                refuseSession(message);
            }
        },
    };
    const script = document.createElement('script');
    script.src = 'zephyrquill.js';
    script.onerror = () => fail('Zephyrquill could not be loaded (zephyrquill.js is missing).');
    document.body.appendChild(script);
    registerServiceWorker();
}

start();
