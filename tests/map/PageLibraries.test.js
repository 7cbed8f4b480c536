// The page libraries' own logic under node, on small stand-ins for the map API: icon
// addresses and label escapes, label anchoring and opacity, the drag-zoom box and zoom,
// the direction report to the host, and the street view figure's heading arrows.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const scripts = path.join(__dirname, '..', '..', 'map', 'scripts');
const read = name => fs.readFileSync(path.join(scripts, name), 'utf8');

class GSize { constructor(w, h) { this.width = w; this.height = h; } }
class GPoint { constructor(x, y) { this.x = x; this.y = y; } }
class GIcon { constructor(copy) { Object.assign(this, copy || {}); } }
class GLatLng {
    constructor(lat, lng) { this._lat = lat; this._lng = lng; }
    lat() { return this._lat; }
    lng() { return this._lng; }
    toUrlValue(p) { const f = v => String(Number(v.toFixed(p === undefined ? 6 : p))); return f(this._lat) + ',' + f(this._lng); }
}
class GLatLngBounds {
    constructor(sw, ne) { this.sw = sw; this.ne = ne; }
    getCenter() { return new GLatLng((this.sw.lat() + this.ne.lat()) / 2, (this.sw.lng() + this.ne.lng()) / 2); }
}

// A context with the API stand-ins, the given globals and the scripts run in it.
function page(names, globals) {
    const context = Object.assign({
        Math, Number, String, encodeURIComponent, parseInt, setTimeout: () => 0,
        GSize, GPoint, GIcon, GLatLng, GLatLngBounds, G_DEFAULT_ICON: { image: 'default.png' },
        GControl: function () {}, GMap2: function () {},
        window: { __kolvetraConfig: { base: 'http://127.0.0.1:5/' } },
        document: { getElementById: () => null },
    }, globals || {});
    vm.createContext(context);
    for (const name of names) vm.runInContext(read(name), context);
    return context;
}

test('marker icons address the chart service with their sizes and anchors', () => {
    const p = page(['MapIconMaker.js']);
    const pin = vm.runInContext('MapIconMaker.createMarkerIcon({width: 20, height: 36, primaryColor: "#00ff00"})', p);
    assert.strictEqual(pin.image, 'http://127.0.0.1:5/chart?cht=mm&chs=20x36&chco=ffffff,00ff00,000000&ext=.png');
    assert.deepStrictEqual([pin.iconSize.width, pin.iconSize.height], [20, 36]);
    assert.deepStrictEqual([pin.shadowSize.width, pin.shadowSize.height], [32, 36]);
    assert.deepStrictEqual([pin.iconAnchor.x, pin.iconAnchor.y], [10, 36]);
    assert.deepStrictEqual([pin.infoWindowAnchor.x, pin.infoWindowAnchor.y], [10, 3]);
    assert.ok(pin.transparent.includes('&chf=a,s,ffffff11'));

    const cases = [
        ['{}', 'cht=it&chs=32x32&chco=ff0000,000000ff,ffffff01&chl=&chx=000000,0&chf=bg,s,00000000&ext=.png'],
        ['{shape: "square", label: "A b", labelColor: "#123456", labelSize: 9, width: 16, height: 12}',
            'cht=itr&chs=16x12&chco=ff0000,000000ff,ffffff01&chl=A%20b&chx=123456,9&chf=bg,s,00000000&ext=.png'],
    ];
    for (const [opts, query] of cases) {
        const icon = vm.runInContext('MapIconMaker.createFlatIcon(' + opts + ')', p);
        assert.strictEqual(icon.image, 'http://127.0.0.1:5/chart?' + query);
        assert.deepStrictEqual([icon.iconAnchor.x, icon.iconAnchor.y], [icon.iconSize.width / 2, icon.iconSize.height / 2]);
        assert.deepStrictEqual([icon.shadowSize.width, icon.shadowSize.height], [0, 0]);
    }

    const plain = vm.runInContext('MapIconMaker.createLabeledMarkerIcon({label: "7"})', p);
    assert.strictEqual(decodeURIComponent(plain.image.split('chl=')[1].split('&')[0]),
        "pin'i\\'[7'-2'f\\hv'a\\]h\\]o\\DA7187'fC\\000000'tC\\000000'eC\\Lauto'f\\");
    assert.deepStrictEqual([plain.iconSize.width, plain.iconSize.height], [21, 34]);
    const star = vm.runInContext('MapIconMaker.createLabeledMarkerIcon({addStar: true, primaryColor: "#112233"})', p);
    assert.ok(decodeURIComponent(star.image).includes("pin_star'i\\'['-2'f\\hv'a\\]h\\]o\\112233'fC\\000000'tC\\000000'eC\\FFFF00'1C\\0000FF'0C\\Lauto'f\\"));
    assert.deepStrictEqual([star.iconSize.width, star.iconSize.height], [23, 39]);
});

