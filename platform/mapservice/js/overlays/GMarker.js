// The page API's marker on top of a Leaflet marker: icon image, size and anchors, title,
// dragging, stacking by zIndexProcess, info windows, and the marker events through GEvent.
import L from '../vendor.js';
import { GLatLng } from '../core/GLatLng.js';
import { GEvent } from '../core/GEvent.js';
import { G_DEFAULT_ICON, iconGeometry } from './GIcon.js';

export class GMarker {
    constructor(latlng, options) {
        const o = options || {};
        this._latlng = latlng;
        this._icon = o.icon || G_DEFAULT_ICON;
        this._title = o.title === undefined || o.title === null ? '' : String(o.title);
        this._draggable = !!o.draggable;
        this._zIndexProcess = typeof o.zIndexProcess === 'function' ? o.zIndexProcess : null;
        this._hidden = false;
        this._map = null;
        this._layer = null;
        this._infoOpen = false;
    }

    getLatLng() { return this._latlng; }
    getPoint() { return this._latlng; }
    setLatLng(latlng) {
        this._latlng = latlng;
        if (this._layer) {
            this._layer.setLatLng(latlng.toLeaflet());
            this._layer.setZIndexOffset(this._zIndex());
        }
    }
    getIcon() { return this._icon; }
    getTitle() { return this._title; }

    draggable() { return this._draggable; }
    draggingEnabled() { return this._draggable; }
    enableDragging() { this._setDragging(true); }
    disableDragging() { this._setDragging(false); }

    hide() { this._hidden = true; if (this._layer) this._layer.setOpacity(0); }
    show() { this._hidden = false; if (this._layer) this._layer.setOpacity(1); }
    isHidden() { return this._hidden; }

    // The HTML is the info window's content, as the caller wrote it.
    openInfoWindowHtml(html) {
        if (!this._layer) return;
        const g = iconGeometry(this._icon);
        this._layer.unbindPopup();
        this._layer.bindPopup(String(html), { offset: g.popupAnchor, autoPan: true });
        this._layer.openPopup();
    }
    closeInfoWindow() { if (this._layer) this._layer.closePopup(); }

    // Called by GMap2.addOverlay / removeOverlay.
    _addTo(map) {
        this._map = map;
        const g = iconGeometry(this._icon);
        const iconOptions = { iconUrl: g.image, iconAnchor: g.anchor, popupAnchor: g.popupAnchor };
        if (g.size) iconOptions.iconSize = g.size;
        const layer = L.marker(this._latlng.toLeaflet(), {
            icon: L.icon(iconOptions),
            title: this._title,
            alt: '',
            draggable: this._draggable,
            keyboard: false,
            autoPanOnFocus: false,
            zIndexOffset: this._zIndex(),
            opacity: this._hidden ? 0 : 1,
        });
        layer._gOverlay = this;
        this._wire(layer);
        this._layer = layer;
        layer.addTo(map._leaflet);
    }
    _removeFrom() {
        if (this._layer) this._layer.remove();
        this._layer = null;
        this._map = null;
    }

    _zIndex() {
        if (!this._zIndexProcess) return 0;
        const z = Number(this._zIndexProcess(this, null));
        return Number.isFinite(z) ? z : 0;
    }

    _setDragging(on) {
        this._draggable = on;
        if (this._layer && this._layer.dragging) {
            if (on) this._layer.dragging.enable();
            else this._layer.dragging.disable();
        }
    }

    _wire(layer) {
        const here = () => this._latlng;
        layer.on('click', () => GEvent.trigger(this, 'click', here()));
        layer.on('dblclick', e => { L.DomEvent.stop(e); GEvent.trigger(this, 'dblclick', here()); });
        layer.on('mouseover', () => GEvent.trigger(this, 'mouseover', here()));
        layer.on('mouseout', () => GEvent.trigger(this, 'mouseout', here()));
        layer.on('dragstart', () => GEvent.trigger(this, 'dragstart', here()));
        layer.on('drag', () => {
            this._latlng = GLatLng.fromLeaflet(layer.getLatLng());
            GEvent.trigger(this, 'drag', this._latlng);
        });
        layer.on('dragend', () => {
            this._latlng = GLatLng.fromLeaflet(layer.getLatLng());
            GEvent.trigger(this, 'dragend', this._latlng);
        });
        layer.on('popupopen', () => { this._infoOpen = true; GEvent.trigger(this, 'infowindowopen'); });
        layer.on('popupclose', () => { this._infoOpen = false; GEvent.trigger(this, 'infowindowclose'); });
    }
}
