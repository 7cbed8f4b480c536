// The country name table: Turkish name, English name and code. Names the gazetteer's
// data does not carry itself.
#include "platform/geoservices/TCountryNames.h"

#include "platform/geoservices/TGeoText.h"

#include <QHash>

namespace GeoServices {

namespace {

// Builds two lookup tables, once and on first use, from a fixed list of countries. One maps the
// folded form of each code, Turkish name, English name and optional other form to the code. The
// other maps the code to its Turkish name. countryCodeForName folds its argument the same way
// before looking it up, so any difference that foldName removes does not matter.
// countryNameTurkish upper-cases the code instead, and when the table has no such code it returns
// that upper-cased code. Both functions read through tables(), which holds the only instance.
struct Country
{
    // Kept exactly as written and used unfolded as the key of turkishByCode, so an entry must be
    // upper case for countryNameTurkish's upper-cased lookup to find it.
    const char *code;
    const char *turkish;
    const char *english;
    const char *other; // another common form, or nullptr
};

// When two strings fold to the same key, QHash::insert keeps whichever entry comes later in this
// list. Names that are the same in both languages, such as "Libya", insert the same key twice with
// the same code.
constexpr Country countries[] = {
    {"TR", "Türkiye", "Turkey", "Türkiye Cumhuriyeti"},
    {"CY", "Kıbrıs", "Cyprus", nullptr},
    {"GR", "Yunanistan", "Greece", nullptr},
    {"BG", "Bulgaristan", "Bulgaria", nullptr},
    {"GE", "Gürcistan", "Georgia", nullptr},
    {"AM", "Ermenistan", "Armenia", nullptr},
    {"AZ", "Azerbaycan", "Azerbaijan", nullptr},
    {"IR", "İran", "Iran", nullptr},
    {"IQ", "Irak", "Iraq", nullptr},
    {"SY", "Suriye", "Syria", nullptr},
    {"LB", "Lübnan", "Lebanon", nullptr},
    {"IL", "İsrail", "Israel", nullptr},
    {"JO", "Ürdün", "Jordan", nullptr},
    {"SA", "Suudi Arabistan", "Saudi Arabia", nullptr},
    {"EG", "Mısır", "Egypt", nullptr},
    {"LY", "Libya", "Libya", nullptr},
    {"TN", "Tunus", "Tunisia", nullptr},
    {"DZ", "Cezayir", "Algeria", nullptr},
    {"MA", "Fas", "Morocco", nullptr},
    {"DE", "Almanya", "Germany", "Deutschland"},
    {"FR", "Fransa", "France", nullptr},
    {"GB", "Birleşik Krallık", "United Kingdom", "İngiltere"},
    {"IE", "İrlanda", "Ireland", nullptr},
    {"NL", "Hollanda", "Netherlands", nullptr},
    {"BE", "Belçika", "Belgium", nullptr},
    {"LU", "Lüksemburg", "Luxembourg", nullptr},
    {"CH", "İsviçre", "Switzerland", nullptr},
    {"AT", "Avusturya", "Austria", nullptr},
    {"IT", "İtalya", "Italy", nullptr},
    {"ES", "İspanya", "Spain", nullptr},
    {"PT", "Portekiz", "Portugal", nullptr},
    {"DK", "Danimarka", "Denmark", nullptr},
    {"SE", "İsveç", "Sweden", nullptr},
    {"NO", "Norveç", "Norway", nullptr},
    {"FI", "Finlandiya", "Finland", nullptr},
    {"IS", "İzlanda", "Iceland", nullptr},
    {"PL", "Polonya", "Poland", nullptr},
    {"CZ", "Çekya", "Czechia", "Czech Republic"},
    {"SK", "Slovakya", "Slovakia", nullptr},
    {"HU", "Macaristan", "Hungary", nullptr},
    {"RO", "Romanya", "Romania", nullptr},
    {"MD", "Moldova", "Moldova", nullptr},
    {"UA", "Ukrayna", "Ukraine", nullptr},
    {"BY", "Belarus", "Belarus", nullptr},
    {"RU", "Rusya", "Russia", "Rusya Federasyonu"},
    {"RS", "Sırbistan", "Serbia", nullptr},
    {"HR", "Hırvatistan", "Croatia", nullptr},
    {"SI", "Slovenya", "Slovenia", nullptr},
    {"BA", "Bosna-Hersek", "Bosnia and Herzegovina", "Bosna Hersek"},
    {"ME", "Karadağ", "Montenegro", nullptr},
    {"MK", "Kuzey Makedonya", "North Macedonia", "Makedonya"},
    {"AL", "Arnavutluk", "Albania", nullptr},
    {"XK", "Kosova", "Kosovo", nullptr},
    {"LT", "Litvanya", "Lithuania", nullptr},
    {"LV", "Letonya", "Latvia", nullptr},
    {"EE", "Estonya", "Estonia", nullptr},
    {"KZ", "Kazakistan", "Kazakhstan", nullptr},
    {"UZ", "Özbekistan", "Uzbekistan", nullptr},
    {"TM", "Türkmenistan", "Turkmenistan", nullptr},
    {"KG", "Kırgızistan", "Kyrgyzstan", nullptr},
    {"TJ", "Tacikistan", "Tajikistan", nullptr},
    {"AF", "Afganistan", "Afghanistan", nullptr},
    {"PK", "Pakistan", "Pakistan", nullptr},
    {"IN", "Hindistan", "India", nullptr},
    {"CN", "Çin", "China", nullptr},
    {"JP", "Japonya", "Japan", nullptr},
    {"KR", "Güney Kore", "South Korea", nullptr},
    {"ID", "Endonezya", "Indonesia", nullptr},
    {"AE", "Birleşik Arap Emirlikleri", "United Arab Emirates", nullptr},
    {"QA", "Katar", "Qatar", nullptr},
    {"KW", "Kuveyt", "Kuwait", nullptr},
    {"US", "Amerika Birleşik Devletleri", "United States", "ABD"},
    {"CA", "Kanada", "Canada", nullptr},
    {"MX", "Meksika", "Mexico", nullptr},
    {"BR", "Brezilya", "Brazil", nullptr},
    {"AR", "Arjantin", "Argentina", nullptr},
    {"AU", "Avustralya", "Australia", nullptr},
    {"ZA", "Güney Afrika", "South Africa", nullptr},
};

struct Tables
{
    // Keys are folded text from all name forms and the code. Values are the code as written in the
    // list.
    QHash<QString, QString> codeByName;
    QHash<QString, QString> turkishByCode;

