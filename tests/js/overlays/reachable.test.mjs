// Markers and shapes with a title as screen readers reach them: a button of that name in an
// off-screen list of the map, pressed as a click on the overlay (the overlay's and the map's
// click events), hidden with the overlay and gone when it leaves the map; while a button has
// the keyboard focus a ring on the map shows its overlay. Leaflet is stubbed
// (node has no document); the overlays and the event registry are the real ones.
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
const { GPolygon, GPolyline } = await import('../../../platform/mapservice/js/overlays/GPoly.js');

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

const square = () => [new GLatLng(38, 32), new GLatLng(38, 33), new GLatLng(37, 33), new GLatLng(37, 32)];

test('a titled shape is a named button whose press clicks it inside, as the mouse does', () => {
    for (const [kind, make] of [
        ['polygon', opts => new GPolygon(square(), '#112233', 3, 1, '#445566', 0.5, opts)],
        ['polyline', opts => new GPolyline(square(), '#112233', 3, 1, opts)],
    ]) {
        const gmap = mapWithContainer();
        make({ geodesic: true })._addTo(gmap);
        assert.equal(list(gmap), undefined, `${kind}: no list for shapes without a title`);
        const shape = make({ title: "Meram'ın Bölgesi" });
        shape._addTo(gmap);
        const buttons = list(gmap).childNodes;
        assert.equal(buttons.length, 1, kind);
        assert.equal(buttons[0].textContent, "Meram'ın Bölgesi", kind);

        // The page's listener reports a click only with a position (a click on the shape).
        const seen = [];
        GEvent.addListener(shape, 'click', at => seen.push(['shape', at && at.lat(), at && at.lng()]));
        GEvent.addListener(gmap, 'click', (overlay, at) => seen.push(['map', overlay === shape, at.lat()]));
        const e = buttons[0].click();
        assert.deepEqual(seen, [['shape', 37.5, 32.5], ['map', true, 37.5]], kind);
        assert.ok(e.propagationStopped, `${kind}: the map does not see a background click`);
    }
});

test('a shape\'s button follows its title, its visibility and its place on the map', () => {
    const gmap = mapWithContainer();
    const shape = new GPolygon(square(), null, 3, 1, null, 0.5, { title: 'Eski Ad' });
    shape.hide();
    shape._addTo(gmap);
    const buttons = () => list(gmap).childNodes;
    assert.equal(buttons()[0].hidden, true, 'a shape added hidden has a hidden button');
    shape.show();
    assert.equal(buttons()[0].hidden, false);

    shape.setTitle('Yeni Ad');
    assert.deepEqual(buttons().map(b => b.textContent), ['Yeni Ad'], 'renamed, not doubled');
    shape.hide();
    shape.setTitle('Gizli Ad');
    assert.equal(buttons()[0].hidden, true, 'renaming a hidden shape keeps its button hidden');
    shape.show();
    shape.setTitle('');
    assert.equal(buttons().length, 0, 'an empty title takes the shape out of the list');
    shape.setTitle('Tekrar');
    assert.equal(buttons().length, 1);

    // A press after the shape left the map does nothing; the button left with it.
    const pressed = buttons()[0];
    let clicks = 0;
    GEvent.addListener(shape, 'click', () => clicks++);
    shape._removeFrom();
    assert.equal(buttons().length, 0);
    pressed.click();
    assert.equal(clicks, 0);

    const later = new GPolygon(square(), null, 3, 1, null, 0.5);
    later.setTitle('Sonradan');
    assert.equal(list(gmap).childNodes.length, 0, 'a title set off the map adds no button');
    later._addTo(gmap);
    assert.deepEqual(buttons().map(b => b.textContent), ['Sonradan']);
});

const ring = gmap => gmap.container.childNodes.find(n => n.className === 'kv-focus-ring');
const px = v => Number(String(v).replace('px', ''));
const ringBox = gmap => {
    const r = ring(gmap);
    return r && r.style.display === 'block'
        ? [px(r.style.left), px(r.style.top), px(r.style.width), px(r.style.height)] : null;
};

test('the focused overlay is ringed on the map, brought into view first, and the ring follows the map', async () => {
    const { GIcon } = await import('../../../platform/mapservice/js/overlays/GIcon.js');
    const gmap = mapWithContainer();
    const lmap = gmap._leaflet;
    // A 22 × 35 pin whose tip (11, 35) stands on its place.
    const icon = new GIcon();
    icon.image = 'pin.png';
    icon.iconSize = { width: 22, height: 35 };
    icon.iconAnchor = { x: 11, y: 35 };
    const near = new GMarker(new GLatLng(1, 2), { title: 'Yakın', icon });
    const far = new GMarker(new GLatLng(40, 30), { title: 'Uzak', icon });
    const shape = new GPolygon(square(), '#112233', 3, 1, '#445566', 0.5, { title: 'Kare' });
    for (const o of [near, far, shape]) o._addTo(gmap);
    const [nearButton, farButton, shapeButton] = list(gmap).childNodes;
    assert.equal(ringBox(gmap), null, 'no ring before any focus');

    // In view: ringed where it is drawn (4 pixels around the picture), the view kept.
    nearButton.focus();
    assert.deepEqual(ringBox(gmap), [600 - 11 - 4, 200 - 35 - 4, 22 + 8, 35 + 8]);
    assert.deepEqual(lmap.pans, []);

    // Out of view: the map pans to it, and the ring is where it is then.
    farButton.focus();
    assert.deepEqual(lmap.pans, [[40, 30]]);
    assert.deepEqual(ringBox(gmap), [400 - 11 - 4, 300 - 35 - 4, 30, 43]);

    // A shape is ringed around its corners (in view now: no pan); a move of the map moves
    // the ring.
    shapeButton.focus();
    assert.deepEqual(lmap.pans, [[40, 30]]);
    assert.deepEqual(ringBox(gmap), [600 - 4, 500 - 4, 108, 108]);
    lmap.cx += 0.5;
    lmap.fire('move');
    assert.deepEqual(ringBox(gmap), [550 - 4, 500 - 4, 108, 108]);

    // Focus gone: no ring, and a later move does not bring it back.
    shapeButton.blur();
    assert.equal(ringBox(gmap), null);
    lmap.fire('move');
    assert.equal(ringBox(gmap), null);

    // An overlay hidden or gone while focused takes its ring with it.
    nearButton.focus();
    assert.notEqual(ringBox(gmap), null);
    near.hide();
    assert.equal(ringBox(gmap), null);
    near.show();
    nearButton.focus();
    assert.notEqual(ringBox(gmap), null);
    near._removeFrom();
    assert.equal(ringBox(gmap), null);
});
