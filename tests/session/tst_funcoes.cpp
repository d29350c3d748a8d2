// TRAVAREG against a record another process holds: false at once, no
// message; BEEP's tone.
#include "platform/gui/boxscript.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "session/funcoes.h"
#include "support/other_station.h"
#include "support/temp_folder.h"

#include <QTest>

using namespace vz;

class TestFuncoes : public QObject {
    Q_OBJECT

private slots:
    void beepSoundsItsTone()
    {
        os::sound::Recorder tones;
        QVERIFY(session::BEEP());
        QCOMPARE(tones.tones(), (std::vector<os::sound::Tone>{{1000, 8}}));
    }

    void refusedAtOnceWithoutMessage()
    {
        test::TempFolder folder;
        const auto path = folder.file("HISTORIC.DBF");
        table::create(path, {{"CODIHIS", 'C', 3, 0}});
        table::WorkArea* a = table::use(path, "his", table::OpenMode::Exclusive);
        QVERIFY(a);
        for (int i = 0; i < 2; ++i)
            QVERIFY(a->append());
        table::closeAll();

        // The other station locks record 1 and holds it until told to go.
        test::OtherStation other(path, table::OpenMode::Shared, test::OtherStation::recordLock(1));
        QVERIFY(other.granted());

        gui::BoxScript boxes;
        a = table::use(path, "his", table::OpenMode::Shared);
        QVERIFY(a);
        a->goTo(1);
        // One attempt: a wait would never end, the holder waits for us.
        QVERIFY(!session::TRAVAREG());
        a->goTo(2);
        QVERIFY(session::TRAVAREG()); // another record is free
        QVERIFY(boxes.shown().empty());

        other.release();
        a->goTo(1);
        QVERIFY(session::TRAVAREG()); // released with the other process
        table::closeAll();
        QVERIFY(!session::TRAVAREG()); // no table selected
    }
};

QTEST_MAIN(TestFuncoes)
#include "tst_funcoes.moc"
