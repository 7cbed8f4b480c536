// The install step builds the local database from store/schema.sql: every table and
// column the application reads exists, with a declared type that yields its field kind.
#include "tests/support/TestPaths.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Declared types are written in upper case because the column test upper-cases what SQLite reports
// before comparing.
struct Column
{
    const char *name;
    const char *type;
};

struct Table
{
    const char *name;
    std::vector<Column> columns;
};

// Built once as a function-local static; its eight tables list their columns in the order the
// schema must declare them, and both the column test and the table-list test read it.
const std::vector<Table> &expectedTables()
{
    static const std::vector<Table> tables = {
        {"noktalar",
         {{"id", "INTEGER"},
          {"iconheight", "INTEGER"},
          {"iconwidth", "INTEGER"},
          {"latitude", "DOUBLE"},
          {"longitude", "DOUBLE"},
          {"show", "BOOLEAN"},
          {"drag", "BOOLEAN"},
          {"hint", "VARCHAR(200)"},
          {"iconcustomimage", "VARCHAR(500)"},
          {"caption", "VARCHAR(200)"},
          {"indexm", "INTEGER"}}},
        {"bolgeler",
         {{"id", "INTEGER"},
          {"tanimi", "VARCHAR(200)"},
          {"renk", "INTEGER"},
          {"saydamlik", "DOUBLE"},
          {"cizgirengi", "INTEGER"},
          {"cizgisaydamlik", "DOUBLE"},
          {"cizgikalinligi", "DOUBLE"},
          {"gorunurluk", "BOOLEAN"},
          {"indexm", "INTEGER"}}},
        {"bolgenoktalar",
         {{"id", "INTEGER"}, {"bolgeid", "INTEGER"}, {"enlem", "DOUBLE"}, {"boylam", "DOUBLE"}}},
        {"yolplanlari",
         {{"id", "INTEGER"},
          {"tanimi", "VARCHAR(200)"},
          {"cizgirengi", "INTEGER"},
          {"cizgikalinligi", "DOUBLE"},
          {"isaretgoster", "BOOLEAN"},
          {"gorunurluk", "BOOLEAN"},
          {"tipi", "SMALLINT"},
          {"indexm", "INTEGER"},
          {"cizgisaydamlik", "DOUBLE"}}},
        {"yolplaninokta",
         {{"id", "INTEGER"}, {"planid", "INTEGER"}, {"noktaid", "INTEGER"}, {"sira", "INTEGER"}}},
        {"baglanti",
         {{"id", "INTEGER"},
          {"tanimi", "VARCHAR(150)"},
          {"prg_firmaadi", "VARCHAR(150)"},
          {"prg_servertipi", "INTEGER"},
          {"srv_server", "VARCHAR(200)"},
          {"srv_database", "VARCHAR(200)"},
          {"srv_username", "VARCHAR(200)"},
          {"srv_password", "VARCHAR(200)"},
          {"srv_port", "INTEGER"},
          {"srv_ozelayar", "VARCHAR(255)"},
          {"srg_sql", "TEXT"},
          {"rapor", "BLOB"},
          {"prg_tanimi", "VARCHAR(200)"}}},
        {"noktarapor",
         {{"id", "INTEGER"},
          {"raporid", "INTEGER"},
          {"parametredegeri", "VARCHAR(200)"},
          {"noktaid", "INTEGER"}}},
        {"bolgerapor",
         {{"id", "INTEGER"},
          {"bolgeid", "INTEGER"},
          {"raporid", "INTEGER"},
          {"parametre", "VARCHAR(100)"}}},
    };
    return tables;
}

// Runs the install step into a scratch folder and opens the result.
class SchemaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The Kolvetra subfolder does not exist in the fresh temporary directory, so the install
        // step has to create it for the file to open.
        dbPath = dir.filePath(QStringLiteral("Kolvetra/kolvetra.db3"));
        ASSERT_EQ(runInstallStep(), 0);
        // A named connection keeps the default one untouched; TearDown closes it and drops this
        // handle before removeDatabase, since Qt warns when a connection is removed while still
        // referenced.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema"));
        db.setDatabaseName(dbPath);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }

    void TearDown() override
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("schema"));
    }

    int runInstallStep()
    {
        // Runs cmake in script mode (-P) with SCHEMA and DB defined; QProcess::execute returns the
        // exit code, or a negative value when the process cannot start or crashes.
        return QProcess::execute(
            QStringLiteral(CMAKE_COMMAND_PATH),
            {QStringLiteral("-DSCHEMA=") + TestPaths::sourceDir()
                 + QStringLiteral("/store/schema.sql"),
             QStringLiteral("-DDB=") + dbPath, QStringLiteral("-P"),
             TestPaths::sourceDir() + QStringLiteral("/cmake/CreateDatabase.cmake")});
    }

    QTemporaryDir dir;
    QString dbPath;
    QSqlDatabase db;
};

TEST_F(SchemaTest, EveryTableHasItsColumnsInDatasetOrder)
{
    for (const Table &table : expectedTables()) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table.name)));
        std::vector<std::pair<std::string, std::string>> actual;
        while (q.next())
            actual.emplace_back(q.value(1).toString().toStdString(),
                                q.value(2).toString().toUpper().toStdString());
        // ASSERT stops here so the loop below never indexes past the shorter list.
        ASSERT_EQ(actual.size(), table.columns.size()) << "table " << table.name;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].first, table.columns[i].name) << "table " << table.name;
            EXPECT_EQ(actual[i].second, table.columns[i].type)
                << table.name << "." << table.columns[i].name;
        }
    }
}

TEST_F(SchemaTest, NoOtherTables)
{
    QSqlQuery q(db);
    // Names starting with sqlite_ are SQLite's own tables, such as sqlite_sequence, which
    // AUTOINCREMENT creates; both lists are sorted before comparing.
    ASSERT_TRUE(q.exec(QStringLiteral("select name from sqlite_master where type = 'table' "
                                      "and name not like 'sqlite_%' order by name")));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    QStringList expected;
    for (const Table &table : expectedTables())
        expected << QString::fromLatin1(table.name);
    expected.sort();
    EXPECT_EQ(names, expected);
}

// With a plain integer primary key, SQLite hands out 1 again once the table is empty; a larger id
// after the delete shows the ids never go back.
TEST_F(SchemaTest, DatabaseAssignsIdsThatAreNeverReused)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("insert into noktalar (caption) values ('a')")));
    const qlonglong first = q.lastInsertId().toLongLong();
    ASSERT_TRUE(q.exec(QStringLiteral("delete from noktalar")));
    ASSERT_TRUE(q.exec(QStringLiteral("insert into noktalar (caption) values ('b')")));
    EXPECT_GT(q.lastInsertId().toLongLong(), first);
}

// The step runs again while the connection is open, and the row inserted beforehand must still be
// there, so an existing file is not rebuilt.
TEST_F(SchemaTest, InstallStepKeepsAnExistingDatabase)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("insert into bolgeler (tanimi) values ('Merkez')")));
    ASSERT_EQ(runInstallStep(), 0);
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from bolgeler")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

} // namespace
