// The page's address geocoder. A "latitude, longitude" text is its own answer; other
// addresses are asked of the map service's gazetteer, and an address it does not know
// (or a service without one) answers with no point.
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
}
