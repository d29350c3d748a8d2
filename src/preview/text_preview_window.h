#pragma once
// The text preview of a report text file (TTxtPreview): the file split at its
// page ends into the page table, one page at a time in the read-only view,
// the page moves with their limits, the zoom between two font pairs, the keys,
// the button bar with the page label, the popup and window menus. Closing the
// window erases the report text file, the page table and its memo file.
#include "preview/gtf.h"
#include "preview/page_table.h"
#include "preview/print_source.h"
#include "preview/resource_library.h"

#include <QFont>
#include <QPointer>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QToolButton;

namespace vz::print {
class TDosPrn;
}

namespace vz::preview {

class PreviewWindow;
class TFGet;

class TTxtPreview : public PrintSource {
public:
    // Builds the preview of `file` (a name as the program spells it): the page
    // table filled, the window made but not shown, a modal preview's main
    // window hidden. Null when it cannot be built; its message has been shown.
    // Defaults: the kit's main window; modal: the opposite of the MDI option;
    // title "Previsão"; spool: the spool option; without a printer the page
    // codes are 15, 18 and 12.
    static std::unique_ptr<TTxtPreview> New(const QString& file, QWidget* mainWindow = nullptr,
                                            std::optional<bool> modal = {}, const QString& title = {},
                                            std::optional<bool> spool = {}, const QString& port = {},
                                            const print::TDosPrn* printer = nullptr);
    ~TTxtPreview() override;
    TTxtPreview(const TTxtPreview&) = delete;
    TTxtPreview& operator=(const TTxtPreview&) = delete;

    // Shows the window; a modal preview returns once its window has closed,
    // and shows the main window again.
    void Activate();
    // Closes the window through its closing check (Destroy).
    void End();
    // The closing check: releases the view and the page table and erases the
    // page table, its memo file and the report text file. Always true.
    bool Destroy();

    void NextPage();
    void PrevPage();
    void TopPage();
    void BottomPage();
    void Zoom();
    // The print dialog on this preview's pages.
    void PrintPages();
    // The view's key handler, after the view has moved its caret.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The view fills the window below the bar.
    void AjustFget();
    // The popup menu of the view, opened at a point of the screen.
    void MenuFGet(QPoint globalPos);
    // A page of the page table as GTF; sets the zoom state from the page.
    QByteArray PrnToGTF(const QByteArray& page);

    int page() const { return nPage_; }
    bool zoomed() const { return lZoom_; }
    const QByteArray& textFormat() const { return cTextFmt_; }
    const PageTable& pageTable() const { return pages_; }
    bool exited() const { return lExit_; }
    bool modal() const { return lPrvModal_; }
    QWidget* bar() const;
    TFGet* view() const;
    QMenuBar* windowMenu() const;

    // PrintSource.
    int pageCount() override;
    int shownPage() override { return nPage_; }
    QByteArray pageText(int page) override;
    void returnToShownPage() override;
    QString tempFolder() override { return cDir_; }
    QString port() override { return cPort_; }
    bool spool() override { return lSpool_; }
    QFont font() override { return oFont_; }
    QWidget* window() override;

private:
    TTxtPreview() = default;

    bool BuildDbfTmp();
    void BuildBtnBar(bool flat);
    void BuildFGet();
    void BuildMenu();
    // Steps shared by the four page moves once the page number has changed.
    void showMovedPage(const std::function<void()>& moveTable);
    void refreshButtons();
    // TEXT of the record under the page table's pointer.
    QByteArray shownText();
    QString pageLabelText();
    void setZoomBitmap();
    bool beforeFirstPossible() const;
    bool pastLastPossible();

    QPointer<QWidget> oWndMain_;
    std::unique_ptr<PreviewWindow> oWnd_;
    QPointer<TFGet> oFGet_;
    QPointer<QWidget> oBar_;
    QPointer<QLabel> oPage_;
    QPointer<QToolButton> oZoom_;
    std::vector<QPointer<QToolButton>> pageButtons_; // Top, Previous, Next, Bottom
    std::unique_ptr<QMenuBar> oMenu_;
    QAction* oMenuZoom_ = nullptr;
    QAction* oMenuUnZoom_ = nullptr;
    ResourceLibrary resources_;
    QString cResFile_;
    QCursor oCursor_;
    QFont oFont_;
    PageTable pages_;
    bool lExit_ = false;
    bool destroyed_ = false;
    bool counted_ = false;
    int nPage_ = 1;
    bool lZoom_ = false;
    bool lPrvModal_ = true;
    QString cTitle_;
    QString cDir_;
    QString cTxtFile_;
    QByteArray cTextFmt_;
    bool lSpool_ = false;
    QString cPort_;
    PageCodes codes_;
};

} // namespace vz::preview
