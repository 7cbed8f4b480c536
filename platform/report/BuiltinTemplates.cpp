// Access to the template resources compiled into this library.
#include "platform/report/BuiltinTemplates.h"

#include "platform/report/TemplateXml.h"

#include <QFile>

// The static local's initialiser runs only once, even with concurrent callers, so the resource is
// registered before the first read.
static void initResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(templates);
        return true;
    }();
    Q_UNUSED(done);
}

namespace BuiltinTemplates {

QStringList names()
{
    return {QStringLiteral("Ekran"), QStringLiteral("NoktaBilgileri"), QStringLiteral("Bolge"),
            QStringLiteral("YolPlani")};
}

QByteArray bytes(const QString &name)
{
    initResources();
    // Only the four listed names can reach the resource path.
    if (!names().contains(name))
        return {};
    QFile file(QStringLiteral(":/report/templates/%1.xml").arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<ReportTemplate> load(const QString &name, QString *error)
{
    const QByteArray data = bytes(name);
    // An unreadable resource also yields empty bytes, so it is reported as an unknown template.
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("Bilinmeyen hazır rapor şablonu \"%1\".").arg(name);
        return std::nullopt;
    }
    return TemplateXml::read(data, error);
}

} // namespace BuiltinTemplates
