// Place names of the offline basemap: the places of the service's place tiles for the
// view, drawn on one canvas in the basemap's label pane (above the land and any imagery,
// under the overlays). The most important places are placed first; a name that would
// overlap one already placed is left out, so that capitals and large cities show at low
// zoom and towns and villages appear as the zoom grows.
import L from '../vendor.js';
import { cancelFrame, drawingHeld, requestFrame } from '../core/frames.js';

// Deepest zoom of the place tiles; deeper views use the tiles of this zoom.
const DATA_MAX_ZOOM = 12;
// Label styles by rank (0 capital, 1 province seat or city of a million, 2 city, 3 town,
// 4 village).
const FONTS = [
    'bold 15px "DejaVu Sans", sans-serif',
    'bold 13px "DejaVu Sans", sans-serif',
    '600 12px "DejaVu Sans", sans-serif',
    '12px "DejaVu Sans", sans-serif',
    '11px "DejaVu Sans", sans-serif',
];
const DOT = [3.5, 3, 2.5, 2, 1.5];
const GAP = 3;       // pixels kept free around a label
const CELL = 64;     // size of the collision grid's cells
const PADDING = 0.2; // canvas margin beyond the view, as a share of its size

export class PlaceLabels extends L.Layer {
    // base: the service's root address; style: { text, halo, dot } colours.
    constructor(base, style, pane) {
        super();
        L.setOptions(this, { pane: pane || 'overlayPane' });
        this._base = base;
        this._style = style;
        this._tiles = new Map();     // "z/x/y" -> array of places, or null while loading
        this._widths = new Map();    // font + name -> text width
        this._frame = 0;
        this.placed = [];            // names drawn in the last frame (read by tests)
    }

    setStyle(style) {
        this._style = style;
        this._scheduleDraw();
    }

    onAdd() {
        this._update();
    }

    onRemove() {
        cancelFrame(this._frame);
        this._frame = null;
        if (this._canvas) L.DomUtil.remove(this._canvas);
        this._canvas = null;
    }

    // The canvas is made when there is a first name to draw.
    _makeCanvas() {
        this._canvas = L.DomUtil.create('canvas', 'kv-place-labels');
        this._canvas.style.pointerEvents = 'none';
        this._ctx = this._canvas.getContext('2d');
        this.getPane().appendChild(this._canvas);
    }

    getEvents() {
        return {
            moveend: this._update,
            zoomend: this._update,
            viewreset: this._update,
            resize: this._update,
            zoomstart: this._hide,
        };
    }

    _hide() {
        if (this._canvas) this._canvas.style.visibility = 'hidden';
    }

    // Loads the place tiles of the view that are missing, then draws.
    _update() {
        if (!this._map) return;
        const z = this._dataZoom();
        for (const key of this._tileKeys(z)) {
            if (this._tiles.has(key)) continue;
            this._tiles.set(key, null);
            fetch(this._base + 'places/' + key).then(r => (r.ok ? r.json() : [])).then(places => {
                this._tiles.set(key, places.map(p => ({ name: p[0], lat: p[1], lng: p[2], rank: p[3] })));
                this._scheduleDraw();
            }).catch(() => this._tiles.delete(key));
        }
        this._draw();
    }

    _dataZoom() {
        return Math.max(0, Math.min(DATA_MAX_ZOOM, Math.round(this._map.getZoom())));
    }

    // Keys "z/x/y" of the place tiles under the canvas area at data zoom z.
    _tileKeys(z) {
        const map = this._map;
        const bounds = this._pixelBounds();
        const scale = map.getZoomScale(z, map.getZoom());
        const n = 1 << z;
        const x0 = Math.floor(bounds.min.x * scale / 256), x1 = Math.floor(bounds.max.x * scale / 256);
        const y0 = Math.max(0, Math.floor(bounds.min.y * scale / 256));
        const y1 = Math.min(n - 1, Math.floor(bounds.max.y * scale / 256));
        const keys = [];
        for (let x = x0; x <= x1 && x - x0 < n; x++) {
            const wx = ((x % n) + n) % n;
            for (let y = y0; y <= y1; y++) keys.push(z + '/' + wx + '/' + y);
        }
        return keys;
    }

    _pixelBounds() {
        const map = this._map;
        const size = map.getSize();
        const pad = size.multiplyBy(PADDING).round();
        const topLeft = map.containerPointToLayerPoint([0, 0]).subtract(pad).round();
        const origin = map.getPixelOrigin();
        return L.bounds(topLeft.add(origin), topLeft.add(origin).add(size).add(pad.multiplyBy(2)));
    }

    _scheduleDraw() {
        if (this._frame || !this._map) return;
        this._frame = requestFrame(() => {
            this._frame = null;
            this._draw();
        });
    }

    _textWidth(font, name) {
        const key = font + '\u0000' + name;
        let w = this._widths.get(key);
        if (w === undefined) {
            if (!this._ctx) this._ctx = document.createElement('canvas').getContext('2d');
            this._ctx.font = font;
            w = this._ctx.measureText(name).width;
            this._widths.set(key, w);
        }
        return w;
    }

