// A small, forgiving XML reader for the documents GGeoXml draws: elements with their
// local names (namespace prefixes dropped), attributes and text, comments, processing
// instructions and CDATA. No DTDs, no external entities: only the five named entities and
// character references are expanded.
const named = { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" };

export function decodeEntities(text) {
    return text.replace(/&(#x[0-9a-fA-F]+|#\d+|[a-zA-Z]+);/g, (whole, ref) => {
        if (ref[0] === '#') {
            const code = ref[1] === 'x' ? parseInt(ref.slice(2), 16) : parseInt(ref.slice(1), 10);
            return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : whole;
        }
        return Object.prototype.hasOwnProperty.call(named, ref) ? named[ref] : whole;
    });
}

function localName(name) {
    const colon = name.indexOf(':');
    return colon < 0 ? name : name.slice(colon + 1);
}

// Returns the root element { name, attrs, children, text } or null when there is none.
export function parseXml(source) {
    const text = String(source);
    const root = { name: '#document', attrs: {}, children: [], text: '' };
    const stack = [root];
    const tag = /<(\/?)([A-Za-z_][\w.:-]*)((?:\s+[^\s=/>]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*(\/?)>/y;
    const attr = /([^\s=/>]+)\s*=\s*(?:"([^"]*)"|'([^']*)')/g;
    let i = 0;
    while (i < text.length) {
        const lt = text.indexOf('<', i);
        const top = stack[stack.length - 1];
        if (lt < 0) { top.text += decodeEntities(text.slice(i)); break; }
        if (lt > i) top.text += decodeEntities(text.slice(i, lt));
        if (text.startsWith('<!--', lt)) { const end = text.indexOf('-->', lt + 4); i = end < 0 ? text.length : end + 3; continue; }
        if (text.startsWith('<![CDATA[', lt)) {
            const end = text.indexOf(']]>', lt + 9);
            top.text += text.slice(lt + 9, end < 0 ? text.length : end);
            i = end < 0 ? text.length : end + 3;
            continue;
        }
        if (text.startsWith('<?', lt) || text.startsWith('<!', lt)) { const end = text.indexOf('>', lt); i = end < 0 ? text.length : end + 1; continue; }
        tag.lastIndex = lt;
        const m = tag.exec(text);
        if (!m) { top.text += '<'; i = lt + 1; continue; }
        i = tag.lastIndex;
        const name = localName(m[2]);
        if (m[1]) {
            // Close the nearest open element of that name; a stray end tag is ignored.
            for (let k = stack.length - 1; k > 0; k--) {
                if (stack[k].name === name) { stack.length = k; break; }
            }
            continue;
        }
        const attrs = {};
        for (const a of m[3].matchAll(attr)) attrs[localName(a[1])] = decodeEntities(a[2] !== undefined ? a[2] : a[3]);
        const element = { name, attrs, children: [], text: '' };
        top.children.push(element);
        if (!m[4]) stack.push(element);
    }
    return root.children.find(c => c.name) || null;
}

// The first child element of that name, or null.
export function child(element, name) {
    return (element && element.children.find(c => c.name === name)) || null;
}

// Every descendant element of that name, in document order.
export function descendants(element, name, out = []) {
    if (!element) return out;
    for (const c of element.children) {
        if (c.name === name) out.push(c);
        descendants(c, name, out);
    }
    return out;
}

// The trimmed text of the first child of that name ('' when absent).
export function childText(element, name) {
    const c = child(element, name);
    return c ? c.text.trim() : '';
}
