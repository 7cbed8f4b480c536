// Loading the browser host library. Its symbols are resolved at load time, so that a
// library that does not fit the executable fails here, with a message, instead of at
// the first call into it.
#include "map/TScriptHostLibrary.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <malloc.h>
#include <stdexcept>

namespace {

TScriptHostLibrary::Factory registeredFactory = nullptr;

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

void TScriptHostLibrary::Register(Factory factory)
{
    registeredFactory = factory;
}

bool TScriptHostLibrary::IsRegistered()
{
    return registeredFactory != nullptr;
}

QString TScriptHostLibrary::FileName()
{
    return QStringLiteral(KOLVETRA_MAP_HOST_LIBRARY);
}

QString TScriptHostLibrary::DefaultPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + FileName();
}

void TScriptHostLibrary::Load(const QString &path)
{
    if (!QFileInfo::exists(path))
        fail(QStringLiteral("Harita gösterilemiyor: tarayıcı kitaplığı \"%1\" bulunamadı. "
                            "Program haritasız devam ediyor.")
                 .arg(path));
    QLibrary library(path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    if (!library.load())
        fail(QStringLiteral("Harita gösterilemiyor: tarayıcı kitaplığı \"%1\" yüklenemedi (%2). "
                            "Program haritasız devam ediyor.")
                 .arg(path, library.errorString()));
    if (!registeredFactory)
        fail(QStringLiteral("Harita gösterilemiyor: \"%1\" bir harita tarayıcısı kitaplığı "
                            "değil. Program haritasız devam ediyor.")
                 .arg(path));
}

TScriptHost *TScriptHostLibrary::Create(TGoMaps *component)
{
    SecureEngineEnvironment();
    ReadableByScreenReaders();
    ReuseLargeBlocks();
    if (!registeredFactory)
        Load(DefaultPath());
    return registeredFactory(component);
}

void TScriptHostLibrary::SecureEngineEnvironment()
{
#ifdef NDEBUG
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    QStringList flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    flags.removeIf(
        [](const QString &f) { return f.startsWith(QLatin1String("--remote-debugging")); });
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(QLatin1Char(' ')).toLocal8Bit());
#endif
}

void TScriptHostLibrary::ReadableByScreenReaders()
{
    // The browser engine leaves its pages out of the desktop's accessibility tree on Linux
    // unless asked; it is asked when a screen reader or another client is listening.
    if (QAccessible::isActive())
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

void TScriptHostLibrary::ReuseLargeBlocks()
{
    // Blocks below the limit come from the heap, whose free top is given back to the
    // system only above 256 MiB.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}
