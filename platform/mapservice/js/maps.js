// Entry of the map API module: publishes the API objects the page statements use as
// globals, as the API loader of the original service did.
import { GLatLng } from './core/GLatLng.js';
import { GLatLngBounds } from './core/GLatLngBounds.js';
import { GPoint, GSize } from './core/GGeometry.js';
import { GEvent } from './core/GEvent.js';
import { GMap2 } from './map/GMap2.js';
import * as types from './map/MapTypes.js';
import * as position from './map/GControlPosition.js';
import * as controls from './map/controls.js';
import * as layers from './map/layers.js';
import * as streetview from './map/streetview.js';
import { GClientGeocoder } from './services/GClientGeocoder.js';
import * as directions from './services/GDirections.js';
import { GGeoXml } from './services/GGeoXml.js';
// The overlay objects publish themselves (GMarker, GIcon, GPolygon, GPolyline …).
import './overlays/index.js';

Object.assign(window, {
    GLatLng, GLatLngBounds, GPoint, GSize, GEvent, GMap2, GClientGeocoder, GGeoXml,
    GMapType: types.GMapType,
    G_NORMAL_MAP: types.G_NORMAL_MAP,
    G_SATELLITE_MAP: types.G_SATELLITE_MAP,
    G_HYBRID_MAP: types.G_HYBRID_MAP,
    G_PHYSICAL_MAP: types.G_PHYSICAL_MAP,
    G_SATELLITE_3D_MAP: types.G_SATELLITE_3D_MAP,
    G_DEFAULT_MAP_TYPES: types.G_DEFAULT_MAP_TYPES,
    GControlPosition: position.GControlPosition,
    G_ANCHOR_TOP_LEFT: position.G_ANCHOR_TOP_LEFT,
    G_ANCHOR_TOP_RIGHT: position.G_ANCHOR_TOP_RIGHT,
    G_ANCHOR_BOTTOM_LEFT: position.G_ANCHOR_BOTTOM_LEFT,
    G_ANCHOR_BOTTOM_RIGHT: position.G_ANCHOR_BOTTOM_RIGHT,
    GControl: controls.GControl,
    GScaleControl: controls.GScaleControl,
    GSmallZoomControl: controls.GSmallZoomControl,
    GSmallZoomControl3D: controls.GSmallZoomControl3D,
    GLargeMapControl: controls.GLargeMapControl,
    GLargeMapControl3D: controls.GLargeMapControl3D,
    GSmallMapControl: controls.GSmallMapControl,
    GMapTypeControl: controls.GMapTypeControl,
    GHierarchicalMapTypeControl: controls.GHierarchicalMapTypeControl,
    GMenuMapTypeControl: controls.GMenuMapTypeControl,
    GOverviewMapControl: controls.GOverviewMapControl,
    GNavLabelControl: controls.GNavLabelControl,
    GDirections: directions.GDirections,
    GTrafficOverlay: layers.GTrafficOverlay,
    GStreetviewOverlay: layers.GStreetviewOverlay,
    GLayer: layers.GLayer,
    GStreetviewClient: streetview.GStreetviewClient,
    GStreetviewPanorama: streetview.GStreetviewPanorama,
    G_STREETVIEW_NO_NEARBY_PANO: streetview.G_STREETVIEW_NO_NEARBY_PANO,
    G_STREETVIEW_SERVER_ERROR: streetview.G_STREETVIEW_SERVER_ERROR,
    G_STREETVIEW_FLASH_NOT_SUPPORTED: streetview.G_STREETVIEW_FLASH_NOT_SUPPORTED,
    // Panes of GMap2.getPane, bottom to top.
    G_MAP_MAP_PANE: 0,
    G_MAP_MARKER_SHADOW_PANE: 1,
    G_MAP_MARKER_PANE: 2,
    G_MAP_FLOAT_SHADOW_PANE: 3,
    G_MAP_MARKER_MOUSE_TARGET_PANE: 4,
    G_MAP_FLOAT_PANE: 5,
});
// The directions status codes and travel modes (G_GEO_*, G_TRAVEL_MODE_*).
for (const [name, value] of Object.entries(directions)) {
    if (name.startsWith('G_')) window[name] = value;
}
