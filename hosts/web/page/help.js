// The help: the program's keys (from the page's key table, which the browser
// test holds against the shell's), the mouse, the page's own keys and the
// gestures, in a modal overlay. "Help", ? and F1 open it, Esc or its button
// closes it; while it is open the program gets no keys (the focus is in it).
import {keyRows, otherRows} from './keys.js';

export function keyCell(names) {
    const cell = document.createElement('td');
    names.forEach((name, i) => {
        if (i > 0) {
            cell.append(' or ');
        }
        const key = document.createElement('kbd');
        key.textContent = name;
        cell.appendChild(key);
    });
    return cell;
}

export function setUpHelp() {
    const dialog = document.getElementById('help');
    const body = dialog.querySelector('tbody');
    for (const row of keyRows) {
        const line = document.createElement('tr');
        line.dataset.codes = row.keys.map(([, code]) => code).join(' ');
        line.appendChild(keyCell(row.keys.map(([name]) => name)));
        const what = document.createElement('td');
        what.textContent = row.what;
        line.appendChild(what);
        body.appendChild(line);
    }
    for (const row of otherRows) {
        const line = document.createElement('tr');
        line.appendChild(keyCell(row.keys));
        const what = document.createElement('td');
        what.textContent = row.what;
        line.appendChild(what);
        body.appendChild(line);
    }

    function open() {
        if (!dialog.open && !document.querySelector('dialog[open]')) {
            dialog.showModal();
            document.getElementById('help-close').focus();
        }
    }

    // Before the window's own handler: these keys are the page's.
    window.addEventListener('keydown', (event) => {
        if (event.ctrlKey || event.metaKey || event.altKey) {
            return;
        }
        if (event.key === '?' || event.key === 'F1') {
            event.preventDefault();
            event.stopPropagation();
            open();
        }
    }, true);
    return {open};
}
