// "Share": a link that replays the session.
export function setUpShare() {
    return {
        open() {},
    };
}
