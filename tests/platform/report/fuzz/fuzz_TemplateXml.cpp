// libFuzzer target of the template reader: any input must give a template or a Turkish
// error, never a crash, a hang or unbounded memory; a template that is read must write
// back and read again to the same template.
#include "platform/report/TemplateXml.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto t = TemplateXml::read(bytes, &error);
    if (!t) {
        if (error.isEmpty())
            abort();
        return 0;
    }
    const QByteArray saved = TemplateXml::write(*t);
    const auto again = TemplateXml::read(saved, &error);
    if (!again || TemplateXml::write(*again) != saved)
        abort();
    return 0;
}
