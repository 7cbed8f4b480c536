// Prepares a template: lays its bands out page by page over the named datasets and gives
// a PreparedReport. Page header and footer go on every page, the report title on the first
// before the header, master data once per row, the summary after the last row.
#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportTemplate.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

class PageCache;

class ReportEngine
{
public:
    ReportEngine();

    ReportTemplate &reportTemplate() { return fTemplate; }
    const ReportTemplate &reportTemplate() const { return fTemplate; }
    void setTemplate(const ReportTemplate &tpl) { fTemplate = tpl; }
    // Clears the template, datasets, variables and prepared pages.
    void clear();

    // Makes a dataset known to templates by `name`; the engine does not own it.
    void setDataset(const QString &name, const ReportDataset *dataset);
    void setVariable(const QString &name, const QVariant &value);
    // The number format of values (default: the user's locale).
    void setLocale(const QLocale &locale) { fLocale = locale; }
    // Fixes the moment [Date] and [Time] show (default: the start of each preparation).
    void setNow(const QDateTime &now) { fNow = now; }

    // Lays the template out, discarding earlier prepared pages. On failure the prepared
    // report is empty and *error holds a Turkish message.
    bool prepare(QString *error = nullptr);
    const PreparedReport &prepared() const { return fPrepared; }
    // Lays the template out into the file cache `cache` (emptied first): each page goes to
    // the cache's file as soon as the next one starts, so a long report never holds all its
    // pages in memory; prepared() stays empty. On failure the cache is empty and *error
    // holds a Turkish message.
    bool prepareToCache(PageCache &cache, QString *error = nullptr);

private:
    ReportTemplate fTemplate;
    QHash<QString, const ReportDataset *> fDatasets;
    QHash<QString, QVariant> fVariables;
    QLocale fLocale;
    QDateTime fNow;
    PreparedReport fPrepared;
};
