#include "platform/gui/ribbon.h"

#include "platform/gui/rbtn.h"

#include <QPainter>

namespace vz::gui {

TRibbonGroup::TRibbonGroup(QWidget* parent, const QString& caption, int width, int height)
    : QWidget(parent), caption_(caption)
{
    setObjectName(caption);
    resize(width, height);
}

TRBtn* TRibbonGroup::AddButton(int row, int left, const QString& caption, const QString& bitmapFile,
                               std::function<void()> action, int width, int height)
{
    auto* button = new TRBtn(this, caption, bitmapFile, std::move(action));
    button->setGeometry(left, row, width, height);
    return button;
}

void TRibbonGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int captionHeight = fontMetrics().height() + 2;
    const QRect captionRect(0, height() - captionHeight, width(), captionHeight);
    painter.fillRect(captionRect.adjusted(1, 0, -1, -1), QColor(220, 230, 242));
    painter.setPen(Qt::black);
    painter.drawText(captionRect, Qt::AlignCenter, caption_);
}

TRibbonBar::TRibbonBar(QWidget* parent, const QStringList& tabs, int height, int topMargin, int leftMargin)
    : QTabWidget(parent), topMargin_(topMargin), leftMargin_(leftMargin)
{
    setObjectName("ORBAR");
    setFixedHeight(height);
    for (const QString& caption : tabs) {
        auto* page = new QWidget(this);
        page->setObjectName(caption);
        addTab(page, caption);
    }
}

TRibbonGroup* TRibbonBar::AddGroup(int tab, const QString& caption, int width)
{
    QWidget* page = widget(tab - 1);
    int left = leftMargin_;
    for (auto* group : page->findChildren<TRibbonGroup*>(QString(), Qt::FindDirectChildrenOnly))
        left = std::max(left, group->geometry().right() + 2);
    const int groupHeight = height() - topMargin_ - 4;
    auto* group = new TRibbonGroup(page, caption, width, groupHeight);
    group->move(left, 2);
    return group;
}

} // namespace vz::gui
