/*
 * runInMeter opens a modal progress dialog, runs the routine inside it and hands the routine a
 * Progress through which it sets the dialog's text, title, total and position, or tells notices.
 * The dialog closes when the routine returns or throws, and an exception passes out to the caller
 * only after that. These tests read the dialog while the routine runs and check what is left once
 * the call is over. BoxScript records what is shown, so no box waits for a key.
 */
#include "upkeep/progress_box.h"

#include "platform/gui/boxscript.h"
#include "platform/gui/meter.h"
#include "platform/table/table_error.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vz::upkeep {

using data::Progress;
namespace {

TEST(Medidor, RoutineRunsInsideTheProgressDialogWhichShowsWhatItSets)
{
    bool ran = false;
    QString shownTitle, shownText, firstText;
    int shownTotal = 0, shownPosition = 0;
    bool hasCancel = false;

    // The dialog is modal while the routine runs, so activeModalWidget finds it; every value is
    // read inside the lambda because the dialog is gone once runInMeter returns.
    runInMeter(QStringLiteral("Preparando..."), QStringLiteral("Reorganizar Indices"), [&](Progress& progress) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        firstText = dialog->findChild<QLabel*>("text")->text();
        // Unlike the box that moves period entries, this box offers a button labelled "&Cancel".
        hasCancel = dialog->findChild<QPushButton*>() && dialog->findChild<QPushButton*>()->text() == "&Cancel";
        progress.setText(QStringLiteral("Livro caixa - 4/4"));
        progress.setTitle(QStringLiteral("001/005 0000000250 LIVCAIXA Organizando"));
        progress.setTotal(5);
        // With total 5 and position 6, Actual reads back 5, so the meter never shows more than
        // full.
        progress.setPosition(6); // past the total: the meter stands full
        shownTitle = dialog->windowTitle();
        shownText = dialog->findChild<QLabel*>("text")->text();
        shownTotal = dialog->findChild<gui::TMeter*>("meter")->Total();
        shownPosition = dialog->findChild<gui::TMeter*>("meter")->Actual();
        ran = true;
    });

    EXPECT_TRUE(ran);
    EXPECT_EQ(firstText, "Preparando...");
    EXPECT_TRUE(hasCancel);
    EXPECT_EQ(shownTitle, "001/005 0000000250 LIVCAIXA Organizando");
    EXPECT_EQ(shownText, "Livro caixa - 4/4");
    EXPECT_EQ(shownTotal, 5);
    EXPECT_EQ(shownPosition, 5);
    // No modal widget is left once runInMeter has returned.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // closed when the routine returned
}

// What the routine tells is shown at once, over the box, in the box its kind
// names, and the routine goes on.
TEST(Medidor, NoticeOfTheRoutineIsShownAtOnce)
{
    gui::BoxScript script;
    std::vector<gui::ShownBox> seen;
    const std::vector<data::Notice> notices = {
        {data::Notice::Kind::Alert, QStringLiteral("O arquivo estava danificado"), QStringLiteral("Atenção")},
        {data::Notice::Kind::Information, QStringLiteral("Confira o livro."), QStringLiteral("Informação")},
    };
    // BoxScript's last shown box is read right after each tell, so a notice has to be shown before
    // tell returns and not queued until the dialog closes.
    runInMeter(QStringLiteral("Preparando..."), QStringLiteral("Reorganizar Indices"), [&](Progress& progress) {
        for (const data::Notice& notice : notices) {
            progress.tell(notice);
            seen.push_back(script.shown().back());
        }
    });

    // Notice kind Alert shows as BoxKind::Alert and Information as BoxKind::Info, each with its
    // own text and title.
    EXPECT_EQ(seen, std::vector<gui::ShownBox>({{gui::BoxKind::Alert, notices[0].text, notices[0].title},
                                                {gui::BoxKind::Info, notices[1].text, notices[1].title}}));
}

// A damaged table met inside the dialog: the error reaches the caller, the
// dialog is gone and the program goes on.
TEST(Medidor, ErrorOfTheRoutineComesOutOnceTheDialogIsClosed)
{
    // Two rounds: a run after a thrown error must open its dialog and let the error out exactly as
    // the first did.
    for (int round = 0; round < 2; ++round) {
        EXPECT_THROW(runInMeter(QStringLiteral("Criando Arquivos."), QStringLiteral(" Arquivos 1/1"),
                                [](Progress&) {
                                    throw table::TableError(table::TableError::Kind::Corrupt, "not a valid table");
                                }),
                     table::TableError);
        // The dialog is gone even though the routine threw.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
} // namespace vz::upkeep
