#pragma once
// What printing needs of the preview that shows a report.
#include <QByteArray>
#include <QFont>
#include <QString>
class QWidget;
namespace vz::preview {
class PrintSource {
public:
    virtual ~PrintSource() = default;
    virtual int pageCount() = 0;                // records of the page table
    virtual int shownPage() = 0;                // nPage
    virtual QByteArray pageText(int page) = 0;  // TEXT of record `page` as stored (OEM bytes); empty when none
    virtual void returnToShownPage() = 0;       // the page table back on record nPage
    virtual QString tempFolder() = 0;           // cDir
    virtual QString port() = 0;                 // cPort as the caller gave it
    virtual bool spool() = 0;                   // lSpool
    virtual QFont font() = 0;                   // the preview window's font
    virtual QWidget* window() = 0;              // parent of the print dialog
};
}
