// The style of vector tile packages in the OpenMapTiles schema, drawn by protomaps-leaflet
// (a canvas renderer for Leaflet): water, land use and parks, roads by class, buildings
// from zoom 14, and street and place names, Turkish first ("name:tr", then "name").
import L from '../vendor.js';

// Names the renderer asked for while drawing, a few hundred at most; published for the
// page's tests as window.__kolvetraDrawnNames.
export const drawnNames = new Set();
if (typeof window !== 'undefined') window.__kolvetraDrawnNames = drawnNames;

function nameOf(props) {
    return props['name:tr'] || props.name || props['name:latin'] || '';
}

// The text properties, in the order the renderer tries them; records the name it finds.
function labelProps(zoom, feature) {
    const name = nameOf(feature.props || {});
    if (name && drawnNames.size < 500) drawnNames.add(name);
    return ['name:tr', 'name', 'name:latin'];
}

const ROADS = [
    // class, colour, width at zoom 12, width at zoom 18, first zoom
    ['motorway', '#e892a2', 2.2, 14, 5],
    ['trunk', '#f9b29c', 2, 13, 6],
    ['primary', '#fcd6a4', 1.8, 12, 8],
    ['secondary', '#f7fabf', 1.4, 11, 9],
    ['tertiary', '#ffffff', 1.1, 10, 10],
    ['minor', '#ffffff', 0.6, 8, 12],
    ['service', '#ffffff', 0.4, 5, 14],
    ['path', '#fa8072', 0.5, 2, 14],
    ['track', '#c4a46f', 0.5, 2, 13],
    ['rail', '#999999', 0.6, 2.5, 10],
];

const widthFor = (w12, w18) => z => (z <= 12 ? w12 * Math.pow(1.35, z - 12) : w12 + (w18 - w12) * (z - 12) / 6);

function rules(P) {
    const is = (key, values) => (z, f) => values.includes((f.props || {})[key]);
    const paint = [
        { dataLayer: 'water', symbolizer: new P.PolygonSymbolizer({ fill: '#aad3df' }) },
        { dataLayer: 'landcover', symbolizer: new P.PolygonSymbolizer({ fill: '#d8e8c8', opacity: 0.7 }),
          filter: is('class', ['grass', 'wood', 'forest', 'farmland', 'wetland']) },
        { dataLayer: 'landuse', symbolizer: new P.PolygonSymbolizer({ fill: '#e0dfdf', opacity: 0.6 }),
          filter: is('class', ['residential', 'suburb', 'neighbourhood', 'commercial', 'industrial', 'retail']) },
        { dataLayer: 'park', symbolizer: new P.PolygonSymbolizer({ fill: '#c8facc' }) },
        { dataLayer: 'waterway', symbolizer: new P.LineSymbolizer({ color: '#aad3df', width: z => (z < 12 ? 1 : 2) }) },
        { dataLayer: 'building', minzoom: 14,
          symbolizer: new P.PolygonSymbolizer({ fill: '#d9d0c9', stroke: '#c4b6ab', width: 0.5 }) },
    ];
    // Casings first, then the fills, so that crossings join cleanly.
    for (const [cls, , w12, w18, minzoom] of ROADS) {
        if (cls === 'path' || cls === 'track' || cls === 'rail') continue;
        const w = widthFor(w12, w18);
        paint.push({ dataLayer: 'transportation', minzoom, filter: is('class', [cls]),
            symbolizer: new P.LineSymbolizer({ color: '#b8b0a8', width: z => w(z) + 1.5 }) });
    }
    for (const [cls, color, w12, w18, minzoom] of ROADS) {
        paint.push({ dataLayer: 'transportation', minzoom, filter: is('class', [cls]),
            symbolizer: new P.LineSymbolizer({ color, width: widthFor(w12, w18),
                dash: cls === 'path' ? [2, 2] : undefined }) });
    }
    // Roads without a class (streets drawn from plain data) as minor roads.
    paint.push({ dataLayer: 'transportation', minzoom: 12,
        filter: (z, f) => !(f.props || {}).class,
        symbolizer: new P.LineSymbolizer({ color: '#ffffff', width: widthFor(0.8, 8) }) });
    paint.push({ dataLayer: 'boundary', filter: (z, f) => Number((f.props || {}).admin_level) <= 4,
        symbolizer: new P.LineSymbolizer({ color: '#9e9aa6', width: 1, dash: [4, 2] }) });

    const label = [
        { dataLayer: 'place', symbolizer: new P.CenteredTextSymbolizer({ labelProps,
            fill: '#222222', stroke: '#ffffff', width: 2,
            font: (z, f) => (['city', 'state', 'country'].includes((f.props || {}).class)
                ? '600 14px "DejaVu Sans", sans-serif' : '12px "DejaVu Sans", sans-serif') }) },
        { dataLayer: 'transportation_name', minzoom: 13, symbolizer: new P.LineLabelSymbolizer({ labelProps,
            fill: '#333333', stroke: '#ffffff', width: 2, font: '12px "DejaVu Sans", sans-serif' }) },
        // Packages made from plain street data keep the names on the roads themselves.
        { dataLayer: 'transportation', minzoom: 13, filter: (z, f) => !!nameOf(f.props || {}),
          symbolizer: new P.LineLabelSymbolizer({ labelProps,
            fill: '#333333', stroke: '#ffffff', width: 2, font: '12px "DejaVu Sans", sans-serif' }) },
        { dataLayer: 'water_name', symbolizer: new P.CenteredTextSymbolizer({ labelProps,
            fill: '#1f5f8b', stroke: '#ffffff', width: 2, font: 'italic 12px "DejaVu Sans", sans-serif' }) },
    ];
    return { paint, label };
}

let scriptPromise = null;

// Loads the renderer (a classic script that extends the global Leaflet) once.
function loadRenderer(base) {
    if (!scriptPromise) {
        window.L = window.L || L;
        scriptPromise = new Promise((resolve, reject) => {
            const s = document.createElement('script');
            s.src = base + 'js/vendor/protomaps-leaflet/protomaps-leaflet.js';
            s.onload = () => resolve(window.protomapsL);
            s.onerror = () => reject(new Error('vector renderer did not load'));
            document.head.appendChild(s);
        });
    }
    return scriptPromise;
}

// A Leaflet layer drawing the vector tiles at `url` ({z}/{x}/{y}), resolved once the
// renderer has loaded.
export function vectorLayer(base, url, options) {
    return loadRenderer(base).then(P => {
        const { paint, label } = rules(P);
        return P.leafletLayer({
            url, paintRules: paint, labelRules: label, backgroundColor: 'rgba(0,0,0,0)',
            maxDataZoom: options.maxzoom || 14, maxZoom: 19, attribution: options.attribution || '',
        });
    });
}
