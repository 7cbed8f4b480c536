// The page's GeoXML layer: fetches a KML or GeoRSS document from its address (the map
// service or an origin the page may reach), draws its placemarks as the page's markers,
// polylines and polygons, and raises "load" once the answer is in; loadedCorrectly() tells
// whether it was a readable document. Adding it to a map before the answer is fine: the
// shapes appear when it arrives.
import { GLatLng } from '../core/GLatLng.js';
import { GLatLngBounds } from '../core/GLatLngBounds.js';
import { GEvent } from '../core/GEvent.js';
import { readGeoDocument } from './GeoDocument.js';

export class GGeoXml {
    constructor(url, callback) {
        this._url = String(url === undefined || url === null ? '' : url);
        this._features = [];
        this._overlays = [];
        this._loaded = false;
        this._correct = false;
        this._map = null;
        this._callback = typeof callback === 'function' ? callback : null;
        this._fetch();
    }

    getUrl() { return this._url; }
    hasLoaded() { return this._loaded; }
    loadedCorrectly() { return this._correct; }
    // The bounds of every drawn point, or null before a correct load.
    getDefaultBounds() {
        if (!this._correct) return null;
        const bounds = new GLatLngBounds();
        for (const f of this._features) for (const [lat, lng] of f.points) bounds.extend(new GLatLng(lat, lng));
        return bounds.isEmpty() ? null : bounds;
    }
    getDefaultCenter() { const b = this.getDefaultBounds(); return b ? b.getCenter() : null; }
    // The page's overlays of the document (for tests and callers that walk them).
    getOverlays() { return this._overlays.slice(); }

    // GMap2.addOverlay / removeOverlay.
    _addTo(map) {
        this._map = map;
        for (const o of this._overlays) addChild(map, o);
    }
    _removeFrom(map) {
        for (const o of this._overlays) removeChild(map, o);
        this._map = null;
    }

    _fetch() {
        if (!this._url) { setTimeout(() => this._finish(null), 0); return; }
        let request;
        try {
            request = fetch(this._url);
        } catch (e) {
            setTimeout(() => this._finish(null), 0);
            return;
        }
        request.then(reply => (reply.ok ? reply.text() : null))
            .then(text => this._finish(text))
            .catch(() => this._finish(null));
    }

    _finish(text) {
        let features = null;
        try {
            features = text === null ? null : readGeoDocument(text);
        } catch (e) {
            features = null;
        }
        this._loaded = true;
        this._correct = Array.isArray(features);
        this._features = features || [];
        this._overlays = this._features.map(makeOverlay).filter(Boolean);
        if (this._map) for (const o of this._overlays) addChild(this._map, o);
        GEvent.trigger(this, 'load');
        if (this._callback) this._callback(this);
    }
}

// The page's overlay classes (replaceable for tests).
GGeoXml.overlays = null;

function classes() { return GGeoXml.overlays || globalThis; }

function addChild(map, o) {
    if (o._addTo) o._addTo(map);
    else if (map.addOverlay) map.addOverlay(o);
}

function removeChild(map, o) {
    if (o._removeFrom) o._removeFrom(map);
    else if (map.removeOverlay) map.removeOverlay(o);
}

function makeOverlay(f) {
    const c = classes();
    const latlngs = f.points.map(([lat, lng]) => new GLatLng(lat, lng));
    const s = f.style || {};
    if (f.kind === 'point' && c.GMarker) return new c.GMarker(latlngs[0], { title: f.name || '' });
    if (f.kind === 'line' && c.GPolyline)
        return new c.GPolyline(latlngs, s.strokeColor || '#0000ff', s.strokeWeight !== undefined ? s.strokeWeight : 4,
            s.strokeOpacity !== undefined ? s.strokeOpacity : 0.7);
    if (f.kind === 'polygon' && c.GPolygon)
        return new c.GPolygon(latlngs, s.strokeColor || '#0000ff', s.strokeWeight !== undefined ? s.strokeWeight : 2,
            s.strokeOpacity !== undefined ? s.strokeOpacity : 0.7, s.fillColor || '#0000ff',
            s.fillOpacity !== undefined ? s.fillOpacity : 0.3);
    return null;
}