test('labels escape every character of the label program, then URI-encode', () => {
    const p = page(['MapIconMaker.js']);
    const escape = text => vm.runInContext('MapIconMaker.escapeUserText_(' + JSON.stringify(text) + ')', p);
    const cases = [
        ['plain', 'plain'],
        ["it's", "it@'s"],
        ["a''b", "a@'@'b"],
        ['@\\[x]', '@@@\\@[x@]'],
        ['Çağ ış', 'Çağ ış'],
    ];
    for (const [label, escaped] of cases) assert.strictEqual(decodeURIComponent(escape(label)), escaped, label);
    assert.strictEqual(escape(undefined), '');
});

test('a text label is placed by its anchor point, offset and measured size', () => {
    const p = page(['TLabel.js']);
    const shift = (a, w, h) => { const s = p.TLabel.anchorShift(a, w, h); return [s.x, s.y]; };
    const cases = [
        ['topLeft', [0, 0]], ['topCenter', [-5, 0]], ['topRight', [-11, 0]],
        ['midRight', [-11, -3]], ['bottomRight', [-11, -7]], ['bottomCenter', [-5, -7]],
        ['bottomLeft', [0, -7]], ['midLeft', [0, -3]], ['center', [-5, -3]], ['other', [0, 0]],
    ];
    for (const [anchor, expected] of cases) assert.deepStrictEqual(shift(anchor, 11, 7), expected, anchor);

    const label = new p.TLabel();
    label.elm = { style: {} };
    label.gmap = { fromLatLngToDivPixel: () => new GPoint(100, 50) };
    label.w = 40; label.h = 20;
    label.anchorPoint = 'bottomCenter';
    label.setMarkerOffset(3, -4);
    label.setPosition(new GLatLng(1, 2));
    assert.deepStrictEqual([label.elm.style.left, label.elm.style.top], ['77px', '34px']);
    for (const [given, stored] of [[150, 100], [-5, 0], [40, 40], ['x', 0]]) {
        label.setOpacity(given);
        assert.strictEqual(label.percentOpacity, stored);
        assert.strictEqual(label.elm.style.opacity, stored / 100);
        assert.strictEqual(label.elm.style.filter, 'alpha(opacity=' + stored + ')');
    }
});

