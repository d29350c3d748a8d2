#pragma once
// What the table checks and the index rebuilds show while they work: the
// progress dialog's text line, its title and its meter. The dialog implements
// it; tests record it.
#include <QString>

namespace vz::data {

class Progress {
public:
    virtual ~Progress() = default;
    virtual void setText(const QString& text) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void setTotal(int total) = 0;
    virtual void setPosition(int position) = 0;
};

} // namespace vz::data
