// Leaflet, as the one module every map-service file imports it from.
import * as Leaflet from './vendor/leaflet/leaflet-src.esm.js';
export default Leaflet;
