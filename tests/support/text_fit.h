#pragma once
// Whether every text of a window shows whole on the fonts of this machine:
// each label, button, check box, radio button and edit field of the kit is
// measured with its own font against the part of it that its window shows
// (a control running past its window's edge is cut there, a label by a
// control made after it that lies over its text). An edit field needs the
// width of the widest text its picture lets it hold: its fixed characters and
// digit positions, and the text it holds where any character may go; a field
// whose picture scrolls ("@S") is narrower on purpose and is not measured.
#include "platform/gui/btnbmp.h"
#include "platform/gui/get.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QStringList>

#include <algorithm>

namespace vz::test {

// The part of `widget` that its parents up to its window leave visible, in
// the widget's own coordinates. What a scroll area holds can all be scrolled
// into view: it is not cut by the area's edges.
inline QRect shownPart(const QWidget& widget)
{
    QRect shown = widget.rect();
    QPoint origin; // the widget's origin in the parent's coordinates
    const QWidget* child = &widget;
    for (const QWidget* parent = widget.parentWidget(); parent && !child->isWindow();
         child = parent, parent = parent->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
            area && area->viewport() == parent)
            break;
        origin += child->pos();
        shown &= parent->rect().translated(-origin);
    }
    return shown;
}

// A caption as it is drawn: "&&" is one "&", a single "&" marks the mnemonic.
inline QString shownCaption(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

// The widest text an edit field's picture lets it hold: its fixed characters,
// a "0" for a digit position, the character it holds elsewhere (up to the
// last one that is not a blank).
inline int fieldTextWidth(const gui::TGet& field)
{
    const QFontMetrics metrics = field.fontMetrics();
    const text::EditMask& mask = field.editMask();
    const QString blank = mask.blank();
    const QString held = field.text();
    QString widest;
    for (int pos = 0; pos < mask.width(); ++pos) {
        if (!mask.isEditable(pos))
            widest += blank[pos];
        else if (!mask.accept(pos, u'A'))
            widest += u'0';
        else
            widest += pos < held.size() ? held[pos] : u' ';
    }
    while (widest.endsWith(u' '))
        widest.chop(1);
    return metrics.horizontalAdvance(widest);
}

// The room an edit field gives its text: inside its frame and the line edit's
// margin of 2 pixels a side, with a pixel for the cursor.
inline QRect fieldTextRoom(const QLineEdit& field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    option.state |= QStyle::State_Sunken;
    const QMargins margins = field.textMargins();
    return field.style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
        .adjusted(margins.left() + 2, 0, -margins.right() - 3, 0);
}

// The sibling drawn over `area` (in the control's coordinates), when one of
// those made after the control, which lie on top of it, covers part of it.
inline const QWidget* coveredBy(const QWidget& control, const QRect& area)
{
    const QWidget* parent = control.parentWidget();
    if (!parent)
        return nullptr;
    const QRect onParent = area.translated(control.pos());
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(&control)) + 1; i < siblings.size(); ++i) {
        const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
        if (!sibling || sibling->isWindow() || !sibling->isVisibleTo(parent) || !sibling->geometry().intersects(onParent))
            continue;
        // A label or a frame without a background of its own leaves the text seen.
        const bool clear = (qobject_cast<const QLabel*>(sibling) || qobject_cast<const QGroupBox*>(sibling)) &&
                           !sibling->autoFillBackground();
        if (!clear)
            return sibling;
    }
    return nullptr;
}

// What is cut in `window`: one line per control, naming it, its text, the
// width it needs and the width it shows (or the control drawn over it).
inline QStringList cutTexts(const QWidget& window)
{
    QStringList cut;
    // Controls placed by a layout take their places first.
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (widget->layout())
            widget->layout()->activate();
    if (window.layout())
        window.layout()->activate();
    const auto check = [&cut](const QWidget& control, const QString& text, int needed, const QRect& room,
                              int neededHeight = 0) {
        if (needed <= room.width() && neededHeight <= room.height())
            return;
        cut << QStringLiteral("%1 \"%2\" in \"%3\": needs %4 x %5 pixels, shows %6 x %7")
                   .arg(control.metaObject()->className(), text, control.window()->objectName())
                   .arg(needed)
                   .arg(neededHeight)
                   .arg(room.width())
                   .arg(room.height());
    };
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window) || control->window() != &window)
            continue;
        const QRect shown = shownPart(*control);
        const QFontMetrics metrics = control->fontMetrics();
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
                continue;
            const QRect room = label->contentsRect().marginsRemoved(QMargins(label->margin(), label->margin(),
                                                                              label->margin(), label->margin())) &
                               shown;
            const QString text = label->buddy() ? shownCaption(label->text()) : label->text();
            if (label->wordWrap()) {
                const QRect wrapped = metrics.boundingRect(QRect(0, 0, std::max(room.width(), 1), 10000),
                                                           Qt::TextWordWrap | int(label->alignment()), text);
                check(*control, text, wrapped.width(), room, wrapped.height());
            } else {
                const QSize size = metrics.size(0, text);
                check(*control, text, size.width(), room);
                const QRect drawn = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                                        size.boundedTo(room.size()), room);
                if (const QWidget* over = coveredBy(*label, drawn))
                    cut << QStringLiteral("QLabel \"%1\" in \"%2\": covered by %3")
                               .arg(text, window.objectName(), over->objectName());
            }
        } else if (const auto* bitmapButton = dynamic_cast<const gui::TBtnBmp*>(control)) {
            if (bitmapButton->text().isEmpty())
                continue;
            // The caption stands inside a border of 3 pixels and may wrap under the picture.
            const QRect room = shown & bitmapButton->rect().adjusted(3, 3, -3, -3);
            const QRect wrapped = metrics.boundingRect(QRect(0, 0, std::max(room.width(), 1), 10000),
                                                       Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextWordWrap,
                                                       bitmapButton->text());
            check(*control, bitmapButton->text(), wrapped.width(), room, wrapped.height());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            if (button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            if (qobject_cast<const QCheckBox*>(button))
                contents = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<const QRadioButton*>(button))
                contents = QStyle::SE_RadioButtonContents;
            else if (const auto* push = qobject_cast<const QPushButton*>(button); push && push->autoDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
            const QRect room = button->style()->subElementRect(contents, &option, button) & shown;
            const QString text = shownCaption(button->text());
            check(*control, text, metrics.horizontalAdvance(text), room);
        } else if (const auto* field = dynamic_cast<const gui::TGet*>(control)) {
            if (field->picture().text().contains(QStringLiteral("@S"), Qt::CaseInsensitive))
                continue;
            check(*control, field->objectName(), fieldTextWidth(*field), fieldTextRoom(*field) & shown);
        }
    }
    return cut;
}

} // namespace vz::test
