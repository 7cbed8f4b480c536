// The marker's info window on an element (the street view bubble): the element itself is
// shown, the maximised form swaps in the larger element and its title and back, the map's
// info window raises its events, and closing tells the marker before the content goes.
// Also the arrow image change of the street view figure. Leaflet is stubbed (node has no
// document); the map API's own marker, event registry and icons are the real ones.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { register } from 'node:module';

const stubUrl = new URL('./leafletStub.mjs', import.meta.url).href;
register('data:text/javascript,' + encodeURIComponent(`
export async function resolve(specifier, context, next) {
    if (specifier.endsWith('/vendor.js') && context.parentURL && context.parentURL.includes('/mapservice/js/'))
        return { url: ${JSON.stringify(stubUrl)}, shortCircuit: true };
    return next(specifier, context);
}`));

const { StubLeafletMap, StubElement, stubDocument } = await import(stubUrl);
globalThis.document = stubDocument;
globalThis.Image = class { set src(url) { this._src = url; } };
const { GMarker } = await import('../../platform/mapservice/js/overlays/GMarker.js');
const { GEvent } = await import('../../platform/mapservice/js/core/GEvent.js');
const { GIcon, G_DEFAULT_ICON } = await import('../../platform/mapservice/js/overlays/GIcon.js');
const { GLatLng } = await import('../../platform/mapservice/js/core/GLatLng.js');
const { GSize, GPoint } = await import('../../platform/mapservice/js/core/GGeometry.js');

// A map as the marker sees it: its Leaflet map, its marker canvas and its info window.
function markerOnMap() {
    const leaflet = new StubLeafletMap();
    const infoWindow = { maximize() {}, restore() {} };
    const gmap = {
        _leaflet: leaflet,
        _kvMarkers: { add() {}, remove() {}, request() {}, touch() {} },
        getInfoWindow: () => infoWindow,
    };
    const marker = new GMarker(new GLatLng(45.511889, -122.675578));
    marker._addTo(gmap);
    return { marker, leaflet, infoWindow };
}

// Records the named events of each source, in order, into one list.
function record(sources) {
    const seen = [];
    for (const [label, source, names] of sources)
        for (const name of names) GEvent.addListener(source, name, () => seen.push(label + ':' + name));
    return seen;
}

const bubbleBody = popup => popup.content.childNodes.find(n => n.className === 'kv-infowindow-body');

test('the bubble shows the element itself, or a text as HTML', () => {
    const { marker, leaflet } = markerOnMap();
    const seen = record([['marker', marker, ['infowindowopen', 'infowindowclose']]]);
    const pano = new StubElement('div');
    marker.openInfoWindow(pano);
    const popup = leaflet._popup;
    assert.ok(popup, 'a bubble is open');
    assert.ok(popup.content.contains(pano), 'the element is in the bubble, not a copy of it');
    assert.equal(popup.content.childNodes.some(n => n.className === 'kv-infowindow-max'), false,
        'no maximise button without a maximised form');
    assert.deepEqual(seen, ['marker:infowindowopen']);

    marker.openInfoWindow('<b>Kapalı</b>');
    assert.equal(bubbleBody(leaflet._popup).innerHTML, '<b>Kapalı</b>');
    assert.equal(pano.parentNode && popup.content.contains(pano), true, 'the old bubble kept its element');
    assert.deepEqual(seen, ['marker:infowindowopen', 'marker:infowindowclose', 'marker:infowindowopen']);

    const off = new GMarker(new GLatLng(0, 0));
    off.openInfoWindow(new StubElement('div'));
    assert.equal(off._popup, null, 'a marker off the map opens nothing');
});

