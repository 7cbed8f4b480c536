// Markers with a title as screen readers reach them: a button of that name in an off-screen
// list of the map, pressed as a click on the marker (the marker's and the map's click
// events), hidden with the marker and gone when the marker leaves the map. Leaflet is
// stubbed (node has no document); the marker and the event registry are the real ones.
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

const { StubLeafletMap, StubElement, stubDocument } = await import(stubUrl);
globalThis.document = stubDocument;
globalThis.Image = class { set src(url) { this._src = url; } };
const { GMarker } = await import('../../../platform/mapservice/js/overlays/GMarker.js');
const { GEvent } = await import('../../../platform/mapservice/js/core/GEvent.js');
const { GLatLng } = await import('../../../platform/mapservice/js/core/GLatLng.js');

function mapWithContainer() {
    const container = new StubElement('div');
    return {
        _leaflet: new StubLeafletMap(),
        _kvMarkers: { add() {}, remove() {}, request() {}, touch() {} },
        getContainer: () => container,
        container,
    };
}

const list = gmap => gmap.container.childNodes.find(n => n.className === 'kv-reachable');

test('a titled marker is a named button whose press is a click on the marker', () => {
    const gmap = mapWithContainer();
    const named = new GMarker(new GLatLng(39.9, 32.8), { title: 'Kızılay Şubesi' });
    const unnamed = new GMarker(new GLatLng(39.8, 32.7));
    unnamed._addTo(gmap);
    assert.equal(list(gmap), undefined, 'no list for markers without a title');
    named._addTo(gmap);
    const buttons = list(gmap).childNodes;
    assert.equal(buttons.length, 1);
    assert.equal(buttons[0].tagName, 'BUTTON');
    assert.equal(buttons[0].textContent, 'Kızılay Şubesi');
    assert.equal(list(gmap).getAttribute('aria-label'), 'Haritadaki öğeler');

    const seen = [];
    GEvent.addListener(named, 'click', latlng => seen.push(['marker', latlng.lat()]));
    GEvent.addListener(gmap, 'click', (overlay, latlng) => seen.push(['map', overlay === named, latlng.lat()]));
    const e = buttons[0].click();
    assert.deepEqual(seen, [['marker', 39.9], ['map', true, 39.9]]);
    assert.ok(e.propagationStopped, 'the map under the list does not see a background click');
});

test('the button is hidden with its marker and leaves with it', () => {
    const gmap = mapWithContainer();
    const marker = new GMarker(new GLatLng(1, 2), { title: 'Depo' });
    marker.hide();
    marker._addTo(gmap);
    const button = list(gmap).childNodes[0];
    assert.equal(button.hidden, true, 'a marker added hidden has a hidden button');
    marker.show();
    assert.equal(button.hidden, false);
    marker.hide();
    assert.equal(button.hidden, true);
    marker._removeFrom();
    assert.equal(list(gmap).childNodes.length, 0);
});
