// Road distances and travel times between the route optimiser's points. The points are
// walked by one path that travels every ordered pair of points exactly once as a leg;
// the path is asked for in requests of at most 24 points (consecutive requests share a
// point), and the legs' values are then moved into the two matrices and reported.
var TPSWayPoints = [];
var travelMode = G_TRAVEL_MODE_DRIVING;
var avoidHighways = false;
var TPSNode = 0;
var TPSMaxNode = 24;
var TPSDistIndex = 0;
var TPSWayStr = [];
var TPSDuration = [];
var TPSDistance = [];
var TPSDurationM = [];
var TPSDistanceM = [];
var TPSDirections = null;
var TPSGeocoder = new GClientGeocoder();

function resetTSPVar() {
    TPSNode = 0;
    TPSDistIndex = 0;
}

function resetTSPWayPoints() {
    TPSWayPoints = [];
    TPSWayStr = [];
}

function resetTSPArray() {
    TPSDuration = [];
    TPSDistance = [];
    TPSDurationM = [];
    TPSDistanceM = [];
}

function TSPMakeLatLng(LatLng) {
    var text = LatLng.toString();
    return text.substring(1, text.length - 1);
}

function TSPAddWayPoint(Lat, Lng) {
    TPSWayPoints.push(TSPMakeLatLng(new GLatLng(Lat, Lng)));
}

function TSPUpdateMatrix() {
    TPSDurationM = [];
    TPSDistanceM = [];
    for (var i = 0; i < TPSWayPoints.length; i++) {
        TPSDurationM.push([]);
        TPSDistanceM.push([]);
        for (var j = 0; j < TPSWayPoints.length; j++) {
            TPSDurationM[i].push(0);
            TPSDistanceM[i].push(0);
        }
    }
}

function TSPGetWayStr(curr) {
    var next = -1;
    for (var i = curr + 1; i < TPSWayPoints.length; i++) {
        if (next < 0) {
            next = i;
            continue;
        }
        TPSWayStr.push(TPSWayPoints[i]);
        TPSWayStr.push(TPSWayPoints[curr]);
    }
    if (next >= 0) {
        TPSWayStr.push(TPSWayPoints[next]);
        TSPGetWayStr(next);
        TPSWayStr.push(TPSWayPoints[curr]);
    }
}

function TSPPrepareDirections() {
    TPSWayStr.push(TPSWayPoints[0]);
    TSPGetWayStr(0);
}

function TPSGetLatLon(address) {
    TPSGeocoder.getLatLng(address, function (point) {
        if (!point)
            external.DecodeJScript('tsp', 'latlng', 0, address, '', '');
        else
            external.DecodeJScript('tsp', 'latlng', 1, address, point.lat(), point.lng());
    });
}

function TSPErrorCode(status) {
    var codes = [[G_GEO_BAD_REQUEST, 2], [G_GEO_SERVER_ERROR, 3], [G_GEO_MISSING_QUERY, 4],
                 [G_GEO_MISSING_ADDRESS, 5], [G_GEO_UNKNOWN_ADDRESS, 6],
                 [G_GEO_UNAVAILABLE_ADDRESS, 7], [G_GEO_UNKNOWN_DIRECTIONS, 8],
                 [G_GEO_BAD_KEY, 9], [G_GEO_TOO_MANY_QUERIES, 10]];
    for (var i = 0; i < codes.length; i++)
        if (codes[i][0] === status) return codes[i][1];
    return 1;
}

function TPSGetDataFromGoogle() {
    if (TPSNode >= TPSWayStr.length) {
        external.DecodeJScript('tsp', 'load', 'finishgoogle', '', '', '');
        return;
    }
    var chunk = TPSWayStr.slice(TPSNode, TPSNode + TPSMaxNode);
    TPSNode += TPSMaxNode;
    // Points are left: the next request starts at this one's last point, so that the leg
    // between them is asked for too.
    if (TPSNode < TPSWayStr.length) TPSNode -= 1;
    TPSDirections = new GDirections(null, directiondiv);
    GEvent.addListener(TPSDirections, 'load', function () {
        for (var i = 0; i < TPSDirections.getNumRoutes(); i++) {
            var route = TPSDirections.getRoute(i);
            // Whole seconds and metres: the host reads the matrices as integers, and the
            // offline estimate answers with fractions.
            TPSDuration.push(Math.round(route.getDuration().seconds));
            TPSDistance.push(Math.round(route.getDistance().meters));
        }
        TPSGetDataFromGoogle();
    });
    GEvent.addListener(TPSDirections, 'error', function () {
        external.DecodeJScript('tsp', 'error', TSPErrorCode(TPSDirections.getStatus().code), '',
                               '', '');
    });
    TPSDirections.loadFromWaypoints(chunk, {getSteps: false, getPolyline: false,
                                            preserveViewport: true, avoidHighways: avoidHighways,
                                            travelMode: travelMode});
}

function TSPGetDataTable(curr, currInd) {
    var next = -1;
    for (var i = curr + 1; i < TPSWayPoints.length; i++) {
        if (next < 0) {
            next = i;
            continue;
        }
        TPSDurationM[curr][i] = TPSDuration[TPSDistIndex];
        TPSDistanceM[curr][i] = TPSDistance[TPSDistIndex++];
        TPSDurationM[i][curr] = TPSDuration[TPSDistIndex];
        TPSDistanceM[i][curr] = TPSDistance[TPSDistIndex++];
    }
    if (next >= 0) {
        TPSDurationM[curr][next] = TPSDuration[TPSDistIndex];
        TPSDistanceM[curr][next] = TPSDistance[TPSDistIndex++];
        TSPGetDataTable(next, currInd + 1);
        TPSDurationM[next][curr] = TPSDuration[TPSDistIndex];
        TPSDistanceM[next][curr] = TPSDistance[TPSDistIndex++];
    }
}

function TPSGetDataFromWB() {
    if (!TPSWayPoints.length) {
        external.DecodeJScript('tsp', 'error', '1000', '', '', '');
        return;
    }
    TPSDistIndex = 0;
    TSPGetDataTable(0, 0);
    for (var i = 0; i < TPSWayPoints.length; i++) {
        for (var j = 0; j < TPSWayPoints.length; j++) {
            external.DecodeJScript('tsp', 'load', 'duration', TPSDurationM[i][j], i, j);
            external.DecodeJScript('tsp', 'load', 'distance', TPSDistanceM[i][j], i, j);
        }
    }
    external.DecodeJScript('tsp', 'load', 'finishwb', '', '', '');
}
