// The page's directions: a route through addresses or "latitude,longitude" points, asked of
// the map service's directions path, kept as routes (one per leg) with steps, drawn as a
// polyline with a marker per point, and reported through the "load", "addoverlay" and
// "error" events. The line and markers are the page's GPolyline and GMarker.
import { GLatLng } from '../core/GLatLng.js';
import { GLatLngBounds } from '../core/GLatLngBounds.js';
import { GEvent } from '../core/GEvent.js';

export const G_GEO_SUCCESS = 200;
export const G_GEO_BAD_REQUEST = 400;
export const G_GEO_SERVER_ERROR = 500;
export const G_GEO_MISSING_QUERY = 601;
export const G_GEO_MISSING_ADDRESS = 601;
export const G_GEO_UNKNOWN_ADDRESS = 602;
export const G_GEO_UNAVAILABLE_ADDRESS = 603;
export const G_GEO_UNKNOWN_DIRECTIONS = 604;
export const G_GEO_BAD_KEY = 610;
export const G_GEO_TOO_MANY_QUERIES = 620;
export const G_TRAVEL_MODE_DRIVING = 1;
export const G_TRAVEL_MODE_WALKING = 2;

// "from: A to: B to: C" -> ["A", "B", "C"]; a text without "from:" is read the same way.
export function parseRouteQuery(query) {
    const text = String(query === undefined || query === null ? '' : query).replace(/^\s*from:\s*/i, '');
    return text.split(/(?:^|\s+)to:\s*/i).map(s => s.trim()).filter(s => s.length > 0);
}

function serviceBase() {
    const config = globalThis.__kolvetraConfig || {};
    return config.base || '/';
}

function pointText(point) {
    if (point && typeof point.lat === 'function' && typeof point.lng === 'function') return point.lat() + ',' + point.lng();
    return String(point);
}

export class GStep {
    constructor(answer, polylineIndex) {
        this._answer = answer;
        this._latlng = isFinite(answer.lat) && isFinite(answer.lng) ? new GLatLng(answer.lat, answer.lng) : null;
        this._polylineIndex = polylineIndex;
    }
    getLatLng() { return this._latlng; }
    getPolylineIndex() { return this._polylineIndex; }
    getDescriptionHtml() { return this._answer.descriptionHtml || ''; }
    getDistance() { return this._answer.distance || { meters: 0, html: '' }; }
    getDuration() { return this._answer.duration || { seconds: 0, html: '' }; }
}

export class GRoute {
    constructor(answer, polylineIndexOf) {
        this._answer = answer;
        this._steps = (answer.steps || []).map(s => new GStep(s, polylineIndexOf(s)));
    }
    getNumSteps() { return this._steps.length; }
    getStep(i) { return this._steps[i]; }
    getStartGeocode() { return geocodeOf(this._answer.start); }
    getEndGeocode() { return geocodeOf(this._answer.end); }
    getEndLatLng() { const e = this._answer.end || {}; return new GLatLng(e.lat, e.lng); }
    getDistance() { return this._answer.distance || { meters: 0, html: '' }; }
    getDuration() { return this._answer.duration || { seconds: 0, html: '' }; }
    getSummaryHtml() { return this.getDistance().html + ' (yaklaşık ' + this.getDuration().html + ')'; }
}

// The placemark form of the geocoder: address, AddressDetails and Point.
function geocodeOf(point) {
    const p = point || {};
    return {
        address: p.address || '',
        AddressDetails: p.AddressDetails || { Accuracy: 0 },
        Point: { coordinates: [p.lng, p.lat, 0] },
    };
}

export class GDirections {
    constructor(map, panel) {
        this._map = map || null;
        this._panel = panel || null;
        this._status = { code: G_GEO_SUCCESS, request: 'directions' };
        this._answer = null;
        this._routes = [];
        this._polyline = null;
        this._markers = [];
        this._request = 0;
    }

    load(query, options) {
        this._request_(parseRouteQuery(query), options);
    }

    loadFromWaypoints(waypoints, options) {
        this._request_((waypoints || []).map(pointText).map(s => s.trim()).filter(s => s.length > 0), options);
    }

    getStatus() { return this._status; }
    getNumRoutes() { return this._routes.length; }
    getRoute(i) { return this._routes[i]; }
    getNumGeocodes() { return this._routes.length ? this._routes.length + 1 : 0; }
    getGeocode(i) {
        if (!this._routes.length || i < 0 || i > this._routes.length) return null;
        return i < this._routes.length ? this._routes[i].getStartGeocode() : this._routes[i - 1].getEndGeocode();
    }
    getPolyline() { return this._polyline; }
    getMarker(i) { return this._markers[i] || null; }
    getBounds() {
        if (!this._answer) return null;
        const bounds = new GLatLngBounds();
        for (const [lat, lng] of this._answer.polyline || []) bounds.extend(new GLatLng(lat, lng));
        return bounds.isEmpty() ? null : bounds;
    }
    getDistance() { return this._answer ? this._answer.distance : { meters: 0, html: '' }; }
    getDuration() { return this._answer ? this._answer.duration : { seconds: 0, html: '' }; }
    getSummaryHtml() {
        return this._answer ? this._answer.distance.html + ' (yaklaşık ' + this._answer.duration.html + ')' : '';
    }
    getCopyrightsHtml() { return this._answer && this._answer.estimate ? 'Tahmini güzergâh' : ''; }

