// A rectangle of the map given by its south-west and north-east corners.
import { GLatLng } from './GLatLng.js';

export class GLatLngBounds {
    constructor(sw, ne) {
        this._sw = null;
        this._ne = null;
        if (sw) this.extend(sw);
        if (ne) this.extend(ne);
    }

    extend(point) {
        if (!this._sw) {
            this._sw = new GLatLng(point.lat(), point.lng(), true);
            this._ne = new GLatLng(point.lat(), point.lng(), true);
            return;
        }
        this._sw = new GLatLng(Math.min(this._sw.lat(), point.lat()), Math.min(this._sw.lng(), point.lng()), true);
        this._ne = new GLatLng(Math.max(this._ne.lat(), point.lat()), Math.max(this._ne.lng(), point.lng()), true);
    }

    getSouthWest() { return this._sw; }
    getNorthEast() { return this._ne; }
    isEmpty() { return !this._sw; }

    contains(point) {
        return !this.isEmpty() && point.lat() >= this._sw.lat() && point.lat() <= this._ne.lat() &&
            point.lng() >= this._sw.lng() && point.lng() <= this._ne.lng();
    }

    getCenter() {
        return new GLatLng((this._sw.lat() + this._ne.lat()) / 2, (this._sw.lng() + this._ne.lng()) / 2, true);
    }

    toString() { return '(' + this._sw + ', ' + this._ne + ')'; }
}
