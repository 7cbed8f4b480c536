// The page's map object on top of a Leaflet map: centre, zoom, pan, map types, controls,
// overlays, behaviours, and the map events raised through GEvent.
import L from '../vendor.js';
import { GLatLng } from '../core/GLatLng.js';
import { GLatLngBounds } from '../core/GLatLngBounds.js';
import { GPoint, GSize } from '../core/GGeometry.js';
import { GEvent } from '../core/GEvent.js';
import { Basemap } from './Basemap.js';
import { G_DEFAULT_MAP_TYPES, G_NORMAL_MAP } from './MapTypes.js';
import { GLargeMapControl3D, GMapTypeControl, GScaleControl } from './controls.js';

let mapCount = 0;

// The overlays of a map in the order they were added. A set, so that adding, finding and
// removing one among thousands takes no search through the others; the position query
// is kept for callers that ask whether an overlay is on the map.
export class OverlayList extends Set {
    // Position in the order of adding, or -1 when the overlay is not on the map.
    indexOf(overlay) {
        let at = 0;
        for (const o of this) {
            if (o === overlay) return at;
            at++;
        }
        return -1;
    }
    // A copy in the order of adding.
    slice() { return Array.from(this); }
    get length() { return this.size; }
}

export class GMap2 {
    constructor(container, options) {
        this._container = container;
        this._options = options || {};
        this._types = (this._options.mapTypes || G_DEFAULT_MAP_TYPES).slice();
        this._type = this._types[0] || G_NORMAL_MAP;
        this._controls = [];
        this._overlays = new OverlayList();
        this._saved = null;
        this._loaded = false;
        this._id = 'kvmap' + ++mapCount;
        container.classList.add(this._id);
        this._leaflet = L.map(container, {
            zoomControl: false, attributionControl: false, doubleClickZoom: true,
            worldCopyJump: true, zoomSnap: 1, maxZoom: 19,
        });
        this._basemap = new Basemap(this._leaflet, () => GEvent.trigger(this, 'tilesloaded'));
        this._cursorStyle = document.createElement('style');
        document.head.appendChild(this._cursorStyle);
        this._cursors = { draggable: null, dragging: null };
        this._wireEvents();
    }

    // Position and view.
    setCenter(latlng, zoom, type) {
        if (type && type !== this._type) this._type = type;
        const z = zoom === undefined || zoom === null ? (this._loaded ? this.getZoom() : 1) : Number(zoom);
        this._leaflet.setView(latlng.toLeaflet(), z, { animate: false });
        if (!this._loaded) {
            this._loaded = true;
            this._basemap.show(this._type);
            GEvent.trigger(this, 'load');
        } else if (type) {
            this._basemap.show(this._type);
        }
    }
    isLoaded() { return this._loaded; }
    getCenter() { return GLatLng.fromLeaflet(this._leaflet.getCenter()); }
    getZoom() { return this._leaflet.getZoom(); }
    setZoom(level) { this._leaflet.setZoom(Number(level), { animate: false }); }
    zoomIn() { this._leaflet.zoomIn(1, { animate: false }); }
    zoomOut() { this._leaflet.zoomOut(1, { animate: false }); }
    panTo(latlng) { this._leaflet.panTo(latlng.toLeaflet(), { animate: false }); }
    setCenterAnimated(latlng) { this.panTo(latlng); }
    panBy(size) { this._leaflet.panBy([-size.width, -size.height], { animate: false }); }
    getBounds() {
        const b = this._leaflet.getBounds();
        return new GLatLngBounds(GLatLng.fromLeaflet(b.getSouthWest()), GLatLng.fromLeaflet(b.getNorthEast()));
    }
    getBoundsZoomLevel(bounds) {
        return this._leaflet.getBoundsZoom(L.latLngBounds(bounds.getSouthWest().toLeaflet(), bounds.getNorthEast().toLeaflet()));
    }
    getSize() {
        const s = this._leaflet.getSize();
        return new GSize(s.x, s.y);
    }
    getContainer() { return this._container; }
    checkResize() { this._leaflet.invalidateSize({ animate: false }); }
    savePosition() { this._saved = { center: this.getCenter(), zoom: this.getZoom() }; }
    returnToSavedPosition() {
        if (this._saved) this.setCenter(this._saved.center, this._saved.zoom);
    }
    fromLatLngToContainerPixel(latlng) {
        const p = this._leaflet.latLngToContainerPoint(latlng.toLeaflet());
        return new GPoint(p.x, p.y);
    }
    fromContainerPixelToLatLng(point) {
        return GLatLng.fromLeaflet(this._leaflet.containerPointToLatLng([point.x, point.y]));
    }

