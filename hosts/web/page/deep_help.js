// The deep mode's keys, mouse and gestures in the help (the Help button, ?
// or F1), in place of the classic window's while the deep mode shows.
import {keyCell} from './help.js';

const rows = [
    [['Wheel'], 'zoom about the pointer (the point under it stays)'],
    [['drag', 'one finger'], 'pan: the picture follows'],
    [['pinch'], 'zoom about the fingers\u2019 midpoint, the picture following them'],
    [['double click', 'double tap'], 'zoom in at the point'],
    [['right click'], 'zoom out at the point'],
    [['\u2190', '\u2192', '\u2191', '\u2193'], 'pan'],
    [['+', '\u2212'], 'zoom in, zoom out'],
    [['Home'], 'the whole set (iterations automatic again)'],
    [['[', ']'], 'halve, double the iterations (by hand from then on)'],
    [['C'], 'next colouring'],
    [['Space'], 'the autopilot on or off (a move by hand stops it)'],
    [['Alt+\u2190', 'Alt+\u2192'], 'back, forward through the places visited (the browser\u2019s '
     + 'Back and Forward)'],
    [['Ctrl+C'], 'copy the location (TOML, as zephyrquill-deep reads it)'],
    [['Ctrl+V'], 'go to a pasted location'],
    [['Ctrl+S'], 'save the picture as PNG, with its location'],
    [['Esc'], 'leave fullscreen (the toolbar\u2019s Fullscreen button enters it; in it the '
     + '\u201cLeave fullscreen\u201d button in the corner leaves it too)'],
    [['?', 'F1'], 'this help'],
];

export function setUpDeepHelp() {
    const body = document.getElementById('help-deep-rows');
    if (body.rows.length > 0) {
        return;
    }
    for (const [keys, what] of rows) {
        const line = body.insertRow();
        line.appendChild(keyCell(keys));
        line.insertCell().textContent = what;
    }
}
