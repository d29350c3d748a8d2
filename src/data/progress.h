#pragma once
// What the table checks, the index rebuilds and the period moves show while
// they work: the progress dialog's text line, its title and its meter, and
// the notices the operator must read while the work goes on. The routines
// show nothing themselves: the progress dialog implements this and shows a
// notice at once, over itself; tests record it.
#include <QString>

namespace vz::data {

// Something the operator must read while a routine goes on (a damaged table
// kept aside, an entry a stopped run could not place) or just before it
// stops (an append the book refused). An alert and an information differ
// only in the box that shows them.
struct Notice {
    enum class Kind { Information, Alert };
    Kind kind = Kind::Information;
    QString text;
    QString title;
    bool operator==(const Notice&) const = default;
};

class Progress {
public:
    virtual ~Progress() = default;
    virtual void setText(const QString& text) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void setTotal(int total) = 0;
    virtual void setPosition(int position) = 0;
    virtual void tell(const Notice& notice) = 0;
};

} // namespace vz::data
