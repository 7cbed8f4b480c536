// The page API's marker. Markers are not elements of the document: every marker of a map
// is drawn on one canvas in the marker pane (MarkerCanvas), in stacking order, from one
// image per icon address, at whole pixels as document markers are placed. The icons are
// blended into one pixel buffer that goes to the canvas at once (a canvas drawing
// thousands of images one call each takes seconds without a graphics processor); an image
// whose pixels the page may not read is drawn by the canvas itself, in its place in the
// order. Clicks, double clicks, hover (with the title in a tooltip element) and drags are
// hit-tested on that canvas before the map sees the mouse events; info windows are the
// map's popups. Marker events go out through GEvent.
import L from '../vendor.js';
import { GLatLng } from '../core/GLatLng.js';
import { GEvent } from '../core/GEvent.js';
import { requestFrame, cancelFrame, drawingHeld } from '../core/frames.js';
import { G_DEFAULT_ICON, iconGeometry, blendPixels, clearPixels, pixelBuffer } from './GIcon.js';
import { hitMarker, byStacking, ringOf } from './geometry.js';
import { reachable, removeReachable, setReachableShown } from './reachable.js';

// Icon images by address, shared by every marker of the page. An entry waits for its
// image and then asks the canvases that drew without it to draw again.
const images = new Map();

export function iconImage(url) {
    let entry = images.get(url);
    if (!entry) {
        const img = new Image();
        entry = { img, ready: false, failed: false, waiting: new Set() };
        img.onload = () => {
            entry.ready = true;
            for (const canvas of entry.waiting) canvas.request();
            entry.waiting.clear();
        };
        img.onerror = () => { entry.failed = true; entry.waiting.clear(); };
        img.src = url;
        images.set(url, entry);
    }
    return entry;
}

// The pixels of a loaded icon image at a drawn size in device pixels, made once per size;
// null when the image comes from elsewhere and its pixels may not be read.
function spriteOf(entry, width, height) {
    if (!entry.sprites) entry.sprites = new Map();
    const key = width + 'x' + height;
    let sprite = entry.sprites.get(key);
    if (sprite === undefined) {
        sprite = null;
        const c = document.createElement('canvas');
        c.width = width;
        c.height = height;
        const ctx = c.getContext('2d', { willReadFrequently: true });
        ctx.drawImage(entry.img, 0, 0, width, height);
        try {
            sprite = pixelBuffer(width, height, ctx.getImageData(0, 0, width, height).data);
        } catch (e) {
            sprite = null;
        }
        entry.sprites.set(key, sprite);
    }
    return sprite;
}

let sequence = 0;

// Up to this many markers changed before a frame, only the places they left and took are
// drawn again; more, and the whole canvas is.
const PARTIAL_LIMIT = 256;

