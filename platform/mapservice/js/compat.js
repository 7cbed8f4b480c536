// Calls of an older browser that the map statements use, made to work in Chromium, and
// the API entry points the page calls before the API module has run.
(function () {
    'use strict';
    if (!window.attachEvent) {
        window.attachEvent = function (name, fn) {
            window.addEventListener(String(name).replace(/^on/, ''), fn);
            return true;
        };
    }
    if (!document.createStyleSheet) {
        document.createStyleSheet = function () {
            var style = document.createElement('style');
            document.head.appendChild(style);
            var sheet = style.sheet;
            sheet.addRule = sheet.addRule || function (selector, rule) {
                sheet.insertRule(selector + ' {' + rule + '}', sheet.cssRules.length);
            };
            return sheet;
        };
    }
    window.GBrowserIsCompatible = function () { return true; };
    window.GUnload = function () {};
})();
