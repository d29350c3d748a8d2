#pragma once
// A progress meter (TMeter): a position out of a total.
#include <QProgressBar>

namespace vz::gui {

class TMeter : public QProgressBar {
    Q_OBJECT
public:
    TMeter(QWidget* parent, const QString& name, int total = 100) : QProgressBar(parent)
    {
        setObjectName(name);
        setRange(0, total);
        setValue(0);
    }

    void SetTotal(int total) { setMaximum(total); }
    int Total() const { return maximum(); }
    void Set(int actual) { setValue(actual); }
    int Actual() const { return value(); }
};

} // namespace vz::gui
