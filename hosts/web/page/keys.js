// The program's keys as the page names them, for the help's table. The
// browser test holds it against the shell's key table (every bound code
// here, each row one action).
export const keyRows = [
    {keys: [['Space', 32], ['A', 65]], what: 'autopilot on or off (from the next step)'},
    {keys: [['\u2190', 37], ['H', 72]], what: 'pan left (autopilot off)'},
    {keys: [['\u2192', 39], ['L', 76]], what: 'pan right (autopilot off)'},
    {keys: [['\u2191', 38], ['K', 75]], what: 'pan up (autopilot off)'},
    {keys: [['\u2193', 40], ['J', 74]], what: 'pan down (autopilot off)'},
    {keys: [['Z', 90]], what: 'zoom in (autopilot off)'},
    {keys: [['X', 88]], what: 'zoom out (autopilot off)'},
    {keys: [['C', 67]], what: 'next of six colour schemes'},
    {keys: [['S', 83]], what: 'stopping rule: squared modulus or real part'},
    {keys: [['T', 84]], what: 'the autopilot\u2019s target markers'},
    {keys: [['F', 70]], what: 'the Julia set of the view\u2019s centre instead of the Mandelbrot set'},
    {keys: [['D', 68]], what: 'coordinates of the view and the target in a message box'},
    {keys: [['Esc', 27]], what: 'back to the whole set'},
    {keys: [['Q', 81]], what: 'quit'},
];

// What the mouse and the page itself take, beside the program's keys.
export const otherRows = [
    {keys: ['left click'], what: 'recentre on the pixel (autopilot off)'},
    {keys: ['right click'], what: 'autopilot on or off, as Space'},
    {keys: ['?', 'F1'], what: 'this help (the page\u2019s, not the program\u2019s)'},
    {keys: ['Tab'], what: 'to the next control'},
];

// Virtual-key codes by name, for the gestures.
export const VK = {left: 37, up: 38, right: 39, down: 40, x: 88, z: 90};
