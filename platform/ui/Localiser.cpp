// The file's entries are served to every tr() in the program by a translator installed
// after Qt's catalogues, so they take precedence; entries ignore the translation context.
#include "platform/ui/Localiser.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringDecoder>
#include <QTranslator>

namespace Kolvetra::Ui {

namespace {

// The lookup uses only the source text and ignores the context, disambiguation and plural count.
// An unknown text yields an empty string, which Qt treats as no translation, so earlier
// translators or the source text are used. The translator reads the Localiser's hash through a
// pointer, so it must be removed before that hash is cleared.
class EntryTranslator final : public QTranslator
{
public:
    explicit EntryTranslator(const QHash<QString, QString> *entries)
        : m_entries(entries)
    {}
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return m_entries->value(QString::fromUtf8(sourceText));
    }
    bool isEmpty() const override { return m_entries->isEmpty(); }

private:
    const QHash<QString, QString> *m_entries;
};

// Turns the escapes of the file format back into characters: \= \\ \n \t; any other
// backslash stays as it is.
QString unescape(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash that ends the text, or that precedes any other character, is copied
        // unchanged. For example, a\=b becomes a=b, while \x stays \x.
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar next = s[i + 1];
            if (next == u'=' || next == u'\\') {
                out += next;
                ++i;
                continue;
            }
            if (next == u'n' || next == u't') {
                out += next == u'n' ? u'\n' : u'\t';
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Position of the first "=" that is not escaped, or -1.
qsizetype separatorOf(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Skipping the character after a backslash stops an escaped equals sign from splitting the
        // line. For a\=b=c the result is 4.
        if (line[i] == u'\\')
            ++i;
        else if (line[i] == u'=')
            return i;
    }
    return -1;
}

} // namespace

Localiser::Localiser(QObject *parent)
    : QObject(parent)
{}

Localiser::~Localiser()
{
    deactivate();
}

QString Localiser::defaultPath()
{
    return QCoreApplication::applicationDirPath() + "/Ortak/Turkce.ini";
}

QHash<QString, QString> Localiser::parse(const QByteArray &text)
{
    QHash<QString, QString> entries;
    QByteArrayView rest(text);
    // A UTF-8 byte-order mark at the start is dropped.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView raw = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);

        // Each line is decoded with a fresh decoder, so a line with invalid UTF-8 is skipped by
        // itself and its error does not carry over to the next line.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder.decode(raw);
        if (decoder.hasError())
            continue;
        const QString line = decoded.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')
            || (line.startsWith(u'[') && line.endsWith(u']')))
            continue;
        const qsizetype eq = separatorOf(line);
        if (eq < 0)
            continue;
        // Key and value are trimmed before unescaping, which also removes a trailing carriage
        // return. Lines whose key or value ends up empty are dropped, and a later duplicate key
        // replaces the earlier one.
        const QString key = unescape(QStringView(line).first(eq).trimmed());
        const QString value = unescape(QStringView(line).sliced(eq + 1).trimmed());
        if (key.isEmpty() || value.isEmpty())
            continue;
        entries.insert(key, value);
    }
    return entries;
}

bool Localiser::activate(const QString &iniPath)
{
    QFile file(iniPath);
    if (!QFileInfo(iniPath).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // The file is read before deactivate, so a path that cannot be opened leaves the current
    // translation active.
    const QByteArray text = file.readAll();
    deactivate();

    m_entries = parse(text);
    m_fileName = iniPath;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : {"qtbase_tr", "qtmultimedia_tr", "qtwebengine_tr"}) {
        auto translator = std::make_unique<QTranslator>();
        // Only catalogues that load and install are kept, so deactivate removes exactly what was
        // installed.
        if (translator->load(QString::fromLatin1(catalogue), dir)
            && QCoreApplication::installTranslator(translator.get()))
            m_translators.push_back(std::move(translator));
    }
    auto own = std::make_unique<EntryTranslator>(&m_entries);
    if (QCoreApplication::installTranslator(own.get()))
        m_translators.push_back(std::move(own));

    // The locale is captured after deactivate has restored the earlier default, so this is the
    // default from before any activation.
    m_localeBefore = QLocale();
    m_active = true;
    setLocale(TurkishLanguageId);
    return true;
}

void Localiser::deactivate()
{
    // Nothing happens when inactive, so the destructor and repeated calls have no effect.
    if (!m_active)
        return;
    // Translators are removed before the entries are cleared, because EntryTranslator reads
    // m_entries.
    for (auto &t : m_translators)
        QCoreApplication::removeTranslator(t.get());
    m_translators.clear();
    m_entries.clear();
    m_fileName.clear();
    QLocale::setDefault(m_localeBefore);
    m_languageId = 0;
    m_active = false;
}

bool Localiser::setLocale(int languageId)
{
    // Only three ids are accepted: 1033 selects English (United States) and 0 selects the system
    // locale. Any other id returns false and leaves both the default locale and m_languageId
    // unchanged.
    switch (languageId) {
    case TurkishLanguageId:
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        break;
    case 1033:
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        break;
    case 0:
        QLocale::setDefault(QLocale::system());
        break;
    default:
        return false;
    }
    m_languageId = languageId;
    return true;
}

QString Localiser::tr(const QString &english) const
{
    // Unlike EntryTranslator, this falls back to the English text itself when there is no entry.
    return m_entries.value(english, english);
}

} // namespace Kolvetra::Ui

#include "moc_Localiser.cpp"
