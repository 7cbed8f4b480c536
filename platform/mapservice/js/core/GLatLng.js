// A geographic point, latitude first, as the page statements create it.
export class GLatLng {
    constructor(lat, lng, unbounded) {
        lat = Number(lat);
        lng = Number(lng);
        if (!unbounded) {
            lat = Math.max(-90, Math.min(90, lat));
            if (lng < -180 || lng > 180) lng = ((((lng + 180) % 360) + 360) % 360) - 180;
        }
        this._lat = lat;
        this._lng = lng;
    }

    lat() { return this._lat; }
    lng() { return this._lng; }

    // "lat,lng" with at most `precision` decimals (6 by default), trailing zeros dropped.
    toUrlValue(precision) {
        const p = precision === undefined ? 6 : precision;
        return trimNumber(this._lat, p) + ',' + trimNumber(this._lng, p);
    }

    toString() { return '(' + this._lat + ', ' + this._lng + ')'; }

    equals(other) {
        return !!other && Math.abs(other.lat() - this._lat) < 1e-12 && Math.abs(other.lng() - this._lng) < 1e-12;
    }

    // Great-circle distance in metres.
    distanceFrom(other) {
        const r = 6378137, rad = Math.PI / 180;
        const dLat = (other.lat() - this._lat) * rad, dLng = (other.lng() - this._lng) * rad;
        const a = Math.sin(dLat / 2) ** 2 +
            Math.cos(this._lat * rad) * Math.cos(other.lat() * rad) * Math.sin(dLng / 2) ** 2;
        return 2 * r * Math.asin(Math.min(1, Math.sqrt(a)));
    }

    static fromLeaflet(ll) { return new GLatLng(ll.lat, ll.lng, true); }
    toLeaflet() { return [this._lat, this._lng]; }
}

function trimNumber(value, precision) {
    return String(Number(value.toFixed(precision)));
}
