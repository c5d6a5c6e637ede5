// The toolbar: a real button for every command. The program's commands send
// the key the program binds, so their effect is the program's own (a zoom
// button does nothing while the autopilot is on, as Z does); the page's own
// commands go to the page's parts. Toggles show their state in aria-pressed.
import {VK} from './keys.js';

// [name, icon, what it does, which toggle it shows]; null between groups.
const buttons = [
    ['Autopilot', '\u2708', VK.space, 'autopilot'],
    null,
    ['Zoom in', '+', VK.z],
    ['Zoom out', '\u2212', VK.x],
    ['Pan left', '\u2190', VK.left],
    ['Pan right', '\u2192', VK.right],
    ['Pan up', '\u2191', VK.up],
    ['Pan down', '\u2193', VK.down],
    ['Home', '\u2302', VK.esc],
    null,
    ['Colours', '\u25d1', VK.c],
    ['Stopping rule', '\u2299', VK.s, 'realPart'],
    ['Markers', '\u271b', VK.t, 'markers'],
    ['Julia', '\u2740', VK.f, 'julia'],
    ['Coordinates', '\u2139', VK.d],
    null,
    ['Sharp', '\u25c6', 'sharp', 'sharp'],
    ['Pause', '\u2016', 'pause', 'pause'],
    ['Save picture', '\u2913', 'savePicture'],
    ['Save large picture', '\u21a7', 'saveLarge'],
    ['Share', '\u21aa', 'share'],
    ['Record video', '\u25cf', 'video', 'video'],
    ['Fullscreen', '\u2922', 'fullscreen', 'fullscreen'],
    ['Help', '?', 'help'],
];

export function setUpToolbar({program}) {
    const bar = document.getElementById('toolbar');
    const byName = new Map();
    const toggles = [];
    let parts = null;
    for (const entry of buttons) {
        if (entry === null) {
            const line = document.createElement('span');
            line.className = 'separator';
            line.setAttribute('aria-hidden', 'true');
            bar.appendChild(line);
            continue;
        }
        const [name, icon, command, toggle] = entry;
        const button = document.createElement('button');
        button.type = 'button';
        button.title = name;
        const glyph = document.createElement('span');
        glyph.className = 'icon';
        glyph.setAttribute('aria-hidden', 'true');
        glyph.textContent = icon;
        const label = document.createElement('span');
        label.className = 'label';
        label.textContent = name;
        button.append(glyph, label);
        if (toggle) {
            button.setAttribute('aria-pressed', 'false');
            toggles.push([button, toggle]);
        }
        button.addEventListener('click', () => {
            if (typeof command === 'number') {
                program.key(command);
            } else if (parts && parts.commands[command]) {
                parts.commands[command]();
            }
        });
        bar.appendChild(button);
        byName.set(name, button);
    }

    // The page's toggles report their state here; the program's are read
    // after every picture (a request takes effect at the next step, which
    // paints).
    const pageState = {sharp: false, pause: false, video: false, fullscreen: false};
    function show() {
        const state = Object.assign(program.toggles(), pageState);
        for (const [button, toggle] of toggles) {
            const pressed = state[toggle] ? 'true' : 'false';
            if (button.getAttribute('aria-pressed') !== pressed) {
                button.setAttribute('aria-pressed', pressed);
            }
        }
    }
    program.onPresent(show);

    return {
        button: (name) => byName.get(name),
        // The page's parts are all there: their commands go live.
        connect(all) {
            parts = all;
            parts.commands = {
                sharp: () => parts.pictures.toggleSharp(),
                pause: () => parts.calm.togglePause(),
                savePicture: () => parts.pictures.savePicture(),
                saveLarge: () => parts.pictures.openLarge(),
                share: () => parts.share.open(),
                video: () => parts.video.toggle(),
                fullscreen: () => parts.layout.toggleFullscreen(),
                help: () => parts.help.open(),
            };
            show();
        },
        setPageState(name, on) {
            pageState[name] = !!on;
            show();
        },
        // Key presses from the keyboard change the toggles too, and some
        // paint nothing (a request waits for the next step).
        refresh: show,
    };
}
