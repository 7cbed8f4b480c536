// Overlays a screen reader can reach. Markers are drawn on a canvas and polygons are paths,
// so neither is an element the page's accessibility tree shows; each one with a title gets
// a button of that name in a list kept off-screen, whose press acts as a click on the
// overlay. The list is made with the first such overlay of a map.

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

// The button for an overlay named name on gmap, or null without a name (or a document).
export function reachable(gmap, name, press) {
    if (!name || typeof document === 'undefined' || !gmap.getContainer) return null;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = name;
    button.addEventListener('click', e => {
        e.stopPropagation();
        press();
    });
    listOf(gmap).appendChild(button);
    return button;
}

export function setReachableShown(button, shown) {
    if (button) button.hidden = !shown;
}

export function removeReachable(button) {
    if (button && button.parentNode) button.parentNode.removeChild(button);
}