    // Removes the route from the map and the panel and forgets it.
    clear() {
        this._request++; // an answer still on its way is dropped
        this._removeOverlays();
        this._answer = null;
        this._routes = [];
        if (this._panel) this._panel.innerHTML = '';
    }

    _request_(points, options) {
        const o = options || {};
        const request = ++this._request;
        if (points.length < 2) {
            this._fail(request, points.length ? G_GEO_MISSING_ADDRESS : G_GEO_MISSING_QUERY);
            return;
        }
        const walking = o.travelMode === G_TRAVEL_MODE_WALKING;
        const url = serviceBase() + 'directions?' + points.map(p => 'wp=' + encodeURIComponent(p)).join('&') +
            '&mode=' + (walking ? 'walking' : 'driving') + '&avoidHighways=' + (o.avoidHighways ? 'true' : 'false') +
            (o.locale ? '&locale=' + encodeURIComponent(o.locale) : '');
        fetch(url)
            .then(reply => reply.json())
            .then(answer => this._deliver(request, answer, o))
            .catch(() => this._fail(request, G_GEO_SERVER_ERROR));
    }

    // Answers arrive after the statement that asked: a later load or clear wins.
    _fail(request, code) {
        setTimeout(() => {
            if (request !== this._request) return;
            this._removeOverlays();
            this._answer = null;
            this._routes = [];
            this._status = { code, request: 'directions' };
            GEvent.trigger(this, 'error');
        }, 0);
    }

    _deliver(request, answer, options) {
        if (request !== this._request) return;
        const code = answer && answer.Status && Number(answer.Status.code);
        if (code !== G_GEO_SUCCESS || !Array.isArray(answer.routes) || !answer.routes.length) {
            this._fail(request, code && code !== G_GEO_SUCCESS ? code : G_GEO_SERVER_ERROR);
            return;
        }
        this._removeOverlays();
        this._answer = answer;
        const line = (answer.polyline || []).map(([lat, lng]) => new GLatLng(lat, lng));
        const indexOf = step => nearestIndex(line, step);
        this._routes = answer.routes.map(r => new GRoute(r, indexOf));
        this._status = { code: G_GEO_SUCCESS, request: 'directions' };
        const overlays = GDirections.overlays || globalThis;
        if (options.getPolyline !== false && overlays.GPolyline) this._polyline = new overlays.GPolyline(line, '#0000ff', 5, 0.5);
        if (overlays.GMarker) {
            for (let i = 0; i < this.getNumGeocodes(); i++) {
                const g = this.getGeocode(i);
                this._markers.push(new overlays.GMarker(new GLatLng(g.Point.coordinates[1], g.Point.coordinates[0]),
                    { title: g.address }));
            }
        }
        this._renderPanel();
        GEvent.trigger(this, 'load');
        // The load listeners may have set color, weight and opacity on the line.
        const pl = this._polyline;
        if (pl && pl.setStrokeStyle && (pl.color !== undefined || pl.weight !== undefined || pl.opacity !== undefined)) {
            const style = {};
            if (pl.color !== undefined) style.color = pl.color;
            if (pl.weight !== undefined) style.weight = Number(pl.weight);
            if (pl.opacity !== undefined) style.opacity = Number(pl.opacity);
            pl.setStrokeStyle(style);
        }
        if (this._map) {
            if (pl) this._map.addOverlay(pl);
            for (const m of this._markers) this._map.addOverlay(m);
            if (!options.preserveViewport) {
                const bounds = this.getBounds();
                if (bounds) this._map.setCenter(bounds.getCenter(), this._map.getBoundsZoomLevel(bounds));
            }
        }
        GEvent.trigger(this, 'addoverlay');
    }

    _removeOverlays() {
        if (this._map) {
            if (this._polyline) this._map.removeOverlay(this._polyline);
            for (const m of this._markers) this._map.removeOverlay(m);
        }
        this._polyline = null;
        this._markers = [];
    }

    _renderPanel() {
        if (!this._panel) return;
        const rows = [];
        this._routes.forEach((route, r) => {
            rows.push('<div class="kv-dir-point">' + escapeHtml(route.getStartGeocode().address) + '</div>');
            for (let s = 0; s < route.getNumSteps(); s++) {
                const step = route.getStep(s);
                rows.push('<div class="kv-dir-step">' + step.getDescriptionHtml() + ' <span>' +
                    step.getDistance().html + '</span></div>');
            }
            if (r === this._routes.length - 1)
                rows.push('<div class="kv-dir-point">' + escapeHtml(route.getEndGeocode().address) + '</div>');
        });
        this._panel.innerHTML = rows.join('');
    }
}

function nearestIndex(line, step) {
    let best = -1, bestD = Infinity;
    for (let i = 0; i < line.length; i++) {
        const d = (line[i].lat() - step.lat) ** 2 + (line[i].lng() - step.lng) ** 2;
        if (d < bestD) { bestD = d; best = i; }
    }
    return best;
}

function escapeHtml(text) {
    return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}