test('maximising swaps in the larger element with its title, and restoring swaps back', () => {
    const { marker, leaflet, infoWindow } = markerOnMap();
    const small = new StubElement('div');
    const big = new StubElement('div');
    marker.openInfoWindow(small, { maxContent: big, maxTitle: '<i>Sokak</i> "görünümü"' });
    const body = bubbleBody(leaflet._popup);
    // When "maximizeend" comes the larger element is already in the bubble (the street
    // view moves its panorama there then).
    let bigShownAtEnd = null;
    GEvent.addListener(infoWindow, 'maximizeend', () => { bigShownAtEnd = body.contains(big); });
    const seen = record([['iw', infoWindow, ['maximizeclick', 'maximizeend', 'restoreclick', 'restoreend']]]);

    const steps = [
        ['maximise', () => infoWindow.maximize(), true, ['iw:maximizeclick', 'iw:maximizeend']],
        ['maximise again changes nothing', () => infoWindow.maximize(), true, []],
        ['restore', () => infoWindow.restore(), false, ['iw:restoreclick', 'iw:restoreend']],
        ['button maximises', () => leaflet._popup.content.childNodes[0].click(), true,
            ['iw:maximizeclick', 'iw:maximizeend']],
        ['button restores', () => leaflet._popup.content.childNodes[0].click(), false,
            ['iw:restoreclick', 'iw:restoreend']],
    ];
    for (const [name, act, maximised, events] of steps) {
        seen.length = 0;
        const updates = leaflet._popup.updates;
        act();
        assert.deepEqual(seen, events, name);
        assert.equal(body.contains(big), maximised, name + ': larger element');
        assert.equal(body.contains(small), !maximised, name + ': small element');
        if (events.length) assert.ok(leaflet._popup.updates > updates, name + ': the bubble is laid out again');
    }
    assert.equal(bigShownAtEnd, true);
    infoWindow.maximize();
    // The title is text: what looks like markup in it is shown as written.
    const title = body.childNodes.find(n => n.className === 'kv-infowindow-title');
    assert.equal(title.textContent, '<i>Sokak</i> "görünümü"');
    assert.equal(title.childNodes.length, 0);
});

test('closing tells the marker while the content is still there, and ends the maximising', () => {
    const { marker, leaflet, infoWindow } = markerOnMap();
    const small = new StubElement('div');
    marker.openInfoWindow(small, { maxContent: new StubElement('div'), maxTitle: 'T' });
    const popup = leaflet._popup;
    let contentThere = null;
    GEvent.addListener(marker, 'infowindowbeforeclose', () => {
        contentThere = leaflet._popup === popup && popup.content.contains(small);
    });
    const seen = record([
        ['marker', marker, ['infowindowbeforeclose', 'infowindowclose']],
        ['iw', infoWindow, ['maximizeclick', 'maximizeend']],
    ]);
    marker.closeInfoWindow();
    assert.deepEqual(seen, ['marker:infowindowbeforeclose', 'marker:infowindowclose']);
    assert.equal(contentThere, true);
    assert.equal(leaflet._popup, null);
    // The map's info window no longer maximises a closed bubble.
    infoWindow.maximize();
    assert.deepEqual(seen, ['marker:infowindowbeforeclose', 'marker:infowindowclose']);
    assert.equal(marker._popup, null);
});

test('a new image keeps the rest of the icon and leaves the shared icon alone', () => {
    const icon = new GIcon(G_DEFAULT_ICON);
    icon.image = 'man_arrow-0.png';
    icon.iconSize = new GSize(49, 52);
    icon.iconAnchor = new GPoint(25, 35);
    const { marker } = markerOnMap();
    const arrow = new GMarker(new GLatLng(1, 2), { icon });
    arrow._addTo({ _leaflet: new StubLeafletMap(), _kvMarkers: marker._canvas, getInfoWindow: () => ({}) });
    arrow.setImage('man_arrow-5.png');
    assert.equal(arrow.getIcon().image, 'man_arrow-5.png');
    assert.equal(arrow.getIcon().iconSize.width, 49);
    assert.equal(arrow.getIcon().iconAnchor.y, 35);
    assert.equal(icon.image, 'man_arrow-0.png', 'the icon the marker was made with is unchanged');
    assert.equal(arrow._image.img._src, 'man_arrow-5.png', 'the new image is loaded');
});
