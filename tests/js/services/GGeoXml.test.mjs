// The page's GeoXML layer against recorded documents: KML placemarks (points, lines,
// polygons, shared and inline styles), GeoRSS items, the "load" event with
// loadedCorrectly(), default bounds, adding to a map before and after the answer, and
// documents that fail.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { GEvent } from '../../../platform/mapservice/js/core/GEvent.js';
import { GGeoXml } from '../../../platform/mapservice/js/services/GGeoXml.js';
import { parseXml, descendants } from '../../../platform/mapservice/js/services/XmlTree.js';
import { readGeoDocument, kmlColor } from '../../../platform/mapservice/js/services/GeoDocument.js';

class Shape {
    constructor(kind, args) { this.kind = kind; this.args = args; this.maps = []; }
    _addTo(map) { this.maps.push(map); }
    _removeFrom(map) { this.maps = this.maps.filter(m => m !== map); }
}
const fakes = {
    GMarker: class extends Shape { constructor(...a) { super('marker', a); } },
    GPolyline: class extends Shape { constructor(...a) { super('polyline', a); } },
    GPolygon: class extends Shape { constructor(...a) { super('polygon', a); } },
};

const kml = `<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document>
  <Style id="red"><LineStyle><color>ff0000ff</color><width>3</width></LineStyle>
    <PolyStyle><color>7f00ff00</color></PolyStyle></Style>
  <StyleMap id="hl"><Pair><key>normal</key><styleUrl>#red</styleUrl></Pair></StyleMap>
  <!-- a comment with <Placemark> inside -->
  <Placemark><name>Konya &amp; Meram</name><Point><coordinates>32.48,37.87,0</coordinates></Point></Placemark>
  <Placemark><name><![CDATA[Yol <1>]]></name><styleUrl>#hl</styleUrl>
    <LineString><coordinates>32.4,37.8 34.0,37.5
      29.0,41.0</coordinates></LineString></Placemark>
  <Placemark><styleUrl>#red</styleUrl><Style><PolyStyle><fill>0</fill></PolyStyle></Style>
    <Polygon><outerBoundaryIs><LinearRing><coordinates>32,37 33,37 33,38 32,37</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>
  <Placemark><MultiGeometry><Point><coordinates>30,39</coordinates></Point><Point><coordinates>bad</coordinates></Point></MultiGeometry></Placemark>
</Document></kml>`;

const georss = `<rss version="2.0" xmlns:georss="http://www.georss.org/georss" xmlns:geo="http://www.w3.org/2003/01/geo/wgs84_pos#">
<channel><item><title>A</title><georss:point>37.87 32.48</georss:point></item>
<item><title>B</title><georss:line>37 32 38 33</georss:line></item>
<item><title>C</title><geo:lat>41</geo:lat><geo:long>29</geo:long></item></channel></rss>`;

let documents;
beforeEach(() => {
    documents = {};
    globalThis.fetch = url => {
        const d = documents[url];
        if (d === undefined) return Promise.reject(new TypeError('refused'));
        return Promise.resolve({ ok: d.status === 200, text: () => Promise.resolve(d.body) });
    };
    GGeoXml.overlays = fakes;
});

function loaded(layer) {
    return new Promise(resolve => GEvent.addListener(layer, 'load', () => resolve(layer)));
}

test('the XML reader keeps text, attributes, CDATA and entities and skips comments', () => {
    const root = parseXml('<?xml version="1.0"?><!DOCTYPE x><a:r x=\'1\' b:y="&lt;&#65;&#x42;"><!-- <c/> --><c>t&amp;<![CDATA[<raw>]]></c><c/></a:r>');
    assert.equal(root.name, 'r');
    assert.deepEqual(root.attrs, { x: '1', y: '<AB' });
    const cs = descendants(root, 'c');
    assert.equal(cs.length, 2);
    assert.equal(cs[0].text, 't&<raw>');
    assert.equal(parseXml('no xml here'), null);
});

test('KML placemarks become points, lines and polygons with their styles', () => {
    const f = readGeoDocument(kml);
    assert.deepEqual(f.map(x => x.kind), ['point', 'line', 'polygon', 'point']);
    assert.equal(f[0].name, 'Konya & Meram');
    assert.deepEqual(f[0].points, [[37.87, 32.48]]);
    assert.equal(f[1].name, 'Yol <1>');
    assert.deepEqual(f[1].points, [[37.8, 32.4], [37.5, 34], [41, 29]]);
    // The style map's normal style.
    assert.equal(f[1].style.strokeColor, '#ff0000');
    assert.equal(f[1].style.strokeWeight, 3);
    // The shared style with the placemark's own fill switch over it.
    assert.equal(f[2].style.fillColor, '#00ff00');
    assert.equal(f[2].style.fillOpacity, 0);
    assert.equal(f[2].points.length, 4);
    // The unreadable point of the multi-geometry is dropped.
    assert.deepEqual(f[3].points, [[39, 30]]);
    assert.deepEqual(kmlColor('80112233'), { color: '#332211', opacity: 128 / 255 });
    assert.equal(kmlColor('red'), null);
});

test('GeoRSS items become points and lines', () => {
    const f = readGeoDocument(georss);
    assert.deepEqual(f.map(x => [x.name, x.kind, x.points]), [
        ['A', 'point', [[37.87, 32.48]]],
        ['B', 'line', [[37, 32], [38, 33]]],
        ['C', 'point', [[41, 29]]],
    ]);
    assert.equal(readGeoDocument('<html><body>x</body></html>'), null);
});

test('a loaded KML layer reports load, draws its shapes and gives its bounds', async () => {
    documents['http://127.0.0.1:9/a.kml'] = { status: 200, body: kml };
    const layer = new GGeoXml('http://127.0.0.1:9/a.kml');
    assert.equal(layer.loadedCorrectly(), false);
    assert.equal(layer.getDefaultBounds(), null);
    const map = { name: 'map' };
    layer._addTo(map); // added before the answer arrives
    await loaded(layer);
    assert.equal(layer.loadedCorrectly(), true);
    const overlays = layer.getOverlays();
    assert.deepEqual(overlays.map(o => o.kind), ['marker', 'polyline', 'polygon', 'marker']);
    assert.ok(overlays.every(o => o.maps[0] === map));
    assert.equal(overlays[0].args[1].title, 'Konya & Meram');
    assert.equal(overlays[1].args[1], '#ff0000');
    const b = layer.getDefaultBounds();
    assert.deepEqual([b.getSouthWest().lat(), b.getSouthWest().lng(), b.getNorthEast().lat(), b.getNorthEast().lng()],
        [37, 29, 41, 34]);
    layer._removeFrom(map);
    assert.ok(overlays.every(o => o.maps.length === 0));
    // Added after the answer: drawn at once.
    layer._addTo(map);
    assert.ok(overlays.every(o => o.maps.length === 1));
});

test('documents that fail still report load, but not as correct', async () => {
    documents['http://h/404.kml'] = { status: 404, body: '<kml></kml>' };
    documents['http://h/page.html'] = { status: 200, body: '<html>Hata</html>' };
    for (const url of ['http://h/404.kml', 'http://h/page.html', 'http://h/refused.kml', '']) {
        const layer = new GGeoXml(url);
        await loaded(layer);
        assert.equal(layer.loadedCorrectly(), false, url);
        assert.equal(layer.getDefaultBounds(), null, url);
        assert.deepEqual(layer.getOverlays(), [], url);
    }
});
