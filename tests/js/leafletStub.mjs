// A stand-in for Leaflet and the few document calls the marker's info window makes, so
// that the map API's marker and shapes can be loaded and driven under node (see the info
// window and reachable-overlay tests). Only what that code touches is here; nothing of it
// is drawn.
class Evented {
    on(types, fn) {
        for (const type of types.split(' ')) ((this._handlers ??= {})[type] ??= []).push(fn);
        return this;
    }
    fire(type) {
        for (const fn of (this._handlers?.[type] ?? []).slice()) fn({ type, target: this });
        return this;
    }
}

function extend(props) {
    const Base = this;
    class Sub extends Base {}
    Object.assign(Sub.prototype, props);
    Sub.extend = extend;
    return Sub;
}

class Popup extends Evented {
    constructor(options) {
        super();
        this.options = options || {};
        this.updates = 0;
    }
    setLatLng(latlng) { this.latlng = latlng; return this; }
    setContent(content) { this.content = content; return this; }
    openOn(map) { map.openPopup(this); return this; }
    update() { this.updates++; }
    onAdd() {}
    onRemove() {}
}
Popup.extend = extend;

class Renderer {}
Renderer.extend = extend;
class Canvas extends Renderer {
    constructor(options) { super(); this.options = options; }
}
Canvas.extend = extend;

// A polygon or polyline: its points, style and listeners, on a map or not.
class Path extends Evented {
    constructor(latlngs, options) {
        super();
        this.latlngs = latlngs;
        this.options = options;
        this.map = null;
    }
    setStyle(style) { Object.assign(this.options, style); return this; }
    setLatLngs(latlngs) { this.latlngs = latlngs; return this; }
    addTo(map) { this.map = map; return this; }
    remove() { this.map = null; return this; }
}

// The base of the basemap's place-name layer; nothing of it runs here.
class Layer extends Evented {}
Layer.extend = extend;

// The map: one popup at a time, removed as Leaflet does (onRemove, then "remove"); an
// 800 × 600 view, 100 pixels a degree, centred on (cy, cx), that pans (firing "move").
export class StubLeafletMap extends Evented {
    constructor() {
        super();
        this.cy = 0;
        this.cx = 0;
        this.pans = [];
    }
    getSize() { return { x: 800, y: 600 }; }
    latLngToContainerPoint(ll) {
        const [lat, lng] = Array.isArray(ll) ? ll : [ll.lat, ll.lng];
        return { x: (lng - this.cx) * 100 + 400, y: (this.cy - lat) * 100 + 300 };
    }
    panTo(ll) {
        this.pans.push(ll);
        [this.cy, this.cx] = ll;
        this.fire('move');
    }
    off(types, fn) {
        for (const type of types.split(' '))
            if (this._handlers?.[type]) this._handlers[type] = this._handlers[type].filter(f => f !== fn);
        return this;
    }
    openPopup(popup) {
        if (this._popup) this.closePopup(this._popup);
        this._popup = popup;
        popup.onAdd(this);
        popup.fire('add');
    }
    closePopup(popup) {
        const p = popup || this._popup;
        if (!p || p !== this._popup) return;
        p.onRemove(this);
        this._popup = null;
        p.fire('remove');
    }
}

export default {
    Popup, Renderer, Canvas, Layer,
    popup: options => new Popup(options),
    polygon: (latlngs, options) => new Path(latlngs, options),
    polyline: (latlngs, options) => new Path(latlngs, options),
};

// Elements with children, text, HTML (kept as text), classes and click listeners.
export class StubElement {
    constructor(tag) {
        this.tagName = tag.toUpperCase();
        this.nodeType = 1;
        this.childNodes = [];
        this.parentNode = null;
        this.className = '';
        this.style = {};
        this._text = '';
        this._html = null;
        this._listeners = {};
    }
    appendChild(child) { return this.insertBefore(child, null); }
    insertBefore(child, ref) {
        if (child.parentNode) child.parentNode.removeChild(child);
        const at = ref ? this.childNodes.indexOf(ref) : -1;
        if (at < 0) this.childNodes.push(child);
        else this.childNodes.splice(at, 0, child);
        child.parentNode = this;
        return child;
    }
    removeChild(child) {
        this.childNodes.splice(this.childNodes.indexOf(child), 1);
        child.parentNode = null;
        return child;
    }
    contains(node) {
        for (let n = node; n; n = n.parentNode) if (n === this) return true;
        return false;
    }
    set textContent(text) {
        for (const c of this.childNodes.slice()) this.removeChild(c);
        this._html = null;
        this._text = String(text);
    }
    get textContent() {
        return this._text + this.childNodes.map(c => c.textContent).join('');
    }
    set innerHTML(html) {
        this.textContent = '';
        this._html = String(html);
    }
    get innerHTML() { return this._html ?? ''; }
    addEventListener(type, fn) { (this._listeners[type] ??= []).push(fn); }
    setAttribute(name, value) { (this._attributes ??= {})[name] = String(value); }
    getAttribute(name) { return this._attributes?.[name] ?? null; }
    // Focus moves as in a document: the element that had it is blurred first.
    focus() {
        if (stubDocument.activeElement === this) return;
        if (stubDocument.activeElement) stubDocument.activeElement.blur();
        stubDocument.activeElement = this;
        for (const fn of this._listeners.focus ?? []) fn({ type: 'focus' });
    }
    blur() {
        if (stubDocument.activeElement !== this) return;
        stubDocument.activeElement = null;
        for (const fn of this._listeners.blur ?? []) fn({ type: 'blur' });
    }
    click() {
        const e = {
            type: 'click', defaultPrevented: false, propagationStopped: false,
            preventDefault() { this.defaultPrevented = true; },
            stopPropagation() { this.propagationStopped = true; },
        };
        for (const fn of this._listeners.click ?? []) fn(e);
        return e;
    }
}

export const stubDocument = { createElement: tag => new StubElement(tag), activeElement: null };
