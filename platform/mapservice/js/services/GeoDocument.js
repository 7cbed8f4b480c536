// Reads the features of a KML or GeoRSS document into plain shapes for GGeoXml: points,
// lines and polygons (outer ring) with their name, description and KML style (line and
// polygon colours from aabbggrr, widths, fill and outline switches).
import { parseXml, child, childText, descendants } from './XmlTree.js';

// "lng,lat[,alt] lng,lat …" -> [[lat, lng], …]; unreadable tuples are dropped.
export function kmlCoordinates(text) {
    const out = [];
    for (const tuple of String(text || '').trim().split(/\s+/)) {
        const [lng, lat] = tuple.split(',').map(Number);
        if (Number.isFinite(lat) && Number.isFinite(lng) && Math.abs(lat) <= 90 && Math.abs(lng) <= 180) out.push([lat, lng]);
    }
    return out;
}

// "lat lng lat lng …" (GeoRSS) -> [[lat, lng], …]
export function georssCoordinates(text) {
    const n = String(text || '').trim().split(/[\s,]+/).map(Number);
    const out = [];
    for (let i = 0; i + 1 < n.length; i += 2) {
        if (Number.isFinite(n[i]) && Number.isFinite(n[i + 1])) out.push([n[i], n[i + 1]]);
    }
    return out;
}

// KML colour aabbggrr -> { color: '#rrggbb', opacity }
export function kmlColor(text) {
    const t = String(text || '').trim();
    if (!/^[0-9a-fA-F]{8}$/.test(t)) return null;
    return { color: '#' + t.slice(6, 8) + t.slice(4, 6) + t.slice(2, 4), opacity: parseInt(t.slice(0, 2), 16) / 255 };
}

function readStyle(element) {
    const style = {};
    const line = child(element, 'LineStyle');
    if (line) {
        const c = kmlColor(childText(line, 'color'));
        if (c) { style.strokeColor = c.color; style.strokeOpacity = c.opacity; }
        const w = Number(childText(line, 'width'));
        if (childText(line, 'width') && Number.isFinite(w)) style.strokeWeight = w;
    }
    const poly = child(element, 'PolyStyle');
    if (poly) {
        const c = kmlColor(childText(poly, 'color'));
        if (c) { style.fillColor = c.color; style.fillOpacity = c.opacity; }
        if (childText(poly, 'fill') === '0') style.fillOpacity = 0;
        if (childText(poly, 'outline') === '0') style.strokeOpacity = 0;
    }
    const icon = child(child(element, 'IconStyle'), 'Icon');
    if (icon && childText(icon, 'href')) style.icon = childText(icon, 'href');
    return style;
}

function kmlStyles(root) {
    const styles = {};
    for (const s of descendants(root, 'Style')) if (s.attrs.id) styles['#' + s.attrs.id] = readStyle(s);
    // A style map points at its "normal" style.
    for (const m of descendants(root, 'StyleMap')) {
        if (!m.attrs.id) continue;
        const normal = descendants(m, 'Pair').find(p => childText(p, 'key') === 'normal');
        const url = normal ? childText(normal, 'styleUrl') : '';
        const hash = url.indexOf('#');
        if (hash >= 0 && styles[url.slice(hash)]) styles['#' + m.attrs.id] = styles[url.slice(hash)];
    }
    return styles;
}

function kmlShapes(geometry, out) {
    for (const g of geometry.children) {
        if (g.name === 'Point') out.push({ kind: 'point', points: kmlCoordinates(childText(g, 'coordinates')) });
        else if (g.name === 'LineString' || g.name === 'LinearRing') out.push({ kind: 'line', points: kmlCoordinates(childText(g, 'coordinates')) });
        else if (g.name === 'Polygon') {
            const ring = child(child(g, 'outerBoundaryIs'), 'LinearRing');
            out.push({ kind: 'polygon', points: kmlCoordinates(ring ? childText(ring, 'coordinates') : '') });
        } else if (g.name === 'MultiGeometry') kmlShapes(g, out);
    }
    return out;
}

function readKml(root) {
    const styles = kmlStyles(root);
    const features = [];
    for (const p of descendants(root, 'Placemark')) {
        const url = childText(p, 'styleUrl');
        const hash = url.indexOf('#');
        const style = Object.assign({}, hash >= 0 ? styles[url.slice(hash)] : {}, child(p, 'Style') ? readStyle(child(p, 'Style')) : {});
        for (const shape of kmlShapes(p, [])) {
            if (!shape.points.length) continue;
            features.push(Object.assign(shape, { name: childText(p, 'name'), description: childText(p, 'description'), style }));
        }
    }
    return features;
}

function readGeoRss(root) {
    const features = [];
    const items = descendants(root, 'item').concat(descendants(root, 'entry'));
    for (const item of items) {
        const base = { name: childText(item, 'title'), description: childText(item, 'description') || childText(item, 'summary'), style: {} };
        const where = child(item, 'where');
        let shapes = [];
        if (child(item, 'point')) shapes.push({ kind: 'point', points: georssCoordinates(childText(item, 'point')) });
        if (child(item, 'line')) shapes.push({ kind: 'line', points: georssCoordinates(childText(item, 'line')) });
        if (child(item, 'polygon')) shapes.push({ kind: 'polygon', points: georssCoordinates(childText(item, 'polygon')) });
        if (child(item, 'lat') && child(item, 'long'))
            shapes.push({ kind: 'point', points: georssCoordinates(childText(item, 'lat') + ' ' + childText(item, 'long')) });
        if (where) {
            // GML inside georss:where: pos / posList are "lat lng" too.
            for (const pos of descendants(where, 'pos')) shapes.push({ kind: 'point', points: georssCoordinates(pos.text) });
            for (const list of descendants(where, 'posList'))
                shapes.push({ kind: descendants(where, 'Polygon').length ? 'polygon' : 'line', points: georssCoordinates(list.text) });
        }
        shapes = shapes.filter(s => s.points.length);
        for (const s of shapes) features.push(Object.assign(s, base));
    }
    return features;
}

// The features of a document's text, or null when it is neither KML nor GeoRSS.
export function readGeoDocument(text) {
    const root = parseXml(text);
    if (!root) return null;
    if (root.name === 'kml') return readKml(root);
    if (root.name === 'rss' || root.name === 'feed' || root.name === 'RDF') return readGeoRss(root);
    return null;
}
