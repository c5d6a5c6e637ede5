// A page opened from a file cannot load its modules (the browser refuses
// them there), so this one plain script says why nothing happens.
'use strict';
if (location.protocol === 'file:') {
    document.addEventListener('DOMContentLoaded', function () {
        var status = document.getElementById('status');
        status.textContent = 'This page must come from a web server: the browser does not load '
            + 'its program from a file. In the folder of this page, run "python3 -m http.server" '
            + 'and open http://localhost:8000/';
        status.className = 'error';
    });
}
