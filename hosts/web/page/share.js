// "Share": a link that replays the session exactly (the recording of the
// session, deflated into the address's fragment; replay.js plays it), shown
// in the field "Link" and copied to the clipboard. A recording too long for a
// link, or one the page would refuse to replay (replay.js), is offered as a
// file instead, which zephyrquill-headless --replay runs to the same picture.
// The deep mode shares its place instead (setSource).
import {download, fileName} from './download.js';
import {base64url, deflated, sessionByteLimit, sessionLink} from './replay.js';

export function setUpShare(parts) {
    const {program} = parts;
    const dialog = document.getElementById('share');
    const field = document.getElementById('share-link');
    const status = document.getElementById('share-status');
    const downloadLine = document.getElementById('share-download-line');
    const downloadLink = document.getElementById('share-download');
    let recording = '';
    let deepShare = null;

    downloadLink.addEventListener('click', (event) => {
        event.preventDefault();
        download(new Blob(['# Zephyrquill session: zephyrquill-headless --replay FILE\n' + recording],
                          {type: 'text/plain'}), fileName('zqs'));
    });

    const share = {
        // The longest link offered; longer sessions are a file.
        linkLimit: 16000,
        setSource(source) {
            deepShare = source;
        },
        async open() {
            if (deepShare) {
                deepShare();
                return;
            }
            recording = program.session();
            const link = sessionLink(base64url(await deflated(recording)));
            if (link.length <= share.linkLimit && new Blob([recording]).size <= sessionByteLimit
                && program.replay.replayable(recording)) {
                field.value = link;
                field.disabled = false;
                downloadLine.hidden = true;
                status.textContent = 'A link that replays this session, then carries on.';
                try {
                    await navigator.clipboard.writeText(link);
                    status.textContent += ' It is on the clipboard.';
                } catch (error) {
                    status.textContent += ' Copy it from the field.';
                }
            } else {
                field.value = '';
                field.disabled = true;
                downloadLine.hidden = false;
                status.textContent = 'This session is too long for a link: download the '
                    + 'recording; zephyrquill-headless --replay FILE runs it.';
            }
            if (!dialog.open) {
                dialog.showModal();
            }
            if (!field.disabled) {
                field.select();
            }
        },
    };
    return share;
}
