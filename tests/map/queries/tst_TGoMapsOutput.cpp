// Pictures and the page source of the map component on the recording host: the picture of a
// map that is not built yet, the view's picture of a ready one, the picture files by their
// extension, and the HTML source file with its one error message.
#include "map/TGoMaps.h"
#include "tests/support/FakeScriptHost.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class MapOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = new FakeScriptHost;
        maps = std::make_unique<TGoMaps>(nullptr, host);
        maps->resize(320, 200);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { TGoMaps::MapReady = false; }

    QString file(const QString &name) const { return dir.filePath(name); }
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    FakeScriptHost *host = nullptr;
    std::unique_ptr<TGoMaps> maps;
    QTemporaryDir dir;
};

bool outputIsRed(QRgb pixel)
{
    return qAlpha(pixel) > 128 && qRed(pixel) > 128 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

TEST_F(MapOutput, PictureBeforeTheFirstBuildReadsMapNotLoad)
{
    const QImage picture = maps->GetMapScreenshot();
    ASSERT_EQ(picture.size(), QSize(320, 200));
    EXPECT_TRUE(picture.hasAlphaChannel());
    // Red text starting at (10, 10) on a transparent picture, one line of size 14 type.
    QRect red;
    int stray = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (outputIsRed(pixel))
                red |= QRect(x, y, 1, 1);
            else if (qAlpha(pixel) != 0 && qRed(pixel) < qGreen(pixel))
                ++stray; // neither background nor the red type's edge
        }
    EXPECT_EQ(stray, 0);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_GE(red.left(), 10);
    EXPECT_GE(red.top(), 10);
    EXPECT_LT(red.left(), 14);
    EXPECT_LT(red.top(), 20);
    EXPECT_GT(red.width(), 60);  // a line of text, not a dot
    EXPECT_LT(red.height(), 30); // one line
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(319, 199)), 0);
    EXPECT_TRUE(host->statements.isEmpty());
    // Nothing is saved for a map that is not ready.
    EXPECT_FALSE(maps->SaveMapScreenshot(file(QStringLiteral("harita.png"))));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("harita.png"))));
}

TEST_F(MapOutput, ReadyMapGivesTheViewsPictureSavedByExtension)
{
    TGoMaps::MapReady = true;
    QImage view(QSize(320, 200), QImage::Format_RGB32);
    view.fill(QColor(10, 120, 200));
    view.setPixelColor(5, 7, Qt::yellow);
    host->viewPicture = view;
    EXPECT_EQ(maps->GetMapScreenshot(), view);

    const struct
    {
        const char *name;
        QByteArray format;
    } files[] = {
        {"harita.png", "png"}, {"harita.JPG", "jpeg"},
        {"harita.bmp", "bmp"}, {"harita", "bmp"}, // no extension: a bitmap
        {"harita.xyz", "bmp"},                    // an extension we do not write: a bitmap
    };
    for (const auto &f : files) {
        const QString path = file(QLatin1String(f.name));
        ASSERT_TRUE(maps->SaveMapScreenshot(path)) << f.name;
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), f.format) << f.name;
        const QImage back = reader.read();
        EXPECT_EQ(back.size(), view.size()) << f.name;
        if (f.format != "jpeg") {
            EXPECT_EQ(back.pixelColor(5, 7), QColor(Qt::yellow)) << f.name;
        }
    }
    // A file that cannot be written is reported, not passed over.
    EXPECT_FALSE(maps->SaveMapScreenshot(file(QStringLiteral("yok/harita.png"))));

    // A host without a view of its own: the component's own picture, of its size.
    host->viewPicture = QImage();
    EXPECT_EQ(maps->GetMapScreenshot().size(), QSize(320, 200));
}

TEST_F(MapOutput, HtmlSourceFileAndItsFailure)
{
    const QString path = file(QStringLiteral("kaynak.html"));
    host->documentSource = QStringLiteral("<html><body>Konya – Ereğli \"ş\"</body></html>");
    maps->SaveHTMLSourceToFile(path);
    EXPECT_EQ(fileBytes(path), host->documentSource->toUtf8());

    // No document: the error names the failure, and the file is left empty (not the old
    // source).
    host->documentSource.reset();
    try {
        maps->SaveHTMLSourceToFile(path);
        ADD_FAILURE() << "saving without a document did not fail";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Fail to save HTML source.");
    }
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(fileBytes(path).isEmpty());

    // A file that cannot be created fails with the same message.
    host->documentSource = QStringLiteral("<html></html>");
    for (const QString &bad : {file(QStringLiteral("yok/kaynak.html")), dir.path(), QString()}) {
        try {
            maps->SaveHTMLSourceToFile(bad);
            ADD_FAILURE() << "no failure for " << bad.toStdString();
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Fail to save HTML source.");
        }
    }
}

} // namespace