const MarkerCanvas = L.Renderer.extend({
    options: { padding: 0.3, pane: 'markerPane' },

    initialize(gmap, options) {
        L.Renderer.prototype.initialize.call(this, options);
        this._gmap = gmap;
        this._markers = new Set();
        this._drawn = [];
        this._frame = 0;
        // Markers changed since the last drawing, each with the box it was drawn in then;
        // `_whole` asks for the whole canvas instead.
        this._dirty = new Map();
        this._whole = true;
        this._partialOk = false;
        this._hover = null;
        this._press = null;
        this._suppressClick = false;
    },

    _initContainer() {
        const c = this._container = document.createElement('canvas');
        c.className = 'kv-marker-canvas';
        // The map below gets the mouse; the canvas's own listeners decide first.
        c.style.pointerEvents = 'none';
        this._ctx = c.getContext('2d');
        const tip = this._tip = document.createElement('div');
        tip.className = 'kv-marker-title';
        tip.style.cssText = 'position:absolute;z-index:1000;display:none;pointer-events:none;'
            + 'background:#ffffe1;border:1px solid #767676;padding:1px 4px;font:12px sans-serif;'
            + 'white-space:pre;color:#000';
        const box = this._map.getContainer();
        box.appendChild(tip);
        this._listeners = {
            mousedown: e => this._onDown(e),
            mousemove: e => this._onMove(e),
            click: e => this._onClick(e),
            dblclick: e => this._onDblClick(e),
            mouseleave: () => this._setHover(null, null),
        };
        for (const type in this._listeners) box.addEventListener(type, this._listeners[type], true);
    },

    _destroyContainer() {
        const box = this._map && this._map.getContainer();
        if (box) for (const type in this._listeners) box.removeEventListener(type, this._listeners[type], true);
        cancelFrame(this._frame);
        this._frame = 0;
        this._bitmapReady = false;
        this._whole = true;
        this._dirty.clear();
        this._partialOk = false;
        L.DomUtil.remove(this._container);
        L.DomUtil.remove(this._tip);
        delete this._ctx;
        delete this._container;
    },

    add(marker) { this._markers.add(marker); this.touch(marker); },
    remove(marker) {
        this._markers.delete(marker);
        if (this._hover === marker) this._setHover(null, null);
        this.touch(marker);
    },

    // The whole canvas drawn in the next frame, however many changes come before it.
    request() {
        this._whole = true;
        this._dirty.clear();
        this._ask();
    },
    // One marker changed (added, removed, moved, shown, hidden or given another picture):
    // the next frame draws again only where it was and where it is now, with every marker
    // that reaches there, so that one change on a map of thousands costs a few icons.
    touch(marker) {
        if (!this._whole) {
            if (!this._dirty.has(marker)) this._dirty.set(marker, marker._box);
            if (this._dirty.size > PARTIAL_LIMIT) this.request();
        }
        this._ask();
    },
    _ask() {
        if (this._frame || !this._map) return;
        this._frame = requestFrame(() => {
            this._frame = 0;
            if (this._whole) this._draw();
            else this._drawChanged();
        });
    },

    _update() {
        if (this._map._animatingZoom && this._bounds) return;
        L.Renderer.prototype._update.call(this);
        const b = this._bounds, size = b.getSize(), c = this._container;
        const scale = L.Browser.retina ? 2 : 1;
        L.DomUtil.setPosition(c, b.min);
        c.style.width = size.x + 'px';
        c.style.height = size.y + 'px';
        this._scale = scale;
        // The bitmap is sized when drawn. A new one (the first, or of another size) waits
        // for the end of a delivery; a move at the same size is drawn at once.
        const pw = scale * size.x, ph = scale * size.y;
        this._pixelSize = [pw, ph];
        if (drawingHeld() && (!this._bitmapReady || c.width !== pw || c.height !== ph)) this.request();
        else this._draw();
    },

    _draw() {
        if (this._frame) { cancelFrame(this._frame); this._frame = 0; }
        const ctx = this._ctx, map = this._map;
        if (!ctx || !map || !this._bounds) return;
        const b = this._bounds, s = this._scale, c = this._container;
        const zoom = map.getZoom(), origin = map.getPixelOrigin();
        // A bitmap of the same size is cleared, not made again.
        const [pw, ph] = this._pixelSize;
        if (c.width !== pw || c.height !== ph) {
            c.width = pw;
            c.height = ph;
        }
        this._bitmapReady = true;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.clearRect(0, 0, c.width, c.height);
        this._whole = false;
        this._dirty.clear();
        this._drawnZoom = zoom;
        this._drawnOrigin = origin;
        const drawn = [];
        for (const m of this._markers) if (this._place(m, zoom, origin)) drawn.push(m);
        drawn.sort(byStacking);
        this._paint(drawn);
        this._drawn = drawn;
    },

    // Gives the marker the box it is drawn in (in layer pixels) and its stacking key; false,
    // with no box, when it is hidden, gone from the canvas or outside the drawn area.
    _place(m, zoom, origin) {
        const b = this._bounds;
        if (m._hidden || !this._markers.has(m)) { m._box = null; return false; }
        if (m._pz !== zoom) m._project(this._map, zoom);
        const g = m._geo;
        const [w, h] = drawnSize(m);
        const ax = Math.round(m._wx - origin.x), ay = Math.round(m._wy - origin.y);
        const x = ax - g.anchor[0], y = ay - g.anchor[1];
        if (x > b.max.x || y > b.max.y || x + w < b.min.x || y + h < b.min.y) { m._box = null; return false; }
        m._box = { x, y, w, h, ring: m._ring };
        m._key = ay + m._z;
        return true;
    },

    // Draws again only the boxes the changed markers left and took. The pixel buffer still
    // holds the whole canvas from the last drawing, so each box is cleared in it, every
    // marker that reaches into the box is blended there again in stacking order, and the
    // box alone goes to the canvas. Anything that makes the buffer differ from the canvas
    // (another view, another bitmap, an icon the canvas draws itself) draws everything.
    _drawChanged() {
        const map = this._map, c = this._container, buffer = this._pixels;
        const dirty = this._dirty;
        this._dirty = new Map();
        if (!this._ctx || !map || !this._bounds) return;
        const zoom = map.getZoom(), origin = map.getPixelOrigin();
        const [pw, ph] = this._pixelSize;
        if (!this._partialOk || !buffer || buffer.width !== c.width || buffer.height !== c.height
            || c.width !== pw || c.height !== ph || map._animatingZoom || zoom !== this._drawnZoom
            || !origin.equals(this._drawnOrigin)) {
            this._draw();
            return;
        }
        const b = this._bounds, s = this._scale;
        const boxes = [];
        const drawn = this._drawn.filter(m => !dirty.has(m));
        for (const [m, old] of dirty) {
            if (old) boxes.push(old);
            if (this._place(m, zoom, origin)) {
                boxes.push(m._box);
                drawn.splice(stackingPlace(drawn, m), 0, m);
            }
        }
        this._drawn = drawn;
        for (const box of boxes) {
            const x0 = Math.max(0, Math.floor((box.x - b.min.x) * s));
            const y0 = Math.max(0, Math.floor((box.y - b.min.y) * s));
            const x1 = Math.min(c.width, Math.ceil((box.x + box.w - b.min.x) * s));
            const y1 = Math.min(c.height, Math.ceil((box.y + box.h - b.min.y) * s));
            if (x0 >= x1 || y0 >= y1) continue;
            if (!this._paintBox(drawn, [x0, y0, x1, y1])) {
                this._draw();
                return;
            }
        }
    },

    // Draws the part `clip` ([x0, y0, x1, y1], canvas pixels) again from the buffer; false
    // when an icon there must be drawn by the canvas itself.
    _paintBox(drawn, clip) {
        const buffer = this._pixels, b = this._bounds, s = this._scale;
        const [x0, y0, x1, y1] = clip;
        clearPixels(buffer, clip);
        for (const m of drawn) {
            const box = m._box;
            const x = (box.x - b.min.x) * s, y = (box.y - b.min.y) * s;
            const w = Math.round(box.w * s), h = Math.round(box.h * s);
            if (w <= 0 || h <= 0 || x >= x1 || y >= y1 || x + w <= x0 || y + h <= y0) continue;
            const entry = m._image;
            if (!entry.ready) {
                if (!entry.failed) entry.waiting.add(this);
                continue;
            }
            const sprite = spriteOf(entry, w, h);
            if (!sprite) return false;
            blendPixels(buffer, sprite, x, y, clip);
        }
        this._ctx.putImageData(buffer.image, 0, 0, x0, y0, x1 - x0, y1 - y0);
        return true;
    },

    // Draws the markers in their order: blended into the pixel buffer, which goes to the
    // canvas before an icon the canvas draws itself and at the end.
    _paint(drawn) {
        const ctx = this._ctx, c = this._container, b = this._bounds, s = this._scale;
        // A map with no size yet (hidden, or before its first layout) has nothing to show;
        // the next drawing after it has a size draws everything.
        if (!c.width || !c.height) {
            this._partialOk = false;
            return;
        }
        const buffer = this._buffer();
        buffer.data.fill(0);
        let pending = false, painted = false, selfDrawn = false;
        const flush = () => {
            if (!pending) return;
            if (!painted) {
                ctx.putImageData(buffer.image, 0, 0);
            } else {
                // Over what the canvas drew itself: through a second canvas, blended.
                const over = this._over || (this._over = document.createElement('canvas'));
                if (over.width !== c.width || over.height !== c.height) {
                    over.width = c.width;
                    over.height = c.height;
                }
                over.getContext('2d').putImageData(buffer.image, 0, 0);
                ctx.drawImage(over, 0, 0);
            }
            pending = false;
            painted = true;
        };
        for (const m of drawn) {
            const entry = m._image;
            if (!entry.ready) {
                if (!entry.failed) entry.waiting.add(this);
                continue;
            }
            const box = m._box;
            const w = Math.round(box.w * s), h = Math.round(box.h * s);
            if (w <= 0 || h <= 0) continue;
            const x = (box.x - b.min.x) * s, y = (box.y - b.min.y) * s;
            const sprite = spriteOf(entry, w, h);
            if (sprite) {
                blendPixels(buffer, sprite, x, y);
                pending = true;
            } else {
                flush();
                buffer.data.fill(0);
                ctx.drawImage(entry.img, x, y, w, h);
                painted = true;
                selfDrawn = true;
            }
        }
        flush();
        // Left as it is, the buffer holds the whole canvas for the next partial drawing,
        // unless the canvas drew an icon itself.
        this._partialOk = !selfDrawn;
    },

    // The canvas-sized pixel buffer, empty.
    _buffer() {
        const c = this._container;
        let buffer = this._pixels;
        if (!buffer || buffer.width !== c.width || buffer.height !== c.height) {
            const image = this._ctx.createImageData(c.width, c.height);
            buffer = this._pixels = Object.assign(pixelBuffer(c.width, c.height, image.data), { image });
        }
        return buffer;
    },

    _layerPointOf(e) {
        return this._map.mouseEventToLayerPoint(e);
    },
    _hitAt(e) {
        const p = this._layerPointOf(e);
        return hitMarker(this._drawn, p.x, p.y);
    },

    _setHover(marker, e) {
        const box = this._map.getContainer();
        if (marker !== this._hover) {
            const old = this._hover;
            this._hover = marker;
            if (old) GEvent.trigger(old, 'mouseout', old._latlng);
            if (marker) GEvent.trigger(marker, 'mouseover', marker._latlng);
            box.style.cursor = marker ? 'pointer' : '';
        }
        const tip = this._tip;
        if (marker && marker._title && e && !this._press) {
            tip.textContent = marker._title;
            const r = box.getBoundingClientRect();
            tip.style.left = (e.clientX - r.left + 12) + 'px';
            tip.style.top = (e.clientY - r.top + 18) + 'px';
            tip.style.display = 'block';
        } else {
            tip.style.display = 'none';
        }
    },

    _onDown(e) {
        this._downAt = [e.clientX, e.clientY];
        this._suppressClick = false;
        if (e.button !== 0) return;
        const m = this._hitAt(e);
        if (!m || !m._draggable) return;
        // The map does not start a drag of its own under a draggable marker.
        e.stopPropagation();
        e.preventDefault();
        const map = this._map;
        const start = map.latLngToLayerPoint(m._latlng.toLeaflet());
        const press = this._press = { marker: m, x: e.clientX, y: e.clientY, start, moved: false };
        const move = ev => {
            const dx = ev.clientX - press.x, dy = ev.clientY - press.y;
            if (!press.moved) {
                if (Math.abs(dx) + Math.abs(dy) < 3) return;
                press.moved = true;
                this._tip.style.display = 'none';
                GEvent.trigger(m, 'dragstart', m._latlng);
            }
            const latlng = GLatLng.fromLeaflet(map.layerPointToLatLng(start.add([dx, dy])));
            m._moveTo(latlng);
            GEvent.trigger(m, 'drag', latlng);
        };
        const up = () => {
            document.removeEventListener('mousemove', move, true);
            document.removeEventListener('mouseup', up, true);
            this._press = null;
            if (press.moved) {
                // The click the browser sends after the release belongs to the drag.
                this._suppressClick = true;
                GEvent.trigger(m, 'dragend', m._latlng);
            }
        };
        document.addEventListener('mousemove', move, true);
        document.addEventListener('mouseup', up, true);
    },

    // Over a marker the shapes below do not feel the mouse (they are left when the
    // marker is entered), while the map still reports where the mouse is.
    _onMove(e) {
        // While a marker or the map is dragged the mouse belongs to the drag.
        if (this._press || L.Draggable._dragging) return;
        const m = this._hitAt(e);
        // The shape below is left before the marker is entered (the host remembers the
        // last item entered).
        const shapes = this._gmap._kvCanvas;
        if (m && m !== this._hover && shapes && shapes._handleMouseOut) shapes._handleMouseOut(e);
        this._setHover(m, e);
        if (!m) return;
        e.stopPropagation();
        this._map._handleDOMEvent(e);
    },

    // A click that ended a drag, or far from where the button went down, is no click.
    _isClick(e) {
        if (this._suppressClick) return false;
        const d = this._downAt;
        return !d || Math.abs(e.clientX - d[0]) + Math.abs(e.clientY - d[1]) < 4;
    },

    _onClick(e) {
        if (this._suppressClick) { this._suppressClick = false; e.stopPropagation(); return; }
        if (!this._isClick(e)) return;
        const m = this._hitAt(e);
        if (!m) return;
        e.stopPropagation();
        GEvent.trigger(m, 'click', m._latlng);
        GEvent.trigger(this._gmap, 'click', m, m._latlng);
    },

    _onDblClick(e) {
        const m = this._hitAt(e);
        if (!m) return;
        // Neither the map's double-click zoom nor its own event.
        e.stopPropagation();
        e.preventDefault();
        GEvent.trigger(m, 'dblclick', m._latlng);
    },
});

