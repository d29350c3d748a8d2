// bare_dialog: the yardstick of a key's reaction on an X display. A maximized
// window opens on Enter a plain Qt dialog as large
// as the movement screen (927 x 650) with eight labelled fields and two
// buttons; Escape closes it. Nothing of ours is in its path, so the time from
// the key to the dialog's pixels is the key's own delivery and Qt's cost of a
// window (see bench/README.md, "From the key to the pixels").
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

void openDialog(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Diálogo"));
    dialog.setFixedSize(927, 650);
    auto* fields = new QFormLayout;
    for (int i = 1; i <= 8; ++i)
        fields->addRow(QStringLiteral("Campo %1").arg(i), new QLineEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* column = new QVBoxLayout(&dialog);
    column->addLayout(fields);
    column->addWidget(buttons);
    dialog.exec();
    // A bare X server has no window manager to give the focus back.
    parent->activateWindow();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Enter abre o diálogo")));
    auto* open = new QShortcut(QKeySequence(Qt::Key_Return), &window);
    QObject::connect(open, &QShortcut::activated, &window, [&window] { openDialog(&window); });
    // A bare X server has no window manager to maximize it: the screen's size first.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    window.activateWindow();
    return app.exec();
}
