// Overlays a screen reader can reach. Markers are drawn on a canvas and polygons are paths,
// so neither is an element the page's accessibility tree shows; each one with a title gets
// a button of that name in a list kept off-screen, whose press acts as a click on the
// overlay. The list is made with the first such overlay of a map. While a button has the
// keyboard focus, a ring on the map shows its overlay (brought into view first when it is
// outside), so that a sighted keyboard user sees where the focus is.

function listOf(gmap) {
    if (gmap._kvReachable) return gmap._kvReachable;
    const list = document.createElement('div');
    list.className = 'kv-reachable';
    list.setAttribute('role', 'group');
    list.setAttribute('aria-label', 'Haritadaki öğeler');
    // Off-screen, not hidden: hidden elements leave the accessibility tree.
    list.style.cssText = 'position:absolute;left:-10000px;top:0;width:1px;height:1px;overflow:hidden;';
    gmap.getContainer().appendChild(list);
    gmap._kvReachable = list;
    return list;
}

// The ring of the focused overlay: one per map, over the map's panes, never in the way of
// the mouse.
function ringOf(gmap) {
    if (gmap._kvFocusRing) return gmap._kvFocusRing;
    const ring = document.createElement('div');
    ring.className = 'kv-focus-ring';
    ring.setAttribute('aria-hidden', 'true');
    ring.style.cssText = 'position:absolute;display:none;pointer-events:none;z-index:1000;'
        + 'border:3px solid #1a56db;outline:2px solid #fff;box-sizing:border-box;border-radius:3px;';
    gmap.getContainer().appendChild(ring);
    gmap._kvFocusRing = ring;
    return ring;
}

// The ring's margin around the overlay's box, in pixels.
const RING_MARGIN = 4;

function placeRing(ring, box) {
    if (!box) {
        ring.style.display = 'none';
        return;
    }
    ring.style.left = Math.round(box.x - RING_MARGIN) + 'px';
    ring.style.top = Math.round(box.y - RING_MARGIN) + 'px';
    ring.style.width = Math.round(box.w + 2 * RING_MARGIN) + 'px';
    ring.style.height = Math.round(box.h + 2 * RING_MARGIN) + 'px';
    ring.style.display = 'block';
}

function inView(lmap, box) {
    const size = lmap.getSize();
    return box && box.x + box.w > 0 && box.y + box.h > 0 && box.x < size.x && box.y < size.y;
}

// `place` tells where the overlay is: box() its box in map-container pixels ({x, y, w, h},
// null when it is not shown) and center() the place to bring into view.
function followFocus(gmap, button, place) {
    let follow = null;
    button.addEventListener('focus', () => {
        const lmap = gmap._leaflet;
        if (!lmap) return;
        const ring = ringOf(gmap);
        if (!inView(lmap, place.box()) && place.center()) lmap.panTo(place.center());
        follow = () => placeRing(ring, place.box());
        lmap.on('move zoom viewreset resize', follow);
        follow();
    });
    button.addEventListener('blur', () => {
        if (follow && gmap._leaflet) gmap._leaflet.off('move zoom viewreset resize', follow);
        follow = null;
        if (gmap._kvFocusRing) placeRing(gmap._kvFocusRing, null);
    });
}

// The button for an overlay named name on gmap, or null without a name (or a document).
export function reachable(gmap, name, press, place) {
    if (!name || typeof document === 'undefined' || !gmap.getContainer) return null;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = name;
    button.addEventListener('click', e => {
        e.stopPropagation();
        press();
    });
    if (place) followFocus(gmap, button, place);
    listOf(gmap).appendChild(button);
    return button;
}

export function setReachableShown(button, shown) {
    if (!button) return;
    // A focused button that is hidden gives up the focus, and its ring goes.
    if (!shown && typeof document !== 'undefined' && document.activeElement === button && button.blur)
        button.blur();
    button.hidden = !shown;
}

export function removeReachable(button) {
    if (!button) return;
    // A focused button that goes takes its ring with it.
    if (typeof document !== 'undefined' && document.activeElement === button && button.blur) button.blur();
    if (button.parentNode) button.parentNode.removeChild(button);
}