test('the drag-zoom box zooms to its bounds and keeps the view for the back button', () => {
    const p = page(['DragZoomControl.js']);
    assert.deepStrictEqual({ ...p.DragZoomControl.box(50, 80, 10, 20) }, { left: 10, top: 20, width: 40, height: 60 });
    const views = [];
    const map = {
        fromContainerPixelToLatLng: pt => new GLatLng(-pt.y, pt.x),
        getBoundsZoomLevel: b => 'zoom for ' + b.sw.toUrlValue(0) + ' ' + b.ne.toUrlValue(0),
        getCenter: () => new GLatLng(0, 0), getZoom: () => 3,
        setCenter: (c, z) => views.push(c.toUrlValue(1) + ' ' + z),
    };
    const control = new p.DragZoomControl({}, { backButtonEnabled: true }, {});
    control.map_ = map;
    control.back_ = { style: {} };
    const corners = control.zoomTo({ left: 10, top: 20, width: 40, height: 60 });
    assert.deepStrictEqual(views, ['-50,30 zoom for -80,10 -20,50']);
    assert.deepStrictEqual(Array.from(corners.slice(0, 4), c => c.toUrlValue(0)), ['-20,10', '-20,50', '-80,50', '-80,10']);
    assert.strictEqual(control.back_.style.display, 'block');
    const calls = [];
    control.callbacks_ = { backbuttonclick: () => calls.push('back') };
    control.backbuttonclick_();
    assert.deepStrictEqual(views.slice(1), ['0,0 3']);
    assert.strictEqual(control.back_.style.display, 'none');
    assert.deepStrictEqual(calls, ['back']);
    // Defaults and given options.
    assert.strictEqual(control.options_.buttonHTML, 'zoom ...');
    assert.strictEqual(control.options_.overlayRemoveTime, 6000);
    assert.strictEqual(control.boxStyle_.border, '2px solid blue');
});

test('a loaded direction reports its waypoints and steps to the host in order', () => {
    const sent = [];
    const p = page(['Directions.js'], { external: { DecodeJScript: (...a) => sent.push(a.join('|')) } });
    const geocode = (lat, lng, address) => ({ address, Point: { coordinates: [lng, lat, 0] } });
    const step = (lat, lng, text) => ({
        getLatLng: () => new GLatLng(lat, lng), getDescriptionHtml: () => text,
        getDistance: () => ({ html: '1 km' }),
    });
    const route = (from, to, steps) => ({
        getStartGeocode: () => from, getEndGeocode: () => to,
        getEndLatLng: () => new GLatLng(to.Point.coordinates[1], to.Point.coordinates[0]),
        getDistance: () => ({ html: '2 km' }), getDuration: () => ({ html: '3 dk' }),
        getNumSteps: () => steps.length, getStep: i => steps[i],
    });
    const a = geocode(1, 2, 'A'), b = geocode(3, 4, 'B'), c = geocode(5, 6, 'C');
    const routes = [route(a, b, [step(1, 2, 'Sola')]), route(b, c, [])];
    const d = { getNumRoutes: () => routes.length, getRoute: i => routes[i] };
    p.DirectionsLoad(d, 'direct7');
    assert.deepStrictEqual(sent, [
        'direct7|upgradingdirection|1|||',
        'direct7|addwaypoint|1,2|A|2 km|3 dk',
        'direct7|addstep|1,2|Sola|1 km|',
        'direct7|addwaypoint|3,4|B|2 km|3 dk',
        'direct7|addwaypoint|5,6|C||',
        'direct7|upgradingdirection|0|||',
    ]);
    sent.length = 0;
    p.DirectionsLoad(null, 'direct7');
    assert.deepStrictEqual(sent, []);

    // Hiding touches every marker, one more than the routes.
    const markers = [0, 1, 2].map(() => ({ shown: true, hide() { this.shown = false; }, show() { this.shown = true; } }));
    const shown = { getNumRoutes: () => 2, getMarker: i => markers[i] };
    p.DirectionsChangeMarker(shown, 0);
    assert.deepStrictEqual(markers.map(m => m.shown), [false, false, false]);
    p.DirectionsChangeMarker(shown, 1);
    assert.deepStrictEqual(markers.map(m => m.shown), [true, true, true]);
});

test('the street view arrow follows the heading in sixteen steps', () => {
    const p = page([], {});
    vm.runInContext(read('StreetView.js').split('svclient = new GStreetviewClient();')[0], p);
    const cases = [[0, 0], [11.2, 0], [11.3, 1], [22.5, 1], [180, 8], [-22.5, 15], [-90, 12], [349, 0], [359.9, 0]];
    for (const [yaw, number] of cases) assert.strictEqual(p.svArrowNumber(yaw), number, String(yaw));
    let image = null;
    p.svmarker = { setImage: i => { image = i; } };
    p.onYawChange(90);
    assert.strictEqual(image, 'http://127.0.0.1:5/mapfiles/cb/man_arrow-4.png');
});
