#include "preview/text_preview_window.h"

#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/events.h"
#include "platform/gui/held_failure.h"
#include "platform/gui/menu.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/window.h"
#include "platform/os/paths.h"
#include "platform/os/sound.h"
#include "platform/os/temporary_folder.h"
#include "platform/print/dosprn.h"
#include "platform/table/engine.h"
#include "preview/fget.h"
#include "preview/line_reader.h"
#include "preview/preview_options.h"
#include "preview/preview_print.h"
#include "preview/preview_window.h"
#include "session/sessao.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>

namespace vz::preview {
namespace {

// String numbers of the library: prompts and tool tips, then their messages.
enum Text {
    kTop = 7, kPrevious = 8, kNext = 9, kBottom = 10, kZoomText = 11, kUnZoomText = 12,
    kPrinterText = 15, kExitText = 16, kFileMenu = 17, kPagesMenu = 18, kPageLabel = 19,
    kTopMsg = 21, kPreviousMsg = 22, kNextMsg = 23, kBottomMsg = 24, kZoomMsg = 25, kUnZoomMsg = 26,
    kPrinterMsg = 29, kExitMsg = 30
};

constexpr int kBarButton = 26;
constexpr int kBarButtonLargeFonts = 30;
constexpr int kGroupGap = 6;

// The box shown while the page table fills: "Gerando Previsão..." with the
// print icon and a button that does nothing.
class GeneratingBox {
public:
    explicit GeneratingBox(const ResourceLibrary& resources)
        : box_(QStringLiteral("Gerando Previsão..."), 358, 130, nullptr, QStringLiteral("OPREVBOX"))
    {
        auto* icon = new QLabel(&box_);
        icon->setPixmap(resources.icon(QStringLiteral("PRINT")).pixmap(32, 32));
        icon->setGeometry(16, 18, 32, 32);
        auto* text = new QLabel(QStringLiteral("Gerando Previsão..."), &box_);
        text->setAlignment(Qt::AlignCenter);
        text->setGeometry(55, 25, 358 - 2 * 55, 16);
        auto* wait = new gui::TButton(&box_, QStringLiteral("Aguarde..."));
        wait->move(60, 47);
        wait->resize(wait->sizeHint().expandedTo(QSize(60, 12)));
        box_.setModal(false);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            box_.move(screen->availableGeometry().center() - box_.rect().center());
        box_.show();
        gui::CursorWait();
        gui::SYSREFRESH();
    }
    ~GeneratingBox()
    {
        gui::CursorArrow();
        box_.close();
    }
    GeneratingBox(const GeneratingBox&) = delete;
    GeneratingBox& operator=(const GeneratingBox&) = delete;

private:
    gui::TDialog box_;
};

// The window text colour the page text is written in.
QColor windowTextColour() { return QApplication::palette().color(QPalette::WindowText); }

} // namespace

std::unique_ptr<TTxtPreview> TTxtPreview::New(const QString& file, QWidget* mainWindow, std::optional<bool> modal,
                                              const QString& title, std::optional<bool> spool, const QString& port,
                                              const print::TDosPrn* printer)
{
    const PreviewOptions& options = previewOptions();
    std::unique_ptr<TTxtPreview> preview(new TTxtPreview);
    TTxtPreview& p = *preview;
    p.oWndMain_ = mainWindow ? mainWindow : gui::mainWindow();
    p.cTxtFile_ = file;
    p.cTitle_ = title.isNull() ? QStringLiteral("Previsão") : title;
    p.lPrvModal_ = modal.value_or(!options.mdi);
    p.lZoom_ = options.zoom == 1;
    p.nPage_ = 1;
    p.lSpool_ = spool.value_or(options.spool);
    p.cPort_ = port;
    if (printer)
        p.codes_ = {Command({printer->cCompress}), Command({printer->cNormal}), Command({printer->cFormFeed})};
    else
        p.codes_ = {Command({QStringLiteral("15")}), Command({QStringLiteral("18")}), Command({QStringLiteral("12")})};
    p.cDir_ = os::temporaryFolder();

    // Our main window has no button bar, so the buttons keep their border.
    const bool flat = false;

    p.cResFile_ = session::Sessao::CDLL.get() + QStringLiteral("Prev32.dll");
    if (!p.resources_.load(QString::fromStdString(os::resolve(p.cResFile_).string()))) {
        gui::MSGSTOP(p.cResFile_ + QStringLiteral(" ") + QStringLiteral("não encontrado. Impossível continuar."),
                     QStringLiteral("Erro de Impressão"));
        return nullptr;
    }
    if (openPreviews() >= options.windowLimit) {
        gui::MSGSTOP(QStringLiteral("Não se podem abrir mais janelas de previsão."));
        return nullptr;
    }
    if (!p.BuildDbfTmp())
        return nullptr;

    QRect mainArea;
    if (p.oWndMain_)
        mainArea = p.oWndMain_->geometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        mainArea = screen->availableGeometry();
    if (p.lPrvModal_ && p.oWndMain_)
        p.oWndMain_->hide();
    else if (!p.lPrvModal_)
        p.lExit_ = true; // Activate does not wait

    if (p.oWndMain_)
        p.oFont_ = p.oWndMain_->font();
    else {
        p.oFont_ = QFont(QStringLiteral("MS Sans Serif"));
        p.oFont_.setPixelSize(12);
    }
    p.oCursor_ = p.resources_.cursor(QStringLiteral("Lupa"));

    p.oWnd_ = std::make_unique<PreviewWindow>(p.cTitle_);
    if (p.oWndMain_)
        p.oWnd_->setWindowIcon(p.oWndMain_->windowIcon());
    p.oWnd_->setFont(p.oFont_);
    // A modal preview covers the main window's place; the other one stops
    // short of its message bar.
    const int bottom = std::max(200, mainArea.height() - (p.lPrvModal_ ? 5 : 110));
    const int right = std::max(300, mainArea.width() - 10);
    p.oWnd_->setGeometry(mainArea.left(), mainArea.top(), right, bottom);

    p.BuildBtnBar(flat);
    p.cTextFmt_ = p.PrnToGTF(p.pageText(1));
    p.returnToShownPage();
    if (options.menu)
        p.BuildMenu();
    p.BuildFGet();
    p.nPage_ = 1;
    gui::SYSREFRESH();
    return preview;
}

TTxtPreview::~TTxtPreview()
{
    if (oWnd_ && !destroyed_) {
        oWnd_->valid = nullptr;
        Destroy();
    }
}

bool TTxtPreview::BuildDbfTmp()
{
    gui::SYSREFRESH();
    pages_ = createPageTable(cDir_);
    LineReader reader;
    if (!reader.open(QString::fromStdString(os::resolve(cTxtFile_).string()))) {
        gui::MSGINFO(QStringLiteral("O Arquivo ") + cTxtFile_ + QStringLiteral(", não pode ser aberto."));
        // The empty page table goes: nothing will ever erase it otherwise.
        erasePageTable(pages_);
        pages_ = {};
        return false;
    }
    {
        const GeneratingBox box(resources_);
        fillPages(reader, *pages_.area, codes_.formFeed);
    }
    table::select(pages_.alias);
    pages_.area->goTop();
    return true;
}

void TTxtPreview::Activate()
{
    if (!oWnd_)
        return;
    countPreview(+1);
    counted_ = true;
    oWnd_->resized = [this] { AjustFget(); };
    oWnd_->valid = [this] { return Destroy(); };
    oWnd_->showNormal();
    AjustFget();
    oFGet_->show();
    oFGet_->setFocus();
    if (!lExit_) {
        QEventLoop loop;
        const gui::HeldFailureScope scope(loop);
        QObject::connect(oWnd_.get(), &PreviewWindow::closed, &loop, &QEventLoop::quit);
        if (!lExit_)
            loop.exec();
        gui::rethrowHeldFailure();
    }
}

void TTxtPreview::End()
{
    if (oWnd_)
        oWnd_->close();
}

bool TTxtPreview::Destroy()
{
    if (destroyed_)
        return true;
    destroyed_ = true;
    oWnd_->setWindowIcon(QIcon());
    if (oFGet_) {
        oFGet_->hide();
        oFGet_->deleteLater(); // Escape reaches here from inside the view's own key handler
    }
    erasePageTable(pages_);
    pages_.area = nullptr;
    QFile::remove(QString::fromStdString(os::resolve(cTxtFile_).string()));
    lExit_ = true;
    if (counted_)
        countPreview(-1);
    counted_ = false;
    if (lPrvModal_ && oWndMain_) {
        // Shown again before this window goes, so that the focus returns to it.
        oWndMain_->show();
        oWndMain_->activateWindow();
    }
    return true;
}

int TTxtPreview::pageCount() { return pages_.area ? int(pages_.area->lastRec()) : 0; }

QByteArray TTxtPreview::pageText(int page)
{
    if (!pages_.area || page < 1 || page > pageCount())
        return {};
    pages_.area->goTo(std::uint32_t(page));
    return shownText();
}

QByteArray TTxtPreview::shownText()
{
    const table::Value text = pages_.area->get("TEXT");
    return QByteArray(text.bytes().data(), qsizetype(text.bytes().size()));
}

void TTxtPreview::returnToShownPage()
{
    if (pages_.area)
        pages_.area->goTo(std::uint32_t(nPage_));
}

QWidget* TTxtPreview::window() { return oWnd_.get(); }
QWidget* TTxtPreview::bar() const { return oBar_; }
TFGet* TTxtPreview::view() const { return oFGet_; }
QMenuBar* TTxtPreview::windowMenu() const { return oMenu_.get(); }

QByteArray TTxtPreview::PrnToGTF(const QByteArray& page)
{
    const bool before = lZoom_;
    const GtfPage gtf = toGtf(page, codes_, windowTextColour(), lZoom_);
    lZoom_ = gtf.zoom;
    if (lZoom_ != before)
        setZoomBitmap();
    return gtf.text;
}

void TTxtPreview::setZoomBitmap()
{
    if (oZoom_)
        oZoom_->setIcon(resources_.bitmap(lZoom_ ? QStringLiteral("Unzoom") : QStringLiteral("Zoom")));
}

void TTxtPreview::Zoom()
{
    lZoom_ = !lZoom_;
    cTextFmt_ = zoomGtf(cTextFmt_, lZoom_);
    if (oFGet_)
        oFGet_->setGtf(cTextFmt_);
    setZoomBitmap();
}

bool TTxtPreview::beforeFirstPossible() const { return nPage_ <= 1; }

// With no page at all the first page is also the last: nothing to move to.
bool TTxtPreview::pastLastPossible() { return nPage_ >= pageCount(); }

void TTxtPreview::NextPage()
{
    if (pastLastPossible())
        return os::sound::beep();
    ++nPage_;
    showMovedPage([this] { pages_.area->skip(1); });
}

void TTxtPreview::PrevPage()
{
    if (beforeFirstPossible())
        return os::sound::beep();
    --nPage_;
    showMovedPage([this] { pages_.area->skip(-1); });
}

void TTxtPreview::TopPage()
{
    if (beforeFirstPossible())
        return os::sound::beep();
    nPage_ = 1;
    showMovedPage([this] { pages_.area->goTop(); });
}

void TTxtPreview::BottomPage()
{
    if (pastLastPossible())
        return os::sound::beep();
    nPage_ = pageCount();
    showMovedPage([this] { pages_.area->goBottom(); });
}

void TTxtPreview::showMovedPage(const std::function<void()>& moveTable)
{
    moveTable();
    cTextFmt_ = PrnToGTF(shownText());
    if (oPage_)
        oPage_->setText(pageLabelText());
    refreshButtons();
    if (oFGet_) {
        oFGet_->setGtf(cTextFmt_);
        oFGet_->setFocus();
    }
}

QString TTxtPreview::pageLabelText()
{
    return resources_.string(kPageLabel) + QString::number(nPage_) + QStringLiteral(" / ") +
           QString::number(pageCount());
}

void TTxtPreview::refreshButtons()
{
    const bool back = pageCount() > 1 && nPage_ > 1;
    const bool forward = pageCount() > 1 && nPage_ < pageCount();
    const bool enabled[] = {back, back, forward, forward};
    for (std::size_t i = 0; i < pageButtons_.size(); ++i)
        if (pageButtons_[i])
            pageButtons_[i]->setEnabled(enabled[i]);
}

void TTxtPreview::PrintPages() { Print(*this); }

void TTxtPreview::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Escape:
        return End();
    case Qt::Key_I:
    case Qt::Key_P:
        if (ctrl)
            PrintPages();
        return;
    case Qt::Key_Z:
        if (ctrl)
            Zoom();
        return;
    case Qt::Key_Home:
        if (!lZoom_)
            TopPage();
        return;
    case Qt::Key_End:
        if (!lZoom_)
            BottomPage();
        return;
    case Qt::Key_PageUp:
        if (!lZoom_)
            PrevPage();
        return;
    case Qt::Key_PageDown:
        if (!lZoom_)
            NextPage();
        return;
    default:
        return;
    }
}

