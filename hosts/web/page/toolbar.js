// The toolbar (its buttons are in index.html): a real button for every
// command. The program's commands send the key the program binds
// (data-key), so their effect is the program's own (a zoom button does
// nothing while the autopilot is on, as Z does); the page's own commands
// (data-command) go to the page's parts. Toggles (data-toggle) show their
// state in aria-pressed. Tab stops at the toolbar once; the arrow keys move
// among its buttons (a roving tabindex). In the deep mode its buttons are
// the deep mode's (a route takes them first).
export function setUpToolbar({program}) {
    const bar = document.getElementById('toolbar');
    const byName = new Map();
    const toggles = [];
    let commands = {};
    let route = null;
    let stateOverride = null;
    for (const button of bar.querySelectorAll('button')) {
        byName.set(button.title, button);
        if (button.dataset.toggle) {
            toggles.push([button, button.dataset.toggle]);
        }
        button.addEventListener('click', () => {
            if (route && route(button)) {
                return;
            }
            if (button.dataset.key) {
                program.key(Number(button.dataset.key));
            } else if (commands[button.dataset.command]) {
                commands[button.dataset.command]();
            }
        });
    }

    // The page's toggles report their state here; the program's are read
    // after every picture (a request takes effect at the next step, which
    // paints).
    const pageState = {sharp: false, pause: false, video: false, fullscreen: false};
    function show() {
        const state = Object.assign(program.toggles(), pageState, stateOverride);
        for (const [button, toggle] of toggles) {
            const pressed = state[toggle] ? 'true' : 'false';
            if (button.getAttribute('aria-pressed') !== pressed) {
                button.setAttribute('aria-pressed', pressed);
            }
        }
    }
    program.onPresent(show);

    // Enabled, and shown in this mode (data-for).
    const shown = (button) => !button.disabled && button.getClientRects().length > 0;

    // One stop for Tab, as a toolbar is: the button last focused takes it,
    // and the arrow keys (Home and End) move among the buttons.
    const buttons = [...byName.values()];
    function rove(to) {
        for (const button of buttons) {
            button.tabIndex = button === to ? 0 : -1;
        }
    }
    rove(buttons[0]);
    bar.addEventListener('focusin', (event) => {
        if (buttons.includes(event.target)) {
            rove(event.target);
        }
    });
    bar.addEventListener('keydown', (event) => {
        const usable = buttons.filter(shown);
        const at = usable.indexOf(document.activeElement);
        const to = {ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: usable.length - 1}[event.key];
        if (at < 0 || to === undefined || event.altKey || event.ctrlKey || event.metaKey) {
            return;
        }
        event.preventDefault();
        usable[(to + usable.length) % usable.length].focus();
    });

    return {
        button: (name) => byName.get(name),
        // The page's parts are all there: their commands go live.
        connect(parts) {
            commands = {
                sharp: () => parts.pictures.toggleSharp(),
                pause: () => parts.calm.togglePause(),
                savePicture: () => parts.pictures.savePicture(),
                saveLarge: () => parts.pictures.openLarge(),
                share: () => parts.share.open(),
                video: () => parts.video.toggle(),
                fullscreen: () => parts.layout.toggleFullscreen(),
                help: () => parts.help.open(),
                deep: () => parts.deepSwitch().then((deep) => deep.toggle()),
            };
            show();
        },
        setPageState(name, on) {
            pageState[name] = !!on;
            show();
        },
        // The deep mode: route(button) is true for the buttons it took;
        // state, its toggles' state (null: none).
        setRoute(to, state) {
            route = to;
            stateOverride = state;
            // The toolbar's tab stop stays on a button that shows.
            if (buttons.some((button) => button.tabIndex === 0 && !shown(button))) {
                rove(buttons.find(shown));
            }
            show();
        },
    };
}
