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
    // reaches the host (which ignores what it does not know).
    function decode() {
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
                (0, eval)(codes[i]);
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
