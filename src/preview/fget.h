#pragma once
// The read-only view of a formatted page (TFGet): shows a GTF text in its
// fonts and colours, with both scroll bars and a caret the keys move. Key
// presses (after the view's own handling), double clicks and right clicks go
// to the callbacks of its owner.
#include <QTextEdit>

#include <functional>

namespace vz::preview {

class TFGet : public QTextEdit {
    Q_OBJECT
public:
    explicit TFGet(QWidget* parent);

    // Shows the GTF text; the report's OEM bytes appear as their characters.
    void setGtf(const QByteArray& gtf);

    std::function<void(int key, Qt::KeyboardModifiers modifiers)> onKeyDown;
    std::function<void()> onDoubleClick;
    std::function<void(QPoint globalPos)> onRightClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The system's fixed-pitch font nearest to a face of the GTF font table, at
// that cell height and character width in pixels.
QFont fixedPitchFont(const QByteArray& face, int height, int width);

} // namespace vz::preview
