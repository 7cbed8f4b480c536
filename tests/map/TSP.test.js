// The route optimiser's page scripts on fakes: the leg path, the requests of at most 24
// points, the matrices filled from the legs, and what reaches the host.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const source = fs.readFileSync(path.join(__dirname, '..', '..', 'map', 'scripts', 'TSP.js'), 'utf8');

// Loads the scripts with a directions fake whose legs last `from*100+to` seconds and
// `from*1000+to` metres (points are "lat, 0" texts whose latitude is their number).
function load({ failWith } = {}) {
    const sent = [];
    const requests = [];
    const listeners = new Map();
    class GDirections {
        loadFromWaypoints(points, options) {
            requests.push({ points, options });
            this.routes = [];
            for (let i = 0; i + 1 < points.length; i++) {
                const a = parseFloat(points[i]), b = parseFloat(points[i + 1]);
                this.routes.push({ getDuration: () => ({ seconds: a * 100 + b }),
                                   getDistance: () => ({ meters: a * 1000 + b }) });
            }
            const event = failWith ? 'error' : 'load';
            listeners.get(this)[event]();
        }
        getNumRoutes() { return this.routes.length; }
        getRoute(i) { return this.routes[i]; }
        getStatus() { return { code: failWith }; }
    }
    const context = {
        GDirections,
        GClientGeocoder: class {},
        GLatLng: class { constructor(a, b) { this.a = a; this.b = b; } toString() { return `(${this.a}, ${this.b})`; } },
        GEvent: { addListener: (target, name, fn) => {
            if (!listeners.has(target)) listeners.set(target, {});
            listeners.get(target)[name] = fn;
        } },
        G_TRAVEL_MODE_DRIVING: 1, G_GEO_BAD_REQUEST: 400, G_GEO_SERVER_ERROR: 500,
        G_GEO_MISSING_QUERY: 601, G_GEO_MISSING_ADDRESS: 601, G_GEO_UNKNOWN_ADDRESS: 602,
        G_GEO_UNAVAILABLE_ADDRESS: 603, G_GEO_UNKNOWN_DIRECTIONS: 604, G_GEO_BAD_KEY: 610,
        G_GEO_TOO_MANY_QUERIES: 620,
        directiondiv: null,
        external: { DecodeJScript: (...args) => sent.push(args) },
    };
    vm.createContext(context);
    vm.runInContext(source, context);
    const run = (code) => vm.runInContext(code, context);
    return { run, sent, requests };
}

function withPoints(t, n) {
    t.run('resetTSPVar(); resetTSPWayPoints(); resetTSPArray();');
    for (let i = 0; i < n; i++) t.run(`TSPAddWayPoint(${i}, 0);`);
    t.run('TSPUpdateMatrix(); TSPPrepareDirections();');
}

test('the path travels every ordered pair of points once', () => {
    for (const n of [1, 2, 3, 6]) {
        const t = load();
        withPoints(t, n);
        const way = t.run('TPSWayStr').map((p) => parseFloat(p));
        assert.strictEqual(way[0], 0);
        const legs = new Set();
        for (let i = 0; i + 1 < way.length; i++) legs.add(`${way[i]}>${way[i + 1]}`);
        assert.strictEqual(way.length - 1, n * (n - 1), `n=${n}`);
        assert.strictEqual(legs.size, n * (n - 1), `n=${n}`);
    }
    const t = load();
    withPoints(t, 3);
    assert.deepStrictEqual([...t.run('TPSWayStr')], ['0, 0', '2, 0', '0, 0', '1, 0', '2, 0', '1, 0', '0, 0']);
});

test('the matrices hold every leg and the host gets them all', () => {
    for (const n of [3, 5, 6, 7]) {
        const t = load();
        withPoints(t, n);
        t.run('TPSGetDataFromGoogle(); TPSGetDataFromWB();');
        // Requests of at most 24 points, each next one starting at the last point before.
        for (const r of t.requests) assert.ok(r.points.length <= 24 && r.points.length >= 2);
        for (let k = 1; k < t.requests.length; k++)
            assert.strictEqual(t.requests[k].points[0], t.requests[k - 1].points.at(-1));
        const reports = t.sent.filter((m) => m[1] === 'load');
        const distance = reports.filter((m) => m[2] === 'distance');
        assert.strictEqual(distance.length, n * n);
        for (const [, , , value, i, j] of distance) assert.strictEqual(value, i === j ? 0 : i * 1000 + j);
        const duration = reports.filter((m) => m[2] === 'duration');
        for (const [, , , value, i, j] of duration) assert.strictEqual(value, i === j ? 0 : i * 100 + j);
        assert.deepStrictEqual(t.sent.filter((m) => m[2] === 'finishgoogle').length, 1);
        assert.deepStrictEqual(t.sent.at(-1), ['tsp', 'load', 'finishwb', '', '', '']);
    }
});

test('a path that leaves one point after a full request still asks for the last leg', () => {
    // 25 path points: 0..23 in the first request, then 23..24.
    const t = load();
    t.run('TPSWayStr = []; for (var i = 0; i < 25; i++) TPSWayStr.push(i + ", 0");');
    t.run('TPSGetDataFromGoogle();');
    assert.deepStrictEqual(t.requests.map((r) => r.points.length), [24, 2]);
    assert.strictEqual(t.run('TPSDistance.length'), 24);
});

test('errors reach the host with their codes', () => {
    for (const [status, code] of [[400, 2], [602, 6], [620, 10], [999, 1]]) {
        const t = load({ failWith: status });
        withPoints(t, 3);
        t.run('TPSGetDataFromGoogle();');
        assert.deepStrictEqual(t.sent, [['tsp', 'error', code, '', '', '']]);
    }
    const t = load();
    t.run('TPSGetDataFromWB();');
    assert.deepStrictEqual(t.sent, [['tsp', 'error', '1000', '', '', '']]);
});
