// The page API's event registry: listeners on any object, by event name, called in the
// order they were added. A throwing listener does not stop the others.
const registry = new WeakMap();

function listenersOf(source, name, create) {
    let byName = registry.get(source);
    if (!byName) {
        if (!create) return null;
        byName = new Map();
        registry.set(source, byName);
    }
    let list = byName.get(name);
    if (!list && create) {
        list = [];
        byName.set(name, list);
    }
    return list || null;
}

export const GEvent = {
    addListener(source, name, handler) {
        const listener = { source, name, handler, removed: false };
        listenersOf(source, name, true).push(listener);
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
        const list = listenersOf(listener.source, listener.name, false);
        if (!list) return;
        const at = list.indexOf(listener);
        if (at >= 0) list.splice(at, 1);
        listener.removed = true;
    },

    clearListeners(source, name) {
        const byName = registry.get(source);
        if (byName) byName.delete(name);
    },

    clearInstanceListeners(source) {
        registry.delete(source);
    },

    hasListeners(source, name) {
        const list = listenersOf(source, name, false);
        return !!list && list.length > 0;
    },

    trigger(source, name, ...args) {
        const list = listenersOf(source, name, false);
        if (!list) return;
        for (const listener of list.slice()) {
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
