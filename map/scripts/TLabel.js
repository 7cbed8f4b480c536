// A text overlay: an HTML span in the map's overlay pane, anchored at a point by one of
// nine anchor points and moved with the map on every zoom and move end.
function TLabel() {
    this.id = '';
    this.content = '';
    this.anchorLatLng = null;
    this.anchorPoint = 'topLeft';
    this.percentOpacity = 100;
    this.markerOffset = new GSize(0, 0);
    this.w = 0;
    this.h = 0;
    this.elm = null;
    this.gmap = null;
    this.zoomListener = null;
    this.moveListener = null;
}

// How far the label's top-left corner lies from its anchor, for a label of w × h pixels.
TLabel.anchorShift = function (anchorPoint, w, h) {
    var halfW = Math.floor(w / 2);
    var halfH = Math.floor(h / 2);
    switch (anchorPoint) {
    case 'topCenter': return { x: -halfW, y: 0 };
    case 'topRight': return { x: -w, y: 0 };
    case 'midRight': return { x: -w, y: -halfH };
    case 'bottomRight': return { x: -w, y: -h };
    case 'bottomCenter': return { x: -halfW, y: -h };
    case 'bottomLeft': return { x: 0, y: -h };
    case 'midLeft': return { x: 0, y: -halfH };
    case 'center': return { x: -halfW, y: -halfH };
    default: return { x: 0, y: 0 };
    }
};

TLabel.prototype.setPosition = function (latlng) {
    if (latlng) this.anchorLatLng = latlng;
    if (!this.gmap || !this.elm || !this.anchorLatLng) return;
    var p = this.gmap.fromLatLngToDivPixel(this.anchorLatLng);
    var shift = TLabel.anchorShift(this.anchorPoint, this.w, this.h);
    var offset = this.markerOffset || new GSize(0, 0);
    this.elm.style.left = (p.x + shift.x - offset.width) + 'px';
    this.elm.style.top = (p.y + shift.y - offset.height) + 'px';
};

TLabel.prototype.setOpacity = function (percent) {
    var p = Number(percent);
    if (!(p >= 0)) p = 0;
    if (p > 100) p = 100;
    this.percentOpacity = p;
    if (!this.elm) return;
    this.elm.style.filter = 'alpha(opacity=' + p + ')';
    this.elm.style.opacity = p / 100;
    this.elm.style.MozOpacity = p / 100;
    this.elm.style.KhtmlOpacity = p / 100;
};

TLabel.prototype.setMarkerOffset = function (x, y) {
    this.markerOffset = new GSize(x, y);
    this.setPosition();
};

GMap2.prototype.addTLabel = function (label) {
    var span = document.createElement('span');
    span.id = label.id;
    span.innerHTML = label.content;
    span.style.position = 'absolute';
    span.style.zIndex = 1000;
    span.style.whiteSpace = 'nowrap';
    label.elm = span;
    label.gmap = this;
    label.setOpacity(label.percentOpacity);
    // Measured in the document, where its size is known, before it moves into the pane.
    document.body.appendChild(span);
    label.w = span.offsetWidth;
    label.h = span.offsetHeight;
    this.getPane(G_MAP_FLOAT_SHADOW_PANE).appendChild(span);
    label.setPosition();
    label.zoomListener = GEvent.addListener(this, 'zoomend', function () { label.setPosition(); });
    label.moveListener = GEvent.addListener(this, 'moveend', function () { label.setPosition(); });
};

GMap2.prototype.removeTLabel = function (label) {
    if (label.zoomListener) GEvent.removeListener(label.zoomListener);
    if (label.moveListener) GEvent.removeListener(label.moveListener);
    label.zoomListener = label.moveListener = null;
    if (label.elm && label.elm.parentNode) label.elm.parentNode.removeChild(label.elm);
    label.elm = null;
};
