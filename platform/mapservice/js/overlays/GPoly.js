// Polygons and polylines of the page API on top of Leaflet paths drawn on one canvas per
// map: vertex edits, fill and stroke styles (null colour: not drawn), geodesic edges,
// area on the sphere, bounds, and the click and mouse events through GEvent. One with a
// title (option `title`, or setTitle) is a named button of the map's off-screen list, so
// that a screen reader reaches it; the button's press is a click on the shape.
import L from '../vendor.js';
import { GLatLng } from '../core/GLatLng.js';
import { GLatLngBounds } from '../core/GLatLngBounds.js';
import { GEvent } from '../core/GEvent.js';
import { requestFrame, cancelFrame, drawingHeld } from '../core/frames.js';
import { sphericalArea, geodesicPath } from './geometry.js';
import { reachable, removeReachable, setReachableShown } from './reachable.js';

// Leaflet's canvas renderer, with its redraws asked through the page's frame requests. After
// a move it is drawn at once, except that a new bitmap (the first, or of another size)
// waits for the end of the host's delivery; a bitmap of the same size is cleared, not made
// again.
const ShapeCanvas = L.Canvas.extend({
    onAdd() {
        L.Renderer.prototype.onAdd.call(this);
        // Drawn again, as the canvas was cleared when removed.
        if (!this._frameOf) this._draw();
        else this._askRedraw();
    },
    _update() {
        if (this._map._animatingZoom && this._bounds) return;
        L.Renderer.prototype._update.call(this);
        const b = this._bounds, c = this._container, size = b.getSize();
        const m = L.Browser.retina ? 2 : 1;
        L.DomUtil.setPosition(c, b.min);
        c.style.width = size.x + 'px';
        c.style.height = size.y + 'px';
        const f = this._frameOf = { w: m * size.x, h: m * size.y, m, x: b.min.x, y: b.min.y };
        const newBitmap = !this._bitmapReady || c.width !== f.w || c.height !== f.h;
        if (!newBitmap || !drawingHeld()) this._applyFrame();
        this.fire('update');
    },
    _applyFrame() {
        const f = this._frameOf, c = this._container;
        if (!f) return;
        this._frameOf = null;
        if (c.width !== f.w || c.height !== f.h) {
            c.width = f.w;
            c.height = f.h;
        }
        this._bitmapReady = true;
        this._ctx.setTransform(f.m, 0, 0, f.m, -f.m * f.x, -f.m * f.y);
    },
    _updatePaths() {
        if (this._postponeUpdatePaths) return;
        this._redrawBounds = null;
        for (const id in this._layers) this._layers[id]._update();
        // A frame still to apply is a new bitmap held until the delivery ends.
        if (!this._frameOf) this._redraw();
        else this._askRedraw();
    },
    _redraw() {
        cancelFrame(this._redrawRequest);
        this._redrawRequest = null;
        if (!this._map) return;
        // A new size or transform clears and draws the whole canvas.
        if (this._frameOf) {
            this._applyFrame();
            this._redrawBounds = null;
        }
        L.Canvas.prototype._redraw.call(this);
    },
    _requestRedraw(layer) {
        if (!this._map) return;
        this._extendRedrawBounds(layer);
        this._askRedraw();
    },
    // One redraw in the next frame drawn, however many requests come before it.
    _askRedraw() {
        if (!this._redrawRequest) this._redrawRequest = requestFrame(() => this._redraw());
    },
    _destroyContainer() {
        cancelFrame(this._redrawRequest);
        this._redrawRequest = null;
        this._bitmapReady = false;
        L.Canvas.prototype._destroyContainer.call(this);
    },
});

function canvasOf(map) {
    if (!map._kvCanvas) map._kvCanvas = new ShapeCanvas({ padding: 0.5, tolerance: 3 });
    return map._kvCanvas;
}

class GPoly {
    constructor(latlngs, closed, stroke, fill, options) {
        this._points = (latlngs || []).slice();
        this._closed = closed;
        this._stroke = stroke;
        this._fill = fill;
        this._geodesic = !!(options && options.geodesic);
        this._title = options && options.title ? String(options.title) : '';
        this._hidden = false;
        this._layer = null;
        this._map = null;
        this._reach = null;
    }

    getVertexCount() { return this._points.length; }
    getVertex(index) { return this._points[index]; }
    insertVertex(index, latlng) {
        const i = Math.max(0, Math.min(this._points.length, Number(index)));
        this._points.splice(i, 0, latlng);
        this._redraw();
    }
    deleteVertex(index) {
        const i = Number(index);
        if (i < 0 || i >= this._points.length) return;
        this._points.splice(i, 1);
        this._redraw();
    }
    // An item without vertices reports the point (0, 0), so that the change reports the
    // host sends after every vertex edit work from the first vertex on.
    getBounds() {
        if (!this._points.length) return new GLatLngBounds(new GLatLng(0, 0), new GLatLng(0, 0));
        const b = new GLatLngBounds();
        for (const p of this._points) b.extend(p);
        return b;
    }
    setStrokeStyle(style) {
        const s = style || {};
        if ('color' in s) this._stroke.color = s.color;
        if ('opacity' in s) this._stroke.opacity = Number(s.opacity);
        if ('weight' in s) this._stroke.weight = Number(s.weight);
        if (this._layer) this._layer.setStyle(this._style());
    }

