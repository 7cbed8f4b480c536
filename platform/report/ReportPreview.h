// The preview window of a prepared report: one page at a time with zoom and page
// navigation, printing, saving as PDF, export through the filters and mail.
#pragma once

#include "platform/report/MailSettings.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

#include <QMainWindow>
#include <memory>

class PageCache;
class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class PreviewPageWidget;

class ReportPreview : public QMainWindow
{
    Q_OBJECT
public:
    explicit ReportPreview(const PreparedReport &report, QWidget *parent = nullptr);
    // A preview of the pages of a file cache: only the page shown is read into memory, and
    // printing and the export filters read the pages one at a time.
    explicit ReportPreview(std::shared_ptr<const PageCache> cache, QWidget *parent = nullptr);

    int currentPage() const { return fPage; } // 0-based
    int pageCount() const;
    double zoom() const { return fZoom; }
    QString pageText() const;
    // The page widget (tests grab it; it counts its paints).
    QWidget *pageWidget() const;
    int paintCount() const;

    // Mail settings used by the mail button (kept between uses by the caller); without
    // them the user's own settings are loaded and saved.
    void setMailSettings(MailSettings *settings) { fMail = settings; }

    // The options a template keeps for its preview: the zoom (a fixed one, or the whole page
    // or the page's width fitted to the window, kept fitted as it is resized) and whether
    // the window is shown maximized. Call before showing the window.
    void setOptions(const ReportPreviewOptions &options);
    const ReportPreviewOptions &options() const { return fOptions; }

public slots:
    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(fPage - 1); }
    void nextPage() { showPage(fPage + 1); }
    void lastPage() { showPage(pageCount() - 1); }
    void setZoom(double zoom);
    void print();
    void exportReport();
    void mailReport();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void updateState();
    void fitZoom();

    PreparedReport fReport;
    std::shared_ptr<const PageCache> fCache; // when set, the pages come from here
    PreparedPage fShown;                     // the page read from the cache
    int fPage = 0;
    double fZoom = 1.0;
    MailSettings *fMail = nullptr;
    ReportPreviewOptions fOptions;
    PreviewPageWidget *fPageWidget;
    QScrollArea *fScroll;
    QLabel *fPageLabel;
    QComboBox *fZoomBox;
    QAction *fFirst;
    QAction *fPrevious;
    QAction *fNext;
    QAction *fLast;
};
