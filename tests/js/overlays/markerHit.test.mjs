// Markers drawn on the canvas: which one a mouse point hits, and the order they are drawn in.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { hitMarker, byStacking, ringOf } from '../../../platform/mapservice/js/overlays/geometry.js';

// A drawn marker as the canvas keeps it: its box in layer pixels and its stacking key.
function drawn(name, x, y, w, h, extra = {}) {
    return Object.assign({ name, _map: {}, _hidden: false, _box: { x, y, w, h, ring: null } }, extra);
}

test('the topmost marker under the point is hit, others and gaps are not', () => {
    const below = drawn('below', 0, 0, 20, 20);
    const above = drawn('above', 10, 10, 20, 20);
    const list = [below, above];
    const cases = [
        [5, 5, 'below'],
        [15, 15, 'above'], // both boxes hold it: the later drawn wins
        [29, 29, 'above'],
        [30, 30, null], // the right and bottom edges are outside
        [-1, 5, null],
        [25, 5, null],
    ];
    for (const [x, y, want] of cases) {
        const got = hitMarker(list, x, y);
        assert.equal(got ? got.name : null, want, `at ${x},${y}`);
    }
});

test('hidden, removed and undrawn markers are never hit', () => {
    const bottom = drawn('bottom', 0, 0, 20, 20);
    for (const top of [
        drawn('hidden', 0, 0, 20, 20, { _hidden: true }),
        drawn('removed', 0, 0, 20, 20, { _map: null }),
        drawn('undrawn', 0, 0, 20, 20, { _box: null }),
    ]) {
        assert.equal(hitMarker([bottom, top], 5, 5).name, 'bottom', top.name);
    }
});

test('an image map narrows the hit to its ring', () => {
    // A triangle pointing down: the top corners of the box are outside it.
    const ring = ringOf([0, 0, 20, 0, 10, 20]);
    assert.deepEqual(ring, [[0, 0], [20, 0], [10, 20]]);
    const pin = drawn('pin', 100, 100, 20, 20);
    pin._box.ring = ring;
    assert.equal(hitMarker([pin], 110, 105).name, 'pin');
    assert.equal(hitMarker([pin], 101, 118), null);
    assert.equal(ringOf([1, 2, 3, 4]), null, 'two points make no ring');
    assert.equal(ringOf(null), null);
});

test('markers lower on the screen and of higher importance are drawn later', () => {
    const list = [
        { name: 'south', _key: 300, _seq: 0 },
        { name: 'north', _key: 100, _seq: 1 },
        { name: 'important-north', _key: 100 + 2000000, _seq: 2 },
        { name: 'north-twin', _key: 100, _seq: 3 },
    ];
    assert.deepEqual(list.sort(byStacking).map(m => m.name), ['north', 'north-twin', 'south', 'important-north']);
});
