#pragma once
// The preview's own top-level window: its closing check may refuse a close,
// and every resize reaches its owner. Closing it never ends the program,
// although the main window is hidden meanwhile.
#include <QWidget>

#include <functional>

namespace vz::preview {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(const QString& title);

    std::function<bool()> valid;
    std::function<void()> resized;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace vz::preview