    hide() { this._hidden = true; setReachableShown(this._reach, false); if (this._layer) this._layer.setStyle(this._style()); }
    show() { this._hidden = false; setReachableShown(this._reach, true); if (this._layer) this._layer.setStyle(this._style()); }
    isHidden() { return this._hidden; }
    supportsHide() { return true; }

    getTitle() { return this._title; }
    // An empty title takes the shape out of the off-screen list.
    setTitle(title) {
        this._title = title ? String(title) : '';
        if (!this._map) return;
        removeReachable(this._reach);
        this._reach = null;
        this._reachOn(this._map);
    }

    _addTo(map) {
        this._map = map;
        const make = this._closed ? L.polygon : L.polyline;
        const layer = make(this._leafletPoints(), Object.assign({ renderer: canvasOf(map) }, this._style()));
        layer._gOverlay = this;
        // The map hears the same mouse event after the shape (it bubbles from the canvas):
        // the shape notes itself on it, so that the map reports it as a click on an overlay.
        layer.on('click dblclick contextmenu', e => {
            if (e.originalEvent) e.originalEvent._kvOverlay = this;
        });
        layer.on('click', e => GEvent.trigger(this, 'click', GLatLng.fromLeaflet(e.latlng)));
        layer.on('mouseover', e => GEvent.trigger(this, 'mouseover', GLatLng.fromLeaflet(e.latlng)));
        layer.on('mouseout', e => GEvent.trigger(this, 'mouseout', GLatLng.fromLeaflet(e.latlng)));
        this._layer = layer;
        layer.addTo(map._leaflet);
        this._reachOn(map);
    }
    _removeFrom() {
        removeReachable(this._reach);
        this._reach = null;
        if (this._layer) this._layer.remove();
        this._layer = null;
        this._map = null;
    }

    // Pressed by a screen reader, the shape is clicked at the centre of its bounds, as the
    // mouse would click it: its own click event, then the map's with the shape as overlay.
    _reachOn(map) {
        this._reach = reachable(map, this._title, () => {
            if (!this._map) return;
            const at = this.getBounds().getCenter();
            GEvent.trigger(this, 'click', at);
            GEvent.trigger(map, 'click', this, at);
        }, { box: () => this._screenBox(), center: () => this._points.length ? this.getBounds().getCenter().toLeaflet() : null });
        setReachableShown(this._reach, !this._hidden);
    }

    // The box of the shape's corners in the map's container (pixels), null when not shown.
    _screenBox() {
        const lmap = this._map && this._map._leaflet;
        if (!lmap || this._hidden || !this._points.length) return null;
        let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
        for (const p of this._points) {
            const c = lmap.latLngToContainerPoint([p.lat(), p.lng()]);
            x0 = Math.min(x0, c.x); y0 = Math.min(y0, c.y);
            x1 = Math.max(x1, c.x); y1 = Math.max(y1, c.y);
        }
        return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
    }

    _leafletPoints() {
        const raw = this._points.map(p => [p.lat(), p.lng()]);
        return this._geodesic ? geodesicPath(raw, this._closed) : raw;
    }
    _redraw() { if (this._layer) this._layer.setLatLngs(this._leafletPoints()); }
    _style() {
        const s = this._stroke, f = this._fill;
        const visible = !this._hidden;
        return {
            stroke: visible && s.color !== null && s.color !== undefined,
            color: s.color || '#000000',
            opacity: s.opacity,
            weight: s.weight,
            fill: visible && !!f && f.color !== null && f.color !== undefined,
            fillColor: (f && f.color) || '#000000',
            fillOpacity: f ? f.opacity : 0,
        };
    }
}

export class GPolygon extends GPoly {
    // new GPolygon(latlngs, strokeColor?, strokeWeight?, strokeOpacity?, fillColor?, fillOpacity?, opts?)
    constructor(latlngs, strokeColor, strokeWeight, strokeOpacity, fillColor, fillOpacity, options) {
        super(latlngs, true,
            { color: defined(strokeColor, '#0055ff'), weight: num(strokeWeight, 5), opacity: num(strokeOpacity, 0.45) },
            { color: defined(fillColor, '#0055ff'), opacity: num(fillOpacity, 0.2) },
            options);
    }
    // Square metres on the sphere of radius 6378137 m.
    getArea() { return sphericalArea(this._ringPoints()); }
    setFillStyle(style) {
        const s = style || {};
        if ('color' in s) this._fill.color = s.color;
        if ('opacity' in s) this._fill.opacity = Number(s.opacity);
        if (this._layer) this._layer.setStyle(this._style());
    }
    // The ring without a repeated closing point.
    _ringPoints() {
        const p = this._points;
        if (p.length > 1 && p[0].equals(p[p.length - 1])) return p.slice(0, -1);
        return p;
    }
}

export class GPolyline extends GPoly {
    // new GPolyline(latlngs, color?, weight?, opacity?, opts?)
    constructor(latlngs, color, weight, opacity, options) {
        super(latlngs, false,
            { color: defined(color, '#0000ff'), weight: num(weight, 5), opacity: num(opacity, 0.45) },
            null, options);
    }
    // Length in metres along the vertices.
    getLength() {
        let total = 0;
        for (let i = 1; i < this._points.length; i++) total += this._points[i - 1].distanceFrom(this._points[i]);
        return total;
    }
}

// An argument left out (undefined) takes the default; null stays null (no colour).
function defined(value, fallback) { return value === undefined ? fallback : value; }
function num(value, fallback) { return value === undefined || value === null ? fallback : Number(value); }
