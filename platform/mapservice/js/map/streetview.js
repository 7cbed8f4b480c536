// Street view of the page API. There is no panorama imagery here: the client answers
// every request with code 600 (no panorama near the point), and a panorama shows a note
// in its container and reports error 600, so the page takes its no-imagery path.
import { GEvent } from '../core/GEvent.js';

export const G_STREETVIEW_NO_NEARBY_PANO = 600;
export const G_STREETVIEW_SERVER_ERROR = 500;
export const G_STREETVIEW_FLASH_NOT_SUPPORTED = 603;

export class GStreetviewClient {
    getNearestPanorama(latlng, callback) {
        setTimeout(() => callback({ code: G_STREETVIEW_NO_NEARBY_PANO, location: null }), 0);
    }
    getNearestPanoramaLatLng(latlng, callback) {
        setTimeout(() => callback(null), 0);
    }
    getPanoramaById(id, callback) {
        setTimeout(() => callback({ code: G_STREETVIEW_NO_NEARBY_PANO, location: null }), 0);
    }
}

export class GStreetviewPanorama {
    constructor(container, options) {
        this._container = container || null;
        this._options = options || {};
        this._hidden = false;
        if (this._container) {
            this._note = document.createElement('div');
            this._note.className = 'kv-streetview-empty';
            this._note.style.cssText = 'width:100%;height:100%;display:flex;align-items:center;'
                + 'justify-content:center;background:#ddd;color:#555;font:12px sans-serif;';
            this._note.textContent = 'Sokak görünümü yok';
            this._container.appendChild(this._note);
        }
        this._pending = 0;
        // A place given at once is looked up at once; otherwise setLocationAndPOV asks.
        if (this._options.latlng) this._noPanorama();
    }
    // One "no panorama" answer per place asked for; none once the panorama is removed.
    _noPanorama() {
        clearTimeout(this._pending);
        this._pending = setTimeout(() => {
            this._pending = 0;
            GEvent.trigger(this, 'error', G_STREETVIEW_NO_NEARBY_PANO);
        }, 0);
    }
    setLocationAndPOV() {
        if (!this._removed) this._noPanorama();
    }
    setContainer(container) {
        if (this._note && container) container.appendChild(this._note);
        this._container = container;
    }
    getPOV() { return { yaw: 0, pitch: 0, zoom: 0 }; }
    checkResize() {}
    hide() { this._hidden = true; if (this._note) this._note.style.display = 'none'; }
    show() { this._hidden = false; if (this._note) this._note.style.display = 'flex'; }
    isHidden() { return this._hidden; }
    remove() {
        this._removed = true;
        clearTimeout(this._pending);
        if (this._note && this._note.parentNode) this._note.parentNode.removeChild(this._note);
        this._note = null;
    }
}
