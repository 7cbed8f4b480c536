// The page's marker manager on a recording map: zoom ranges, the padded view, hide and
// show, removal, and the map's move and zoom ends.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const source = fs.readFileSync(
    path.join(__dirname, '..', '..', 'map', 'scripts', 'MarkerManager.js'), 'utf8');

function latLng(lat, lng) {
    return { lat: () => lat, lng: () => lng };
}

// A map showing north-east / south-west corners at a zoom; records overlays and listeners.
function setup(zoom, ne, sw) {
    const listeners = {};
    const map = {
        zoom, ne, sw,
        overlays: new Set(),
        getZoom() { return this.zoom; },
        getBounds() {
            return { getNorthEast: () => latLng(...this.ne), getSouthWest: () => latLng(...this.sw) };
        },
        addOverlay(m) { this.overlays.add(m); },
        removeOverlay(m) { this.overlays.delete(m); },
    };
    const context = {
        Math,
        GEvent: { addListener: (target, name, fn) => { listeners[name] = fn; } },
    };
    vm.createContext(context);
    vm.runInContext(source + '\nthis.MarkerManager = MarkerManager;', context);
    const manager = new context.MarkerManager(map);
    return { map, manager, listeners };
}

const marker = (lat, lng) => ({ getLatLng: () => latLng(lat, lng) });

test('markers show only within their zoom range', () => {
    const { map, manager } = setup(10, [40, 33], [39, 32]);
    const inRange = marker(39.5, 32.5);
    const tooFar = marker(39.5, 32.5);
    const tooClose = marker(39.5, 32.5);
    manager.addMarker(inRange, 5, 12);
    manager.addMarker(tooFar, 11);
    manager.addMarker(tooClose, 0, 9);
    assert.deepStrictEqual([...map.overlays], [inRange]);
    assert.strictEqual(manager.getMarkerCount(10), 1);
    assert.strictEqual(manager.getMarkerCount(11), 2);
});

test('markers far outside the padded view stay off the map and follow moves', () => {
    const { map, manager, listeners } = setup(12, [40, 33], [39.9, 32.8]);
    const inside = marker(39.95, 32.9);
    const far = marker(20, 10);
    manager.addMarker(inside, 0);
    manager.addMarker(far, 0);
    assert.deepStrictEqual([...map.overlays], [inside]);
    // The map moves over the far marker: the move end refreshes.
    map.ne = [20.05, 10.05];
    map.sw = [19.95, 9.95];
    listeners.moveend();
    assert.deepStrictEqual([...map.overlays], [far]);
});

test('the border of 100 pixels reaches into the next grid cell', () => {
    // Zoom 4: the world is 4096 pixels wide, four cells of 1024; longitude -90 is a cell
    // edge. The view starts 50 pixels east of it; a marker 30 pixels west of the edge
    // lies in the cell the border reaches, one two cells further east does not.
    const lngAt = (x) => x / 4096 * 360 - 180;
    const { map, manager } = setup(4, [20, lngAt(1324)], [10, lngAt(1074)]);
    const westOfEdge = marker(15, lngAt(994));
    const farEast = marker(15, lngAt(3000));
    manager.addMarker(westOfEdge, 0);
    manager.addMarker(farEast, 0);
    assert.deepStrictEqual([...map.overlays], [westOfEdge]);
});

test('hide, show, zoom end and removal', () => {
    const { map, manager, listeners } = setup(10, [40, 33], [39, 32]);
    const a = marker(39.5, 32.5);
    const b = marker(39.6, 32.6);
    manager.addMarkers([a, b], 8, 10);
    assert.strictEqual(map.overlays.size, 2);
    manager.hide();
    assert.ok(manager.isHidden());
    assert.strictEqual(map.overlays.size, 0);
    manager.show();
    assert.strictEqual(map.overlays.size, 2);
    map.zoom = 11;
    listeners.zoomend();
    assert.strictEqual(map.overlays.size, 0);
    map.zoom = 9;
    manager.refresh();
    manager.removeMarker(a);
    assert.deepStrictEqual([...map.overlays], [b]);
    manager.clearMarkers();
    assert.strictEqual(map.overlays.size, 0);
    assert.strictEqual(manager.getMarkerCount(9), 0);
});
