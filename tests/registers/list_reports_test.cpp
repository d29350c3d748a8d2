// The list reports' job from the register screens' buttons: the order
// question, a cancelled print dialog, the object path's preview, and a report
// text file that cannot be made.
#include "register_test_helper.h"

#include "platform/gui/boxscript.h"
#include "platform/print/print_script.h"
#include "platform/table/engine.h"
#include "registers/list_reports.h"
#include "report_job/report_progress.h"
#include "session/sessao.h"
#include "session/texts.h"
#include "support/shared_registers.h"

#include <QApplication>
#include <QPrintPreviewDialog>

#include <gtest/gtest.h>

namespace vz::registers {
namespace {

using session::Sessao;
using test::SharedRegisters;

// Each test starts from a reset session and one extra account, 002 ALUGUEL, with every register
// open. The destructor closes any print preview still on screen and then closes all tables, so a
// non-modal preview from one test does not outlive it.
class ListReportsTest : public ::testing::Test {
protected:
    ListReportsTest()
    {
        Sessao::reset();
        SharedRegisters::add(data::CONTAS(), {{"CODICON", "002"}, {"NOMECON", "ALUGUEL"}});
        SharedRegisters::openAll();
    }
    ~ListReportsTest() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QPrintPreviewDialog*>(w))
                w->close();
        table::closeAll();
    }

    // Builds a printer device that writes to list.pdf in the registers' root at the given dots per
    // inch; the same path fills both path slots, and the first two slots are left empty.
    static print::PrinterDevice pdfAt(int dpi, const SharedRegisters& registers)
    {
        const QString pdf = QString::fromStdString((registers.root() / "list.pdf").string());
        return {{}, {}, pdf, pdf, dpi};
    }

    SharedRegisters registers_;
    // Scripts the message boxes: yes() or no() queues the answer to the next question, and shown()
    // records every box raised.
    gui::BoxScript boxes_;
};

TEST_F(ListReportsTest, ACancelledPrintDialogEndsTheListSilently)
{
    // The print dialog is scripted to be cancelled after the order question is answered yes.
    print::PrintScript printers(pdfAt(200, registers_));
    printers.cancel();
    boxes_.yes();
    CONSUCON1REL();
    // Only the order question appears, so the cancel raises no further box.
    EXPECT_EQ(boxes_.shown(), (std::vector<gui::ShownBox>{{gui::BoxKind::YesNo,
                                                           QStringLiteral("Deseja Imprimir em ordem alfabetica?"),
                                                           session::kQuestion}}));
    EXPECT_EQ(printers.shown().size(), 1u);
    // The alphabetical order stays chosen on the register, which stays selected.
    EXPECT_EQ(table::current()->alias(), "CON");
    // Order 2 is the alphabetical one that the yes answer chose.
    EXPECT_EQ(table::current()->ordNumber(), 2);
    // No preview dialog handle is kept after a cancelled print.
    EXPECT_EQ(report_job::ODLGPREV(), nullptr);
}

TEST_F(ListReportsTest, TheObjectPathOpensThePreviewAndGoesOn)
{
    // A 600 dpi printer is chosen, and the order question is answered no.
    print::PrintScript printers(pdfAt(600, registers_));
    printers.choose(pdfAt(600, registers_));
    boxes_.no();
    CONSUHIS1REL();
    // The history list's question has no trailing question mark, unlike the account list's, so the
    // texts must match exactly.
    EXPECT_EQ(boxes_.shown(),
              (std::vector<gui::ShownBox>{{gui::BoxKind::YesNo, QStringLiteral("Deseja Imprimir em ordem alfabetica"),
                                           session::kQuestion}}));
    EXPECT_EQ(Sessao::TIPOREL.get(), QStringLiteral("J"));
    EXPECT_EQ(Sessao::NTAM.integer(), 36); // the printer object draws at the printer's own 600 dots per inch
    EXPECT_EQ(Sessao::CTITULO.get(), QStringLiteral("Histórico Padrão"));
    // Searches the top-level widgets for the preview; if several exist, the last one found is
    // kept.
    QPrintPreviewDialog* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QPrintPreviewDialog*>(w))
            preview = p;
    ASSERT_NE(preview, nullptr);
    // The preview is not modal, so CONSUHIS1REL returns while it stays open; the destructor closes
    // it.
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(report_job::ODLGPREV(), nullptr);
    EXPECT_EQ(table::current()->alias(), "HIS");
    // The no answer leaves the history register in order 1.
    EXPECT_EQ(table::current()->ordNumber(), 1);
}

TEST_F(ListReportsTest, AReportFileThatCannotBeMadeSaysThePrinterIsNotReady)
{
    print::PrintScript printers(pdfAt(200, registers_));
    printers.choose(pdfAt(200, registers_));
    // Makes a folder, sets it as the working folder, then removes it, so the report text file has
    // nowhere to be created.
    const auto gone = registers_.root() / "gone";
    std::filesystem::create_directory(gone);
    vz::test::ScopedWorkingFolder inGone(gone);
    std::filesystem::remove(gone);
    // This list raises no order question, so no answer is queued and the only box is the Stop box.
    CAIXAEMP1REL();
    EXPECT_EQ(boxes_.shown(), (std::vector<gui::ShownBox>{{gui::BoxKind::Stop,
                                                           QStringLiteral("Impressora não está pronta !!!"),
                                                           QStringLiteral("Stop")}}));
    // The title is set before the file is tried, so it holds even when the file cannot be made.
    EXPECT_EQ(Sessao::CTITULO.get(), QStringLiteral("Cadastro de Empresas"));
    EXPECT_EQ(report_job::ODLGPREV(), nullptr);
}

} // namespace
} // namespace vz::registers
