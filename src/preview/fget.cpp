#include "preview/fget.h"

#include "platform/gui/held_failure.h"
#include "platform/text/codepage.h"
#include "preview/gtf.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>

#include <map>

namespace vz::preview {

QFont fixedPitchFont(const QByteArray& face, int height, int width)
{
    const QString family = QString::fromLatin1(face);
    QFont font = QFontDatabase::families().contains(family) ? QFont(family)
                                                            : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(std::max(1, height));
    // Stretch the face to the width the table asks of each character.
    const int natural = QFontMetrics(font).horizontalAdvance(u'B');
    if (natural > 0 && width > 0)
        font.setStretch(std::clamp(width * 100 / natural, 1, 4000));
    return font;
}

TFGet::TFGet(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("OFGET"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::Box);
    setUndoRedoEnabled(false);
}

void TFGet::setGtf(const QByteArray& gtf)
{
    const GtfDocument document = parseGtf(gtf);
    std::map<int, QFont> fonts;
    for (std::size_t i = 0; i < document.fonts.size(); ++i)
        fonts[int(i) + 1] = fixedPitchFont(document.fonts[i].face, document.fonts[i].height, document.fonts[i].width);

    clear();
    QTextCursor cursor(this->document());
    for (const GtfRun& run : document.runs) {
        QTextCharFormat format;
        if (const auto font = fonts.find(run.font); font != fonts.end())
            format.setFont(font->second);
        if (run.colour.isValid())
            format.setForeground(run.colour);
        QByteArray bytes = run.text;
        bytes.replace("\r\n", "\n");
        cursor.insertText(text::fromCp850(std::string_view(bytes.constData(), bytes.size())), format);
    }
    moveCursor(QTextCursor::Start);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void TFGet::keyPressEvent(QKeyEvent* event)
{
    QTextEdit::keyPressEvent(event);
    event->accept();
    if (onKeyDown)
        gui::guarded([&] { onKeyDown(event->key(), event->modifiers()); });
}

void TFGet::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    if (onDoubleClick)
        gui::guarded(onDoubleClick);
}

void TFGet::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (onRightClick)
        gui::guarded([&] { onRightClick(event->globalPos()); });
}

} // namespace vz::preview