// The size a marker on a map is drawn at: its icon's, or its picture's own once loaded.
function drawnSize(m) {
    const g = m._geo, entry = m._image;
    if (g.size) return g.size;
    return entry && entry.ready ? [entry.img.naturalWidth, entry.img.naturalHeight] : [0, 0];
}

// Where `m` goes in `drawn`, which is in stacking order: after every marker drawn below it.
function stackingPlace(drawn, m) {
    let lo = 0, hi = drawn.length;
    while (lo < hi) {
        const mid = (lo + hi) >> 1;
        if (byStacking(drawn[mid], m) <= 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

function canvasOf(gmap) {
    if (!gmap._kvMarkers) {
        gmap._kvMarkers = new MarkerCanvas(gmap);
        gmap._kvMarkers.addTo(gmap._leaflet);
    }
    return gmap._kvMarkers;
}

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
        this._canvas = null;
        this._popup = null;
        this._infoOpen = false;
        this._seq = sequence++;
        this._pz = null;
        this._box = null;
    }

    getLatLng() { return this._latlng; }
    getPoint() { return this._latlng; }
    setLatLng(latlng) {
        this._moveTo(latlng);
    }
    getIcon() { return this._icon; }
    getTitle() { return this._title; }
    setImage(url) {
        this._icon = Object.assign(Object.create(Object.getPrototypeOf(this._icon)), this._icon, { image: url });
        this._prepareIcon();
        if (this._canvas) this._canvas.touch(this);
    }

    draggable() { return this._draggable; }
    draggingEnabled() { return this._draggable; }
    enableDragging() { this._draggable = true; }
    disableDragging() { this._draggable = false; }

    hide() { this._hidden = true; setReachableShown(this._reach, false); if (this._canvas) this._canvas.touch(this); }
    show() { this._hidden = false; setReachableShown(this._reach, true); if (this._canvas) this._canvas.touch(this); }
    isHidden() { return this._hidden; }

    // The HTML is the info window's content, as the caller wrote it.
    openInfoWindowHtml(html) {
        if (!this._map) return;
        this.closeInfoWindow();
        const g = this._geo || iconGeometry(this._icon);
        // The popup's tip sits 7 pixels below its offset point.
        const popup = L.popup({ offset: [g.popupAnchor[0], g.popupAnchor[1] + 7], autoPan: true })
            .setLatLng(this._latlng.toLeaflet())
            .setContent(String(html));
        popup.on('add', () => { this._infoOpen = true; GEvent.trigger(this, 'infowindowopen'); });
        popup.on('remove', () => {
            if (this._popup === popup) this._popup = null;
            this._infoOpen = false;
            GEvent.trigger(this, 'infowindowclose');
        });
        this._popup = popup;
        popup.openOn(this._map._leaflet);
    }
    closeInfoWindow() {
        if (this._popup && this._map) this._map._leaflet.closePopup(this._popup);
        this._popup = null;
    }

    // Called by GMap2.addOverlay / removeOverlay.
    _addTo(map) {
        this._map = map;
        this._prepareIcon();
        this._z = this._zIndex();
        this._pz = null;
        this._canvas = canvasOf(map);
        this._canvas.add(this);
        // Pressed by a screen reader, the marker is clicked as with the mouse.
        this._reach = reachable(map, this._title, () => {
            GEvent.trigger(this, 'click', this._latlng);
            GEvent.trigger(map, 'click', this, this._latlng);
        }, { box: () => this._screenBox(), center: () => this._latlng.toLeaflet() });
        setReachableShown(this._reach, !this._hidden);
    }
    _removeFrom() {
        removeReachable(this._reach);
        this._reach = null;
        this.closeInfoWindow();
        if (this._canvas) this._canvas.remove(this);
        this._canvas = null;
        this._map = null;
        this._box = null;
    }

    // Where the marker's picture is in the map's container (pixels), null when not shown.
    _screenBox() {
        if (!this._map || this._hidden || !this._map._leaflet) return null;
        const g = this._geo;
        const [w, h] = drawnSize(this);
        const p = this._map._leaflet.latLngToContainerPoint(this._latlng.toLeaflet());
        return { x: p.x - g.anchor[0], y: p.y - g.anchor[1], w, h };
    }

    _prepareIcon() {
        this._geo = iconGeometry(this._icon);
        this._ring = ringOf(this._icon && this._icon.imageMap);
        this._image = iconImage(this._geo.image);
    }
    _project(map, zoom) {
        const p = map.project(this._latlng.toLeaflet(), zoom);
        this._wx = p.x;
        this._wy = p.y;
        this._pz = zoom;
    }
    _moveTo(latlng) {
        this._latlng = latlng;
        this._pz = null;
        if (!this._canvas) return;
        this._z = this._zIndex();
        if (this._popup) this._popup.setLatLng(latlng.toLeaflet());
        this._canvas.touch(this);
    }
    _zIndex() {
        if (!this._zIndexProcess) return 0;
        const z = Number(this._zIndexProcess(this, null));
        return Number.isFinite(z) ? z : 0;
    }
}

// --- Info window on an element, with a maximised form --------------------------------
// The street view figure opens its bubble on a document element (kept, not copied, so
// that a panorama can live in it) and gives a larger element and a title to show when
// the bubble is maximised. The map's info window (GMap2.getInfoWindow) maximises and
// restores the open bubble and raises "maximizeend" / "restoreend" on itself; the marker
// raises "infowindowbeforeclose" while the bubble's content is still in the document.

function bubbleControls(infoWindow, actions) {
    infoWindow.maximize = actions ? actions.maximize : () => {};
    infoWindow.restore = actions ? actions.restore : () => {};
}

GMarker.prototype.openInfoWindow = function (content, opts) {
    if (!this._map) return;
    this.closeInfoWindow();
    const o = opts || {};
    const marker = this;
    const infoWindow = this._map.getInfoWindow();
    const box = document.createElement('div');
    box.className = 'kv-infowindow';
    const body = document.createElement('div');
    body.className = 'kv-infowindow-body';
    // A text is HTML, as for openInfoWindowHtml; an element is shown itself.
    if (content && typeof content === 'object' && content.nodeType) body.appendChild(content);
    else body.innerHTML = content === undefined || content === null ? '' : String(content);
    box.appendChild(body);

    let maximized = null;
    let toggle = null;
    const show = big => {
        if (big === !!maximized) return;
        GEvent.trigger(infoWindow, big ? 'maximizeclick' : 'restoreclick');
        body.textContent = '';
        if (big) {
            maximized = document.createElement('div');
            maximized.className = 'kv-infowindow-title';
            maximized.textContent = o.maxTitle === undefined || o.maxTitle === null ? '' : String(o.maxTitle);
            body.appendChild(maximized);
            body.appendChild(o.maxContent);
        } else {
            maximized = null;
            if (content && typeof content === 'object' && content.nodeType) body.appendChild(content);
            else body.innerHTML = content === undefined || content === null ? '' : String(content);
        }
        toggle.textContent = big ? '\u2212' : '+';
        toggle.title = big ? 'Küçült' : 'Büyüt';
        popup.update();
        GEvent.trigger(infoWindow, big ? 'maximizeend' : 'restoreend');
    };
    if (o.maxContent && o.maxContent.nodeType) {
        toggle = document.createElement('a');
        toggle.className = 'kv-infowindow-max';
        toggle.href = '#';
        toggle.textContent = '+';
        toggle.title = 'Büyüt';
        toggle.addEventListener('click', e => {
            e.preventDefault();
            show(!maximized);
        });
        box.insertBefore(toggle, body);
    }

    const g = this._geo || iconGeometry(this._icon);
    const Bubble = L.Popup.extend({
        onRemove(map) {
            GEvent.trigger(marker, 'infowindowbeforeclose');
            L.Popup.prototype.onRemove.call(this, map);
        },
    });
    // Elements keep their own size: the bubble is as wide as its content.
    const popup = new Bubble({ offset: [g.popupAnchor[0], g.popupAnchor[1] + 7], autoPan: true,
        maxWidth: 4000, minWidth: 0 })
        .setLatLng(this._latlng.toLeaflet())
        .setContent(box);
    popup.on('add', () => {
        this._infoOpen = true;
        if (toggle) bubbleControls(infoWindow, { maximize: () => show(true), restore: () => show(false) });
        GEvent.trigger(this, 'infowindowopen');
    });
    popup.on('remove', () => {
        if (this._popup === popup) this._popup = null;
        this._infoOpen = false;
        bubbleControls(infoWindow, null);
        GEvent.trigger(this, 'infowindowclose');
    });
    this._popup = popup;
    popup.openOn(this._map._leaflet);
};
