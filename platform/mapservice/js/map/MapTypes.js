// The five map types, in the order of the host's map-type enumeration, each with the
// colours of its offline basemap.
export class GMapType {
    constructor(name, label, style) {
        this._name = name;
        this._label = label;
        this.style = style;
    }
    getName() { return this._label; }
    getUrlArg() { return this._name; }
    key() { return this._name; }
    getMinimumResolution() { return 0; }
    getMaximumResolution() { return 19; }
}

// Names as the map-type buttons show them and screen readers read them, the same as the
// application's map-type tabs.
export const G_NORMAL_MAP = new GMapType('normal', 'Çizgisel',
    { water: '#aad3df', land: '#f2efe9', border: '#9e9aa6', borderWidth: 1 });
export const G_SATELLITE_MAP = new GMapType('satellite', 'Uydu',
    { water: '#0e2a47', land: '#4b5a36', border: null, borderWidth: 0 });
export const G_HYBRID_MAP = new GMapType('hybrid', 'Karma',
    { water: '#0e2a47', land: '#4b5a36', border: '#f6f1c9', borderWidth: 1.2 });
export const G_PHYSICAL_MAP = new GMapType('physical', 'Arsa',
    { water: '#9fc4e7', land: '#dfe6c8', border: '#8c8c7a', borderWidth: 0.8 });
export const G_SATELLITE_3D_MAP = new GMapType('satellite_3d', '3 Boyut',
    { water: '#0e2a47', land: '#4b5a36', border: null, borderWidth: 0 });

export const G_DEFAULT_MAP_TYPES = [G_NORMAL_MAP, G_SATELLITE_MAP, G_HYBRID_MAP];
export const ALL_MAP_TYPES = [G_NORMAL_MAP, G_SATELLITE_MAP, G_HYBRID_MAP, G_PHYSICAL_MAP, G_SATELLITE_3D_MAP];
