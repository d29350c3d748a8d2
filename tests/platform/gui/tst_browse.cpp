// The browse over a work area: rows read from the current record, following
// the area's order, filter and records deleted by another process; keyboard
// moves, Enter and double click.
#include "platform/gui/browse.h"
#include "platform/gui/dialog.h"
#include "platform/rows/table_rows.h"
#include "platform/table/engine.h"
#include "support/temp_folder.h"

#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace vz;

namespace {

// Reads a field of the current record of the selected area as Latin-1, trimmed so that padded
// names compare without their trailing blanks.
QString field(const char* name)
{
    return QString::fromLatin1(table::current()->get(name).bytes()).trimmed();
}

// The regions painted on a window's widgets, by widget, but for one widget
// and what lies under it.
class PaintRecorder : public QObject {
public:
    // Filters the window and each child that exists now; widgets added later are not watched.
    PaintRecorder(QWidget& window, QWidget* ignored) : ignored_(ignored)
    {
        window.installEventFilter(this);
        for (QWidget* child : window.findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    void clear() { regions.clear(); }

    QMap<QObject*, QRegion> regions;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Only paint events count, and the ignored widget's own paints are skipped; returning
        // false lets every paint go on.
        if (event->type() != QEvent::Paint || object == ignored_)
            return false;
        // What lies under the widget left out is painted with it.
        auto* widget = static_cast<QWidget*>(object);
        // The ignored widget's rectangle in this widget's coordinates, so repaints caused by it,
        // such as its focus change, are subtracted.
        const QRect under(widget->mapFromGlobal(ignored_->mapToGlobal(QPoint(0, 0))), ignored_->size());
        const QRegion region = static_cast<QPaintEvent*>(event)->region() - under;
        if (!region.isEmpty())
            regions[object] += region;
        return false;
    }

private:
    QWidget* ignored_;
};

} // namespace

class TestBrowse : public QObject {
    Q_OBJECT

    std::optional<test::TempFolder> folder_;
    std::filesystem::path path_;
    // The dialog owns the browse as a child, so deleting dlg_ in cleanup also deletes browse_.
    gui::TDialog* dlg_ = nullptr;
    gui::TXBrowse* browse_ = nullptr;

