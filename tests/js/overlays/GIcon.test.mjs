// Marker icons: the drawn default pin, copies, and the geometry a marker draws with.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { GIcon, G_DEFAULT_ICON, DEFAULT_PIN_IMAGE, iconGeometry } from '../../../platform/mapservice/js/overlays/GIcon.js';
import { GPoint, GSize } from '../../../platform/mapservice/js/core/GGeometry.js';

test('the default icon is a drawn pin anchored at its tip', () => {
    assert.ok(G_DEFAULT_ICON.image.startsWith('data:image/svg+xml'));
    const svg = decodeURIComponent(G_DEFAULT_ICON.image.split(',')[1]);
    assert.match(svg, /<svg[^>]*width="20"[^>]*height="34"/);
    assert.deepEqual(iconGeometry(G_DEFAULT_ICON), { image: DEFAULT_PIN_IMAGE, size: [20, 34], anchor: [10, 34], popupAnchor: [0, -32] });
});

test('a copy of an icon is independent of the original', () => {
    const copy = new GIcon(G_DEFAULT_ICON);
    assert.equal(copy.image, G_DEFAULT_ICON.image);
    copy.image = 'other.png';
    copy.iconSize = new GSize(5, 5);
    assert.equal(G_DEFAULT_ICON.image, DEFAULT_PIN_IMAGE);
    assert.equal(G_DEFAULT_ICON.iconSize.width, 20);
    assert.equal(new GIcon(G_DEFAULT_ICON, 'x.png').image, 'x.png');
});

test('icon geometry', () => {
    const cases = [
        {
            what: 'custom image with anchors',
            icon: Object.assign(new GIcon(), { image: 'a.png', iconSize: new GSize(24, 40), iconAnchor: new GPoint(12, 40), infoWindowAnchor: new GPoint(12, 2) }),
            expected: { image: 'a.png', size: [24, 40], anchor: [12, 40], popupAnchor: [0, -38] },
        },
        {
            what: 'no size: the image keeps its own',
            icon: Object.assign(new GIcon(), { image: 'b.png', iconAnchor: new GPoint(1, 1), infoWindowAnchor: new GPoint(1, 1) }),
            expected: { image: 'b.png', size: null, anchor: [1, 1], popupAnchor: [0, 0] },
        },
        {
            what: 'size without anchor: bottom middle',
            icon: Object.assign(new GIcon(), { image: 'c.png', iconSize: new GSize(21, 30) }),
            expected: { image: 'c.png', size: [21, 30], anchor: [10, 30], popupAnchor: [0, -30] },
        },
        {
            what: 'no image falls back to the pin',
            icon: new GIcon(),
            expected: { image: DEFAULT_PIN_IMAGE, size: null, anchor: [0, 0], popupAnchor: [0, 0] },
        },
    ];
    for (const c of cases) assert.deepEqual(iconGeometry(c.icon), c.expected, c.what);
});