void TTxtPreview::BuildBtnBar(bool flat)
{
    const int size = QApplication::primaryScreen() && QApplication::primaryScreen()->logicalDotsPerInch() > 96
                         ? kBarButtonLargeFonts
                         : kBarButton;
    oBar_ = new QWidget(oWnd_.get());
    oBar_->setObjectName(QStringLiteral("OBAR"));
    oBar_->setGeometry(0, 0, oWnd_->width(), size + 6);

    struct ButtonDef {
        const char* bitmap;
        void (TTxtPreview::*action)();
        int message;
        int tip;
        bool group;
    };
    const ButtonDef defs[] = {
        {"Top", &TTxtPreview::TopPage, kTopMsg, kTop, false},
        {"Previous", &TTxtPreview::PrevPage, kPreviousMsg, kPrevious, false},
        {"Next", &TTxtPreview::NextPage, kNextMsg, kNext, false},
        {"Bottom", &TTxtPreview::BottomPage, kBottomMsg, kBottom, false},
        {"Zoom", &TTxtPreview::Zoom, kZoomMsg, kZoomText, true},
        {"Printer", &TTxtPreview::PrintPages, kPrinterMsg, kPrinterText, true},
        {"Exit", &TTxtPreview::End, kExitMsg, kExitText, true},
    };
    int x = 1;
    for (const ButtonDef& def : defs) {
        if (def.group)
            x += kGroupGap;
        auto* button = new QToolButton(oBar_);
        const QString name = QString::fromLatin1(def.bitmap);
        button->setObjectName(name);
        button->setIcon(resources_.bitmap(name));
        button->setIconSize(QSize(16, 16));
        button->setToolTip(resources_.plainString(def.tip));
        button->setStatusTip(resources_.string(def.message));
        button->setAutoRaise(flat);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, 3, size, size);
        const auto action = def.action;
        QObject::connect(button, &QToolButton::clicked, [this, action] { gui::guarded([&] { (this->*action)(); }); });
        x += size;
        if (name == u"Zoom")
            oZoom_ = button;
        else if (name != u"Exit" && name != u"Printer")
            pageButtons_.emplace_back(button);
    }
    oPage_ = new QLabel(pageLabelText(), oBar_);
    oPage_->setObjectName(QStringLiteral("OPAGE"));
    oPage_->setFont(oFont_);
    oPage_->setGeometry(330, 7, 160, 15);
    refreshButtons();
    setZoomBitmap();
}

