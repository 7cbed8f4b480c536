// Helpers of the page's route directions: draggable copies of a direction's markers that
// ask for the route again when dragged, the report of a loaded route to the host, and
// hiding, showing and removing the markers.
var directiondiv = document.getElementById("travel");

function DirectionsAddOverlay(directionname, dNewMarkers, dLatLngs, dIcons, optavoidhighways) {
    var i;
    for (i = 0; i < dNewMarkers.length; i++) if (dNewMarkers[i]) map.removeOverlay(dNewMarkers[i]);
    dNewMarkers.length = 0;
    var reroute = function () {
        var points = [];
        for (var k = 0; k < dNewMarkers.length; k++) points.push(dNewMarkers[k].getLatLng());
        directionname.loadFromWaypoints(points, {travelMode: G_TRAVEL_MODE_DRIVING,
            avoidHighways: optavoidhighways, preserveViewport: true, getSteps: true});
    };
    var count = directionname.getNumRoutes();
    for (i = 0; i <= count; i++) {
        var own = directionname.getMarker(i);
        if (!own) continue;
        dLatLngs[i] = own.getLatLng();
        dIcons[i] = own.getIcon();
        var marker = new GMarker(dLatLngs[i], {icon: dIcons[i], draggable: true, title: "Draggable"});
        dNewMarkers[i] = marker;
        map.addOverlay(marker);
        GEvent.addListener(marker, "dragend", reroute);
        GEvent.addListener(marker, "click", (function (o) {
            return function () { GEvent.trigger(o, "click"); };
        })(own));
        // The draggable copy stands in for the direction's own marker.
        map.removeOverlay(own);
    }
}

function DirectionsLoad(directionname, sdname) {
    if (!directionname) return;
    external.DecodeJScript(sdname, 'upgradingdirection', '1', '', '', '');
    var count = directionname.getNumRoutes();
    for (var i = 0; i < count; i++) {
        var route = directionname.getRoute(i);
        var start = route.getStartGeocode();
        external.DecodeJScript(sdname, 'addwaypoint', DirectionsGeocodePoint(start),
            start.address, route.getDistance().html, route.getDuration().html);
        for (var j = 0; j < route.getNumSteps(); j++) {
            var step = route.getStep(j);
            external.DecodeJScript(sdname, 'addstep',
                step && step.getLatLng() ? step.getLatLng().toUrlValue(15) : '',
                step ? step.getDescriptionHtml() : '',
                step && step.getDistance() ? step.getDistance().html : '', '');
        }
        if (i === count - 1) {
            var end = route.getEndGeocode();
            external.DecodeJScript(sdname, 'addwaypoint', route.getEndLatLng().toUrlValue(15),
                end.address, '', '');
        }
    }
    external.DecodeJScript(sdname, 'upgradingdirection', '0', '', '', '');
}

// The "lat,lng" text of a geocode's point.
function DirectionsGeocodePoint(geocode) {
    var c = geocode.Point.coordinates;
    return new GLatLng(c[1], c[0]).toUrlValue(15);
}

function DirectionsChangeMarker(directionname, show) {
    if (!directionname || !directionname.getNumRoutes()) return;
    for (var i = 0; i <= directionname.getNumRoutes(); i++) {
        var marker = directionname.getMarker(i);
        if (!marker) continue;
        if (show == 0) marker.hide();
        else marker.show();
    }
}

function DirectionsRemoveMarkers(dNewMarkers) {
    for (var i = 0; i < dNewMarkers.length; i++) if (dNewMarkers[i]) map.removeOverlay(dNewMarkers[i]);
}