    Tables()
    {
        for (const Country &c : countries) {
            const QString code = QString::fromLatin1(c.code);
            // The code is a key too, folded like the names, so a code given in place of a name
            // resolves through the same lookup.
            codeByName.insert(foldName(QString::fromLatin1(c.code)), code);
            codeByName.insert(foldName(QString::fromUtf8(c.turkish)), code);
            codeByName.insert(foldName(QString::fromUtf8(c.english)), code);
            if (c.other)
                codeByName.insert(foldName(QString::fromUtf8(c.other)), code);
            // Keyed by the raw code rather than a folded one, which is why countryNameTurkish
            // upper-cases its argument instead of folding it.
            turkishByCode.insert(code, QString::fromUtf8(c.turkish));
        }
    }
};

const Tables &tables()
{
    // A function-local static is built on the first call, and the language runs its construction
    // only once even when several threads make that first call together.
    static const Tables instance;
    return instance;
}

} // namespace

QString countryCodeForName(QStringView name)
{
    // An unknown name yields QHash's default value, an empty string, which the header documents as
    // the answer for an unknown name.
    return tables().codeByName.value(foldName(name));
}

QString countryNameTurkish(QStringView code)
{
    const QString upper = code.toString().toUpper();
    // The fallback argument returns an unknown code upper-cased: "xx" gives "XX", while "tr" finds
    // "TR" and gives "Türkiye".
    return tables().turkishByCode.value(upper, upper);
}

} // namespace GeoServices
