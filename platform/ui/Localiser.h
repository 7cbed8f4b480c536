// Turns the platform's texts Turkish: Qt's own Turkish catalogues from the system's
// translations plus the entries of a localisation file (format in Localiser.md), and the
// Turkish number format. Nothing changes when the file does not exist.
#pragma once

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QTranslator;

namespace Kolvetra::Ui {

class Localiser : public QObject
{
    Q_OBJECT
public:
    // The Windows language id of Turkish (Turkey), the locale the application uses.
    static constexpr int TurkishLanguageId = 1055;

    explicit Localiser(QObject *parent = nullptr);
    ~Localiser() override;

    // "<executable folder>/Ortak/Turkce.ini".
    static QString defaultPath();
    // Parses the localisation file's text into English -> translation entries; malformed
    // lines are skipped one by one.
    static QHash<QString, QString> parse(const QByteArray &text);

    // When iniPath exists: drops an earlier activation, installs Qt's Turkish catalogues
    // and the file's entries (these win over Qt's) and makes the Turkish number format the
    // default. Returns false, changing nothing, when the file does not exist or cannot
    // be read.
    bool activate(const QString &iniPath);
    // Removes the installed translations and gives back the number format of before.
    void deactivate();
    bool isActive() const { return m_active; }
    QString fileName() const { return m_fileName; }

    // Makes a Windows language id the default number format (1055 Turkish, 1033 English
    // (United States), 0 the system's). Returns false for other ids.
    bool setLocale(int languageId);
    int locale() const { return m_languageId; }

    // The file's translation of an English text, or the text itself.
    QString tr(const QString &english) const;

private:
    bool m_active = false;
    QString m_fileName;
    int m_languageId = 0;
    QHash<QString, QString> m_entries;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    QLocale m_localeBefore;
};

} // namespace Kolvetra::Ui
