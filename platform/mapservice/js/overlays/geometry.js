// Geometry of the page's shapes without Leaflet: area on the sphere the map API uses,
// bounds of a point list, great-circle interpolation for geodesic edges, the test of a
// point against a ring for clicks, and the hit test and stacking of drawn markers.
export const EARTH_RADIUS = 6378137;
const RAD = Math.PI / 180;

// Area in square metres of the ring through `points` ({lat(), lng()}), closed
// implicitly, on the sphere of radius 6378137 m (spherical excess per edge).
export function sphericalArea(points, radius = EARTH_RADIUS) {
    const n = points.length;
    if (n < 3) return 0;
    let total = 0;
    for (let i = 0; i < n; i++) {
        const a = points[i], b = points[(i + 1) % n];
        const t1 = Math.tan((90 - a.lat()) * RAD / 2), t2 = Math.tan((90 - b.lat()) * RAD / 2);
        const dLng = (b.lng() - a.lng()) * RAD;
        total += polarTriangleArea(t1, dLng, t2);
    }
    return Math.abs(total) * radius * radius;
}

// Signed area of the triangle from the pole to the edge, in steradians.
function polarTriangleArea(tan1, lng, tan2) {
    const deltaLng = ((lng + Math.PI) % (2 * Math.PI) + 2 * Math.PI) % (2 * Math.PI) - Math.PI;
    const t = tan1 * tan2;
    return 2 * Math.atan2(t * Math.sin(deltaLng), 1 + t * Math.cos(deltaLng));
}

// {south, west, north, east} of the points, or null for none.
export function boundsOf(points) {
    if (!points.length) return null;
    let south = Infinity, west = Infinity, north = -Infinity, east = -Infinity;
    for (const p of points) {
        south = Math.min(south, p.lat());
        north = Math.max(north, p.lat());
        west = Math.min(west, p.lng());
        east = Math.max(east, p.lng());
    }
    return { south, west, north, east };
}

// Points along the great circle from a to b ([lat, lng] pairs), `steps` segments,
// both ends included.
export function greatCircle(a, b, steps) {
    const f1 = a[0] * RAD, l1 = a[1] * RAD, f2 = b[0] * RAD, l2 = b[1] * RAD;
    const d = 2 * Math.asin(Math.sqrt(Math.sin((f2 - f1) / 2) ** 2 +
        Math.cos(f1) * Math.cos(f2) * Math.sin((l2 - l1) / 2) ** 2));
    if (d < 1e-12 || steps < 2) return [a, b];
    const out = [];
    for (let i = 0; i <= steps; i++) {
        const t = i / steps;
        const A = Math.sin((1 - t) * d) / Math.sin(d), B = Math.sin(t * d) / Math.sin(d);
        const x = A * Math.cos(f1) * Math.cos(l1) + B * Math.cos(f2) * Math.cos(l2);
        const y = A * Math.cos(f1) * Math.sin(l1) + B * Math.cos(f2) * Math.sin(l2);
        const z = A * Math.sin(f1) + B * Math.sin(f2);
        out.push([Math.atan2(z, Math.hypot(x, y)) / RAD, Math.atan2(y, x) / RAD]);
    }
    return out;
}

// A path through the points with every edge replaced by its great circle (about one
// point per degree of arc).
export function geodesicPath(latlngs, closed) {
    if (latlngs.length < 2) return latlngs.slice();
    const out = [];
    const count = closed ? latlngs.length : latlngs.length - 1;
    for (let i = 0; i < count; i++) {
        const a = latlngs[i], b = latlngs[(i + 1) % latlngs.length];
        const arc = Math.hypot(b[0] - a[0], b[1] - a[1]);
        const seg = greatCircle(a, b, Math.max(2, Math.ceil(arc)));
        if (i > 0) seg.shift();
        out.push(...seg);
    }
    return out;
}

// Whether the pixel point (x, y) lies inside the ring of pixel points (even-odd rule).
export function pointInRing(x, y, ring) {
    let inside = false;
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
        const xi = ring[i][0], yi = ring[i][1], xj = ring[j][0], yj = ring[j][1];
        if ((yi > y) !== (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// The marker drawn topmost at the layer point (x, y), or null: the last of `drawn` (in
// drawing order) whose icon box, and image map when the icon has one, holds the point.
export function hitMarker(drawn, x, y) {
    for (let i = drawn.length - 1; i >= 0; i--) {
        const m = drawn[i];
        if (!m._map || m._hidden || !m._box) continue;
        const b = m._box;
        const lx = x - b.x, ly = y - b.y;
        if (lx < 0 || ly < 0 || lx >= b.w || ly >= b.h) continue;
        if (b.ring && !pointInRing(lx, ly, b.ring)) continue;
        return m;
    }
    return null;
}

// Drawing order: lower on the screen is drawn later (on top), and the stacking value
// (zIndexProcess) outweighs the position; ties keep the order of adding.
export function byStacking(a, b) {
    return a._key - b._key || a._seq - b._seq;
}

// Pairs of an image map's flat coordinate list, or null when it is not a ring.
export function ringOf(imageMap) {
    if (!Array.isArray(imageMap) || imageMap.length < 6) return null;
    const ring = [];
    for (let i = 0; i + 1 < imageMap.length; i += 2) ring.push([Number(imageMap[i]), Number(imageMap[i + 1])]);
    return ring;
}
