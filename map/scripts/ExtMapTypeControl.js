// A map-type control with one button per map type of the map (following types added and
// removed, the current one highlighted) and, with showTraffic, a traffic button that
// toggles a traffic overlay; with showTrafficKey the button carries an expandable key.
function ExtMapTypeControl(options) {
    this.options = options || {};
    this.map_ = null;
    this.container_ = null;
    this.listeners_ = [];
    this.trafficOverlay_ = null;
}
ExtMapTypeControl.prototype = new GControl();

// The key's entries: speed band and colour.
ExtMapTypeControl.TRAFFIC_KEY = [
    { text: '&gt; 50 MPH', colour: '#30ac3e' },
    { text: '25-50 MPH', colour: '#ffcf00' },
    { text: '&lt; 25 MPH', colour: '#ff0000' },
    { text: 'No data', colour: '#c0c0c0' },
];

ExtMapTypeControl.prototype.getDefaultPosition = function () {
    return new GControlPosition(G_ANCHOR_TOP_RIGHT, new GSize(7, 7));
};

ExtMapTypeControl.prototype.initialize = function (map) {
    var me = this;
    this.map_ = map;
    var container = document.createElement('div');
    container.className = 'kv-extmaptypes';
    container.style.cssText = 'display:flex;gap:2px;font:12px sans-serif;';
    this.container_ = container;
    this.typesDiv_ = document.createElement('div');
    this.typesDiv_.style.cssText = 'display:flex;gap:2px;';
    container.appendChild(this.typesDiv_);
    this.drawTypes_();
    this.listeners_.push(GEvent.addListener(map, 'addmaptype', function () { me.drawTypes_(); }));
    this.listeners_.push(GEvent.addListener(map, 'removemaptype', function () { me.drawTypes_(); }));
    this.listeners_.push(GEvent.addListener(map, 'maptypechanged', function () { me.drawTypes_(); }));
    if (this.options.showTraffic) this.addTrafficButton_(container);
    map.getContainer().appendChild(container);
    return container;
};

ExtMapTypeControl.prototype.remove = function () {
    for (var i = 0; i < this.listeners_.length; i++) GEvent.removeListener(this.listeners_[i]);
    this.listeners_ = [];
    if (this.trafficOverlay_ && this.map_) this.map_.removeOverlay(this.trafficOverlay_);
};

ExtMapTypeControl.prototype.button_ = function (html, title) {
    var b = document.createElement('div');
    b.innerHTML = html;
    if (title) b.title = title;
    // Reached and pressed like a button by screen readers and the keyboard.
    b.setAttribute('role', 'button');
    b.setAttribute('aria-label', title || b.textContent);
    b.tabIndex = 0;
    b.addEventListener('keydown', function (e) {
        if (e.key === 'Enter' || e.key === ' ') {
            e.preventDefault();
            b.click();
        }
    });
    b.style.cssText = 'background:#fff;border:1px solid #000;padding:1px 6px;cursor:pointer;' +
        'text-align:center;min-width:50px;';
    return b;
};

ExtMapTypeControl.prototype.drawTypes_ = function () {
    var map = this.map_;
    var div = this.typesDiv_;
    while (div.firstChild) div.removeChild(div.firstChild);
    var types = map.getMapTypes();
    for (var i = 0; i < types.length; i++) {
        (function (me, type) {
            var b = me.button_(type.getName(), type.getName());
            b.className = 'kv-extmaptype';
            if (type === map.getCurrentMapType()) b.style.fontWeight = 'bold';
            GEvent.addDomListener(b, 'click', function () { map.setMapType(type); });
            div.appendChild(b);
        })(this, types[i]);
    }
};

ExtMapTypeControl.prototype.addTrafficButton_ = function (container) {
    var me = this;
    var map = this.map_;
    var wrap = document.createElement('div');
    var button = this.button_('Traffic', 'Show Traffic');
    button.className = 'kv-traffic-button';
    wrap.appendChild(button);
    this.trafficButton_ = button;
    this.trafficWrap_ = wrap;
    // Shown only while the traffic overlay has data in view.
    wrap.style.display = 'none';
    var overlay = new GTrafficOverlay({ hide: true });
    this.trafficOverlay_ = overlay;
    this.trafficOn_ = false;
    GEvent.addListener(overlay, 'changed', function (inView) {
        wrap.style.display = inView ? '' : 'none';
    });
    map.addOverlay(overlay);
    GEvent.addDomListener(button, 'click', function () { me.toggleTraffic(); });
    if (this.options.showTrafficKey) {
        var more = document.createElement('div');
        more.className = 'kv-traffic-key-toggle';
        more.innerHTML = '&#9660;';
        more.style.cssText = 'font-size:9px;cursor:pointer;text-align:center;background:#fff;';
        var key = document.createElement('div');
        key.className = 'kv-traffic-key';
        key.style.cssText = 'display:none;background:#fff;border:1px solid #000;padding:2px;';
        for (var i = 0; i < ExtMapTypeControl.TRAFFIC_KEY.length; i++) {
            var entry = ExtMapTypeControl.TRAFFIC_KEY[i];
            var row = document.createElement('div');
            row.innerHTML = '<span style="display:inline-block;width:10px;height:10px;background:' +
                entry.colour + '"></span> ' + entry.text;
            key.appendChild(row);
        }
        GEvent.addDomListener(more, 'click', function () {
            key.style.display = key.style.display === 'none' ? '' : 'none';
        });
        wrap.appendChild(more);
        wrap.appendChild(key);
        this.trafficKey_ = key;
    }
    container.appendChild(wrap);
};

// Shows or hides the traffic overlay; the button is bold while it is shown.
ExtMapTypeControl.prototype.toggleTraffic = function () {
    this.trafficOn_ = !this.trafficOn_;
    if (this.trafficOn_) this.trafficOverlay_.show();
    else this.trafficOverlay_.hide();
    this.trafficButton_.style.fontWeight = this.trafficOn_ ? 'bold' : '';
};
