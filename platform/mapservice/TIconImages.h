// The icon server's images ("/haziriconlar/00.png" … "14.png", "logo.png",
// "/icon/arabul.png", "/icon/bolge.png", "/bolgeler/cubuk.png"), drawn by the service.
#pragma once

#include <QByteArray>
#include <QString>

namespace MapService::TIconImages {

// PNG bytes of the image at `path` below "/kolvetra" (for example "/icon/arabul.png"),
// or empty when there is no such image.
QByteArray image(const QString &path);

} // namespace MapService::TIconImages