    // Map types.
    getMapTypes() { return this._types.slice(); }
    getCurrentMapType() { return this._type; }
    setMapType(type) {
        if (!type || type === this._type) return;
        if (this._types.indexOf(type) < 0) this._types.push(type);
        this._type = type;
        if (this._loaded) this._basemap.show(type);
        this._refreshControls();
        GEvent.trigger(this, 'maptypechanged');
    }
    addMapType(type) {
        if (this._types.indexOf(type) >= 0) return;
        this._types.push(type);
        this._refreshControls();
        GEvent.trigger(this, 'addmaptype', type);
    }
    removeMapType(type) {
        const at = this._types.indexOf(type);
        if (at < 0) return;
        this._types.splice(at, 1);
        if (type === this._type && this._types.length) this.setMapType(this._types[0]);
        this._refreshControls();
        GEvent.trigger(this, 'removemaptype', type);
    }

    // Controls.
    addControl(control, position) {
        // A content layer given as a control (the traffic overlay) is shown as an overlay.
        if (control && typeof control.getDefaultPosition !== 'function') {
            this.addOverlay(control);
            return;
        }
        if (this._controls.indexOf(control) >= 0) return;
        control._addTo(this, position || control.getDefaultPosition());
        this._controls.push(control);
    }
    removeControl(control) {
        if (control && typeof control.getDefaultPosition !== 'function') {
            this.removeOverlay(control);
            return;
        }
        const at = this._controls.indexOf(control);
        if (at < 0) return;
        control._removeFrom(this);
        this._controls.splice(at, 1);
    }
    hideControls() { this._controlCorners().forEach(c => { c.style.display = 'none'; }); }
    showControls() { this._controlCorners().forEach(c => { c.style.display = ''; }); }

    // Overlays: anything with _addTo(map) / _removeFrom(map).
    addOverlay(overlay) {
        if (!overlay || this._overlays.has(overlay)) return;
        if (overlay._addTo) overlay._addTo(this);
        this._overlays.add(overlay);
        GEvent.trigger(this, 'addoverlay', overlay);
    }
    removeOverlay(overlay) {
        if (!this._overlays.has(overlay)) return;
        if (overlay._removeFrom) overlay._removeFrom(this);
        this._overlays.delete(overlay);
        GEvent.trigger(this, 'removeoverlay', overlay);
    }
    clearOverlays() {
        for (const overlay of this._overlays.slice()) this.removeOverlay(overlay);
    }

    // Behaviours.
    enableDragging() { this._leaflet.dragging.enable(); }
    disableDragging() { this._leaflet.dragging.disable(); }
    draggingEnabled() { return this._leaflet.dragging.enabled(); }
    enableDoubleClickZoom() { this._leaflet.doubleClickZoom.enable(); }
    disableDoubleClickZoom() { this._leaflet.doubleClickZoom.disable(); }
    doubleClickZoomEnabled() { return this._leaflet.doubleClickZoom.enabled(); }
    enableScrollWheelZoom() { this._leaflet.scrollWheelZoom.enable(); }
    disableScrollWheelZoom() { this._leaflet.scrollWheelZoom.disable(); }
    scrollWheelZoomEnabled() { return this._leaflet.scrollWheelZoom.enabled(); }
    enableContinuousZoom() { this._continuousZoom = true; }
    disableContinuousZoom() { this._continuousZoom = false; }
    enableGoogleBar() {}
    disableGoogleBar() {}
    getDragObject() {
        return {
            setDraggableCursor: c => { this._cursors.draggable = String(c); this._applyCursors(); },
            setDraggingCursor: c => { this._cursors.dragging = String(c); this._applyCursors(); },
        };
    }

    // Panes and pixel positions within them (the panes move with the map).
    getPane(pane) {
        const names = ['tilePane', 'shadowPane', 'markerPane', 'overlayPane', 'markerPane', 'popupPane'];
        return this._leaflet.getPane(names[pane] || 'overlayPane');
    }
    fromLatLngToDivPixel(latlng) {
        const p = this._leaflet.latLngToLayerPoint(latlng.toLeaflet());
        return new GPoint(p.x, p.y);
    }
    fromDivPixelToLatLng(point) {
        return GLatLng.fromLeaflet(this._leaflet.layerPointToLatLng([point.x, point.y]));
    }
    // The map's info window: the events of the opened one ("maximizeend", …) are
    // raised on this object.
    getInfoWindow() {
        if (!this._infoWindow) {
            // Leaflet keeps its last popup after closing it: hidden is "not on the map".
            const open = () => this._leaflet._popup && this._leaflet.hasLayer(this._leaflet._popup);
            this._infoWindow = { isHidden: () => !open(), maximize() {}, restore() {} };
        }
        return this._infoWindow;
    }
    closeInfoWindow() { this._leaflet.closePopup(); }

