// The page's directions against a recorded directions service: the request it sends, the
// routes, steps and overlays it delivers, the order of its events, and failing answers.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { GEvent } from '../../../platform/mapservice/js/core/GEvent.js';
import { GLatLng } from '../../../platform/mapservice/js/core/GLatLng.js';
import {
    GDirections, parseRouteQuery, G_TRAVEL_MODE_WALKING, G_GEO_SUCCESS, G_GEO_SERVER_ERROR,
    G_GEO_UNKNOWN_ADDRESS, G_GEO_MISSING_QUERY, G_GEO_MISSING_ADDRESS, G_GEO_UNKNOWN_DIRECTIONS,
} from '../../../platform/mapservice/js/services/GDirections.js';

class FakePolyline {
    constructor(points, color, weight, opacity) { this.points = points; this.style = { color, weight, opacity }; }
    setStrokeStyle(style) { Object.assign(this.style, style); }
}
class FakeMarker {
    constructor(latlng, options) { this.latlng = latlng; this.title = options.title; }
}
class FakeMap {
    constructor() { this.overlays = []; this.log = []; }
    addOverlay(o) { this.overlays.push(o); this.log.push('add'); }
    removeOverlay(o) { this.overlays = this.overlays.filter(x => x !== o); this.log.push('remove'); }
    setCenter(c, z) { this.log.push('center ' + c.toUrlValue(2) + ' ' + z); }
    getBoundsZoomLevel() { return 9; }
}

const twoLegs = {
    Status: { code: 200 },
    estimate: true,
    routes: [
        {
            start: { address: 'Konya, Türkiye', lat: 37.87, lng: 32.48, AddressDetails: { Accuracy: 4, Country: { CountryNameCode: 'TR' } } },
            end: { address: '37.5,34', lat: 37.5, lng: 34, AddressDetails: { Accuracy: 0 } },
            distance: { meters: 140000, html: '140,0 km' }, duration: { seconds: 7200, html: '2 sa' },
            steps: [{ lat: 37.87, lng: 32.48, descriptionHtml: '<b>37.5,34</b> yönünde', distance: { meters: 140000, html: '140,0 km' } }],
        },
        {
            start: { address: '37.5,34', lat: 37.5, lng: 34 },
            end: { address: 'İstanbul, Türkiye', lat: 41, lng: 29 },
            distance: { meters: 850, html: '850 m' }, duration: { seconds: 60, html: '1 dk' },
            steps: [
                { lat: 37.5, lng: 34, descriptionHtml: 'Sola dönün', distance: { meters: 500, html: '500 m' } },
                { lat: 41, lng: 29, descriptionHtml: 'Varış', distance: { meters: 350, html: '350 m' } },
            ],
        },
    ],
    polyline: [[37.87, 32.48], [37.5, 34], [41, 29]],
    distance: { meters: 140850, html: '140,9 km' }, duration: { seconds: 7260, html: '2 sa 1 dk' },
};

let requests;
let answer;
beforeEach(() => {
    requests = [];
    answer = () => Promise.resolve({ json: () => Promise.resolve(twoLegs) });
    globalThis.fetch = url => { requests.push(url); return answer(); };
    globalThis.__kolvetraConfig = { base: 'http://127.0.0.1:9/' };
    GDirections.overlays = { GPolyline: FakePolyline, GMarker: FakeMarker };
});

// Resolves with the events in order once "error" or "addoverlay" (the last of a load) came.
function events(directions) {
    const seen = [];
    return new Promise(resolve => {
        for (const name of ['load', 'addoverlay', 'error']) {
            GEvent.addListener(directions, name, () => {
                seen.push(name);
                if (name !== 'load') resolve(seen);
            });
        }
    });
}

test('route queries split at "to:"', () => {
    const cases = [
        ['from: Konya to: Ereğli', ['Konya', 'Ereğli']],
        ['from: 37.5,32.1 to: Ankara to: 41,29', ['37.5,32.1', 'Ankara', '41,29']],
        ['FROM: a TO: b', ['a', 'b']],
        ['from: Konya', ['Konya']],
        ['from:  to: B', ['B']],
        ['', []],
    ];
    for (const [query, points] of cases) assert.deepEqual(parseRouteQuery(query), points, query);
});

