// Where a control sits: one of the four corners and an offset in pixels.
export const G_ANCHOR_TOP_RIGHT = 1;
export const G_ANCHOR_TOP_LEFT = 0;
export const G_ANCHOR_BOTTOM_RIGHT = 3;
export const G_ANCHOR_BOTTOM_LEFT = 2;

const leafletCorner = {
    [G_ANCHOR_TOP_LEFT]: 'topleft',
    [G_ANCHOR_TOP_RIGHT]: 'topright',
    [G_ANCHOR_BOTTOM_LEFT]: 'bottomleft',
    [G_ANCHOR_BOTTOM_RIGHT]: 'bottomright',
};

export class GControlPosition {
    constructor(anchor, offset) {
        this.anchor = anchor;
        this.offset = offset || null;
    }

    // The Leaflet corner name of the anchor ("topleft" for an unknown anchor).
    corner() { return leafletCorner[this.anchor] || 'topleft'; }
}