void TTxtPreview::BuildFGet()
{
    oFGet_ = new TFGet(oWnd_.get());
    oFGet_->setGeometry(0, oBar_->height(), oWnd_->width() - 13, oWnd_->height() - oBar_->height());
    oFGet_->viewport()->setCursor(oCursor_);
    oFGet_->setGtf(cTextFmt_);
    oFGet_->onDoubleClick = [this] { Zoom(); };
    oFGet_->onRightClick = [this](QPoint at) { MenuFGet(at); };
    oFGet_->onKeyDown = [this](int key, Qt::KeyboardModifiers modifiers) { KeyDown(key, modifiers); };
    oFGet_->hide(); // Activate shows it
}

void TTxtPreview::AjustFget()
{
    if (!oFGet_ || !oBar_)
        return;
    oBar_->resize(oWnd_->width(), oBar_->height());
    oFGet_->setGeometry(0, oBar_->height(), oWnd_->width() - 1, oWnd_->height() - oBar_->height());
}

void TTxtPreview::MenuFGet(QPoint globalPos)
{
    gui::TMenu menu(oWnd_.get());
    menu.setObjectName(QStringLiteral("OMENUFGET"));
    const bool back = pageCount() > 1 && nPage_ > 1;
    const bool forward = pageCount() > 1 && nPage_ < pageCount();
    struct ItemDef {
        int text;
        const char* bitmap;
        void (TTxtPreview::*action)();
        bool enabled;
    };
    const ItemDef moves[] = {
        {kTop, "Top", &TTxtPreview::TopPage, back},
        {kPrevious, "Previous", &TTxtPreview::PrevPage, back},
        {kNext, "Next", &TTxtPreview::NextPage, forward},
        {kBottom, "Bottom", &TTxtPreview::BottomPage, forward},
    };
    const auto add = [&](const ItemDef& def) {
        QAction* item = menu.AddItem(resources_.string(def.text), {}, [this, action = def.action] { (this->*action)(); });
        item->setObjectName(QString::fromLatin1(def.bitmap));
        item->setIcon(resources_.bitmap(QString::fromLatin1(def.bitmap)));
        item->setEnabled(def.enabled);
    };
    for (const ItemDef& def : moves)
        add(def);
    menu.AddSeparator();
    add({kZoomText, "Zoom", &TTxtPreview::Zoom, true});
    add({kPrinterText, "Printer", &TTxtPreview::PrintPages, true});
    menu.AddSeparator();
    add({kExitText, "Exit", &TTxtPreview::End, true});
    menu.exec(globalPos);
    refreshButtons();
}

