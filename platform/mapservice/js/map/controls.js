// The map controls the page statements create (scale, zoom, map type, overview, …),
// each a small object that puts a Leaflet control on the map when added.
import L from '../vendor.js';
import { GControlPosition, G_ANCHOR_TOP_LEFT, G_ANCHOR_TOP_RIGHT, G_ANCHOR_BOTTOM_LEFT } from './GControlPosition.js';

export class GControl {
    constructor(defaultAnchor) {
        this._defaultPosition = new GControlPosition(defaultAnchor);
        this._leaflet = null;
    }
    getDefaultPosition() { return this._defaultPosition; }
    printable() { return false; }
    selectable() { return false; }

    // Called by GMap2.addControl; returns the Leaflet control.
    _addTo(map, position) {
        this._leaflet = this._create(map, position.corner());
        if (this._leaflet) {
            this._leaflet.addTo(map._leaflet);
            const el = this._leaflet.getContainer && this._leaflet.getContainer();
            const offset = position.offset;
            if (el && offset) {
                const vertical = position.corner().startsWith('top') ? 'marginTop' : 'marginBottom';
                const horizontal = position.corner().endsWith('left') ? 'marginLeft' : 'marginRight';
                el.style[vertical] = offset.height + 'px';
                el.style[horizontal] = offset.width + 'px';
            }
        }
        return this._leaflet;
    }
    _removeFrom(map) {
        // A control written by the page cleans up what it put outside its element.
        if (typeof this.remove === 'function') this.remove(map);
        if (this._leaflet) map._leaflet.removeControl(this._leaflet);
        this._leaflet = null;
    }
    // A control written by the page (its prototype a GControl with initialize(map)
    // returning its element) is put into the corner of its position, with the offset.
    _create(map, corner) {
        if (typeof this.initialize !== 'function') return null;
        const self = this;
        const Control = L.Control.extend({
            onAdd() {
                const el = self.initialize(map);
                L.DomEvent.disableClickPropagation(el);
                L.DomEvent.disableScrollPropagation(el);
                return el;
            },
            onRemove() {},
        });
        const control = new Control({ position: corner });
        return control;
    }
}

class ZoomControl extends GControl {
    constructor() { super(G_ANCHOR_TOP_LEFT); }
    _create(map, corner) {
        return L.control.zoom({ position: corner, zoomInTitle: 'Yakınlaştır', zoomOutTitle: 'Uzaklaştır' });
    }
}

export class GScaleControl extends GControl {
    constructor() { super(G_ANCHOR_BOTTOM_LEFT); }
    _create(map, corner) { return L.control.scale({ position: corner, imperial: false }); }
}
export class GSmallZoomControl extends ZoomControl {}
export class GSmallZoomControl3D extends ZoomControl {}
export class GLargeMapControl extends ZoomControl {}
export class GLargeMapControl3D extends ZoomControl {}
export class GSmallMapControl extends ZoomControl {}

const config = () => window.__kolvetraConfig || {};
const IMAGERY = ['satellite', 'hybrid'];

// Imagery types need a source of the settings. Without one the page keeps its type and asks
// the host, which decides (and tells the user why not); the host then switches the map
// itself when it accepts.
function chooseType(map, type) {
    const key = type.key ? type.key() : '';
    const c = config();
    const hasSource = !!((c.sources || {})[key] || (c.tiles || {})[key]);
    const external = window.external;
    if (IMAGERY.indexOf(key) >= 0 && !hasSource && external && typeof external.DecodeJScript === 'function') {
        external.DecodeJScript('map', 'maptyperefused', key, '', '', '');
        return;
    }
    map.setMapType(type);
}

// The button's hint: "Arsa" without elevation data draws the "Çizgisel" picture.
function typeHint(type) {
    const c = config();
    const key = type.key ? type.key() : '';
    if (key === 'physical' && !c.hillshade && !(c.sources || {}).physical && !(c.tiles || {}).physical)
        return ARSA_WITHOUT_ELEVATION;
    return type.getName();
}

// Shown where "Arsa" has no elevation data (the host's map-type tab says the same).
export const ARSA_WITHOUT_ELEVATION = 'Arsa: yükseklik verisi yok, Çizgisel harita gösteriliyor';

// One button per map type of the map; the current type is highlighted.
export class GMapTypeControl extends GControl {
    constructor() { super(G_ANCHOR_TOP_RIGHT); }
    _create(map, corner) {
        const Control = L.Control.extend({
            onAdd: () => {
                const div = L.DomUtil.create('div', 'kv-maptypes leaflet-bar');
                const draw = () => {
                    div.innerHTML = '';
                    for (const type of map.getMapTypes()) {
                        const a = L.DomUtil.create('a', '', div);
                        a.href = '#';
                        a.textContent = type.getName();
                        a.setAttribute('role', 'button');
                        a.setAttribute('aria-pressed', String(type === map.getCurrentMapType()));
                        a.style.width = 'auto';
                        a.style.padding = '0 6px';
                        const hint = typeHint(type);
                        if (hint) a.title = hint;
                        if (type === map.getCurrentMapType()) a.style.fontWeight = 'bold';
                        L.DomEvent.on(a, 'click', e => { L.DomEvent.stop(e); chooseType(map, type); });
                    }
                };
                draw();
                this._redraw = draw;
                return div;
            },
        });
        return new Control({ position: corner });
    }
    _refresh() { if (this._redraw) this._redraw(); }
}
export class GHierarchicalMapTypeControl extends GMapTypeControl {}
export class GMenuMapTypeControl extends GMapTypeControl {}

export class GOverviewMapControl extends GControl {
    constructor() { super(3); }
}
export class GNavLabelControl extends GControl {
    constructor() { super(G_ANCHOR_TOP_LEFT); }
}
