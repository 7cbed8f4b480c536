// The page's address geocoder. A "latitude, longitude" text is its own answer; other
// addresses are asked of the map service's gazetteer, and an address it does not know
// (or a service without one) answers with no point. getLocations answers with the
// service's placemarks: a GLatLng is reverse geocoded, a text geocoded.
import { GLatLng } from '../core/GLatLng.js';

const coordinates = /^\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*$/;

export function parseCoordinates(address) {
    const m = coordinates.exec(String(address));
    if (!m) return null;
    const lat = Number(m[1]), lng = Number(m[2]);
    if (lat < -90 || lat > 90 || lng < -180 || lng > 180) return null;
    return new GLatLng(lat, lng);
}

export class GClientGeocoder {
    constructor() { this._country = ''; }

    setBaseCountryCode(code) { this._country = String(code || ''); }
    getBaseCountryCode() { return this._country; }

    // Calls back (asynchronously, as the service would) with a GLatLng or null.
    getLatLng(address, callback) {
        const direct = parseCoordinates(address);
        if (direct) {
            setTimeout(() => callback(direct), 0);
            return;
        }
        const base = (window.__kolvetraConfig || {}).base || '/';
        const url = base + 'geocode?q=' + encodeURIComponent(address) +
            (this._country ? '&country=' + encodeURIComponent(this._country) : '');
        fetch(url).then(r => (r.ok ? r.json() : null)).then(answer => {
            callback(answer && isFinite(answer.lat) && isFinite(answer.lng) ? new GLatLng(answer.lat, answer.lng) : null);
        }).catch(() => callback(null));
    }

    // Calls back (asynchronously) with { name, Status: { code }, Placemark: [...] }; a
    // service that fails or answers garbage gives a server error status and no placemarks.
    getLocations(query, callback) {
        const base = (window.__kolvetraConfig || {}).base || '/';
        const isPoint = query && typeof query.lat === 'function' && typeof query.lng === 'function';
        const name = isPoint ? query.lat() + ',' + query.lng() : String(query === undefined || query === null ? '' : query);
        const url = isPoint
            ? base + 'geocode/reverse?lat=' + encodeURIComponent(query.lat()) + '&lng=' + encodeURIComponent(query.lng())
            : base + 'geocode?q=' + encodeURIComponent(name) +
                (this._country ? '&country=' + encodeURIComponent(this._country) : '');
        const failed = () => ({ name, Status: { code: 500, request: 'geocode' }, Placemark: [] });
        fetch(url).then(r => r.json()).then(answer => {
            const ok = answer && answer.Status && Number.isFinite(Number(answer.Status.code)) && Array.isArray(answer.Placemark);
            callback(ok ? answer : failed());
        }).catch(() => callback(failed()));
    }
}
