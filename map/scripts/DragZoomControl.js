// A button that lets the user drag a rectangle on the map; the map then zooms to the
// rectangle. The callbacks report the button clicks, the start, every move and the end
// of the drag; the back button returns to the view before the zoom.
function DragZoomControl(boxStyle, options, callbacks) {
    this.boxStyle_ = DragZoomControl.merge_({ opacity: 0.2, fillColor: '#000', border: '2px solid blue' }, boxStyle);
    var o = DragZoomControl.merge_({
        buttonHTML: 'zoom ...',
        buttonStartingStyle: { width: '52px', border: '1px solid black', padding: '2px' },
        buttonStyle: { background: '#FFF' },
        backButtonHTML: 'zoom back',
        backButtonStyle: { background: '#FFF', display: 'none' },
        buttonZoomingHTML: 'Drag a region on the map',
        buttonZoomingStyle: { background: '#FF0' },
        overlayRemoveTime: 6000,
        backButtonEnabled: false,
        stickyZoomEnabled: false,
        rightMouseZoomOutEnabled: false,
        minDragSize: 0,
    }, options);
    this.options_ = o;
    this.callbacks_ = callbacks || {};
    this.zooming_ = false;
    this.dragging_ = false;
    this.start_ = null;
    this.backStack_ = [];
}
DragZoomControl.prototype = new GControl();

DragZoomControl.merge_ = function (defaults, given) {
    var out = {};
    var k;
    for (k in defaults) out[k] = defaults[k];
    if (given) for (k in given) if (given[k] !== undefined) out[k] = given[k];
    return out;
};

// The rectangle between two pixel corners, whichever way the drag went.
DragZoomControl.box = function (x1, y1, x2, y2) {
    return {
        left: Math.min(x1, x2), top: Math.min(y1, y2),
        width: Math.abs(x2 - x1), height: Math.abs(y2 - y1),
    };
};

DragZoomControl.prototype.getDefaultPosition = function () {
    return new GControlPosition(G_ANCHOR_TOP_LEFT, new GSize(3, 120));
};

DragZoomControl.prototype.initialize = function (map) {
    var me = this;
    this.map_ = map;
    var container = document.createElement('div');
    container.className = 'kv-dragzoom';
    var button = document.createElement('div');
    button.className = 'kv-dragzoom-button';
    button.style.cursor = 'pointer';
    this.button_ = button;
    this.resetButton_();
    container.appendChild(button);
    var back = document.createElement('div');
    back.className = 'kv-dragzoom-back';
    back.innerHTML = this.options_.backButtonHTML;
    back.style.cursor = 'pointer';
    DragZoomControl.style_(back, this.options_.buttonStartingStyle);
    DragZoomControl.style_(back, this.options_.backButtonStyle);
    this.back_ = back;
    container.appendChild(back);

    // The pane the user drags on, above the map while zooming.
    var cover = document.createElement('div');
    cover.className = 'kv-dragzoom-cover';
    cover.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;z-index:1001;' +
        'cursor:crosshair;display:none;background:transparent;';
    var box = document.createElement('div');
    box.className = 'kv-dragzoom-box';
    box.style.cssText = 'position:absolute;display:none;box-sizing:border-box;';
    box.style.background = this.boxStyle_.fillColor;
    box.style.border = this.boxStyle_.border;
    box.style.opacity = this.boxStyle_.opacity;
    cover.appendChild(box);
    this.cover_ = cover;
    this.box_ = box;
    map.getContainer().appendChild(cover);

    GEvent.addDomListener(button, 'click', function () { me.buttonclick_(); });
    GEvent.addDomListener(back, 'click', function () { me.backbuttonclick_(); });
    // The map under the cover must not start a drag of its own.
    var swallow = function (e) { e.stopPropagation(); };
    var kinds = ['pointerdown', 'touchstart', 'click', 'dblclick', 'contextmenu', 'wheel'];
    for (var i = 0; i < kinds.length; i++) cover.addEventListener(kinds[i], swallow);
    GEvent.addDomListener(cover, 'mousedown', function (e) { e.stopPropagation(); me.mousedown_(e); });
    GEvent.addDomListener(document, 'mousemove', function (e) { me.mousemove_(e); });
    GEvent.addDomListener(document, 'mouseup', function (e) { me.mouseup_(e); });
    return container;
};

// Called when the control leaves the map: the drag pane goes with it.
DragZoomControl.prototype.remove = function () {
    if (this.cover_ && this.cover_.parentNode) this.cover_.parentNode.removeChild(this.cover_);
    this.dragging_ = this.zooming_ = false;
};

DragZoomControl.style_ = function (el, style) {
    if (!style) return;
    for (var k in style) el.style[k] = style[k];
};

