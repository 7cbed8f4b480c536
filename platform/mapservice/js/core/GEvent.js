// The page API's event registry: listeners on any object, by event name, called in the
// order they were added. A throwing listener does not stop the others.
// A source's listeners are kept by name as the listener itself while it is the only one
// and as a list once there are more: thousands of markers with a few listeners each then
// hold no list at all.
const registry = new WeakMap();

function held(source, name) {
    const byName = registry.get(source);
    return byName ? byName.get(name) : undefined;
}

// The listeners of `name` on `source`, as a list the caller may keep (a copy), or null.
function listenersOf(source, name) {
    const h = held(source, name);
    if (!h) return null;
    return Array.isArray(h) ? h.slice() : [h];
}

export const GEvent = {
    addListener(source, name, handler) {
        const listener = { source, name, handler, removed: false };
        let byName = registry.get(source);
        if (!byName) {
            byName = new Map();
            registry.set(source, byName);
        }
        const h = byName.get(name);
        if (!h) byName.set(name, listener);
        else if (Array.isArray(h)) h.push(listener);
        else byName.set(name, [h, listener]);
        return listener;
    },

    addDomListener(element, name, handler) {
        element.addEventListener(name, handler);
        return { element, name, handler, dom: true };
    },

    removeListener(listener) {
        if (!listener) return;
        if (listener.dom) {
            listener.element.removeEventListener(listener.name, listener.handler);
            return;
        }
        listener.removed = true;
        const byName = registry.get(listener.source);
        const h = byName && byName.get(listener.name);
        if (h === listener) {
            byName.delete(listener.name);
        } else if (Array.isArray(h)) {
            const at = h.indexOf(listener);
            if (at >= 0) h.splice(at, 1);
        }
    },

    clearListeners(source, name) {
        const byName = registry.get(source);
        if (byName) byName.delete(name);
    },

    clearInstanceListeners(source) {
        registry.delete(source);
    },

    hasListeners(source, name) {
        const h = held(source, name);
        return !!h && (!Array.isArray(h) || h.length > 0);
    },

    trigger(source, name, ...args) {
        const list = listenersOf(source, name);
        if (!list) return;
        for (const listener of list) {
            if (listener.removed) continue;
            try {
                listener.handler.apply(source, args);
            } catch (e) {
                setTimeout(() => { throw e; }, 0);
            }
        }
    },

    bind(source, name, object, method) {
        return GEvent.addListener(source, name, (...args) => method.apply(object, args));
    },

    callback(object, method) {
        return (...args) => method.apply(object, args);
    },
};
