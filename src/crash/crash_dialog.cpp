/*
 * Builds and runs the crash dialog, and words the reason no crash log could be written. Its texts
 * are WrappedText labels that report a height for any width, so the dialog is laid out from top to
 * bottom: each piece is placed at y and hands back the y below it. Once everything is placed, the
 * total height is compared with the room on the primary screen. Any excess comes out of the error
 * line's box, which gets a scroll bar while everything below it moves up. "Open File " passes the
 * log to the desktop and shows a message when that fails.
 */
#include "crash/crash_dialog.h"

#include "crash/crash_log_file.h"

#include "platform/gui/button.h"
#include "platform/gui/colour.h"
#include "platform/gui/dialog.h"
#include "platform/gui/listbox.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/say.h"
#include "platform/os/settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <limits>

namespace vz::crash {

namespace {

constexpr gui::Colour kMaroon = gui::NRGB(128, 0, 0);
constexpr gui::Colour kNavy = gui::NRGB(0, 0, 128);
// Matches the dialog's style sheet background, so the labels blend into it.
constexpr gui::Colour kBackground = gui::NRGB(244, 244, 244);

// A text wrapped at its blanks, and inside a word too long for a row (a
// path, a type name), so that no part of it is ever cut.
class WrappedText : public gui::TSay {
public:
    WrappedText(QWidget* parent, const QString& text, gui::Colour colour, Qt::Alignment alignment)
        : gui::TSay(parent, {}, text)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(alignment);
        SetColor(colour, kBackground);
    }

    // Both the height asked for here and the painting come from the same layOut, so the height
    // reported always fits the rows drawn.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layOut(width, nullptr); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        layOut(width(), &painter);
    }

private:
    // The height of the text laid out in `width`; drawn when a painter is given.
    int layOut(int width, QPainter* painter) const
    {
        QTextLayout layout(text(), font());
        QTextOption option(alignment());
        // Breaks at blanks where it can, and inside a word only when that word is wider than the
        // row.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Each row takes the full width and sits under the one before; the sum of the row
            // heights is the text's height.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        if (painter)
            layout.draw(painter, QPointF(0, 0));
        // Rounded up so a fractional last row is never clipped: 41.3 gives 42.
        return static_cast<int>(std::ceil(height));
    }
};

// Places the text at (x, y), `width` wide and as high as its rows need (at
// least `minimum`); returns the y below it.
int place(WrappedText& text, int x, int y, int width, int minimum = 0)
{
    // The minimum keeps a one-row text beside a button at least as high as the button.
    const int height = std::max(minimum, text.heightForWidth(width));
    text.setGeometry(x, y, width, height);
    return y + height;
}

// Opens the log in the desktop's program for it; without one, tells the operator where it is.
void openLog(const QString& logName)
{
    const QString path = QDir::current().absoluteFilePath(logName);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        gui::MSGINFO(kCrashLogNotOpened.arg(QDir::toNativeSeparators(path)));
}

// The height a window may take on the screen it opens on, its frame and title bar left out.
int screenRoom()
{
    constexpr int kFrame = 40;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the room is unlimited, so the dialog is never shortened.
    return screen ? screen->availableGeometry().height() - kFrame : std::numeric_limits<int>::max();
}

} // namespace

QString crashLogRefusal(int error)
{
    // Every numbered name already existed.
    if (error == EEXIST)
        return kNoFreeCrashLog;
    char folder[4096];
    const std::size_t length = workingFolderName(folder, sizeof folder);
    // An empty folder name (length 0) is replaced by the words "de trabalho", so the sentence
    // still reads whole.
    return kCrashLogNotWritten.arg(length > 0 ? QString::fromLocal8Bit(folder, qsizetype(length)) : QStringLiteral("de trabalho"),
                                   QString::fromUtf8(folderRefusalReason(error)));
}

