// Injected into every page before its own script runs: the page's `external` object,
// whose DecodeJScript reaches the map component over the web channel, and the runner
// through which the component executes its statements. Calls made before the channel
// is up are queued, so a statement may call `external` at once; everything reaches the
// host in the order it was made.
(function () {
    'use strict';
    if (window.__kolvetraRun) return;
    var host = null;
    var queue = [];
    var failed = false;
    // Messages sent to the host by this document (queued ones included), counted from
    // the greeting that names the document.
    var doc = Math.random().toString(36).slice(2) + Date.now().toString(36);
    var sent = 1;
    queue.push(['hello', [doc]]);

    function plain(value) {
        // Numbers stay numbers (the host writes them in its own number format);
        // objects cannot cross the channel and travel as their text.
        if (value === undefined || value === null) return '';
        var t = typeof value;
        if (t === 'number' || t === 'string' || t === 'boolean') return value;
        try { return String(value); } catch (e) { return ''; }
    }

    function deliver(call) {
        if (call[0] === 'decode') host.DecodeJScript.apply(host, call[1]);
        else if (call[0] === 'hello') host.Hello(call[1][0]);
        else if (call[0] === 'done') host.ScriptDone(call[1][0], call[1][1]);
        else if (call[0] === 'answer') host.Answer(call[1][0], call[1][1], call[1][2]);
        else host.Invoke(call[1][0], call[1][1], call[1][2]);
    }

    function send(kind, args) {
        var call = [kind, args];
        sent++;
        if (host) deliver(call);
        else queue.push(call);
    }

    // Always six values: missing ones are empty, extra ones dropped, so that every call
    // reaches the host (which ignores what it does not know). The one exception is the
    // map's own report of an overlay added or removed: it names no overlay (its first value
    // is the page object), so the host has nothing to do with it, and a page build of
    // thousands of markers would send thousands of them.
    function decode() {
        if (arguments[0] === 'map' && (arguments[1] === 'addoverlay' || arguments[1] === 'removeoverlay'))
            return;
        var args = [];
        for (var i = 0; i < 6; i++) args.push(plain(arguments[i]));
        send('decode', args);
    }

    // Members other than DecodeJScript are resolved by the host's bridge; their answer
    // arrives later, as a promise.
    function member(name) {
        return function () {
            var args = [];
            for (var i = 0; i < arguments.length; i++) args.push(plain(arguments[i]));
            return new Promise(function (resolve) { send('invoke', [name, args, resolve]); });
        };
    }

    var external = new Proxy({}, {
        get: function (target, name) {
            if (typeof name !== 'string') return undefined;
            if (name.toLowerCase() === 'decodejscript') return decode;
            if (name === 'then') return undefined;
            return member(name);
        },
        set: function () { return false; },
    });
    try {
        Object.defineProperty(window, 'external', { value: external, configurable: true, writable: false });
    } catch (e) {
        window.external = external;
    }

    // While the host says that more parts of a run of statements follow, the page's
    // canvases draw nothing (their frame requests wait here): they draw everything once
    // after the last part, not a growing map in every frame between the parts. A hold
    // the host does not end lapses after a second.
    var holding = false;
    var holdLapse = 0;
    var afterHold = [];

    function endHold() {
        holding = false;
        clearTimeout(holdLapse);
        holdLapse = 0;
        var waiting = afterHold;
        afterHold = [];
        waiting.forEach(function (draw) {
            try {
                draw();
            } catch (e) {
                setTimeout(function () { throw e; }, 0);
            }
        });
    }

    // Keeps `draw` until the delivery ends and returns true; false when nothing is held.
    window.__kolvetraDeferDrawing = function (draw) {
        if (!holding) return false;
        afterHold.push(draw);
        return true;
    };
    window.__kolvetraDrawingHeld = function () { return holding; };

    // Runs statements first, first + 1, … in order at global scope. Only a failing
    // statement is reported, through the channel; after a failure the following
    // statements are skipped until the next answered one. When `sync` is set the last
    // statement is answered by the result: [messages sent so far, error or "", document], so that
    // the host can wait until every message the statement made has arrived. `more` tells
    // that further parts of the same run follow.
    // The host numbers its parts (`part`): they come by two ways (this call, and the web
    // channel for parts that need no answer), and a part that overtook an earlier one is
    // kept until that one has run; it then answers through the channel, and this call
    // answers "later". A part without a number runs at once.
    window.__kolvetraRun = function (first, codes, sync, more, part) {
        if (!part) return runPart(first, codes, sync, more);
        if (nextPart && part > nextPart) {
            parked[part] = [first, codes, sync, more];
            if (!gapLapse) gapLapse = setTimeout(skipGap, 2000);
            return 'later';
        }
        var result = runPart(first, codes, sync, more);
        nextPart = Math.max(nextPart, part + 1);
        runParked();
        return result;
    };

    var nextPart = 0; // the number of the part to run next; 0 before the first one
    var parked = {};
    var gapLapse = 0;

    function runParked() {
        while (parked[nextPart]) {
            var p = parked[nextPart];
            delete parked[nextPart];
            var result = runPart(p[0], p[1], p[2], p[3]);
            if (p[2]) send('answer', [p[0] + p[1].length - 1, result[1], doc]);
            nextPart++;
        }
        if (gapLapse && !Object.keys(parked).length) {
            clearTimeout(gapLapse);
            gapLapse = 0;
        }
    }

    // A part that has not come two seconds after a later one is taken as lost: its loss is
    // reported as a failure, and the parts after it run as after any failure (up to the
    // next answered statement, they are skipped).
    function skipGap() {
        gapLapse = 0;
        var waiting = Object.keys(parked).map(Number);
        if (!waiting.length) return;
        var next = Math.min.apply(null, waiting);
        send('done', [parked[next][0] - 1, 'statements sent before statement ' + parked[next][0]
            + ' never reached the page']);
        failed = true;
        nextPart = next;
        runParked();
    }

    function runPart(first, codes, sync, more) {
        if (more) {
            holding = true;
            clearTimeout(holdLapse);
            holdLapse = setTimeout(endHold, 1000);
        }
        try {
            return runStatements(first, codes, sync);
        } finally {
            if (!more && holding) endHold();
        }
    }

    // Marker creation statements, the bulk of a page build, are recognised by their exact
    // shape and carried out directly, step by step in the order of their text and with the
    // same global lookups; reading thousands of them as script takes far longer than
    // running them. So are bare `var name;` declarations. Any other statement runs as
    // script, and so does a marker statement whose texts hold escapes or when a global it
    // names is missing or not what it should be (the script then fails with its own words).
    var NUMBER = '(-?\\d+(?:\\.\\d+)?(?:e[+-]?\\d+)?)';
    var TEXT = '([^"\\\\\\r\\n\\u2028\\u2029]*)';
    function listenerShape(event, body) {
        return 'GEvent\\.addListener\\(\\1, "' + event + '", function\\(\\) \\{' + body + '\\}\\);';
    }
    function reportShape(event, params) {
        return "external\\.DecodeJScript\\('\\1', '" + event + "', " + params + '\\);';
    }
    function plainListenerShape(event) {
        return listenerShape(event, reportShape(event, "'', '', '', ''"));
    }
    function dragListenerShape(event) {
        return listenerShape(event, '\\1coord = \\1\\.getLatLng\\(\\); '
            + reportShape(event, "\\1coord\\.lat\\(\\), \\1coord\\.lng\\(\\), '', ''"));
    }
    // Groups: 1 name, 2 default icon, 3 image, 4-5 icon anchor, 6-7 info window anchor,
    // 8-9 icon size, 10 declared, 11-12 position, 13 title, 14 draggable, 15 importance,
    // 16-17 marker manager zooms, 18 added to the map.
    var markerShape = new RegExp(
        '^var ([A-Za-z_$][\\w$]*)icon = new GIcon\\((G_DEFAULT_ICON)?\\);\\r\\n'
        + '(?:\\1icon\\.image = "' + TEXT + '";\\r\\n'
        + '\\1icon\\.iconAnchor = new GPoint\\(' + NUMBER + ', ' + NUMBER + '\\);\\r\\n'
        + '\\1icon\\.infoWindowAnchor = new GPoint\\(' + NUMBER + ', ' + NUMBER + '\\);\\r\\n'
        + '(?:\\1icon\\.iconSize = new GSize\\(' + NUMBER + ', ' + NUMBER + '\\);\\r\\n)?)?'
        + '(var )?\\1 = new GMarker\\(new GLatLng\\(' + NUMBER + ' ,' + NUMBER + '\\), '
        + '\\{icon: \\1icon(?:, title: "' + TEXT + '")?(, draggable: true)?, '
        + 'zIndexProcess:importanceMarkerOrder\\}\\);\\r\\n'
        + '\\1\\.importance = ' + NUMBER + ';\\r\\n'
        + '(?:mmanager\\.addMarker\\(\\1, ' + NUMBER + ', ' + NUMBER + '\\);\\r\\n'
        + '|(map\\.addOverlay\\(\\1\\);\\r\\n))?'
        + plainListenerShape('click') + '\\r\\n'
        + plainListenerShape('dblclick') + '\\r\\n'
        + plainListenerShape('mouseover')
        + plainListenerShape('mouseout')
        + dragListenerShape('dragstart') + '\\r\\n'
        + dragListenerShape('dragend') + '\\r\\n'
        + plainListenerShape('infowindowopen') + '\\r\\n'
        + plainListenerShape('infowindowclose') + '\\r\\n$');
    var declarationShape = /^var ([A-Za-z_$][\w$]*);$/;
    var markerEvents = ['click', 'dblclick', 'mouseover', 'mouseout', 'dragstart', 'dragend',
        'infowindowopen', 'infowindowclose'];
    // How many statements were carried out without being read (for tests and benchmarks).
    var recognised = 0;
    window.__kolvetraRecognised = function () { return recognised; };

    var hasOwn = Object.prototype.hasOwnProperty;
    // Whether the window has the name itself, which is what a `var` asks; cheaper than `in`,
    // which for a name the window lacks also asks the document for elements of that name.
    function own(name) { return hasOwn.call(window, name); }
    // A global read by name, as script reads it when an event comes.
    function global(name) {
        if (!(name in window)) throw new ReferenceError(name + ' is not defined');
        return window[name];
    }
    function hasMethod(object, member) {
        return object !== null && (typeof object === 'object' || typeof object === 'function')
            && typeof object[member] === 'function';
    }
    // What a script's `var name` does: an undefined, deletable global unless the window has
    // the name already. Assignments go through Reflect.set, which, like an assignment in
    // script, neither throws nor writes when the property is read-only.
    function declare(name) {
        if (!own(name)) {
            Object.defineProperty(window, name,
                { value: undefined, writable: true, enumerable: true, configurable: true });
        }
    }

    function runRecognised(code) {
        var d = declarationShape.exec(code);
        if (d) {
            declare(d[1]);
            recognised++;
            return true;
        }
        var m = markerShape.exec(code);
        if (!m) return false;
        var w = window;
        var name = m[1], icon = name + 'icon', coord = name + 'coord';
        var managed = m[16] !== undefined, added = m[18] !== undefined;
        if (typeof w.GIcon !== 'function' || typeof w.GMarker !== 'function'
            || typeof w.GLatLng !== 'function' || typeof w.importanceMarkerOrder !== 'function'
            || (m[2] && !own('G_DEFAULT_ICON'))
            || (m[3] !== undefined && typeof w.GPoint !== 'function')
            || (m[8] !== undefined && typeof w.GSize !== 'function')
            || !hasMethod(w.GEvent, 'addListener')
            || (managed && !hasMethod(w.mmanager, 'addMarker'))
            || (added && !hasMethod(w.map, 'addOverlay'))) return false;

        recognised++;
        declare(icon);
        if (m[10]) declare(name);
        var C = w.GIcon;
        Reflect.set(w, icon, m[2] ? new C(w.G_DEFAULT_ICON) : new C());
        if (m[3] !== undefined) {
            w[icon].image = m[3];
            C = w.GPoint;
            w[icon].iconAnchor = new C(+m[4], +m[5]);
            C = w.GPoint;
            w[icon].infoWindowAnchor = new C(+m[6], +m[7]);
            if (m[8] !== undefined) {
                C = w.GSize;
                w[icon].iconSize = new C(+m[8], +m[9]);
            }
        }
        C = w.GMarker;
        var L = w.GLatLng;
        var position = new L(+m[11], +m[12]);
        var options = { icon: w[icon] };
        if (m[13] !== undefined) options.title = m[13];
        if (m[14] !== undefined) options.draggable = true;
        options.zIndexProcess = w.importanceMarkerOrder;
        Reflect.set(w, name, new C(position, options));
        w[name].importance = +m[15];
        if (managed) w.mmanager.addMarker(w[name], +m[16], +m[17]);
        else if (added) w.map.addOverlay(w[name]);
        for (var k = 0; k < markerEvents.length; k++) {
            var event = markerEvents[k];
            w.GEvent.addListener(w[name], event, event === 'dragstart' || event === 'dragend'
                ? dragListener(name, coord, event) : plainListener(name, event));
        }
        return true;
    }

    function plainListener(name, event) {
        return function () { global('external').DecodeJScript(name, event, '', '', '', ''); };
    }

    function dragListener(name, coord, event) {
        return function () {
            Reflect.set(window, coord, global(name).getLatLng());
            global('external').DecodeJScript(name, event, global(coord).lat(), global(coord).lng(),
                '', '');
        };
    }

    function runStatements(first, codes, sync) {
        var last = codes.length - 1;
        var error = '';
        for (var i = 0; i <= last; i++) {
            var answered = sync && i === last;
            if (failed) {
                if (answered) {
                    failed = false;
                    error = 'skipped after an earlier failed statement';
                }
                continue;
            }
            try {
                if (!runRecognised(codes[i])) (0, eval)(codes[i]);
            } catch (e) {
                var text = e && e.message !== undefined ? (e.name ? e.name + ': ' : '') + e.message : String(e);
                if (answered) {
                    error = text || 'error';
                } else {
                    failed = true;
                    send('done', [first + i, text || 'error']);
                }
            }
        }
        return sync ? [sent, error, doc] : 'ok';
    }

    new QWebChannel(qt.webChannelTransport, function (channel) {
        var object = channel.objects.external;
        host = {
            DecodeJScript: function () { object.DecodeJScript.apply(object, arguments); },
            ScriptDone: function (n, error) { object.ScriptDone(n, error); },
            Hello: function (id) { object.Hello(id); },
            Invoke: function (name, args, resolve) { object.Invoke(name, args, resolve); },
            Answer: function (n, error, id) { object.Answer(n, error, id); },
        };
        // Parts that need no answer come this way too (connected before the greeting, so
        // that the host sends none before it can arrive).
        object.Statements.connect(function (first, codes, more, part) {
            window.__kolvetraRun(first, codes, false, more, part);
        });
        var pending = queue;
        queue = [];
        pending.forEach(deliver);
    });
})();