test('a two-leg route: request, routes, steps, geocodes and overlays', async () => {
    const map = new FakeMap();
    const d = new GDirections(map, null);
    const done = events(d);
    GEvent.addListener(d, 'load', () => { const pl = d.getPolyline(); pl.color = '#FF0000'; pl.weight = 4; pl.opacity = 0.5; });
    d.load('from: Konya to: 37.5,34 to: "İst\\anbul"', { travelMode: G_TRAVEL_MODE_WALKING, avoidHighways: true, preserveViewport: true, getSteps: true });
    assert.deepEqual(await done, ['load', 'addoverlay']);

    assert.equal(requests.length, 1);
    const url = new URL(requests[0]);
    assert.equal(url.origin + url.pathname, 'http://127.0.0.1:9/directions');
    assert.deepEqual(url.searchParams.getAll('wp'), ['Konya', '37.5,34', '"İst\\anbul"']);
    assert.equal(url.searchParams.get('mode'), 'walking');
    assert.equal(url.searchParams.get('avoidHighways'), 'true');

    assert.equal(d.getStatus().code, G_GEO_SUCCESS);
    assert.equal(d.getNumRoutes(), 2);
    const first = d.getRoute(0);
    assert.equal(first.getStartGeocode().address, 'Konya, Türkiye');
    assert.equal(first.getStartGeocode().AddressDetails.Country.CountryNameCode, 'TR');
    assert.deepEqual(first.getStartGeocode().Point.coordinates.slice(0, 2), [32.48, 37.87]);
    assert.equal(first.getDistance().html, '140,0 km');
    assert.equal(first.getDuration().html, '2 sa');
    const last = d.getRoute(1);
    assert.equal(last.getEndGeocode().address, 'İstanbul, Türkiye');
    assert.equal(last.getNumSteps(), 2);
    assert.equal(last.getStep(1).getLatLng().lat(), 41);
    assert.equal(last.getStep(1).getPolylineIndex(), 2);
    assert.equal(last.getStep(0).getDescriptionHtml(), 'Sola dönün');
    assert.equal(last.getStep(0).getDistance().html, '500 m');

    // One marker per point, the line styled by the load listener before it was drawn.
    assert.equal(d.getNumGeocodes(), 3);
    assert.equal(d.getMarker(2).title, 'İstanbul, Türkiye');
    assert.equal(d.getMarker(3), null);
    assert.deepEqual(d.getPolyline().style, { color: '#FF0000', weight: 4, opacity: 0.5 });
    assert.equal(map.overlays.length, 4);
    assert.ok(!map.log.some(l => l.startsWith('center')), 'preserveViewport keeps the view');
    const b = d.getBounds();
    assert.deepEqual([b.getSouthWest().lat(), b.getSouthWest().lng(), b.getNorthEast().lat(), b.getNorthEast().lng()], [37.5, 29, 41, 34]);

    d.clear();
    assert.equal(map.overlays.length, 0);
    assert.equal(d.getNumRoutes(), 0);
    assert.equal(d.getPolyline(), null);
});

test('without preserveViewport the map fits the route; a reload replaces the overlays', async () => {
    const map = new FakeMap();
    const d = new GDirections(map);
    let done = events(d);
    d.loadFromWaypoints([new GLatLng(37.87, 32.48), ' 41,29 '], {});
    await done;
    const url = new URL(requests[0]);
    assert.deepEqual(url.searchParams.getAll('wp'), ['37.87,32.48', '41,29']);
    assert.equal(url.searchParams.get('mode'), 'driving');
    assert.ok(map.log.includes('center 39.25,31.5 9'), map.log.join('|'));
    done = events(d);
    d.load('from: a to: b', {});
    await done;
    assert.equal(map.overlays.length, 4);
});

test('failures raise "error" with the status code and leave no route', async () => {
    const cases = [
        ['unknown address', () => Promise.resolve({ json: () => Promise.resolve({ Status: { code: 602 } }) }), 'from: a to: b', G_GEO_UNKNOWN_ADDRESS],
        ['no route', () => Promise.resolve({ json: () => Promise.resolve({ Status: { code: 604 } }) }), 'from: a to: b', G_GEO_UNKNOWN_DIRECTIONS],
        ['success without routes', () => Promise.resolve({ json: () => Promise.resolve({ Status: { code: 200 }, routes: [] }) }), 'from: a to: b', G_GEO_SERVER_ERROR],
        ['garbage', () => Promise.resolve({ json: () => Promise.reject(new SyntaxError('x')) }), 'from: a to: b', G_GEO_SERVER_ERROR],
        ['no answer', () => Promise.reject(new TypeError('refused')), 'from: a to: b', G_GEO_SERVER_ERROR],
        ['one point', null, 'from: a', G_GEO_MISSING_ADDRESS],
        ['no point', null, '', G_GEO_MISSING_QUERY],
    ];
    for (const [name, reply, query, code] of cases) {
        requests = [];
        if (reply) answer = reply;
        const map = new FakeMap();
        const d = new GDirections(map);
        const done = events(d);
        d.load(query, {});
        assert.deepEqual(await done, ['error'], name);
        assert.equal(d.getStatus().code, code, name);
        assert.equal(d.getNumRoutes(), 0, name);
        assert.equal(map.overlays.length, 0, name);
        assert.equal(requests.length, reply ? 1 : 0, name);
    }
});

test('an answer arriving after clear or a newer load is dropped', async () => {
    let release;
    answer = () => new Promise(resolve => { release = () => resolve({ json: () => Promise.resolve(twoLegs) }); });
    const map = new FakeMap();
    const d = new GDirections(map);
    let loads = 0;
    GEvent.addListener(d, 'load', () => loads++);
    d.load('from: a to: b', {});
    d.clear();
    release();
    await new Promise(r => setTimeout(r, 10));
    assert.equal(loads, 0);
    assert.equal(map.overlays.length, 0);
});
