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
        else if (call[0] === 'done') host.ScriptDone(call[1][0], call[1][1]);
        else host.Invoke(call[1][0], call[1][1], call[1][2]);
    }

    function send(kind, args) {
        var call = [kind, args];
        if (host) deliver(call);
        else queue.push(call);
    }

    function decode() {
        var args = [];
        for (var i = 0; i < arguments.length; i++) args.push(plain(arguments[i]));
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

    window.__kolvetraRun = function (n, code, sync) {
        if (failed) {
            if (sync) {
                failed = false;
                send('done', [n, 'skipped after an earlier failed statement']);
            }
            return 'ok';
        }
        try {
            (0, eval)(code);
            if (sync) send('done', [n, '']);
        } catch (e) {
            var text = e && e.message !== undefined ? (e.name ? e.name + ': ' : '') + e.message : String(e);
            if (!sync) failed = true;
            send('done', [n, text || 'error']);
        }
        return 'ok';
    };

    new QWebChannel(qt.webChannelTransport, function (channel) {
        var object = channel.objects.external;
        host = {
            DecodeJScript: function () { object.DecodeJScript.apply(object, arguments); },
            ScriptDone: function (n, error) { object.ScriptDone(n, error); },
            Invoke: function (name, args, resolve) { object.Invoke(name, args, resolve); },
        };
        var pending = queue;
        queue = [];
        pending.forEach(deliver);
    });
})();
