// Hands a file the page made to the browser's downloads.
export function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// A name for a file of the page's: zephyrquill-2026-12-25-101500.EXT.
export function fileName(extension) {
    const t = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return 'zephyrquill-' + t.getFullYear() + '-' + two(t.getMonth() + 1) + '-' + two(t.getDate())
        + '-' + two(t.getHours()) + two(t.getMinutes()) + two(t.getSeconds()) + '.' + extension;
}
