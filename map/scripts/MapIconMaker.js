// Marker icons whose images the map service's chart image service draws: a pin of
// three colours ("mm"), a flat circle or rectangle with a label ("it", "itr") and a
// labelled pin, with or without a star ("d"). Only the addresses are built here.
var MapIconMaker = {};

// The chart image service of the map service that served the page's API.
MapIconMaker.chartBase = function () {
    var config = (typeof window !== 'undefined' && window.__kolvetraConfig) || {};
    return (config.base || '/') + 'chart?';
};

MapIconMaker.colour_ = function (value, fallback) {
    return String(value === undefined || value === null || value === '' ? fallback : value)
        .replace('#', '');
};

// Every at sign, backslash, apostrophe and bracket of a label gets an at sign before it,
// so that the chart service reads it as text and not as part of its label program.
MapIconMaker.escapeUserText_ = function (text) {
    if (text === undefined || text === null) return '';
    return encodeURIComponent(String(text).replace(/([@\\'\[\]])/g, '@$1'));
};

MapIconMaker.createMarkerIcon = function (opts) {
    opts = opts || {};
    var width = opts.width || 32;
    var height = opts.height || 32;
    var colours = MapIconMaker.colour_(opts.cornerColor, '#ffffff') + ',' +
        MapIconMaker.colour_(opts.primaryColor, '#ff0000') + ',' +
        MapIconMaker.colour_(opts.strokeColor, '#000000');
    var url = MapIconMaker.chartBase() + 'cht=mm&chs=' + width + 'x' + height + '&chco=' + colours;
    var icon = new GIcon(G_DEFAULT_ICON);
    icon.image = url + '&ext=.png';
    icon.iconSize = new GSize(width, height);
    icon.shadowSize = new GSize(Math.floor(width * 1.6), height);
    icon.iconAnchor = new GPoint(width / 2, height);
    icon.infoWindowAnchor = new GPoint(width / 2, Math.floor(height / 12));
    icon.printImage = url + '&chof=gif';
    icon.mozPrintImage = url + '&chf=bg,s,ECECD8&chof=gif';
    icon.transparent = url + '&chf=a,s,ffffff11&ext=.png';
    icon.imageMap = [
        width / 2, height,
        (7 / 16) * width, (5 / 8) * height,
        (5 / 16) * width, (7 / 16) * height,
        (7 / 32) * width, (5 / 16) * height,
        (5 / 16) * width, (1 / 8) * height,
        (1 / 2) * width, 0,
        (11 / 16) * width, (1 / 8) * height,
        (25 / 32) * width, (5 / 16) * height,
        (11 / 16) * width, (7 / 16) * height,
        (9 / 16) * width, (5 / 8) * height,
    ];
    for (var i = 0; i < icon.imageMap.length; i++) icon.imageMap[i] = parseInt(icon.imageMap[i], 10);
    return icon;
};

MapIconMaker.createFlatIcon = function (opts) {
    opts = opts || {};
    var width = opts.width || 32;
    var height = opts.height || 32;
    var shape = (opts.shape || 'circle') === 'circle' ? 'it' : 'itr';
    var url = MapIconMaker.chartBase() + 'cht=' + shape + '&chs=' + width + 'x' + height +
        '&chco=' + MapIconMaker.colour_(opts.primaryColor, '#ff0000') + ',' +
        MapIconMaker.colour_(opts.shadowColor, '#000000') + 'ff,ffffff01' +
        '&chl=' + MapIconMaker.escapeUserText_(opts.label) +
        '&chx=' + MapIconMaker.colour_(opts.labelColor, '#000000') + ',' + (opts.labelSize || 0);
    var icon = new GIcon(G_DEFAULT_ICON);
    icon.image = url + '&chf=bg,s,00000000&ext=.png';
    icon.iconSize = new GSize(width, height);
    icon.shadowSize = new GSize(0, 0);
    icon.iconAnchor = new GPoint(width / 2, height / 2);
    icon.infoWindowAnchor = new GPoint(width / 2, height / 2);
    icon.printImage = url + '&chof=gif';
    icon.mozPrintImage = url + '&chf=bg,s,ECECD8&chof=gif';
    icon.transparent = url + '&chf=a,s,ffffff01&ext=.png';
    icon.imageMap = shape === 'it'
        ? MapIconMaker.circleMap_(width / 2, height / 2, Math.min(width, height) / 2)
        : [0, 0, width, 0, width, height, 0, height];
    icon.shadow = '';
    return icon;
};

MapIconMaker.circleMap_ = function (cx, cy, r) {
    var points = [];
    for (var a = 0; a < 360; a += 30) {
        var rad = a * Math.PI / 180;
        points.push(Math.round(cx + r * Math.cos(rad)), Math.round(cy + r * Math.sin(rad)));
    }
    return points;
};

MapIconMaker.createLabeledMarkerIcon = function (opts) {
    opts = opts || {};
    var star = !!opts.addStar;
    var program = (star ? 'pin_star' : 'pin') + "'i\\'[" + MapIconMaker.escapeUserText_(opts.label) +
        "'-2'f\\hv'a\\]h\\]o\\" + MapIconMaker.colour_(opts.primaryColor, '#DA7187') + "'fC\\" +
        MapIconMaker.colour_(opts.labelColor, '#000000') + "'tC\\" +
        MapIconMaker.colour_(opts.strokeColor, '#000000') + "'eC\\";
    if (star) {
        program += MapIconMaker.colour_(opts.starPrimaryColor, '#FFFF00') + "'1C\\" +
            MapIconMaker.colour_(opts.starStrokeColor, '#0000FF') + "'0C\\";
    }
    program += "Lauto'f\\";
    var icon = new GIcon(G_DEFAULT_ICON);
    icon.image = MapIconMaker.chartBase() + 'cht=d&chdp=mapsapi&chl=' +
        program.replace(/\\/g, '%5C').replace(/'/g, '%27') + '&ext=.png';
    icon.iconSize = star ? new GSize(23, 39) : new GSize(21, 34);
    icon.iconAnchor = star ? new GPoint(11, 39) : new GPoint(10, 34);
    icon.infoWindowAnchor = star ? new GPoint(11, 2) : new GPoint(10, 2);
    return icon;
};