void TTxtPreview::BuildMenu()
{
    oMenu_ = std::make_unique<QMenuBar>();
    oMenu_->setObjectName(QStringLiteral("OMENU"));
    const auto item = [this](QMenu* pulldown, int text, int message, const char* bitmap, void (TTxtPreview::*action)()) {
        QAction* entry = pulldown->addAction(resources_.bitmap(QString::fromLatin1(bitmap)), resources_.string(text));
        entry->setObjectName(QString::fromLatin1(bitmap));
        entry->setStatusTip(resources_.string(message));
        QObject::connect(entry, &QAction::triggered, [this, action] { gui::guarded([&] { (this->*action)(); }); });
        return entry;
    };
    QMenu* file = oMenu_->addMenu(resources_.string(kFileMenu));
    item(file, kPrinterText, kPrinterMsg, "Printer", &TTxtPreview::PrintPages);
    file->addSeparator();
    item(file, kExitText, kExitMsg, "Exit", &TTxtPreview::End);
    QMenu* pages = oMenu_->addMenu(resources_.string(kPagesMenu));
    item(pages, kTop, kTopMsg, "Top", &TTxtPreview::TopPage);
    item(pages, kPrevious, kPreviousMsg, "Previous", &TTxtPreview::PrevPage);
    item(pages, kNext, kNextMsg, "Next", &TTxtPreview::NextPage);
    item(pages, kBottom, kBottomMsg, "Bottom", &TTxtPreview::BottomPage);
    pages->addSeparator();
    oMenuZoom_ = item(pages, kZoomText, kZoomMsg, "Zoom", &TTxtPreview::Zoom);
    oMenuUnZoom_ = item(pages, kUnZoomText, kUnZoomMsg, "UnZoom", &TTxtPreview::Zoom);
    oMenuUnZoom_->setEnabled(false);
}

} // namespace vz::preview