void showCrashDialog(const QString& errorLine, const QString& logName, const QStringList& stack, const QString& refusal)
{
    constexpr int kWidth = 302;
    constexpr int kHeight = 290;
    constexpr int kMargin = 6;
    constexpr int kButtonWidth = 70;
    constexpr int kButtonHeight = 22;
    gui::TDialog dialog(kCrashDialogTitle, kWidth, kHeight);
    QFont font(QStringLiteral("Ms Sans Serif"));
    font.setPixelSize(10);
    dialog.setFont(font);
    dialog.setStyleSheet(QStringLiteral("QDialog { background-color: rgb(244, 244, 244); }"));
    const auto text = [&dialog](const QString& words, gui::Colour colour, Qt::Alignment alignment = Qt::AlignLeft) {
        return new WrappedText(&dialog, words, colour, alignment);
    };
    // 290: the dialog's width less a 6-pixel margin on each side.
    constexpr int kInner = kWidth - 2 * kMargin;

    // The error line scrolls in its own box when the dialog would pass the screen's height.
    auto* scroller = new QScrollArea(&dialog);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(false);
    scroller->viewport()->setAutoFillBackground(false);
    // Made without a parent; setWidget gives it to the scroll area, so it is not a direct child of
    // the dialog.
    auto* description = new WrappedText(nullptr, QStringLiteral("   Descricao: ") + errorLine, gui::kBlack, Qt::AlignHCenter);
    description->setAutoFillBackground(false);
    scroller->setWidget(description);
    const int descriptionHeight = description->heightForWidth(kInner);
    description->resize(kInner, descriptionHeight);
    // The box starts exactly as high as its text, so nothing scrolls unless it is shortened later.
    scroller->setGeometry(kMargin, kMargin, kInner, descriptionHeight);
    int y = kMargin + descriptionHeight;

    y += 4;
    auto* open = new gui::TButton(&dialog, QStringLiteral("Open File "), [&logName] { openLog(logName); });
    open->setGeometry(kMargin, y, kButtonWidth, kButtonHeight);
    // With no log there is nothing to open.
    open->setEnabled(!logName.isEmpty());
    constexpr int kBesideButton = kMargin + kButtonWidth + kMargin;
    auto* written = text(logName.isEmpty() ? refusal : QStringLiteral("Arquivo Gerado ") + logName, gui::kBlack);
    // The text beside the button starts at x 82 and is 214 wide; its 22-pixel minimum lets the
    // next piece clear the button.
    y = place(*written, kBesideButton, y, kWidth - kBesideButton - kMargin, kButtonHeight);

    y += kMargin;
    // The list is bound to chosen, which starts at the first level (empty when there are none);
    // row 0 is selected to match.
    QString chosen = stack.isEmpty() ? QString() : stack.front();
    auto* list = new gui::TListBox(&dialog, QStringLiteral("STACK"), gui::bindVar(chosen), stack);
    list->setGeometry(kMargin, y, kInner, 120);
    if (!stack.isEmpty())
        list->setCurrentRow(0);
    y += 120 + kMargin;

    y = place(*text(QStringLiteral("Favor contacte a Quarmivente e Informe o Erro !! "), kMaroon), kMargin, y, kInner);
    y = place(*text(QStringLiteral("Ou nos Envie por E-Mail o arquivo Gerado !! "), kMaroon), kMargin, y + 2, kInner);
    y = place(*text(QStringLiteral("Email:   ") + os::setting(os::Setting::SupportEmail), kNavy), kMargin, y + 4,
              kInner);
    y = place(*text(QStringLiteral("Telefone:") + os::setting(os::Setting::SupportPhone), kNavy), kMargin, y + 2,
              kInner);

    y += kMargin;
    auto* leave = new gui::TButton(&dialog, QStringLiteral("&Sair"), [&] { dialog.End(); });
    // Centred: (302 - 70) / 2 = 116.
    leave->setGeometry((kWidth - kButtonWidth) / 2, y, kButtonWidth, kButtonHeight);
    // Never shorter than the 290 designed for.
    int height = std::max(kHeight, y + kButtonHeight + kMargin);

    // The room is taken as at least 290 too, so on a smaller screen the dialog stays at 290 and
    // nothing scrolls. Example: height 700 with room 600 gives an excess of 100.
    const int excess = height - std::max(kHeight, screenRoom());
    if (excess > 0) {
        // The error line keeps what room is left, and scrolls; everything below moves up.
        const int kept = descriptionHeight - excess;
        // With the scroll bar always shown, the text is rewrapped narrower by the bar's width, so
        // its height may grow. The box keeps descriptionHeight less the excess, for example 150 -
        // 100 = 50.
        const int textWidth = kInner - scroller->verticalScrollBar()->sizeHint().width();
        description->resize(textWidth, description->heightForWidth(textWidth));
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroller->resize(kInner, kept);
        // Direct children only: the description sits inside the scroll area, so it moves with the
        // area and is not moved again here.
        for (QWidget* below : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (below != scroller)
                below->move(below->x(), below->y() - excess);
        height -= excess;
    }
    dialog.resize(kWidth, height);
    dialog.Activate();
}

} // namespace vz::crash
