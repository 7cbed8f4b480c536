// Drawing again only where markers changed: clearing the boxes a changed icon left and took
// and blending every icon that reaches into them again, clipped to the box, must give the
// very pixels that drawing the whole buffer from nothing gives. Checked against that full
// drawing after random additions, removals and moves of overlapping, half-transparent icons.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { blendPixels, clearPixels, pixelBuffer } from '../../../platform/mapservice/js/overlays/GIcon.js';

// A small deterministic random source, so that a failure can be replayed.
function random(seed) {
    let s = seed >>> 0;
    return () => {
        s = (s * 1664525 + 1013904223) >>> 0;
        return s / 4294967296;
    };
}

// An icon of w × h pixels: a disc with a soft, half-transparent edge, fully transparent
// corners, and colours that differ per icon.
function icon(w, h, hue) {
    const data = new Uint8ClampedArray(w * h * 4);
    for (let y = 0; y < h; y++)
        for (let x = 0; x < w; x++) {
            const r = Math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2) / (Math.min(w, h) / 2);
            const a = r < 0.7 ? 255 : r < 1 ? Math.round(255 * (1 - r) / 0.3) : 0;
            data.set([(hue * 37) % 256, (hue * 91 + x * 9) % 256, (y * 13) % 256, a], (y * w + x) * 4);
        }
    return pixelBuffer(w, h, data);
}

function fullDrawing(width, height, placed) {
    const b = pixelBuffer(width, height, new Uint8ClampedArray(width * height * 4));
    for (const p of placed) blendPixels(b, p.sprite, p.x, p.y);
    return b;
}

function boxOf(p) {
    return [p.x, p.y, p.x + p.sprite.width, p.y + p.sprite.height];
}

function redrawBox(buffer, placed, box) {
    clearPixels(buffer, box);
    for (const p of placed) {
        const [x0, y0, x1, y1] = boxOf(p);
        if (x0 >= box[2] || y0 >= box[3] || x1 <= box[0] || y1 <= box[1]) continue;
        blendPixels(buffer, p.sprite, p.x, p.y, box);
    }
}

test('drawing only the changed boxes gives the pixels of a whole drawing', () => {
    const width = 60, height = 40;
    const sprites = [icon(9, 13, 1), icon(7, 7, 2), icon(12, 5, 3), icon(1, 1, 4)];
    for (const seed of [1, 2, 3, 4, 5]) {
        const rnd = random(seed);
        const place = () => ({
            sprite: sprites[Math.floor(rnd() * sprites.length)],
            // Some icons reach past the buffer's edges.
            x: Math.floor(rnd() * (width + 16)) - 8,
            y: Math.floor(rnd() * (height + 16)) - 8,
        });
        // In stacking order: later ones are drawn on top.
        let placed = Array.from({ length: 40 }, place);
        const buffer = fullDrawing(width, height, placed);
        for (let step = 0; step < 60; step++) {
            const boxes = [];
            const kind = rnd();
            if (kind < 0.3 || placed.length === 0) {
                // A new icon somewhere in the stacking order.
                const p = place();
                placed.splice(Math.floor(rnd() * (placed.length + 1)), 0, p);
                boxes.push(boxOf(p));
            } else if (kind < 0.5) {
                const [p] = placed.splice(Math.floor(rnd() * placed.length), 1);
                boxes.push(boxOf(p));
            } else {
                // Moved, and possibly to another place in the stacking order.
                const [p] = placed.splice(Math.floor(rnd() * placed.length), 1);
                boxes.push(boxOf(p));
                const moved = { sprite: p.sprite, x: p.x + Math.floor(rnd() * 21) - 10, y: p.y + Math.floor(rnd() * 21) - 10 };
                placed.splice(Math.floor(rnd() * (placed.length + 1)), 0, moved);
                boxes.push(boxOf(moved));
            }
            for (const box of boxes) {
                const clipped = [Math.max(0, box[0]), Math.max(0, box[1]), Math.min(width, box[2]), Math.min(height, box[3])];
                if (clipped[0] < clipped[2] && clipped[1] < clipped[3]) redrawBox(buffer, placed, clipped);
            }
            const want = fullDrawing(width, height, placed);
            assert.deepEqual(buffer.data, want.data, `seed ${seed}, step ${step}`);
        }
    }
});

test('a clipped icon draws nothing outside its clip and clearing leaves the rest', () => {
    const sprite = icon(8, 8, 5);
    const b = fullDrawing(10, 10, [{ sprite, x: 1, y: 1 }]);
    const clipped = pixelBuffer(10, 10, new Uint8ClampedArray(400));
    blendPixels(clipped, sprite, 1, 1, [3, 2, 6, 9]);
    for (let y = 0; y < 10; y++)
        for (let x = 0; x < 10; x++) {
            const inside = x >= 3 && x < 6 && y >= 2 && y < 9;
            const got = clipped.words[y * 10 + x], full = b.words[y * 10 + x];
            assert.equal(got, inside ? full : 0, `pixel ${x},${y}`);
        }
    clearPixels(b, [0, 0, 5, 10]);
    for (let y = 0; y < 10; y++)
        for (let x = 0; x < 10; x++)
            if (x < 5) assert.equal(b.words[y * 10 + x], 0, `cleared ${x},${y}`);
});
