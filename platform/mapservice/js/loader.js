// The map API loader served at "/jsapi": google.load("maps", "2") writes the API's
// scripts into the page while it is parsed, so that the page's load() finds GMap2.
(function () {
    'use strict';
    var here = document.currentScript ? document.currentScript.src : '';
    var base = here ? here.replace(/\/jsapi(\?.*)?$/, '/') : '/';
    var loaded = {};

    function write(html) {
        document.write(html);
    }

    window.google = window.google || {};
    window.google.load = function (name, version) {
        if (loaded[name]) return;
        loaded[name] = version || true;
        if (name === 'maps') {
            write('<link rel="stylesheet" href="' + base + 'js/vendor/leaflet/leaflet.css"/>');
            write('<script src="' + base + 'config.js"></' + 'script>');
            write('<script src="' + base + 'js/vendor/topojson-client/topojson-client.js"></' + 'script>');
            write('<script src="' + base + 'js/compat.js"></' + 'script>');
            write('<script type="module" src="' + base + 'js/maps.js"></' + 'script>');
        } else if (name === 'earth') {
            // No Earth plug-in exists here: the page can ask and is told so.
            window.google.earth = {
                isInstalled: function () { return false; },
                isSupported: function () { return false; },
                createInstance: function (el, ok, fail) { if (fail) fail('ERR_CREATE_PLUGIN'); }
            };
        }
    };
    window.google.setOnLoadCallback = function (fn) {
        window.addEventListener('load', fn);
    };
})();
