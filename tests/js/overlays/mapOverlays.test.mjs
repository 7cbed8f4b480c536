// The map's overlay list: adding once, removing one from the middle of many, clearing, and
// the map events raised for each. Leaflet is stubbed (node has no document); the map's
// own overlay methods and event registry are the real ones.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { register } from 'node:module';

const stubUrl = new URL('../leafletStub.mjs', import.meta.url).href;
register('data:text/javascript,' + encodeURIComponent(`
export async function resolve(specifier, context, next) {
    if (specifier.endsWith('/vendor.js') && context.parentURL && context.parentURL.includes('/mapservice/js/'))
        return { url: ${JSON.stringify(stubUrl)}, shortCircuit: true };
    return next(specifier, context);
}`));

const { GMap2, OverlayList } = await import('../../../platform/mapservice/js/map/GMap2.js');
const { GEvent } = await import('../../../platform/mapservice/js/core/GEvent.js');

// A map with only its overlay list (the Leaflet map behind it is not needed here), and
// a record of what happened, in order: overlays joined and left, map events raised.
function mapWithRecord() {
    const map = Object.create(GMap2.prototype);
    map._overlays = new OverlayList();
    const seen = [];
    GEvent.addListener(map, 'addoverlay', o => seen.push('addoverlay ' + o.name));
    GEvent.addListener(map, 'removeoverlay', o => seen.push('removeoverlay ' + o.name));
    const overlay = name => ({
        name,
        _addTo(m) { assert.equal(m, map); seen.push('joined ' + name); },
        _removeFrom(m) { assert.equal(m, map); seen.push('left ' + name); },
    });
    return { map, seen, overlay };
}

const names = map => map._overlays.slice().map(o => o.name);

test('removing an overlay from the middle keeps the others in their order', () => {
    const { map, seen, overlay } = mapWithRecord();
    const [a, b, c, d] = ['a', 'b', 'c', 'd'].map(overlay);
    for (const o of [a, b, c, d]) map.addOverlay(o);
    seen.length = 0;
    map.removeOverlay(c);
    map.removeOverlay(a);
    assert.deepEqual(names(map), ['b', 'd']);
    assert.deepEqual(seen, ['left c', 'removeoverlay c', 'left a', 'removeoverlay a']);
    assert.equal(map._overlays.indexOf(d), 1);
    assert.equal(map._overlays.indexOf(c), -1);
    // Added again it comes last.
    map.addOverlay(c);
    assert.deepEqual(names(map), ['b', 'd', 'c']);
});

test('an overlay is added once and removed once; unknown ones are left alone', () => {
    const { map, seen, overlay } = mapWithRecord();
    const a = overlay('a'), stranger = overlay('stranger');
    map.addOverlay(a);
    map.addOverlay(a);
    map.addOverlay(null);
    map.removeOverlay(stranger);
    map.removeOverlay(a);
    map.removeOverlay(a);
    assert.deepEqual(seen, ['joined a', 'addoverlay a', 'left a', 'removeoverlay a']);
    assert.equal(map._overlays.length, 0);
});

test('clearing removes every overlay in the order added', () => {
    const { map, seen, overlay } = mapWithRecord();
    for (const name of ['a', 'b', 'c']) map.addOverlay(overlay(name));
    seen.length = 0;
    map.clearOverlays();
    assert.deepEqual(seen, ['left a', 'removeoverlay a', 'left b', 'removeoverlay b', 'left c', 'removeoverlay c']);
    assert.deepEqual(names(map), []);
});
