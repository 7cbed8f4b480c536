// Geometry of the page's overlays: area on the sphere, bounds, great circles, ring hits.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { GLatLng } from '../../../platform/mapservice/js/core/GLatLng.js';
import { sphericalArea, boundsOf, greatCircle, geodesicPath, pointInRing, EARTH_RADIUS } from '../../../platform/mapservice/js/overlays/geometry.js';

const P = (lat, lng) => new GLatLng(lat, lng);
const near = (actual, expected, tolerance, what) =>
    assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual} is not within ${tolerance} of ${expected}`);

test('area of spherical triangles and squares', () => {
    const sphere = 4 * Math.PI * EARTH_RADIUS ** 2;
    const cases = [
        { what: 'octant', ring: [P(0, 0), P(0, 90), P(90, 0)], expected: sphere / 8, rel: 1e-12 },
        { what: 'octant reversed', ring: [P(90, 0), P(0, 90), P(0, 0)], expected: sphere / 8, rel: 1e-12 },
        { what: 'octant with closing point', ring: [P(0, 0), P(0, 90), P(90, 0), P(0, 0)], expected: sphere / 8, rel: 1e-12 },
        // A 1° square at the equator: the parallel-bounded cell differs from the
        // great-circle one by far less than 1e-4.
        {
            what: '1 degree square at the equator', ring: [P(0, 0), P(0, 1), P(1, 1), P(1, 0)],
            expected: EARTH_RADIUS ** 2 * (Math.PI / 180) * Math.sin(Math.PI / 180), rel: 1e-4,
        },
        {
            what: 'across the antimeridian', ring: [P(0, 179.5), P(0, -179.5), P(1, -179.5), P(1, 179.5)],
            expected: EARTH_RADIUS ** 2 * (Math.PI / 180) * Math.sin(Math.PI / 180), rel: 1e-4,
        },
    ];
    for (const c of cases) near(sphericalArea(c.ring), c.expected, c.expected * c.rel, c.what);
});

test('area of fewer than three points is zero', () => {
    assert.equal(sphericalArea([]), 0);
    assert.equal(sphericalArea([P(1, 1), P(2, 2)]), 0);
});

test('bounds of points', () => {
    assert.equal(boundsOf([]), null);
    assert.deepEqual(boundsOf([P(1, 5), P(-2, 7), P(3, -4)]), { south: -2, west: -4, north: 3, east: 7 });
});

test('great circles', () => {
    const arc = greatCircle([0, 0], [0, 90], 2);
    assert.equal(arc.length, 3);
    near(arc[1][0], 0, 1e-12, 'equator stays at latitude 0');
    near(arc[1][1], 45, 1e-12, 'half way along the equator');
    // Between two points at 45° north the great circle passes north of the parallel.
    const north = greatCircle([45, -30], [45, 30], 2);
    assert.ok(north[1][0] > 45, `midpoint latitude ${north[1][0]}`);
    near(north[0][0], 45, 1e-12, 'start kept');
    near(north[2][1], 30, 1e-12, 'end kept');
    assert.deepEqual(greatCircle([1, 1], [1, 1], 8), [[1, 1], [1, 1]]);
});

test('geodesic paths keep the vertices and close rings', () => {
    const open = geodesicPath([[0, 0], [0, 10], [10, 10]], false);
    assert.deepEqual(open[0], [0, 0]);
    near(open.at(-1)[0], 10, 1e-9, 'last latitude');
    const closed = geodesicPath([[0, 0], [0, 10], [10, 10]], true);
    near(closed.at(-1)[0], 0, 1e-9, 'ring returns to the start');
    near(closed.at(-1)[1], 0, 1e-9, 'ring returns to the start');
    assert.deepEqual(geodesicPath([[1, 2]], true), [[1, 2]]);
});

test('points against a ring', () => {
    const square = [[0, 0], [10, 0], [10, 10], [0, 10]];
    const cases = [[5, 5, true], [15, 5, false], [-1, 5, false], [9.9, 0.1, true]];
    for (const [x, y, inside] of cases) assert.equal(pointInRing(x, y, square), inside, `${x},${y}`);
});
