// Entry of the overlay classes: publishes the overlay objects the page statements use as
// globals (GMarker, GIcon, G_DEFAULT_ICON, GPolygon, GPolyline).
import { GMarker } from './GMarker.js';
import { GIcon, G_DEFAULT_ICON } from './GIcon.js';
import { GPolygon, GPolyline } from './GPoly.js';

Object.assign(window, { GMarker, GIcon, G_DEFAULT_ICON, GPolygon, GPolyline });
