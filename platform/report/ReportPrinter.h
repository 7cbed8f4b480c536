// Printing of prepared reports: the pages the printer dialog chose, each at its own paper
// size and orientation, drawn by the same renderer as the preview and the exports.
#pragma once

#include "platform/report/PreparedReport.h"

class PageCache;
class QPrinter;

namespace ReportPrinter {

// Prints `report` on `printer` (set up by the print dialog, or a PDF file printer). A page
// range chosen in the dialog is honoured (any other choice prints every page); copies are left to
// the printer. On failure *error holds a Turkish message.
bool print(QPrinter &printer, const PreparedReport &report, QString *error = nullptr);
// The same from the pages of a file cache, read one at a time.
bool print(QPrinter &printer, const PageCache &cache, QString *error = nullptr);

} // namespace ReportPrinter
