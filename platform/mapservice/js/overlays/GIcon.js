// Marker icons of the page API: an image with its size and anchors. G_DEFAULT_ICON is a
// pin drawn here, so that no image has to be fetched for the default marker.
import { GPoint, GSize } from '../core/GGeometry.js';

const PIN_SVG =
    '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="34" viewBox="0 0 20 34">' +
    '<path d="M10 33 C10 33 1 19 1 10 A9 9 0 0 1 19 10 C19 19 10 33 10 33 Z" ' +
    'fill="#e8453c" stroke="#8c1c13" stroke-width="1.5"/>' +
    '<circle cx="10" cy="10" r="3.2" fill="#7a1a12"/></svg>';

export const DEFAULT_PIN_IMAGE = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(PIN_SVG);

export class GIcon {
    // new GIcon(), new GIcon(copy), new GIcon(copy, image)
    constructor(copy, image) {
        this.image = null;
        this.shadow = null;
        this.iconSize = null;
        this.shadowSize = null;
        this.iconAnchor = null;
        this.infoWindowAnchor = null;
        this.transparent = null;
        this.imageMap = null;
        if (copy) {
            for (const key of Object.keys(this)) if (copy[key] !== undefined) this[key] = copy[key];
        }
        if (image) this.image = image;
    }
}

export const G_DEFAULT_ICON = new GIcon();
G_DEFAULT_ICON.image = DEFAULT_PIN_IMAGE;
G_DEFAULT_ICON.iconSize = new GSize(20, 34);
G_DEFAULT_ICON.iconAnchor = new GPoint(10, 34);
G_DEFAULT_ICON.infoWindowAnchor = new GPoint(10, 2);

// What a marker needs to draw the icon: image address, size (null when the image's own
// size applies), anchor, and the info window anchor relative to the anchor.
export function iconGeometry(icon) {
    const i = icon || G_DEFAULT_ICON;
    const size = i.iconSize ? [i.iconSize.width, i.iconSize.height] : null;
    const anchor = i.iconAnchor ? [i.iconAnchor.x, i.iconAnchor.y]
        : size ? [Math.floor(size[0] / 2), size[1]] : [0, 0];
    const info = i.infoWindowAnchor ? [i.infoWindowAnchor.x, i.infoWindowAnchor.y] : [anchor[0], 0];
    return {
        image: i.image || DEFAULT_PIN_IMAGE,
        size,
        anchor,
        popupAnchor: [info[0] - anchor[0], info[1] - anchor[1]],
    };
}

// Draws the pixels of `sprite` onto those of `target` with their top left corner at the
// whole pixel (x, y), the parts outside the target left out, as a canvas draws an image
// over what it holds (source over). Both are pixel buffers (see pixelBuffer): RGBA bytes
// with straight alpha, as ImageData holds them. Thousands of icons are drawn this way into
// one buffer that goes to the canvas at once. With `clip` ([x0, y0, x1, y1], whole pixels)
// only the pixels inside that box are drawn.
export function blendPixels(target, sprite, x, y, clip) {
    const tw = target.width, sw = sprite.width;
    let x0 = Math.max(0, x), y0 = Math.max(0, y);
    let x1 = Math.min(tw, x + sw), y1 = Math.min(target.height, y + sprite.height);
    if (clip) {
        x0 = Math.max(x0, clip[0]);
        y0 = Math.max(y0, clip[1]);
        x1 = Math.min(x1, clip[2]);
        y1 = Math.min(y1, clip[3]);
    }
    if (x0 >= x1 || y0 >= y1) return;
    const d = target.data, dw = target.words, s = sprite.data, sw32 = sprite.words;
    const runs = spanRuns(sprite), starts = runs.rowStart, spans = runs.spans;
    // Sprite columns kept by the clipping: [from, to).
    const from = x0 - x, to = x1 - x;
    for (let row = y0; row < y1; row++) {
        const sr = row - y, base = row * tw + x;
        for (let k = starts[sr]; k < starts[sr + 1]; k += 3) {
            const a = Math.max(spans[k], from), b = Math.min(spans[k + 1], to);
            if (a >= b) continue;
            if (spans[k + 2] === 1) {
                // Opaque: the source replaces what is there.
                for (let di = base + a, si = sr * sw + a, end = sr * sw + b; si < end; di++, si++)
                    dw[di] = sw32[si];
                continue;
            }
            for (let col = a, di = base + a, si = sr * sw + a; col < b; col++, di++, si++) {
                const sa = s[si * 4 + 3], da = d[di * 4 + 3];
                if (da === 0) {
                    dw[di] = sw32[si];
                    continue;
                }
                const ws = sa * 255, wd = da * (255 - sa), sum = ws + wd;
                const o = di * 4, p = si * 4;
                d[o] = (s[p] * ws + d[o] * wd) / sum;
                d[o + 1] = (s[p + 1] * ws + d[o + 1] * wd) / sum;
                d[o + 2] = (s[p + 2] * ws + d[o + 2] * wd) / sum;
                d[o + 3] = sum / 255;
            }
        }
    }
}

// Makes the pixels of `target` inside `box` ([x0, y0, x1, y1], whole pixels) transparent.
export function clearPixels(target, box) {
    const x0 = Math.max(0, box[0]), x1 = Math.min(target.width, box[2]);
    const y0 = Math.max(0, box[1]), y1 = Math.min(target.height, box[3]);
    if (x0 >= x1) return;
    for (let row = y0; row < y1; row++) target.words.fill(0, row * target.width + x0, row * target.width + x1);
}

// The non-transparent stretches of each row of a sprite, found once: triples (from, to,
// opaque) in `spans`, those of row r from rowStart[r] to rowStart[r + 1].
function spanRuns(sprite) {
    if (sprite.runs) return sprite.runs;
    const { width, height, data } = sprite;
    const rowStart = new Int32Array(height + 1), spans = [];
    for (let r = 0; r < height; r++) {
        rowStart[r] = spans.length;
        let c = 0;
        while (c < width) {
            const kind = alphaKind(data[(r * width + c) * 4 + 3]);
            let e = c + 1;
            while (e < width && alphaKind(data[(r * width + e) * 4 + 3]) === kind) e++;
            if (kind) spans.push(c, e, kind);
            c = e;
        }
    }
    rowStart[height] = spans.length;
    sprite.runs = { rowStart, spans: Int32Array.from(spans) };
    return sprite.runs;
}

// 0 transparent, 1 opaque, 2 in between.
function alphaKind(alpha) {
    return alpha === 0 ? 0 : alpha === 255 ? 1 : 2;
}

// A pixel buffer over RGBA bytes (an ImageData's data) of width × height pixels: the bytes
// and the same memory as one word per pixel.
export function pixelBuffer(width, height, data) {
    return { width, height, data, words: new Uint32Array(data.buffer, data.byteOffset, width * height) };
}