    // The candidates of the view, most important first (the tiles list theirs in that
    // order; tiles are merged by rank).
    _candidates() {
        const z = this._dataZoom();
        const list = [];
        for (const key of this._tileKeys(z)) {
            const places = this._tiles.get(key);
            if (places) for (const p of places) list.push(p);
        }
        list.sort((a, b) => a.rank - b.rank);
        return list;
    }

    // Draws the names that fit; returns how many were drawn.
    _draw() {
        const map = this._map;
        if (!map) return 0;
        // While the host delivers a run of statements, drawing waits for its end.
        if (drawingHeld()) {
            this._scheduleDraw();
            return 0;
        }
        const candidates = this._candidates();
        if (!this._canvas) {
            if (!candidates.length) return 0;
            this._makeCanvas();
        }
        const canvas = this._canvas;
        const size = map.getSize();
        const pad = size.multiplyBy(PADDING).round();
        const width = size.x + 2 * pad.x, height = size.y + 2 * pad.y;
        const ratio = window.devicePixelRatio || 1;
        if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
            canvas.width = Math.round(width * ratio);
            canvas.height = Math.round(height * ratio);
            canvas.style.width = width + 'px';
            canvas.style.height = height + 'px';
        }
        const topLeft = map.containerPointToLayerPoint([0, 0]).subtract(pad).round();
        L.DomUtil.setPosition(canvas, topLeft);
        canvas.style.visibility = '';
        const ctx = this._ctx;
        ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
        ctx.clearRect(0, 0, width, height);

        const style = this._style;
        const grid = new Map();
        const fits = (x0, y0, x1, y1) => {
            for (let cx = Math.floor(x0 / CELL); cx <= Math.floor(x1 / CELL); cx++) {
                for (let cy = Math.floor(y0 / CELL); cy <= Math.floor(y1 / CELL); cy++) {
                    const cell = grid.get(cx * 65536 + cy);
                    if (!cell) continue;
                    for (const b of cell)
                        if (x0 < b[2] && x1 > b[0] && y0 < b[3] && y1 > b[1]) return false;
                }
            }
            return true;
        };
        const occupy = (x0, y0, x1, y1) => {
            const box = [x0, y0, x1, y1];
            for (let cx = Math.floor(x0 / CELL); cx <= Math.floor(x1 / CELL); cx++) {
                for (let cy = Math.floor(y0 / CELL); cy <= Math.floor(y1 / CELL); cy++) {
                    const k = cx * 65536 + cy;
                    const cell = grid.get(k);
                    if (cell) cell.push(box); else grid.set(k, [box]);
                }
            }
        };

        const placed = [];
        const zoom = map.getZoom();
        const worldWidth = map.getZoomScale(zoom, 0) * 256;
        // Canvas position of a projected point: projected minus pixel origin minus top left.
        const offset = map.getPixelOrigin().add(topLeft);
        for (const p of candidates) {
            const font = FONTS[p.rank] || FONTS[4];
            // A place is projected once per zoom.
            if (p.zoom !== zoom) {
                const q = map.project([p.lat, p.lng], zoom);
                p.zoom = zoom;
                p.px = q.x;
                p.py = q.y;
            }
            let x = p.px - offset.x, y = p.py - offset.y;
            // Places of the world copies left and right of the one Leaflet projects to.
            if (x < 0) x += worldWidth; else if (x > width) x -= worldWidth;
            if (x < 0 || x > width || y < 0 || y > height) continue;
            const w = this._textWidth(font, p.name);
            const h = p.rank <= 1 ? 15 : 12;
            const r = DOT[p.rank] || 1.5;
            // The name right of the dot, or left of it when the right side is taken.
            let x0 = x + r + 3, side = 1;
            if (!fits(x - r - GAP, y - h / 2 - GAP, x0 + w + GAP, y + h / 2 + GAP)) {
                x0 = x - r - 3 - w;
                side = -1;
                if (!fits(x0 - GAP, y - h / 2 - GAP, x + r + GAP, y + h / 2 + GAP)) continue;
            }
            occupy(Math.min(x - r, x0) - GAP, y - h / 2 - GAP, Math.max(x + r, x0 + w) + GAP, y + h / 2 + GAP);
            placed.push({ p, font, x, y, x0, r, side });
        }

        ctx.textBaseline = 'middle';
        ctx.lineJoin = 'round';
        for (const l of placed) {
            ctx.beginPath();
            ctx.arc(l.x, l.y, l.r, 0, 2 * Math.PI);
            ctx.fillStyle = style.dot;
            ctx.fill();
            ctx.lineWidth = 1;
            ctx.strokeStyle = style.halo;
            ctx.stroke();
        }
        for (const l of placed) {
            ctx.font = l.font;
            ctx.lineWidth = 3;
            ctx.strokeStyle = style.halo;
            ctx.strokeText(l.p.name, l.x0, l.y);
            ctx.fillStyle = style.text;
            ctx.fillText(l.p.name, l.x0, l.y);
        }
        this.placed = placed.map(l => ({ name: l.p.name, x: l.x - pad.x, y: l.y - pad.y, rank: l.p.rank }));
        return placed.length;
    }
}
