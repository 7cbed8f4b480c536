// The offline basemap: land and borders from Natural Earth data (TopoJSON), drawn on a
// canvas and coloured by the current map type; online raster tiles replace it when the
// service configures a tile address for that type.
import L from '../vendor.js';

// The pane of the offline basemap.
export const BASEMAP_PANE = 'kvBasemapPane';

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
        this._renderer = L.canvas({ padding: 0.5, pane: BASEMAP_PANE });
    }

    // Shows the given map type; calls onLoaded once it is drawn.
    show(type) {
        this._clear();
        const style = type.style;
        this._map.getContainer().style.background = style.water;
        const template = (config().tiles || {})[type.key()];
        if (template) {
            const tiles = L.tileLayer(template, { maxZoom: 19 });
            tiles.on('load', () => this._onLoaded());
            tiles.addTo(this._map);
            this._layers.push(tiles);
            return;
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

    _clear() {
        for (const layer of this._layers) this._map.removeLayer(layer);
        this._layers = [];
    }
}
