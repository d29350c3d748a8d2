#pragma once
// A preview to print from, without a window: its pages are texts in memory
// and it records which pages printing read and whether it was put back on
// the page shown.
#include "preview/print_source.h"

#include <QWidget>

#include <vector>

namespace vz::test {

class FakePrintSource : public preview::PrintSource {
public:
    std::vector<QByteArray> pages; // page n is pages[n - 1]
    int shown = 1;
    QString folder;                // the temporary folder, ending with "/"
    QString cPort;
    bool lSpool = true;
    QWidget* parent = nullptr;

    std::vector<int> read;         // the pages whose text was read, in order
    int returnedToShown = 0;

    int pageCount() override { return static_cast<int>(pages.size()); }
    int shownPage() override { return shown; }
    QByteArray pageText(int page) override
    {
        read.push_back(page);
        return page >= 1 && page <= pageCount() ? pages[static_cast<std::size_t>(page - 1)] : QByteArray();
    }
    void returnToShownPage() override { ++returnedToShown; }
    QString tempFolder() override { return folder; }
    QString port() override { return cPort; }
    bool spool() override { return lSpool; }
    QFont font() override { return QFont(); }
    QWidget* window() override { return parent; }
};

} // namespace vz::test