DragZoomControl.prototype.resetButton_ = function () {
    var b = this.button_;
    b.innerHTML = this.options_.buttonHTML;
    b.style.cssText = 'cursor:pointer;';
    DragZoomControl.style_(b, this.options_.buttonStartingStyle);
    DragZoomControl.style_(b, this.options_.buttonStyle);
};

DragZoomControl.prototype.call_ = function (name, args) {
    var f = this.callbacks_[name];
    if (typeof f === 'function') f.apply(null, args || []);
};

// Starts (or, on a second click, cancels) the zooming mode.
DragZoomControl.prototype.buttonclick_ = function () {
    this.call_('buttonclick');
    if (this.zooming_) {
        this.endZooming_();
        return;
    }
    this.zooming_ = true;
    this.button_.innerHTML = this.options_.buttonZoomingHTML;
    DragZoomControl.style_(this.button_, this.options_.buttonZoomingStyle);
    this.cover_.style.display = 'block';
};

DragZoomControl.prototype.endZooming_ = function () {
    this.zooming_ = false;
    this.dragging_ = false;
    this.cover_.style.display = 'none';
    this.resetButton_();
};

DragZoomControl.prototype.point_ = function (e) {
    var rect = this.map_.getContainer().getBoundingClientRect();
    return { x: e.clientX - rect.left, y: e.clientY - rect.top };
};

DragZoomControl.prototype.mousedown_ = function (e) {
    if (!this.zooming_) return;
    if (e.preventDefault) e.preventDefault();
    this.start_ = this.point_(e);
    this.dragging_ = true;
    this.drawBox_(this.start_.x, this.start_.y, this.start_.x, this.start_.y);
    this.box_.style.display = 'block';
    this.call_('dragstart', [this.start_.x, this.start_.y]);
};

DragZoomControl.prototype.mousemove_ = function (e) {
    if (!this.dragging_) return;
    var p = this.point_(e);
    this.drawBox_(this.start_.x, this.start_.y, p.x, p.y);
    this.call_('dragging', [this.start_.x, this.start_.y, p.x, p.y]);
};

DragZoomControl.prototype.mouseup_ = function (e) {
    if (!this.dragging_) return;
    var p = this.point_(e);
    this.dragging_ = false;
    var box = DragZoomControl.box(this.start_.x, this.start_.y, p.x, p.y);
    var me = this;
    if (box.width >= this.options_.minDragSize && box.height >= this.options_.minDragSize &&
        box.width > 0 && box.height > 0) {
        var corners = this.zoomTo(box);
        this.call_('dragend', corners);
    }
    setTimeout(function () { me.box_.style.display = 'none'; }, this.options_.overlayRemoveTime);
    if (this.options_.stickyZoomEnabled) return;
    this.endZooming_();
};

DragZoomControl.prototype.drawBox_ = function (x1, y1, x2, y2) {
    var b = DragZoomControl.box(x1, y1, x2, y2);
    this.box_.style.left = b.left + 'px';
    this.box_.style.top = b.top + 'px';
    this.box_.style.width = b.width + 'px';
    this.box_.style.height = b.height + 'px';
};

// Zooms the map to a pixel rectangle of its container; returns the corners (north-west,
// north-east, south-east, south-west as points, then the same as pixels).
DragZoomControl.prototype.zoomTo = function (box) {
    var map = this.map_;
    var nwpx = new GPoint(box.left, box.top);
    var nepx = new GPoint(box.left + box.width, box.top);
    var sepx = new GPoint(box.left + box.width, box.top + box.height);
    var swpx = new GPoint(box.left, box.top + box.height);
    var nw = map.fromContainerPixelToLatLng(nwpx);
    var ne = map.fromContainerPixelToLatLng(nepx);
    var se = map.fromContainerPixelToLatLng(sepx);
    var sw = map.fromContainerPixelToLatLng(swpx);
    var bounds = new GLatLngBounds(sw, ne);
    if (this.options_.backButtonEnabled) {
        this.backStack_.push({ center: map.getCenter(), zoom: map.getZoom() });
        this.back_.style.display = 'block';
    }
    map.setCenter(bounds.getCenter(), map.getBoundsZoomLevel(bounds));
    return [nw, ne, se, sw, nwpx, nepx, sepx, swpx];
};

DragZoomControl.prototype.backbuttonclick_ = function () {
    var view = this.backStack_.pop();
    if (view) this.map_.setCenter(view.center, view.zoom);
    if (!this.backStack_.length) this.back_.style.display = 'none';
    this.call_('backbuttonclick', view ? [view.center, view.zoom] : []);
};
