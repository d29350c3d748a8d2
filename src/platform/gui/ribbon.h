#pragma once
// The main window's ribbon (TRibbonBar): tabs, each with groups of large
// buttons placed at given pixel positions inside their group.
#include <QTabWidget>

namespace vz::gui {

class TRBtn;

class TRibbonGroup : public QWidget {
    Q_OBJECT
public:
    TRibbonGroup(QWidget* parent, const QString& caption, int width, int height);

    // A button at (row, left) inside the group, 80 by 86 unless told.
    TRBtn* AddButton(int row, int left, const QString& caption, const QString& bitmapFile,
                     std::function<void()> action = {}, int width = 80, int height = 86);
    const QString& caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

class TRibbonBar : public QTabWidget {
    Q_OBJECT
public:
    TRibbonBar(QWidget* parent, const QStringList& tabs, int height = 160, int topMargin = 25,
               int leftMargin = 1);

    // A group appended on the given tab (1-based), after the groups already there.
    TRibbonGroup* AddGroup(int tab, const QString& caption, int width);

private:
    int topMargin_;
    int leftMargin_;
};

} // namespace vz::gui
