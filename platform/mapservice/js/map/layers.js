// Content layers of the page API: traffic, the street view coverage and the named
// layers (GLayer). Offline they are empty layers that add, show, hide and remove
// cleanly; a tile address configured for the layer's key draws it online.
import L from '../vendor.js';
import { GEvent } from '../core/GEvent.js';

const templates = () => (window.__kolvetraConfig || {}).tiles || {};

class TileContentLayer {
    // key: the configuration key of the layer's tile address.
    constructor(key) {
        this._key = key;
        this._map = null;
        this._tiles = null;
        this._hidden = false;
    }

    // True when a tile address is configured, so that the layer draws something.
    hasData() { return !!templates()[this._key]; }
    isHidden() { return this._hidden; }
    hide() {
        this._hidden = true;
        this._detachTiles();
        GEvent.trigger(this, 'visibilitychanged', false);
    }
    show() {
        this._hidden = false;
        this._attachTiles();
        GEvent.trigger(this, 'visibilitychanged', true);
    }
    supportsHide() { return true; }

    // Called by GMap2.addOverlay / removeOverlay.
    _addTo(map) {
        this._map = map;
        this._attachTiles();
    }
    _removeFrom() {
        this._detachTiles();
        this._map = null;
    }

    _attachTiles() {
        if (!this._map || this._hidden || this._tiles || !this.hasData()) return;
        this._tiles = L.tileLayer(templates()[this._key], { maxZoom: 19, opacity: 0.8 });
        this._tiles.addTo(this._map._leaflet);
    }
    _detachTiles() {
        if (this._tiles) this._tiles.remove();
        this._tiles = null;
    }
}

// Traffic; "changed" tells whether traffic data is in view (never, offline).
export class GTrafficOverlay extends TileContentLayer {
    constructor(options) {
        super('traffic');
        this._options = options || {};
        if (this._options.hide) this._hidden = true;
    }
    _addTo(map) {
        super._addTo(map);
        const inView = this.hasData();
        setTimeout(() => GEvent.trigger(this, 'changed', inView), 0);
    }
}

export class GStreetviewOverlay extends TileContentLayer {
    constructor() { super('streetview'); }
}

// A named content layer ("com.panoramio.all", "org.wikipedia.en", …).
export class GLayer extends TileContentLayer {
    constructor(id) {
        super(String(id));
        this._id = String(id);
    }
    getId() { return this._id; }
    static isHidden(id) { return !templates()[String(id)]; }
}
