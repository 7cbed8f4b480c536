// Marker icons of the page API: an image with its size and anchors. G_DEFAULT_ICON is a
// pin drawn here, so that no image has to be fetched for the default marker.
import { GPoint, GSize } from '../core/GGeometry.js';

const PIN_SVG =
    '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="34" viewBox="0 0 20 34">' +
    '<path d="M10 33 C10 33 1 19 1 10 A9 9 0 0 1 19 10 C19 19 10 33 10 33 Z" ' +
    'fill="#e8453c" stroke="#8c1c13" stroke-width="1.5"/>' +
    '<circle cx="10" cy="10" r="3.2" fill="#7a1a12"/></svg>';

export const DEFAULT_PIN_IMAGE = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(PIN_SVG);

export class GIcon {
    // new GIcon(), new GIcon(copy), new GIcon(copy, image)
    constructor(copy, image) {
        this.image = null;
        this.shadow = null;
        this.iconSize = null;
        this.shadowSize = null;
        this.iconAnchor = null;
        this.infoWindowAnchor = null;
        this.transparent = null;
        this.imageMap = null;
        if (copy) {
            for (const key of Object.keys(this)) if (copy[key] !== undefined) this[key] = copy[key];
        }
        if (image) this.image = image;
    }
}

export const G_DEFAULT_ICON = new GIcon();
G_DEFAULT_ICON.image = DEFAULT_PIN_IMAGE;
G_DEFAULT_ICON.iconSize = new GSize(20, 34);
G_DEFAULT_ICON.iconAnchor = new GPoint(10, 34);
G_DEFAULT_ICON.infoWindowAnchor = new GPoint(10, 2);

// What a marker needs to draw the icon: image address, size (null when the image's own
// size applies), anchor, and the info window anchor relative to the anchor.
export function iconGeometry(icon) {
    const i = icon || G_DEFAULT_ICON;
    const size = i.iconSize ? [i.iconSize.width, i.iconSize.height] : null;
    const anchor = i.iconAnchor ? [i.iconAnchor.x, i.iconAnchor.y]
        : size ? [Math.floor(size[0] / 2), size[1]] : [0, 0];
    const info = i.infoWindowAnchor ? [i.infoWindowAnchor.x, i.infoWindowAnchor.y] : [anchor[0], 0];
    return {
        image: i.image || DEFAULT_PIN_IMAGE,
        size,
        anchor,
        popupAnchor: [info[0] - anchor[0], info[1] - anchor[1]],
    };
}
