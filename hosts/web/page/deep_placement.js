// Where a picture lies on the screen relative to the view it was rendered
// for: a point q (device pixels from the centre) of it is shown at s q + t.
// Every move of the view is one of these, so the picture shown follows a
// gesture at once and the exact view follows it when the engine has it.
export const identity = Object.freeze({s: 1, x: 0, y: 0});

// b, then a.
export function compose(a, b) {
    return {s: a.s * b.s, x: a.s * b.x + a.x, y: a.s * b.y + a.y};
}

export function inverse(a) {
    return {s: 1 / a.s, x: -a.x / a.s, y: -a.y / a.s};
}

export function shift(dx, dy) {
    return {s: 1, x: dx, y: dy};
}

// Magnified by f about the point (x, y) from the centre, which stays.
export function zoomAbout(x, y, f) {
    return {s: f, x: (1 - f) * x, y: (1 - f) * y};
}

// The pinch's move: the point under m0 (the fingers' midpoint at the
// start) now under m1, magnified by f.
export function pinch(m0, m1, f) {
    return {s: f, x: m1.x - f * m0.x, y: m1.y - f * m0.y};
}

export function isIdentity(a) {
    return a.s === 1 && a.x === 0 && a.y === 0;
}
