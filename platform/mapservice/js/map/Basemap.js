// The basemap: land and borders from Natural Earth data (TopoJSON), drawn on a canvas and
// coloured by the current map type, with the place names of the gazetteer above them. A
// map type with a source in the settings draws that source over the land: a local tile
// package served by the service (raster tiles, or vector tiles drawn by protomaps-leaflet)
// or an online tile service. "Arsa" adds the service's hillshading when it has elevation
// data. The land stays underneath, so a slow or missing source leaves a usable map.
import L from '../vendor.js';
import { PlaceLabels } from './PlaceLabels.js';
import { vectorLayer } from './VectorStyle.js';
import { G_NORMAL_MAP } from './MapTypes.js';

// The pane of the offline basemap.
export const BASEMAP_PANE = 'kvBasemapPane';
// The pane of the place names: above tiles and imagery, under the overlays.
export const LABEL_PANE = 'kvLabelPane';

const config = () => window.__kolvetraConfig || {};
let dataPromise = null;

function loadData() {
    if (!dataPromise) {
        const url = (config().base || '/') + 'data/countries-50m.json';
        dataPromise = fetch(url).then(r => {
            if (!r.ok) throw new Error('basemap data ' + url + ': ' + r.status);
            return r.json();
        }).then(topo => ({
            land: window.topojson.feature(topo, topo.objects.land || topo.objects.countries),
            borders: window.topojson.mesh(topo, topo.objects.countries, (a, b) => a !== b),
        }));
    }
    return dataPromise;
}

const LABEL_STYLES = {
    light: { text: '#2b2b2b', halo: 'rgba(255,255,255,0.9)', dot: '#555555' },
    dark: { text: '#ffffff', halo: 'rgba(0,0,0,0.75)', dot: '#ffffff' },
};

export class Basemap {
    // map: the Leaflet map.
    constructor(map, onLoaded) {
        this._map = map;
        this._onLoaded = onLoaded;
        this._layers = [];
        // The land and borders have a pane of their own below the overlay pane (and below
        // the tile pane, where content layers such as traffic draw): whichever canvas comes
        // first, the map's routes and shapes stay above the land.
        const pane = map.getPane(BASEMAP_PANE) || map.createPane(BASEMAP_PANE);
        pane.style.zIndex = 150;
        const labelPane = map.getPane(LABEL_PANE) || map.createPane(LABEL_PANE);
        labelPane.style.zIndex = 350;
        labelPane.style.pointerEvents = 'none';
        this._renderer = L.canvas({ padding: 0.5, pane: BASEMAP_PANE });
        this._labels = new PlaceLabels(config().base || '/', LABEL_STYLES.light, LABEL_PANE);
        this._attribution = null;
        this.source = null;
        this._tellProblems();
    }

    // Sources of the settings that cannot be used, said once on the map in Turkish; their
    // map types show the offline basemap.
    _tellProblems() {
        const problems = config().problems || [];
        if (!problems.length) return;
        const box = L.DomUtil.create('div', 'kv-source-problems', this._map.getContainer());
        box.setAttribute('role', 'alert');
        box.style.cssText = 'position:absolute;left:8px;bottom:8px;z-index:1000;max-width:60%;'
            + 'background:#fff8e1;border:1px solid #d9a400;padding:6px 28px 6px 8px;'
            + 'font:12px "DejaVu Sans",sans-serif;color:#333';
        box.textContent = problems.join(' · ') + ' Çevrimdışı harita gösteriliyor.';
        const close = L.DomUtil.create('button', '', box);
        close.textContent = '×';
        close.setAttribute('aria-label', 'Kapat');
        close.style.cssText = 'position:absolute;right:4px;top:2px;border:0;background:none;cursor:pointer';
        close.onclick = () => L.DomUtil.remove(box);
        L.DomEvent.disableClickPropagation(box);
    }

    // The place-name layer (benchmarks and tests draw it directly).
    get labels() { return this._labels; }

    // Shows the given map type; calls onLoaded once the land is drawn.
    show(type) {
        this._clear();
        const key = type.key();
        const source = (config().sources || {})[key] || null;
        this.source = source;
        const legacy = (config().tiles || {})[key];
        // "Arsa" without elevation data (and without a source of its own) is the "Çizgisel"
        // picture; its button says so.
        const plainPhysical = key === 'physical' && !source && !legacy && !config().hillshade;
        const style = plainPhysical ? G_NORMAL_MAP.style : type.style;
        this._map.getContainer().style.background = style.water;
        if (source) this._addSource(source);
        else if (legacy) this._addTiles(legacy, { maxzoom: 19 });
        else if (key === 'physical' && config().hillshade)
            this._addTiles(config().hillshade, { maxzoom: 15, opacity: 0.55 });
        // Names from the gazetteer where the picture has none of its own: on the offline
        // picture, over hillshading, and over the imagery of "Karma".
        const withLabels = key === 'hybrid' || (!source && !legacy && key !== 'satellite' && key !== 'satellite_3d');
        if (withLabels) {
            this._labels.setStyle(key === 'hybrid' || key === 'satellite' ? LABEL_STYLES.dark : LABEL_STYLES.light);
            this._labels.addTo(this._map);
            this._layers.push(this._labels);
        }
        const token = {};
        this._token = token;
        loadData().then(data => {
            if (this._token !== token) return;
            const land = L.geoJSON(data.land, {
                renderer: this._renderer, pane: BASEMAP_PANE, interactive: false,
                style: { stroke: false, fill: true, fillColor: style.land, fillOpacity: 1 },
            }).addTo(this._map);
            this._layers.push(land);
            if (style.border) {
                const borders = L.geoJSON(data.borders, {
                    renderer: this._renderer, pane: BASEMAP_PANE, interactive: false,
                    style: { color: style.border, weight: style.borderWidth, fill: false },
                }).addTo(this._map);
                this._layers.push(borders);
            }
            this._onLoaded();
        }).catch(e => {
            // No basemap data: the map still works on its water colour.
            console.error(String(e));
            this._onLoaded();
        });
    }

    // A source of the settings: { kind: 'raster' | 'vector' | 'online', url, attribution,
    // minzoom, maxzoom }.
    _addSource(source) {
        if (source.kind === 'vector') {
            // The renderer loads once; until then its place in the list is held.
            const slot = {};
            this._layers.push(slot);
            vectorLayer(config().base || '/', source.url, source).then(layer => {
                const at = this._layers.indexOf(slot);
                if (at < 0) return;
                this._layers[at] = layer;
                layer.addTo(this._map);
            }).catch(e => console.error(String(e)));
            this._attribute(source.attribution);
            return;
        }
        this._addTiles(source.url, source);
    }

    _addTiles(url, options) {
        const tiles = L.tileLayer(url, {
            maxNativeZoom: options.maxzoom || 19, maxZoom: 19, minNativeZoom: options.minzoom || 0,
            opacity: options.opacity === undefined ? 1 : options.opacity,
            attribution: options.attribution || '',
        });
        tiles.addTo(this._map);
        this._layers.push(tiles);
        this._attribute(options.attribution);
    }

    // The source's attribution, always shown while its picture is.
    _attribute(text) {
        if (!text) return;
        this._attribution = L.control.attribution({ prefix: false, position: 'bottomright' });
        this._attribution.addAttribution(text);
        this._attribution.addTo(this._map);
    }

    _clear() {
        for (const layer of this._layers) if (layer instanceof L.Layer) this._map.removeLayer(layer);
        this._layers = [];
        if (this._attribution) this._attribution.remove();
        this._attribution = null;
    }
}
