// TRAVAREG against a record another process holds: false at once, no
// message; BEEP's tone.
#include "platform/gui/boxscript.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "shell/funcoes.h"
#include "support/temp_folder.h"

#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

using namespace vz;

class TestFuncoes : public QObject {
    Q_OBJECT

private slots:
    void beepSoundsItsTone()
    {
        os::sound::Recorder tones;
        QVERIFY(shell::BEEP());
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
        int up[2], down[2];
        QCOMPARE(::pipe(up), 0);
        QCOMPARE(::pipe(down), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            char locked = 0;
            if (table::WorkArea* other = table::use(path, "his", table::OpenMode::Shared)) {
                other->goTo(1);
                locked = other->rlock() ? 1 : 0;
            }
            (void)!::write(up[1], &locked, 1);
            char go = 0;
            (void)!::read(down[0], &go, 1);
            ::_exit(0);
        }
        char locked = 0;
        QCOMPARE(::read(up[0], &locked, 1), ssize_t(1));
        QCOMPARE(locked, char(1));

        gui::BoxScript boxes;
        a = table::use(path, "his", table::OpenMode::Shared);
        QVERIFY(a);
        a->goTo(1);
        // One attempt: a wait would never end, the holder waits for us.
        QVERIFY(!shell::TRAVAREG());
        a->goTo(2);
        QVERIFY(shell::TRAVAREG()); // another record is free
        QVERIFY(boxes.shown().empty());

        (void)!::write(down[1], "g", 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        a->goTo(1);
        QVERIFY(shell::TRAVAREG()); // released with the other process
        table::closeAll();
        QVERIFY(!shell::TRAVAREG()); // no table selected
    }
};

QTEST_MAIN(TestFuncoes)
#include "tst_funcoes.moc"