    // The default controls and behaviours: zoom, map type and scale controls, double
    // click and scroll wheel zoom.
    setUIToDefault() {
        if (!this._defaultUI) {
            this._defaultUI = [new GLargeMapControl3D(), new GMapTypeControl(), new GScaleControl()];
            for (const control of this._defaultUI) this.addControl(control);
        }
        this.enableDoubleClickZoom();
        this.enableScrollWheelZoom();
    }
    // No aerial imagery here: rotation and heading are kept but do not turn the map.
    enableRotation() { this._rotation = true; }
    disableRotation() { this._rotation = false; this._heading = 0; }
    rotationEnabled() { return !!this._rotation; }
    changeHeading(heading) {
        if (!this._rotation) return;
        this._heading = ((Number(heading) % 360) + 360) % 360;
        GEvent.trigger(this, 'headingchanged');
    }
    getHeading() { return this._heading || 0; }

    // A magnified view of the area around a point, in a bubble at that point.
    showMapBlowup(latlng, options) {
        const o = options || {};
        const type = o.mapType || this._type;
        const zoom = Math.min(19, o.zoomLevel !== undefined ? Number(o.zoomLevel) : this.getZoom() + 2);
        const box = document.createElement('div');
        box.className = 'kv-blowup';
        box.style.width = '200px';
        box.style.height = '200px';
        const popup = L.popup({ maxWidth: 220, minWidth: 200 }).setLatLng(latlng.toLeaflet()).setContent(box);
        popup.openOn(this._leaflet);
        const mini = L.map(box, { zoomControl: false, attributionControl: false, dragging: false,
            scrollWheelZoom: false, doubleClickZoom: false, boxZoom: false, keyboard: false });
        mini.setView(latlng.toLeaflet(), zoom, { animate: false });
        new Basemap(mini, () => {}).show(type);
        this._leaflet.once('popupclose', () => mini.remove());
    }

    // There is no Earth plug-in: the callback gets no instance.
    getEarthInstance(callback) { setTimeout(() => callback(null), 0); }

    _applyCursors() {
        const sel = '.' + this._id;
        let css = '';
        if (this._cursors.draggable) css += sel + '.leaflet-grab, ' + sel + ' .leaflet-grab { cursor: ' + this._cursors.draggable + ' !important; }\n';
        if (this._cursors.dragging) css += sel + '.leaflet-dragging .leaflet-grab, ' + sel + '.leaflet-drag-target { cursor: ' + this._cursors.dragging + ' !important; }\n';
        this._cursorStyle.textContent = css;
    }

    _controlCorners() {
        return Array.from(this._container.querySelectorAll('.leaflet-control-container'));
    }

    _refreshControls() {
        for (const control of this._controls) if (control._refresh) control._refresh();
    }

    _overlayOf(event) {
        const target = event.sourceTarget || event.target;
        if (target && target !== this._leaflet && target._gOverlay) return target._gOverlay;
        // A shape drawn on a canvas heard the event first and noted itself on it.
        return (event.originalEvent && event.originalEvent._kvOverlay) || null;
    }

    _wireEvents() {
        const lf = this._leaflet;
        let oldZoom = null;
        lf.on('click', e => GEvent.trigger(this, 'click', this._overlayOf(e), GLatLng.fromLeaflet(e.latlng)));
        lf.on('dblclick', e => GEvent.trigger(this, 'dblclick', this._overlayOf(e), GLatLng.fromLeaflet(e.latlng)));
        lf.on('contextmenu', e => GEvent.trigger(this, 'singlerightclick',
            new GPoint(e.containerPoint.x, e.containerPoint.y), e.originalEvent && e.originalEvent.target, this._overlayOf(e)));
        lf.on('movestart', () => GEvent.trigger(this, 'movestart'));
        lf.on('moveend', () => GEvent.trigger(this, 'moveend'));
        lf.on('zoomstart', () => { oldZoom = lf.getZoom(); });
        lf.on('zoomend', () => {
            const current = lf.getZoom();
            if (oldZoom !== null && oldZoom !== current) GEvent.trigger(this, 'zoomend', oldZoom, current);
            oldZoom = null;
        });
        lf.on('mousemove', e => GEvent.trigger(this, 'mousemove', GLatLng.fromLeaflet(e.latlng)));
        lf.on('mouseover', e => GEvent.trigger(this, 'mouseover', GLatLng.fromLeaflet(e.latlng)));
        lf.on('mouseout', e => GEvent.trigger(this, 'mouseout', GLatLng.fromLeaflet(e.latlng)));
    }
}