    // One column's text for each row in the browse's window.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < browse_->rowCount(); ++r)
            out << browse_->cellText(r, c);
        return out;
    }

private slots:
    void init()
    {
        folder_.emplace();
        path_ = folder_->file("CONTAS.DBF");
        // Hiding deleted records makes a record deleted elsewhere drop out of the browse.
        table::setDeletedHidden(true);
        table::create(path_, {{"CODICON", 'C', 3, 0}, {"NOMECON", 'C', 20, 0}});
        // Opened exclusive to fill it and build its indexes, then reopened shared so a second
        // process can open it too.
        table::WorkArea* a = table::use(path_, "con", table::OpenMode::Exclusive);
        QVERIFY(a);
        // Codes 001..030; names run the other way round.
        for (int i = 1; i <= 30; ++i) {
            QVERIFY(a->append());
            a->put("CODICON", table::Value(QString::asprintf("%03d", i).toStdString()));
            // Names fall as codes rise: i=1 gives "CONTA ZZ", i=26 gives (25/26=0, 25%26=25)
            // "CONTA ZA", i=30 gives (29/26=1, 29%26=3) "CONTA YW", the lowest name.
            a->put("NOMECON", table::Value(QString::asprintf("CONTA %c%c", 'Z' - (i - 1) / 26, 'Z' - (i - 1) % 26).toStdString()));
        }
        // Order 1 is by codicon and order 2 by nomecon.
        a->ordCreate({}, "contas1", "codicon");
        a->ordCreate({}, "contas2", "nomecon");
        table::closeAll();
        a = table::use(path_, "con", table::OpenMode::Shared);
        QVERIFY(a);
        a->ordSetFocus(1);
        a->goTop();

        dlg_ = new gui::TDialog("Consulta", 400, 300);
        browse_ = new gui::TXBrowse(dlg_, "OBROWSE", std::make_unique<rows::TableRows>("con"));
        // Each getter reads the current record, so the browse must move to a record before it
        // draws that row.
        browse_->AddColumn("Codigo", 60, Qt::AlignLeft, [] { return field("CODICON"); });
        browse_->AddColumn("Nome", 200, Qt::AlignLeft, [] { return field("NOMECON"); });
        browse_->setGeometry(0, 0, 400, 300);
        dlg_->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg_));
        browse_->setFocus();
        browse_->Refresh();
        // The window must hold fewer than the 30 records, so End and PageUp have to scroll it.
        QVERIFY(browse_->visibleRows() >= 5 && browse_->visibleRows() < 30);
    }

    void cleanup()
    {
        // The dialog goes first, so the browse never reads from a closed area.
        delete dlg_;
        dlg_ = nullptr;
        table::closeAll();
        folder_.reset();
    }

    void showsTheWindowFromTheTop()
    {
        const int n = browse_->visibleRows();
        // Thirty records fill the window, so the row count is exactly the visible rows.
        QCOMPARE(browse_->rowCount(), n);
        QCOMPARE(browse_->cellText(0, 0), QString("001"));
        QCOMPARE(browse_->cellText(n - 1, 0), QString::asprintf("%03d", n));
        QCOMPARE(browse_->cursorRow(), 0);
    }

    void columnsAreNeverNarrowerThanTheirHeaders()
    {
        // A width of 8 is narrower than the header, so the column is widened to fit the header.
        browse_->AddColumn("Descrição", 8, Qt::AlignLeft, [] { return field("NOMECON"); });
        const QFontMetrics metrics(browse_->font());
        QVERIFY(browse_->columnWidth(2) > metrics.horizontalAdvance(QString::fromUtf8("Descrição")));
        QCOMPARE(browse_->columnWidth(1), 200); // a wide column keeps its width
        // A 40-point font makes the header wider, and the narrow code column widens with it.
        browse_->setFont(QFont(browse_->font().family(), 40));
        QVERIFY(browse_->columnWidth(0) > QFontMetrics(browse_->font()).horizontalAdvance("Codigo"));
    }

    void keysMoveTheCurrentRecord()
    {
        const int n = browse_->visibleRows();
        QTest::keyClick(browse_, Qt::Key_Down);
        QTest::keyClick(browse_, Qt::Key_Down);
        QCOMPARE(field("CODICON"), QString("003"));
        QCOMPARE(browse_->cursorRow(), 2);
        QTest::keyClick(browse_, Qt::Key_End);
        QCOMPARE(field("CODICON"), QString("030"));
        QCOMPARE(browse_->cursorRow(), n - 1);
        // With the last record on the bottom row, the top row is record 31 - n, for example "021"
        // when 10 rows are visible.
        QCOMPARE(browse_->cellText(0, 0), QString::asprintf("%03d", 31 - n));
        QTest::keyClick(browse_, Qt::Key_Down); // past the end: stays
        QCOMPARE(field("CODICON"), QString("030"));
        QTest::keyClick(browse_, Qt::Key_PageUp);
        // PageUp moves back one window of n records from 030, to 30 - n.
        QCOMPARE(field("CODICON"), QString::asprintf("%03d", 30 - n));
        QTest::keyClick(browse_, Qt::Key_Home);
        QCOMPARE(field("CODICON"), QString("001"));
        QTest::keyClick(browse_, Qt::Key_Up); // before the top: stays
        QCOMPARE(field("CODICON"), QString("001"));
        QCOMPARE(browse_->cursorRow(), 0);
    }

    void followsTheOrder()
    {
        table::WorkArea* a = table::select("con");
        a->ordSetFocus(2);
        a->goTop();
        browse_->Refresh();
        QCOMPARE(browse_->cellText(0, 1), QString("CONTA YW")); // record 30, first by name
        // By name, the codes run backwards from 030.
        QCOMPARE(column(0).mid(0, 5), (QStringList{"030", "029", "028", "027", "026"}));
    }

    void followsTheFilter()
    {
        table::WorkArea* a = table::select("con");
        // Only codes 010 to 012 pass, so the window holds three rows and End stops at 012.
        a->setFilter("codicon>='010' .and. codicon<='012'");
        a->goTop();
        browse_->Refresh();
        QCOMPARE(column(0), (QStringList{"010", "011", "012"}));
        QTest::keyClick(browse_, Qt::Key_End);
        QCOMPARE(field("CODICON"), QString("012"));
        a->clearFilter();
        browse_->Refresh();
        // Without the filter, the window is full again.
        QCOMPARE(browse_->rowCount(), browse_->visibleRows());
    }

    void recordDeletedByAnotherProcessDisappears()
    {
        QTest::keyClick(browse_, Qt::Key_Down); // on "002"
        QCOMPARE(field("CODICON"), QString("002"));
        const std::filesystem::path path = path_;
        // The child opens the same file under another alias, locks record 2, deletes and commits
        // it; it exits 0 only when all of that succeeded, and _exit skips the parent's exit-time
        // cleanup.
        const pid_t child = ::fork();
        if (child == 0) {
            bool done = false;
            if (table::WorkArea* other = table::use(path, "OUTRO", table::OpenMode::Shared)) {
                other->goTo(2);
                if (other->rlock()) {
                    other->deleteRecord();
                    other->commit();
                    other->unlock();
                    done = true;
                }
            }
            ::_exit(done ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(WEXITSTATUS(status), 0);
        // Refresh rereads the rows; record 2 is now deleted and hidden.
        browse_->Refresh();
        QCOMPARE(column(0).mid(0, 3), (QStringList{"001", "003", "004"}));
        QCOMPARE(field("CODICON"), QString("003")); // the next one took its place
        QCOMPARE(browse_->cursorRow(), 1);
    }

    void enterAndDoubleClick()
    {
        QString picked;
        browse_->setOnEnter([&] { picked = "enter " + field("CODICON"); });
        browse_->setOnDblClick([&] { picked = "double " + field("CODICON"); });
        QTest::keyClick(browse_, Qt::Key_Down);
        QTest::keyClick(browse_, Qt::Key_Return);
        QCOMPARE(picked, QString("enter 002"));
        // Row and header heights match the browse's drawing: y = header + 3 rows + 2 lands in the
        // fourth row, record 004.
        const int rowHeight = browse_->fontMetrics().height() + 4;
        const int header = browse_->fontMetrics().height() + 6;
        QTest::mouseDClick(browse_->viewport(), Qt::LeftButton, {}, QPoint(20, header + 3 * rowHeight + 2));
        QCOMPARE(picked, QString("double 004"));
    }

    // Only the current row shows whether the browse has the focus (its
    // highlight): a focus change repaints that row alone, not every row, the
    // frame, the scroll bars and the dialog under them.
    void focusChangeRepaintsTheCurrentRowOnly()
    {
        // The browse is made shorter to make room for the button below it.
        browse_->setGeometry(0, 0, 400, 260);
        auto* other = new QPushButton("Outro", dlg_);
        other->setGeometry(0, 265, 80, 30);
        other->show();
        QTest::keyClick(browse_, Qt::Key_Down);
        QTest::keyClick(browse_, Qt::Key_Down);
        QTest::qWait(50);
        // The button's own repaints and whatever lies under it are left out; only repaints caused
        // by the browse are recorded.
        PaintRecorder painted(*dlg_, other);
        const int rowHeight = browse_->fontMetrics().height() + 4;
        const int header = browse_->fontMetrics().height() + 6;
        // Two Downs put the cursor on the third row, index 2.
        const QRect currentRow(0, header + 2 * rowHeight, browse_->viewport()->width(), rowHeight);
        // Focus goes to the button and then back to the browse; each change is checked on its own.
        for (QWidget* focused : {static_cast<QWidget*>(other), static_cast<QWidget*>(browse_)}) {
            painted.clear();
            focused->setFocus();
            QTRY_VERIFY(painted.regions.contains(browse_->viewport()));
            // The extra wait catches any repaint that comes late.
            QTest::qWait(50);
            QCOMPARE(painted.regions.keys(), QList<QObject*>{browse_->viewport()});
            QCOMPARE(painted.regions.value(browse_->viewport()).boundingRect(), currentRow);
        }
    }

    void emptyTableShowsNothing()
    {
        table::WorkArea* a = table::select("con");
        // No record matches this filter, so the browse has zero rows.
        a->setFilter("codicon='999'");
        a->goTop();
        browse_->Refresh();
        QCOMPARE(browse_->rowCount(), 0);
        // Moving keys on the empty browse leave it with zero rows.
        QTest::keyClick(browse_, Qt::Key_Down);
        QTest::keyClick(browse_, Qt::Key_End);
        QCOMPARE(browse_->rowCount(), 0);
    }
};

QTEST_MAIN(TestBrowse)
#include "tst_browse.moc"
