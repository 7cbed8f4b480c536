// Icons blended into the marker canvas's pixel buffer: what a pixel becomes over what is
// already there, and icons reaching past the buffer's edges.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { blendPixels, pixelBuffer } from '../../../platform/mapservice/js/overlays/GIcon.js';

// A buffer of width × height pixels, each [r, g, b, a] from `pixel(x, y)`.
function buffer(width, height, pixel) {
    const data = new Uint8ClampedArray(width * height * 4);
    for (let y = 0; y < height; y++)
        for (let x = 0; x < width; x++) data.set(pixel(x, y), (y * width + x) * 4);
    return pixelBuffer(width, height, data);
}

function at(b, x, y) {
    return Array.from(b.data.subarray((y * b.width + x) * 4, (y * b.width + x) * 4 + 4));
}

test('a pixel over another is drawn as a canvas draws source over', () => {
    const cases = [
        // [icon pixel, pixel below, expected]
        ['opaque over opaque', [10, 20, 30, 255], [200, 100, 50, 255], [10, 20, 30, 255]],
        ['opaque over nothing', [10, 20, 30, 255], [0, 0, 0, 0], [10, 20, 30, 255]],
        ['transparent keeps what is below', [10, 20, 30, 0], [200, 100, 50, 255], [200, 100, 50, 255]],
        ['half over nothing is itself', [10, 20, 30, 128], [0, 0, 0, 0], [10, 20, 30, 128]],
        ['half over opaque mixes', [255, 0, 0, 128], [0, 0, 255, 255], [128, 0, 127, 255]],
        ['half over half', [255, 0, 0, 128], [0, 0, 255, 128], [170, 0, 85, 192]],
    ];
    for (const [name, top, below, want] of cases) {
        const target = buffer(1, 1, () => below);
        blendPixels(target, buffer(1, 1, () => top), 0, 0);
        const got = at(target, 0, 0);
        for (let k = 0; k < 4; k++) assert.ok(Math.abs(got[k] - want[k]) <= 1, `${name}: ${got} not ${want}`);
    }
});

test('an icon is drawn at its place and clipped at every edge without wrapping rows', () => {
    // A 3 × 2 icon whose pixels are numbered in their red channel, the middle one half
    // transparent (so that both the copied and the mixed stretches are clipped).
    const icon = buffer(3, 2, (x, y) => [1 + x + 3 * y, 0, 0, x === 1 && y === 0 ? 128 : 255]);
    const cases = [
        ['inside', 1, 1],
        ['past the left edge', -1, 1],
        ['past the right edge', 3, 1],
        ['past the top', 1, -1],
        ['past the bottom', 1, 3],
        ['past a corner', -2, -1],
        ['wholly outside', 5, 0],
    ];
    for (const [name, ix, iy] of cases) {
        const target = buffer(4, 4, () => [0, 0, 0, 0]);
        blendPixels(target, icon, ix, iy);
        for (let y = 0; y < 4; y++)
            for (let x = 0; x < 4; x++) {
                const inIcon = x - ix >= 0 && x - ix < 3 && y - iy >= 0 && y - iy < 2;
                const want = inIcon ? at(icon, x - ix, y - iy) : [0, 0, 0, 0];
                assert.deepEqual(at(target, x, y), want, `${name} at ${x},${y}`);
            }
    }
});

test('icons drawn later lie over those drawn before', () => {
    const target = buffer(4, 1, () => [0, 0, 0, 0]);
    const red = buffer(3, 1, () => [255, 0, 0, 255]);
    const blue = buffer(3, 1, () => [0, 0, 255, 255]);
    blendPixels(target, red, 0, 0);
    blendPixels(target, blue, 1, 0);
    assert.deepEqual([0, 1, 2, 3].map(x => at(target, x, 0)[2] ? 'blue' : 'red'), ['red', 'blue', 'blue', 'blue']);
});
