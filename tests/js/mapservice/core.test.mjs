// The map API's value objects and event registry, as the page statements use them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { GLatLng } from '../../../platform/mapservice/js/core/GLatLng.js';
import { GLatLngBounds } from '../../../platform/mapservice/js/core/GLatLngBounds.js';
import { GEvent } from '../../../platform/mapservice/js/core/GEvent.js';
import { GControlPosition, G_ANCHOR_TOP_LEFT, G_ANCHOR_TOP_RIGHT, G_ANCHOR_BOTTOM_LEFT, G_ANCHOR_BOTTOM_RIGHT }
    from '../../../platform/mapservice/js/map/GControlPosition.js';
import { parseCoordinates } from '../../../platform/mapservice/js/services/GClientGeocoder.js';

test('GLatLng keeps latitude first, clamps and wraps unless unbounded', () => {
    const cases = [
        [[37.864555, 32.481766], [37.864555, 32.481766]],
        [[95, 10], [90, 10]],
        [[-95, 10], [-90, 10]],
        [[10, 190], [10, -170]],
        [[10, -181], [10, 179]],
        [[10, 180], [10, 180]],
    ];
    for (const [[lat, lng], [eLat, eLng]] of cases) {
        const p = new GLatLng(lat, lng);
        assert.equal(p.lat(), eLat, `${lat},${lng}`);
        assert.ok(Math.abs(p.lng() - eLng) < 1e-9, `${lat},${lng} -> ${p.lng()}`);
    }
    assert.equal(new GLatLng(95, 190, true).lat(), 95);
    assert.equal(new GLatLng('41.5', '29').lat(), 41.5);
});

test('GLatLng text forms used by the page scripts', () => {
    const p = new GLatLng(37.864555, -122.1234567891);
    assert.equal(p.toUrlValue(), '37.864555,-122.123457');
    assert.equal(p.toUrlValue(15), '37.864555,-122.1234567891');
    assert.equal(new GLatLng(1.5, 2).toUrlValue(), '1.5,2');
    // The route optimiser strips the parentheses of this form.
    assert.equal(String(new GLatLng(1.5, -2)), '(1.5, -2)');
    assert.ok(new GLatLng(1, 2).equals(new GLatLng(1, 2)));
    assert.ok(!new GLatLng(1, 2).equals(new GLatLng(1, 2.0001)));
    const d = new GLatLng(0, 0).distanceFrom(new GLatLng(0, 1));
    assert.ok(Math.abs(d - 111319.49) < 1, String(d));
});

test('GLatLngBounds grows and answers containment', () => {
    const b = new GLatLngBounds();
    assert.ok(b.isEmpty());
    assert.ok(!b.contains(new GLatLng(0, 0)));
    b.extend(new GLatLng(38, 33));
    b.extend(new GLatLng(37, 32.5));
    b.extend(new GLatLng(37.5, 34));
    assert.equal(b.getSouthWest().toUrlValue(), '37,32.5');
    assert.equal(b.getNorthEast().toUrlValue(), '38,34');
    assert.ok(b.contains(new GLatLng(37.2, 33)));
    assert.ok(!b.contains(new GLatLng(36.9, 33)));
    assert.equal(b.getCenter().toUrlValue(), '37.5,33.25');
    const two = new GLatLngBounds(new GLatLng(1, 2), new GLatLng(3, 4));
    assert.equal(two.getNorthEast().toUrlValue(), '3,4');
});

test('GEvent calls listeners in order, removes them, and survives a throwing one', async () => {
    const source = {};
    const calls = [];
    const a = GEvent.addListener(source, 'click', (x, y) => calls.push(['a', x, y]));
    GEvent.addListener(source, 'click', () => { throw new Error('listener failed'); });
    GEvent.addListener(source, 'click', (x) => calls.push(['c', x]));
    GEvent.addListener(source, 'other', () => calls.push(['other']));

    const thrown = [];
    const original = globalThis.setTimeout;
    globalThis.setTimeout = (fn) => { try { fn(); } catch (e) { thrown.push(e.message); } };
    try {
        GEvent.trigger(source, 'click', 1, 2);
    } finally {
        globalThis.setTimeout = original;
    }
    assert.deepEqual(calls, [['a', 1, 2], ['c', 1]]);
    assert.deepEqual(thrown, ['listener failed']);

    calls.length = 0;
    GEvent.removeListener(a);
    GEvent.removeListener(a); // twice is harmless
    GEvent.clearListeners(source, 'click');
    GEvent.trigger(source, 'click', 3);
    GEvent.trigger(source, 'other');
    GEvent.trigger({}, 'click');
    assert.deepEqual(calls, [['other']]);
    assert.ok(!GEvent.hasListeners(source, 'click'));
});

test('GEvent: a listener removed while the event runs is not called', () => {
    const source = {};
    const calls = [];
    let second = null;
    GEvent.addListener(source, 'moveend', () => { calls.push(1); GEvent.removeListener(second); });
    second = GEvent.addListener(source, 'moveend', () => calls.push(2));
    GEvent.trigger(source, 'moveend');
    assert.deepEqual(calls, [1]);
});

test('GControlPosition maps the four anchors to Leaflet corners', () => {
    assert.equal(new GControlPosition(G_ANCHOR_TOP_LEFT).corner(), 'topleft');
    assert.equal(new GControlPosition(G_ANCHOR_TOP_RIGHT).corner(), 'topright');
    assert.equal(new GControlPosition(G_ANCHOR_BOTTOM_LEFT).corner(), 'bottomleft');
    assert.equal(new GControlPosition(G_ANCHOR_BOTTOM_RIGHT).corner(), 'bottomright');
    assert.equal(new GControlPosition(42).corner(), 'topleft');
});

test('the geocoder reads coordinate texts itself', () => {
    const cases = [
        ['37.864555,32.481766', '37.864555,32.481766'],
        [' -1.5 , 2 ', '-1.5,2'],
        ['91,0', null],
        ['Konya', null],
        ['37,864555', null], // no longitude 864555: not a point
    ];
    for (const [text, expected] of cases) {
        const p = parseCoordinates(text);
        assert.equal(p ? p.toUrlValue() : null, expected, text);
    }
});
