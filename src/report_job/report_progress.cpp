#include "report_job/report_progress.h"

#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/meter.h"
#include "platform/gui/say.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace vz::report_job {
namespace {

QPointer<gui::TDialog>& box()
{
    static QPointer<gui::TDialog> dialog;
    return dialog;
}

} // namespace

void GERAPREV()
{
    endProgressBox();
    auto* dialog = new gui::TDialog(QStringLiteral("Gerando Previsão..."), 358, 130, nullptr,
                                    QStringLiteral("ODLGPREV"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The icon "PRINT" belongs to the preview's resource library: none shows here.
    auto* text = new gui::TSay(dialog, QStringLiteral("OSAYPREV"), QStringLiteral("Gerando Previsão do Relatório..."));
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(45, 23, 358 - 2 * 45, 16);
    auto* wait = new gui::TButton(dialog, QStringLiteral("Aguarde..."));
    wait->setObjectName(QStringLiteral("OBTNPREV"));
    wait->move(60, 47);
    wait->resize(wait->sizeHint().expandedTo(QSize(60, 12)));
    // Still while the report writes its pages; moves while they are laid out.
    auto* meter = new gui::TMeter(dialog, QStringLiteral("OMETPREV"));
    meter->setTextVisible(false);
    meter->setGeometry(45, 95, 358 - 2 * 45, 12);
    dialog->setModal(false);
    const QRect area = dialog->parentWidget() ? dialog->parentWidget()->window()->geometry()
                                              : QGuiApplication::primaryScreen()->availableGeometry();
    dialog->move(area.center() - dialog->rect().center());
    dialog->show();
    box() = dialog;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
}

QDialog* ODLGPREV() { return box().data(); }

void previewProgress(int page, int pages)
{
    if (box()) {
        if (auto* meter = box()->findChild<gui::TMeter*>(QStringLiteral("OMETPREV"))) {
            meter->SetTotal(pages);
            meter->Set(page);
        }
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void endProgressBox()
{
    if (!box())
        return;
    box()->close();
    box().clear();
    QApplication::restoreOverrideCursor();
}

} // namespace vz::report_job
