// The street view figure: a draggable marker whose arrow follows the panorama's heading,
// the street view client that finds the panorama nearest to where it is dropped, and
// the bubble that shows the panorama. The page build fills in the @…@ values.
var svmarker;
var svclient;
var lastMarkerLocation;
var panorama;

function svImage(name) {
    var config = window.__kolvetraConfig || {};
    return (config.base || '/') + 'mapfiles/cb/' + name;
}

function openPanoramaBubble() {
    var contentNode = document.createElement('div');
    contentNode.style.textAlign = 'center';
    contentNode.style.width = '@BigWindowWidth@px';
    contentNode.style.height = '@BigWindowHeight@px';
    contentNode.innerHTML = "@BigWindowText@";
    var smallNode = document.createElement('div');
    smallNode.id = 'pano';
    smallNode.style.width = '@SmallWindowWidth@px';
    smallNode.style.height = '@SmallWindowHeight@px';
    svmarker.openInfoWindow(smallNode, {maxContent: contentNode, maxTitle: "@BigWindowTitle@"});
    panorama = new GStreetviewPanorama(smallNode);
    panorama.setLocationAndPOV(svmarker.getLatLng(), null);
    GEvent.addListener(panorama, "newpano", onNewLocation);
    GEvent.addListener(panorama, "yawchanged", function (newy) {
        onYawChange(newy);
        external.DecodeJScript('streetview', 'yawchanged', newy, '', '', '');
    });
    GEvent.addListener(panorama, "pitchchanged", function (newp) {
        external.DecodeJScript('streetview', 'pitchchanged', newp, '', '', '');
    });
    GEvent.addListener(panorama, "zoomchanged", function (newz) {
        external.DecodeJScript('streetview', 'zoomchanged', newz, '', '', '');
    });
    GEvent.addListener(panorama, "error", onPanoramaError);
    // The two listeners belong to this bubble: they go with it, so that reopening the
    // bubble does not pile them up.
    var iw = map.getInfoWindow();
    var maximized = GEvent.addListener(iw, "maximizeend", function () {
        if (!panorama) return;
        panorama.setContainer(contentNode);
        window.setTimeout(function () { if (panorama) panorama.checkResize(); }, 5);
    });
    var closing = GEvent.addListener(svmarker, "infowindowbeforeclose", function () {
        GEvent.removeListener(maximized);
        GEvent.removeListener(closing);
        if (panorama) panorama.remove();
        panorama = null;
    });
}

// The arrow image of a heading: 16 images of 22.5 degrees each.
function svArrowNumber(newYaw) {
    var yaw = Number(newYaw);
    if (yaw < 0) yaw += 360;
    return ((Math.round(yaw / 22.5) % 16) + 16) % 16;
}

function onYawChange(newYaw) {
    var image = svImage("man_arrow-" + svArrowNumber(newYaw) + ".png");
    svmarker.setImage(image);
}

function onNewLocation(lat, lng) {
    var latlng = lat && lat.lat ? lat : new GLatLng(lat, lng);
    svmarker.setLatLng(latlng);
}

function onDragEnd() {
    var latlng = svmarker.getLatLng();
    external.DecodeJScript('streetview', 'dragend', latlng.lat(), latlng.lng(), '', '');
    if (panorama) {
        svclient.getNearestPanorama(latlng, onResponse);
    } else {
        lastMarkerLocation = latlng;
    }
}

function onResponse(response) {
    if (!response || response.code != 200) {
        svmarker.setLatLng(lastMarkerLocation);
        external.DecodeJScript('streetview', 'error', '600', '', '', '');
        return;
    }
    var latlng = response.location.latlng;
    svmarker.setLatLng(latlng);
    lastMarkerLocation = latlng;
    openPanoramaBubble();
}

function onPanoramaError(errorCode) {
    svmarker.closeInfoWindow();
    if (errorCode == 603 || errorCode == 600) {
        external.DecodeJScript('streetview', 'error', errorCode, '', '', '');
    }
}

svclient = new GStreetviewClient();
(function () {
    var icon = new GIcon(G_DEFAULT_ICON);
    icon.image = svImage("man_arrow-0.png");
    icon.transparent = svImage("man-pick.png");
    icon.imageMap = [26, 13, 30, 14, 32, 28, 27, 28, 28, 36, 18, 35, 18, 27, 16, 26, 16, 20, 16, 14, 19, 13, 22, 8];
    icon.iconSize = new GSize(49, 52);
    icon.iconAnchor = new GPoint(25, 35);
    icon.infoWindowAnchor = new GPoint(25, 5);
    svmarker = new GMarker(new GLatLng(45.511889, -122.675578), {icon: icon, draggable: true});
    lastMarkerLocation = svmarker.getLatLng();
    GEvent.addListener(svmarker, "dragend", onDragEnd);
    GEvent.addListener(svmarker, "click", openPanoramaBubble);
})();
