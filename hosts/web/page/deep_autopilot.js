// The deep autopilot in the page (Space or the Autopilot button), as
// `zephyrquill-deep fly` flies it, from the view shown: each step's view is
// shown with its picture before the next step; where the flight looks, it
// reads the counts of its place. A move by hand stops it. Its steps replace
// the address, so Back goes to where the flight began.
// The seed the native window flies with.
const seed = 1;

export function createDeepAutopilot(engine, deepView, hooks) {
    let flight = 0;
    let flying = false;
    let waiting = null; // the step waiting for its picture: {view, resolve}

    function stop() {
        if (!flying) {
            return false;
        }
        flying = false;
        flight++;
        deepView.setFlying(false);
        if (waiting) {
            waiting.resolve();
            waiting = null;
        }
        hooks.changed();
        return true;
    }

    function pictureOf(view, place) {
        return new Promise((resolve) => {
            waiting = {view, resolve};
            deepView.goTo(view, deepView.automatic(), place);
        });
    }

    async function fly(mine) {
        const width = deepView.width();
        const height = deepView.height();
        try {
            let view = await engine.autopilotStart(deepView.view(), seed, width, height);
            await pictureOf(view, 'push');
            while (mine === flight) {
                const counts = await engine.autopilotWantsPicture()
                    ? await engine.renderCounts(view, width, height) : null;
                if (mine !== flight) {
                    break;
                }
                view = await engine.autopilotStep(counts);
                if (mine !== flight) {
                    break;
                }
                await pictureOf(view, 'replace');
            }
        } catch (error) {
            if (mine === flight && error.name !== 'AbortError') {
                hooks.say('the autopilot cannot fly on: ' + error.message);
            }
            if (mine === flight) {
                stop();
            }
        }
    }

    return {
        flying: () => flying,
        stop,
        toggle() {
            if (stop()) {
                hooks.say('autopilot off');
                return;
            }
            flying = true;
            const mine = ++flight;
            deepView.setFlying(true);
            hooks.say('autopilot on');
            fly(mine);
        },
        // A picture is done: the step waiting for it goes on.
        rendered(full) {
            if (waiting && full.view === deepView.view()) {
                const {resolve} = waiting;
                waiting = null;
                resolve();
            }
        },
    };
}
