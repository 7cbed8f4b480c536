// Drawing requests of the page's canvases. While the map host delivers a run of statements
// in several parts (thousands of overlays at once), its page runner holds drawing until
// the last part has run: the canvases then draw everything once, instead of drawing a
// growing map in every frame between the parts.

// Asks for `draw` in the next frame, or in the first frame after the host's delivery ends.
// Returns a handle for cancelFrame.
export function requestFrame(draw) {
    const handle = { id: 0, cancelled: false };
    const defer = window.__kolvetraDeferDrawing;
    const held = typeof defer === 'function' && defer(() => {
        if (!handle.cancelled) handle.id = requestAnimationFrame(draw);
    });
    if (!held) handle.id = requestAnimationFrame(draw);
    return handle;
}

export function cancelFrame(handle) {
    if (!handle) return;
    handle.cancelled = true;
    if (handle.id) cancelAnimationFrame(handle.id);
}

// True while the host's delivery holds drawing. A canvas then makes no new bitmap (its
// first, or one of another size) until the delivery ends: the first use of a new drawing
// surface may wait for the program that hosts the page, which is busy sending the
// remaining parts.
export function drawingHeld() {
    const held = window.__kolvetraDrawingHeld;
    return typeof held === 'function' && held() === true;
}
