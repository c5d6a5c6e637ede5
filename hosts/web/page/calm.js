// The timer held by the page, which the program never sees: while the tab
// is hidden (one tick on return, no catch-up: a timer that is overdue comes
// once), while Pause is pressed, and at the start under "reduce motion",
// until "Start" is pressed, and while the deep mode takes the window's place.
// The coordinates box keeps its own rule.
export function setUpCalm(parts) {
    const {program} = parts;
    const start = document.getElementById('start');
    let paused = false;
    let away = false;
    let waitingForStart = matchMedia('(prefers-reduced-motion: reduce)').matches;

    function apply() {
        program.hold(document.hidden || paused || waitingForStart || away);
        start.hidden = !waitingForStart;
        if (parts.toolbar) {
            parts.toolbar.setPageState('pause', paused || waitingForStart);
        }
    }

    document.addEventListener('visibilitychange', apply);
    start.addEventListener('click', () => {
        waitingForStart = false;
        apply();
        program.canvas().focus({preventScroll: true});
    });
    apply();

    return {
        togglePause() {
            if (waitingForStart) {
                waitingForStart = false;
                paused = false;
            } else {
                paused = !paused;
            }
            apply();
        },
        held: () => document.hidden || paused || waitingForStart || away,
        setAway(on) {
            away = on;
            apply();
        },
    };
}
