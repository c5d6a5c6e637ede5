// The deep mode's address: #deep&re=…&im=…&zoom=…&it=… (and &colouring=NAME
// when not the first), so a bookmark or a link keeps the place. The fields
// are read by hand, not as a query: a decimal's "+" would be a space there.
export const wholeSet = {re: '-0.75', im: '0', zoom: '1', iterations: 1000, colouring: 0};

export function isDeepAddress(hash) {
    return hash === '#deep' || hash.startsWith('#deep&');
}

const decimal = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

// The address's fields: {fields: {re, im, zoom, it, colouring}} (the texts
// as they stand, only those given), or {problem} naming what is wrong.
export function readAddress(hash) {
    const fields = {};
    for (const part of hash.slice('#deep'.length).split('&')) {
        if (part === '') {
            continue;
        }
        const equals = part.indexOf('=');
        const name = equals < 0 ? part : part.slice(0, equals);
        let value;
        try {
            value = decodeURIComponent(equals < 0 ? '' : part.slice(equals + 1));
        } catch (error) {
            return {problem: 'its ' + name + ' is not readable text'};
        }
        if (!['re', 'im', 'zoom', 'it', 'colouring'].includes(name)) {
            return {problem: 'it has a field "' + name + '" that is not re, im, zoom, it or colouring'};
        }
        fields[name] = value;
    }
    const given = ['re', 'im', 'zoom'].filter((name) => name in fields);
    if (given.length > 0 && given.length < 3) {
        const missing = ['re', 'im', 'zoom'].filter((name) => !(name in fields));
        return {problem: 'it has no ' + missing.join(' and ')};
    }
    for (const name of given) {
        if (!decimal.test(fields[name])) {
            return {problem: 'its ' + name + ' is not a decimal: ' + fields[name]};
        }
    }
    if ('it' in fields && !/^\d{1,9}$/.test(fields.it)) {
        return {problem: 'its it (the iterations) is not a whole number: ' + fields.it};
    }
    return {fields};
}

// The location text of the address's place, for the engine's own check
// (it reads what the native renderer reads, and says what is wrong).
export function locationTextOf(fields) {
    const view = Object.assign({}, wholeSet);
    return 'real = "' + (fields.re || view.re) + '"\nimag = "' + (fields.im || view.im)
        + '"\nzoom = "' + (fields.zoom || view.zoom) + '"\niterations = '
        + (fields.it || view.iterations) + '\n';
}

export function addressOf(view, colourings) {
    let text = '#deep&re=' + view.re + '&im=' + view.im + '&zoom=' + view.zoom
        + '&it=' + view.iterations;
    if (view.colouring > 0) {
        text += '&colouring=' + encodeURIComponent(colourings[view.colouring]);
    }
    return text;
}

// log10 of a zoom text ("2.56e157"), as close as a double allows.
function zoomLog10(zoom) {
    const e = zoom.search(/[eE]/);
    const mantissa = Number(e < 0 ? zoom : zoom.slice(0, e));
    return Math.log10(mantissa) + (e < 0 ? 0 : Number(zoom.slice(e + 1)));
}

// A plain decimal cut to `places` digits after the point, trailing zeros
// dropped ("-0.7500" -> "-0.75").
function cut(text, places) {
    if (/[eE]/.test(text)) {
        return text;
    }
    const point = text.indexOf('.');
    if (point < 0) {
        return text;
    }
    let out = text.slice(0, point + 1 + places).replace(/0+$/, '').replace(/\.$/, '');
    if (/^-?0*$/.test(out.replace('.', ''))) {
        out = '0';
    }
    return out;
}

// A view from the engine's moves with its centre cut to the digits its
// pixels need (a millionth of a pixel, as the engine's moves write them):
// the moves keep every digit a place once had, so a view zoomed out again
// would otherwise keep the digits of the depth it came from. The cut moves
// the centre by at most a millionth of a pixel.
export function trimmed(view, height) {
    const pixelLog10 = Math.log10(4 / height) - zoomLog10(view.zoom);
    const places = Math.max(1, Math.ceil(6 - pixelLog10));
    if (!Number.isFinite(places)) {
        return view;
    }
    return Object.assign({}, view, {re: cut(view.re, places), im: cut(view.im, places)});
}
