#pragma once
// The I/O report printed: its title and summary on the first page, then the
// table with the header row at the top of every page, no row split between
// two pages and texts broken only at their spaces; the page's number at
// the bottom. For a printer and for a PDF alike.

#include "IoReport.h"

class QPagedPaintDevice;

// false when the device could not be painted on.
bool PrintIoReport(const IoReport& report, QPagedPaintDevice& device);
