// Marker manager of the map page: markers are registered with the zoom levels at which
// they show, and only those inside the view (grown by a border of 100 pixels and
// rounded out to the 1024-pixel grid cells it touches) are on the map. refresh()
// brings the map up to date; the map's move and zoom ends call it too.
function MarkerManager(map, opts) {
    opts = opts || {};
    this.map_ = map;
    this.tileSize_ = 1024;
    this.borderPadding_ = opts.borderPadding !== undefined ? opts.borderPadding : 100;
    this.maxZoom_ = opts.maxZoom !== undefined ? opts.maxZoom : 19;
    this.entries_ = [];
    this.hidden_ = false;
    var self = this;
    GEvent.addListener(map, 'moveend', function () { self.refresh(); });
    GEvent.addListener(map, 'zoomend', function () { self.refresh(); });
}

// World pixel of a point at a zoom level (256-pixel tiles, spherical Mercator).
MarkerManager.worldPixel_ = function (lat, lng, zoom) {
    var scale = 256 * Math.pow(2, zoom);
    var s = Math.sin(Math.max(Math.min(lat, 85.0511), -85.0511) * Math.PI / 180);
    return {
        x: (lng + 180) / 360 * scale,
        y: (0.5 - Math.log((1 + s) / (1 - s)) / (4 * Math.PI)) * scale
    };
};

// The grid cells the padded view touches at the current zoom.
MarkerManager.prototype.visibleCells_ = function () {
    var zoom = this.map_.getZoom();
    var bounds = this.map_.getBounds();
    var ne = bounds.getNorthEast(), sw = bounds.getSouthWest();
    var a = MarkerManager.worldPixel_(ne.lat(), ne.lng(), zoom);
    var b = MarkerManager.worldPixel_(sw.lat(), sw.lng(), zoom);
    var pad = this.borderPadding_, size = this.tileSize_;
    return {
        zoom: zoom,
        left: Math.floor((b.x - pad) / size),
        right: Math.floor((a.x + pad) / size),
        top: Math.floor((a.y - pad) / size),
        bottom: Math.floor((b.y + pad) / size)
    };
};

MarkerManager.prototype.shouldShow_ = function (entry, cells) {
    if (this.hidden_ || cells.zoom < entry.minZoom || cells.zoom > entry.maxZoom) return false;
    var p = entry.marker.getLatLng();
    var px = MarkerManager.worldPixel_(p.lat(), p.lng(), cells.zoom);
    var cx = Math.floor(px.x / this.tileSize_), cy = Math.floor(px.y / this.tileSize_);
    return cx >= cells.left && cx <= cells.right && cy >= cells.top && cy <= cells.bottom;
};

MarkerManager.prototype.update_ = function (entry, cells) {
    var show = this.shouldShow_(entry, cells);
    if (show && !entry.shown) this.map_.addOverlay(entry.marker);
    else if (!show && entry.shown) this.map_.removeOverlay(entry.marker);
    entry.shown = show;
};

MarkerManager.prototype.indexOf_ = function (marker) {
    for (var i = 0; i < this.entries_.length; i++)
        if (this.entries_[i].marker === marker) return i;
    return -1;
};

// Registers a marker for zoom levels minZoom..maxZoom (default: up to the highest).
MarkerManager.prototype.addMarker = function (marker, minZoom, maxZoom) {
    var entry;
    var at = this.indexOf_(marker);
    if (at >= 0) {
        entry = this.entries_[at];
    } else {
        entry = { marker: marker, shown: false };
        this.entries_.push(entry);
    }
    entry.minZoom = minZoom || 0;
    entry.maxZoom = maxZoom !== undefined && maxZoom !== null ? maxZoom : this.maxZoom_;
    this.update_(entry, this.visibleCells_());
};

MarkerManager.prototype.addMarkers = function (markers, minZoom, maxZoom) {
    for (var i = 0; i < markers.length; i++) this.addMarker(markers[i], minZoom, maxZoom);
};

MarkerManager.prototype.removeMarker = function (marker) {
    var at = this.indexOf_(marker);
    if (at < 0) return;
    if (this.entries_[at].shown) this.map_.removeOverlay(marker);
    this.entries_.splice(at, 1);
};

MarkerManager.prototype.clearMarkers = function () {
    while (this.entries_.length) this.removeMarker(this.entries_[0].marker);
};

// The number of markers registered for a zoom level.
MarkerManager.prototype.getMarkerCount = function (zoom) {
    var n = 0;
    for (var i = 0; i < this.entries_.length; i++)
        if (zoom >= this.entries_[i].minZoom && zoom <= this.entries_[i].maxZoom) n++;
    return n;
};

MarkerManager.prototype.refresh = function () {
    var cells = this.visibleCells_();
    for (var i = 0; i < this.entries_.length; i++) this.update_(this.entries_[i], cells);
};

MarkerManager.prototype.hide = function () {
    this.hidden_ = true;
    this.refresh();
};

MarkerManager.prototype.show = function () {
    this.hidden_ = false;
    this.refresh();
};

MarkerManager.prototype.toggle = function () {
    if (this.hidden_) this.show(); else this.hide();
};

MarkerManager.prototype.isHidden = function () {
    return this.hidden_;
};
