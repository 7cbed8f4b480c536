// The page's geocoder against a recorded map service: the addresses it asks for, reverse
// geocoding of a point, and services that fail or answer garbage.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { GLatLng } from '../../../platform/mapservice/js/core/GLatLng.js';
import { GClientGeocoder } from '../../../platform/mapservice/js/services/GClientGeocoder.js';

const konya = {
    name: 'Konya', Status: { code: 200, request: 'geocode' },
    Placemark: [{ address: 'Konya, Türkiye', AddressDetails: { Accuracy: 4, Country: { CountryNameCode: 'TR' } },
        Point: { coordinates: [32.48, 37.87, 0] } }],
    lat: 37.87, lng: 32.48,
};

let requests, reply;
beforeEach(() => {
    requests = [];
    reply = () => Promise.resolve({ ok: true, json: () => Promise.resolve(konya) });
    globalThis.window = globalThis;
    globalThis.__kolvetraConfig = { base: 'http://127.0.0.1:9/' };
    globalThis.fetch = url => { requests.push(url); return reply(); };
});

const locations = (g, q) => new Promise(resolve => g.getLocations(q, resolve));
const latLng = (g, q) => new Promise(resolve => g.getLatLng(q, resolve));

test('getLocations asks the service for a text or a point and hands on its placemarks', async () => {
    const g = new GClientGeocoder();
    g.setBaseCountryCode('TR');
    assert.equal(await locations(g, 'Ereğli "Konya" & Türkiye'), konya);
    assert.equal(requests[0], 'http://127.0.0.1:9/geocode?q=Ere%C4%9Fli%20%22Konya%22%20%26%20T%C3%BCrkiye&country=TR');
    assert.equal(await locations(g, new GLatLng(37.87, 32.48)), konya);
    assert.equal(requests[1], 'http://127.0.0.1:9/geocode/reverse?lat=37.87&lng=32.48');
});

test('getLocations reports a server error for failures and garbage', async () => {
    const g = new GClientGeocoder();
    const answers = [
        () => Promise.reject(new TypeError('refused')),
        () => Promise.resolve({ ok: false, json: () => Promise.reject(new SyntaxError('html')) }),
        () => Promise.resolve({ ok: true, json: () => Promise.resolve({ what: 'ever' }) }),
        () => Promise.resolve({ ok: true, json: () => Promise.resolve(null) }),
    ];
    for (const a of answers) {
        reply = a;
        const r = await locations(g, 'Konya');
        assert.equal(r.Status.code, 500);
        assert.deepEqual(r.Placemark, []);
        assert.equal(r.name, 'Konya');
    }
});

test('getLatLng answers coordinates itself and addresses through the service', async () => {
    const g = new GClientGeocoder();
    const p = await latLng(g, ' 37.5 , 32.25 ');
    assert.deepEqual([p.lat(), p.lng()], [37.5, 32.25]);
    assert.equal(requests.length, 0);
    const k = await latLng(g, 'Konya');
    assert.deepEqual([k.lat(), k.lng()], [37.87, 32.48]);
    reply = () => Promise.reject(new TypeError('refused'));
    assert.equal(await latLng(g, 'Konya'), null);
});
