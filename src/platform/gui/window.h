#pragma once
// The main window (TWindow): a background brush, a ribbon at the top, a message
// bar at the bottom and a check that may refuse every way of closing it.
#include <QMainWindow>
#include <functional>

namespace vz::gui {

class TMsgBar;
class TRibbonBar;

class TWindow : public QMainWindow {
    Q_OBJECT
public:
    TWindow(const QString& title, const QBrush& background, const QString& name = "OWND");

    // Created on the window; the window owns them.
    TRibbonBar* setRibbon(TRibbonBar* ribbon);
    TMsgBar* setMsgBar(TMsgBar* bar);
    TRibbonBar* ribbon() const { return ribbon_; }
    TMsgBar* msgBar() const { return msgBar_; }
    // The area below the ribbon, where pictures and features draw.
    QWidget* client() const { return client_; }

    // Shows the window (maximized when asked) and runs events until it has
    // closed; valid is asked before every close.
    void Activate(bool maximized, std::function<bool()> valid = {});
    // Closes the window through the closing check.
    void End() { close(); }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* client_;
    TRibbonBar* ribbon_ = nullptr;
    TMsgBar* msgBar_ = nullptr;
    std::function<bool()> valid_;
};

// The kit's main window: the first TWindow still open; nullptr when none is.
TWindow* mainWindow();

} // namespace vz::gui
