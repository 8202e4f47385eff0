/*
 * Builds the main window (button row, document area, status line, menus) and ties it to the
 * document windows. OpenDocument creates a document and hands it to area_, which is asked for the
 * open and the active ones whenever they are needed. Documents and tools report back through
 * messages that WndProc sorts. Changes to the menus meet in UpdateMenuItems: menuUpdating_ marks
 * an update in progress and menuDirty_ that the bar needs checking, so nested requests end in one
 * RebuildMenuBar. Questions to the user go through the exchangeable prompter_.
 */
#include "shell/mainwindow.h"

#include "core/elementkinds.h"
#include "platform/postqueue.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/filestamp.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "documents/widgets/glyphs.h"
#include "documents/widgets/menuaccessibility.h"
#include "documents/widgets/menuaction.h"
#include "documents/widgets/prompter.h"
#include "documents/widgets/viewzoom.h"
#include "shell/documentarea.h"
#include "shell/elementpictures.h"
#include "shell/findreplacedialog.h"
#include "shell/helpwindow.h"
#include "shell/insertmode.h"
#include "shell/recentfiles.h"
#include "shell/toolbox.h"
#include "shell/username.h"

namespace kp {

namespace {

const QString kProgramCaption = QStringLiteral("Ovra Kastenplaner");

}  // namespace

// A prompter passed in replaces the dialogs of QtPrompter; with none given, one is made here, so
// commands can ask from the start.
TMainForm::TMainForm(QWidget* parent, std::unique_ptr<Prompter> prompter)
    : QMainWindow(parent),
      prompter_(prompter ? std::move(prompter) : std::make_unique<QtPrompter>()) {
    setWindowIcon(GlyphIcon(Glyph::Program));
    menuUpdating_ = false;
    defaultColors_ = DiagramSettings();
    defaultFont_ = QFont(QStringLiteral("Arial"));
    // A size in pixels keeps the default text equally high whatever the screen's resolution.
    defaultFont_.setPixelSize(13);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Comes before any document can be opened, because it creates toolbarHost_, which is passed to
    // each new document.
    BuildSpeedPanel();
    layout->addWidget(speedPanel_);
    area_ = new DocumentArea(central);
    layout->addWidget(area_, 1);
    setCentralWidget(central);
    BuildStatusBar();
    BuildMenus();
    BuildInsertModes();
    BuildShellCommands();
    ReadSettings();

    connect(area_, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });
    UpdateCaption();
    // Registered only now, because a message may touch the menus, the tool box and the status bar,
    // which have to exist by then.
    SetMainWindowReceiver(this);
    // Brings up the first menu bar. It uses toolBox_ without a test, so the steps above must have
    // created it.
    UpdateMenuItems();
}

TMainForm::~TMainForm() {
    // Comes first, while the widgets whose state may be saved still exist.
    WriteSettings();
    delete history_;
    history_ = nullptr;
    // The cursor of an insert mode lies on the application's override stack and would outlast this
    // window; ending the mode takes it off.
    SetInsertMode(InsertMode::None);
    // Only its own registration is withdrawn: another main window may have registered since.
    if (MainWindowReceiver() == this) SetMainWindowReceiver(nullptr);
    // Deleting the frames changes the active window, and the area would otherwise call
    // UpdateMenuItems in the middle of the teardown.
    disconnect(area_, nullptr, this, nullptr);
    // The documents go first, while this window can still hear them leave.
    destroying_ = true;
    // Works on a copy of the list, because the area's own list shrinks with each frame deleted.
    const QList<QMdiSubWindow*> frames = area_->subWindowList();
    qDeleteAll(frames);
}

// --- building -------------------------------------------------------------------------------

void TMainForm::BuildSpeedPanel() {
    speedPanel_ = new QWidget(this);
    speedPanel_->setObjectName(QStringLiteral("SpeedPanel"));
    speedPanel_->setFixedHeight(30);
    speedPanel_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(speedPanel_);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(0);
    newBtn_ = BarButton(speedPanel_, Glyph::NewDocument, QStringLiteral("Neues Struktogramm"));
    openBtn_ = BarButton(speedPanel_, Glyph::OpenDocument,
                         QStringLiteral("Öffnen|Struktogramm aus Datei laden"));
    exitBtn_ = BarButton(speedPanel_, Glyph::Exit, QStringLiteral("Beenden"));
    // An empty stretch of the panel that each document receives in its constructor. It takes the
    // spare width and so keeps the exit button at the right edge.
    toolbarHost_ = new QWidget(speedPanel_);
    toolbarHost_->setObjectName(QStringLiteral("ToolbarHost"));
    auto* hostRow = new QHBoxLayout(toolbarHost_);
    hostRow->setContentsMargins(8, 0, 0, 0);
    hostRow->setSpacing(0);
    row->addWidget(newBtn_);
    row->addWidget(openBtn_);
    row->addWidget(toolbarHost_, 1);
    row->addWidget(exitBtn_);
    connect(newBtn_, &QToolButton::clicked, this, [this] { FileNewItemClick(); });
    connect(openBtn_, &QToolButton::clicked, this, [this] { FileOpenItemClick(); });
    connect(exitBtn_, &QToolButton::clicked, this, [this] { BeendenClick(); });
}

void TMainForm::BuildStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setFixedHeight(26);
    bar->setSizeGripEnabled(false);
    statusLine_ = new QLabel(bar);
    statusLine_->setObjectName(QStringLiteral("StatusLine"));
    statusLine_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusLine_->setFrameShape(QFrame::Panel);
    statusLine_->setFrameShadow(QFrame::Sunken);
    bar->addWidget(statusLine_, 1);

    auto* clipboardFrame = new QFrame(bar);
    clipboardFrame->setFrameShape(QFrame::Panel);
    clipboardFrame->setFrameShadow(QFrame::Sunken);
    clipboardFrame->setFixedWidth(85);
    clipboardPanel_ = clipboardFrame;
    auto* caption = new QLabel(QStringLiteral(" Clipboard"), clipboardPanel_);
    QFont small = caption->font();
    small.setPixelSize(11);
    caption->setFont(small);
    // The caption runs under the indicator, whose picture stands at the panel's right edge.
    caption->setGeometry(1, 1, 83, 22);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    clpboardImage_ = new QLabel(clipboardPanel_);
    // The panel is 85 wide with a border of 1, so the picture covers the columns 52..83.
    clpboardImage_->setGeometry(85 - 1 - 32, 2, 32, 20);
    // The caption covers the same columns, so the picture has to lie above it.
    clpboardImage_->raise();
    clpboardImage_->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(clipboardPanel_);
    setStatusBar(bar);
    ShowClipboardKind(0);
}

void TMainForm::BuildMenus() {
    BuildFileMenu();
    BuildElementMenu();

    ansicht1_ = new QMenu(QStringLiteral("&Ansicht"), this);
    elementToolbox_ = AddMenuItem(ansicht1_, QStringLiteral("&Element-Toolbox"));
    elementToolbox_->setCheckable(true);
    ansicht1_->addSeparator();
    zoomInItem_ =
        AddMenuItem(ansicht1_, QStringLiteral("Ver&größern"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                    QStringLiteral("Struktogramm größer darstellen"));
    zoomOutItem_ = AddMenuItem(ansicht1_, QStringLiteral("Ver&kleinern"),
                               QKeySequence(Qt::CTRL | Qt::Key_Minus),
                               QStringLiteral("Struktogramm kleiner darstellen"));
    zoomResetItem_ =
        AddMenuItem(ansicht1_, QStringLiteral("&Originalgröße"), QKeySequence(Qt::CTRL | Qt::Key_0),
                    QStringLiteral("Struktogramm in Originalgröße darstellen"));
    // The three zoom commands look up the active document when they are triggered, not now;
    // without one they do nothing.
    connect(zoomInItem_, &QAction::triggered, this, [this] {
        if (TMDIChild* doc = ActiveDocument()) doc->Zoom().ZoomIn();
    });
    connect(zoomOutItem_, &QAction::triggered, this, [this] {
        if (TMDIChild* doc = ActiveDocument()) doc->Zoom().ZoomOut();
    });
    connect(zoomResetItem_, &QAction::triggered, this, [this] {
        if (TMDIChild* doc = ActiveDocument()) doc->Zoom().Reset();
    });

    optionen1_ = new QMenu(QStringLiteral("&Optionen"), this);
    schrift1_ = AddMenuItem(optionen1_, QStringLiteral("&Schrift ..."), {},
                            QStringLiteral("Vorgabe Schriftart wählen"));
    basisfarben_ = AddMenuItem(optionen1_, QStringLiteral("Basis&farben ..."));
    optionen1_->addSeparator();
    clearHistory_ = AddMenuItem(optionen1_, QStringLiteral("&History-Einträge löschen"));
    benutzerItem_ = AddMenuItem(optionen1_, QStringLiteral("&Benutzer ..."), {},
                                QStringLiteral("Benutzername eingeben"));
    connect(schrift1_, &QAction::triggered, this, [this] { Schrift1Click(); });

    BuildWindowMenu();
    BuildHelpMenu();
}

void TMainForm::BuildFileMenu() {
    datei1_ = new QMenu(QStringLiteral("&Datei"), this);
    // The actions of this menu come from ProgramFileItems; the members set below point to them, so
    // that this window can connect them to its own handlers.
    fileItems_ = std::make_unique<ProgramFileItems>(this);
    fileItems_->BuildMainFileMenu(datei1_);
    fileNewItem_ = fileItems_->FileNewItem();
    fileOpenItem_ = fileItems_->FileOpenItem();
    printSetupItem_ = fileItems_->PrintSetupItem();
    beenden_ = fileItems_->Beenden();
    connect(fileNewItem_, &QAction::triggered, this, [this] { FileNewItemClick(); });
    connect(fileOpenItem_, &QAction::triggered, this, [this] { FileOpenItemClick(); });
    connect(fileItems_->ImportCodeItem(), &QAction::triggered, this, [this] { ImportCodeClick(); });
    connect(beenden_, &QAction::triggered, this, [this] { BeendenClick(); });
}

void TMainForm::BuildElementMenu() {
    voDoElement_ = new QMenu(QStringLiteral("VoDo-&Element"), this);
    // When the pointer is over the title, Qt sends this text as a StatusTip event, which event()
    // puts into the status line.
    voDoElement_->menuAction()->setStatusTip(QStringLiteral("Neue Struktogramm-Elemente einfügen"));
    insertSequenz_ = AddMenuItem(voDoElement_, QStringLiteral("Insert-Se&quenz"), {},
                                 QStringLiteral("Ein Sequenz-Element einfügen"));
    insertSubroutine_ = AddMenuItem(voDoElement_, QStringLiteral("Insert-&Subroutine"), {},
                                    QStringLiteral("Ein Subroutinen-Element einfügen"));
    voDoElement_->addSeparator();
    insertWhileLoop_ = AddMenuItem(voDoElement_, QStringLiteral("Insert-&While-Loop"), {},
                                   QStringLiteral("Schlaufen-Element mit Vorabfrage einfügen"));
    insertRepeatLoop_ = AddMenuItem(voDoElement_, QStringLiteral("Insert-&Repeat-Loop"), {},
                                    QStringLiteral("Schlaufen-Element mit Endabfrage einfügen"));
    voDoElement_->addSeparator();
    insertIfVerzweigung_ = AddMenuItem(voDoElement_, QStringLiteral("Insert-&If-Verzweigung"), {},
                                       QStringLiteral("Zweifachverzweigung einfügen"));
    insertCaseVerzweigung_ = AddMenuItem(voDoElement_, QStringLiteral("Insert-&Case-Verzweigung"),
                                         {}, QStringLiteral("Mehrfachverzweigung einfügen"));
    insertTagGroup_ =
        AddMenuItem(voDoElement_, QStringLiteral("Insert-&Tag-Group"), {},
                    QStringLiteral("Ein Zweig-Element einer Mehrfachverzweigung einfügen"));
    // Qt flips the mark of a checkable action on each click before triggered is sent, so whoever
    // handles it has to set the mark to the state that really holds.
    for (QAction* a : {insertSequenz_, insertSubroutine_, insertWhileLoop_, insertRepeatLoop_,
                       insertIfVerzweigung_, insertCaseVerzweigung_, insertTagGroup_})
        a->setCheckable(true);
}

void TMainForm::BuildWindowMenu() {
    window1_ = new QMenu(QStringLiteral("&Fenster"), this);
    window1_->menuAction()->setStatusTip(QStringLiteral("Befehle zum Anordnen von Fenstern"));
    windowCascadeItem_ = AddMenuItem(window1_, QStringLiteral("Ü&berlappend"), {},
                                     QStringLiteral("Fenster überlappend anordnen"));
    windowTileItem_ = AddMenuItem(window1_, QStringLiteral("&Nebeneinander"), {},
                                  QStringLiteral("Fenster nicht überlappend anordnen"));
    windowArrangeItem_ =
        AddMenuItem(window1_, QStringLiteral("&Symbole anordnen"), {},
                    QStringLiteral("Fenstersymbole am unteren Rand des Hauptfensters anordnen"));
    windowMinimizeItem_ = AddMenuItem(window1_, QStringLiteral("&Alle verkleinern"), {},
                                      QStringLiteral("Alle Fenster verkleinern"));
    nextWindow_ = AddMenuItem(window1_, QStringLiteral("Nächstes"), QKeySequence(Qt::Key_F6),
                              QStringLiteral("Nächstes Fenster aktivieren"));
    vorhergehendes1_ = AddMenuItem(window1_, QStringLiteral("Vorhergehendes"),
                                   QKeySequence(Qt::SHIFT | Qt::Key_F6),
                                   QStringLiteral("Vorhergehendes Fenster aktivieren"));
    connect(windowCascadeItem_, &QAction::triggered, this, [this] { WindowCascadeItemClick(); });
    connect(windowTileItem_, &QAction::triggered, this, [this] { WindowTileItemClick(); });
    connect(windowArrangeItem_, &QAction::triggered, this, [this] { WindowArrangeItemClick(); });
    connect(windowMinimizeItem_, &QAction::triggered, this, [this] { WindowMinimizeItemClick(); });
    connect(nextWindow_, &QAction::triggered, this, [this] { NextWindowClick(); });
    connect(vorhergehendes1_, &QAction::triggered, this, [this] { Vorhergehendes1Click(); });
    // The entries for the open windows are made anew each time the menu opens, so titles, numbers
    // and the check mark are current without following every change.
    connect(window1_, &QMenu::aboutToShow, this, [this] { UpdateWindowList(); });
}

void TMainForm::BuildHelpMenu() {
    hilfe_ = new QMenu(QStringLiteral("&Hilfe"), this);
    helpInhalt_ = AddMenuItem(hilfe_, QStringLiteral("&Inhalt"));
    helpSuchen_ = AddMenuItem(hilfe_, QStringLiteral("&Suchen..."));
    info1_ = AddMenuItem(hilfe_, QStringLiteral("In&fo..."));
    connect(helpInhalt_, &QAction::triggered, this, [this] { HelpInhaltClick(); });
    connect(helpSuchen_, &QAction::triggered, this, [this] { HelpSuchenClick(); });

    // Every window of the program carries help topic 1.
    helpContext_ = new QAction(this);
    helpContext_->setShortcut(QKeySequence(Qt::Key_F1));
    // Makes F1 work in the other windows of the program too, not only while this one is active.
    helpContext_->setShortcutContext(Qt::ApplicationShortcut);
    // A shortcut works only for an action that belongs to a widget, and no menu holds this one.
    addAction(helpContext_);
    connect(helpContext_, &QAction::triggered, this, [this] { HelpTopic(1); });
}

// --- documents ------------------------------------------------------------------------------

TMDIChild* TMainForm::OpenDocument(const QString& fileName) {
    // A new window comes enlarged when the active one is.
    const TMDIChild* before = ActiveDocument();
    // Read before the new window exists, because adding that window can change which document is
    // active.
    const bool enlarged = before && before->Enlarged();
    // A file that a window shows already is not opened twice: that window comes to the front.
    if (TMDIChild* showing = DocumentShowing(fileName)) {
        // No DocumentOpened is sent in this case, as no document was created.
        area_->setActiveSubWindow(showing->Frame());
        return showing;
    }
    // The number counts the documents open now: with two open, the new one gets 3. After one has
    // been closed a number can therefore come up again.
    auto* doc = new TMDIChild(this, fileName, int(Documents().size()) + 1, toolbarHost_,
                              defaultColors_, defaultFont_, defaultColors_.Text);
    if (doc->LoadCancelled()) {
        // Nothing of a cancelled load stays: no window, no entry among the recent files.
        QWidget* frame = doc->Frame();
        // The frame is deleted separately, and its pointer had to be read beforehand, as the
        // document can no longer be asked for it.
        delete doc;
        delete frame;
        return nullptr;
    }
    // The signal comes while the frame is still being destroyed. Queued, the update runs once that
    // is over and the area has let go of it.
    connect(
        doc->Frame(), &QObject::destroyed, this, [this] { UpdateMenuItems(); },
        Qt::QueuedConnection);
    // The menu item belongs to the document but the dialog to this window, so each new document is
    // connected here.
    connect(doc->Commands().FindReplaceItem(), &QAction::triggered, this,
            [this] { FindReplaceClick(); });
    connect(&doc->Zoom(), &ViewZoom::Changed, this, [this] { EnableZoomItems(); });
    // Added first and placed second: the bounds are set on a window that already belongs to the
    // area.
    area_->AddDocument(doc);
    doc->PlaceInArea();
    // A new window's place is the area's choice; a loaded one keeps the bounds of its file.
    if (fileName.isEmpty()) area_->KeepInside(doc->Frame());
    if (enlarged) doc->ToggleEnlarged();
    UpdateMenuItems();
    // Sent last, so that listeners receive a window that is in its place, with the menus already
    // matching it.
    Q_EMIT DocumentOpened(doc);
    return doc;
}

TMDIChild* TMainForm::DocumentShowing(const QString& fileName) const {
    // A new document has no name yet and must not match another unnamed one.
    if (fileName.isEmpty()) return nullptr;
    // Absolute and cleaned, so that a relative name and one with a detour such as a/../b compare
    // equal to the plain path.
    const QString path = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    const FileStamp file = FileStamp::Of(fileName);
    for (TMDIChild* doc : Documents()) {
        // A closing window is passed over: it would be brought to the front only to disappear, and
        // the file would not be opened.
        if (doc->FileName().isEmpty() || doc->IsClosing()) continue;
        if (QDir::cleanPath(QFileInfo(doc->FileName()).absoluteFilePath()) == path) return doc;
        // Another name of the same file: a link, or a second name of it.
        const FileStamp other = FileStamp::Of(doc->FileName());
        // Device and inode say something only about files that exist, so a missing file can match
        // by its path alone.
        if (file.exists && other.exists && file.device == other.device && file.inode == other.inode)
            return doc;
    }
    return nullptr;
}

void TMainForm::SetPrompter(std::unique_ptr<Prompter> prompter) {
    // A null pointer is ignored and the present prompter stays, because the commands use it
    // without a test.
    if (prompter) prompter_ = std::move(prompter);
}

void TMainForm::FileNewItemClick() {
    OpenDocument(QString());
}

void TMainForm::FileOpenItemClick() {
    const QString name = Ask().OpenDiagramName(this);
    // An empty name means that the choice was cancelled. Passed on, it would open a new document
    // instead.
    if (!name.isEmpty()) OpenDocument(name);
}

void TMainForm::BeendenClick() {
    // Goes through closeEvent, so the documents are asked just as when the window is closed by its
    // frame.
    close();
}

QList<TMDIChild*> TMainForm::Documents() const {
    return area_->Documents();
}

TMDIChild* TMainForm::ActiveDocument() const {
    return area_->ActiveDocument();
}

void TMainForm::SendToAllDocuments(quint16 msg, quint16 wParam, LParam lParam) {
    // The list is taken once before sending, so a document opened while a message is being handled
    // does not get that message.
    const QList<TMDIChild*> docs = Documents();
    for (TMDIChild* doc : docs) Send(doc, msg, wParam, lParam);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Every document is asked first; one that refuses keeps the program running.
    const QList<TMDIChild*> docs = Documents();
    // Stops at the first refusal. With three documents of which the second refuses, the first is
    // already closed, the third has not been asked and the program goes on.
    for (TMDIChild* doc : docs)
        if (doc->Frame() && !doc->Frame()->close()) {
            event->ignore();
            return;
        }
    // A document can still be there, for instance one without a frame, which the loop passes over.
    // The window then stays open as well.
    if (!Documents().isEmpty()) {
        event->ignore();
        return;
    }
    // The settings remember the tool box as the user left it, whatever closing the frame
    // does to its tool window.
    toolBoxShownAtClose_ = toolBox_->isVisible();
    event->accept();
}

// --- menus ----------------------------------------------------------------------------------

void TMainForm::UpdateMenuItems() {
    // Remembers whether an outer update is already running, here or in WndProc. If so, this call
    // only leaves menuDirty_ set, and the outermost one goes on to the bar. Without this, a
    // document that answers the message below with a request of its own would cause an extra
    // rebuild.
    const bool nested = menuUpdating_;
    menuUpdating_ = true;
    const QList<TMDIChild*> docs = Documents();
    const bool any = !docs.isEmpty();
    voDoElement_->menuAction()->setVisible(any);
    for (QAction* a : {windowCascadeItem_, windowTileItem_, windowArrangeItem_, windowMinimizeItem_,
                       zoomInItem_, zoomOutItem_, zoomResetItem_})
        a->setEnabled(any);
    // Has to follow the loop, which has just enabled both zoom items regardless of the limits.
    EnableZoomItems();
    elementToolbox_->setChecked(toolBox_->isVisible());
    toolBox_->EnableElementButtons(any);
    // The active document brings its own items up to date before its menus are put into the bar.
    if (TMDIChild* active = ActiveDocument()) Send(active, SGM_NOTIFYDOC, NotifyDoc::UpdateMenus);
    menuDirty_ = true;
    if (!nested) FinishMenuUpdate();
}

void TMainForm::EnableZoomItems() {
    // At its limits the zoom goes no further that way.
    if (TMDIChild* active = ActiveDocument()) {
        zoomInItem_->setEnabled(active->Zoom().Percent() < ViewZoom::kMaxPercent);
        zoomOutItem_->setEnabled(active->Zoom().Percent() > ViewZoom::kMinPercent);
    }
}

void TMainForm::FinishMenuUpdate() {
    // Both flags are cleared before the rebuild, so a request arriving during it counts as a new
    // update of its own and is not lost.
    menuUpdating_ = false;
    if (!menuDirty_) return;
    menuDirty_ = false;
    RebuildMenuBar();
}

void TMainForm::RebuildMenuBar() {
    QList<QMenu*> menus;
    TMDIChild* active = ActiveDocument();
    if (active) {
        // The document's groups replace the main window's groups of the same number.
        const DocumentCommands& commands = active->Commands();
        // With a document active, its own file, edit and options menus stand in the bar; the
        // element, view, window and help menus are those of the main window in either case.
        menus = {commands.Datei1(),
                 commands.Bearbeiten1(),
                 voDoElement_,
                 ansicht1_,
                 commands.Optionen1(),
                 window1_,
                 hilfe_};
        // Placed right behind the element menu: that one has index 2, so this menu gets index 3
        // and the view menu moves to 4.
        if (ausfuehren_) menus.insert(menus.indexOf(voDoElement_) + 1, ausfuehren_);
    } else {
        menus = {datei1_};
        // No document is active here, yet some may be open; the element menu then stays visible
        // and keeps its place in the bar.
        if (voDoElement_->menuAction()->isVisible()) menus << voDoElement_;
        menus << ansicht1_ << optionen1_ << window1_ << hilfe_;
    }
    // Items that several menus show belong to the ones in the bar now.
    for (QMenu* m : menus) ClaimMenuItemsForAssistiveTechnology(m);
    // Updates come often, so a bar that already holds these menus in this order is left alone. The
    // claim above still runs, because shared items may have passed to other menus.
    if (menus == MenuBarMenus()) return;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* m : menus) bar->addMenu(m);
}

QList<QMenu*> TMainForm::MenuBarMenus() const {
    // Read from the bar itself, not from a remembered list, so the comparison in RebuildMenuBar
    // holds whoever changed the bar last.
    QList<QMenu*> menus;
    const QList<QAction*> actions = menuBar()->actions();
    for (QAction* a : actions)
        if (QMenu* m = a->menu()) menus.append(m);
    return menus;
}

void TMainForm::UpdateWindowList() {
    // The separator is in this list too, so without documents nothing of the old entries is left
    // in the menu.
    for (QAction* a : windowListItems_) {
        window1_->removeAction(a);
        delete a;
    }
    windowListItems_.clear();
    const QList<TMDIChild*> docs = Documents();
    if (docs.isEmpty()) return;
    windowListItems_.append(window1_->addSeparator());
    TMDIChild* active = ActiveDocument();
    int number = 1;
    for (TMDIChild* doc : docs) {
        QString title = doc->MarkedTitle();
        // A single & would be taken as a shortcut mark: A & B has to be written A && B to show as
        // it is.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The digit after the & is the shortcut key, so entry 10 shares the key 1 with the first
        // entry. The title is inserted last, so a %1 within it is not replaced.
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(number++).arg(title), window1_);
        item->setCheckable(true);
        item->setChecked(doc == active);
        // A QPointer, because the window may be gone by the time the entry is chosen; it is null
        // then and nothing happens.
        QPointer<QMdiSubWindow> frame = doc->Frame();
        connect(item, &QAction::triggered, this, [this, frame] {
            if (frame) area_->setActiveSubWindow(frame);
        });
        window1_->addAction(item);
        windowListItems_.append(item);
    }
}

bool TMainForm::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::StatusTip:
            // The event ends here. The base class would show the text as a temporary message of
            // the status bar, which hides statusLine_ for as long as it lasts.
            ShowStatusHint(static_cast<QStatusTipEvent*>(event)->tip());
            return true;
        case QEvent::Show: {
            // The base class goes first, so the window has handled its own showing before the tool
            // box comes up.
            const bool shown = QMainWindow::event(event);
            ShowToolBoxOnce();
            return shown;
        }
        case QEvent::WindowActivate:
            // Clicking the main window never buries the tool box under it.
            if (toolBox_ && toolBox_->isVisible()) toolBox_->raise();
            break;
        default:
            break;
    }
    return QMainWindow::event(event);
}

void TMainForm::ShowStatusHint(const QString& hint) {
    statusLine_->setText(hint);
}

QString TMainForm::StatusText() const {
    return statusLine_->text();
}

// --- caption, user name, clipboard indicator -------------------------------------------------

QString TMainForm::UserName() const {
    // The qualifier is needed: without it the method would call itself.
    return kp::UserName();
}

void TMainForm::SetUserName(const QString& name) {
    kp::SetUserName(name);
    UpdateCaption();
}

void TMainForm::UpdateCaption() {
    QString caption = kProgramCaption;
    if (const QString user = UserName(); !user.isEmpty())
        caption += QStringLiteral(" [") + user + QStringLiteral("]");
    // Qt reads [*] in a title as the place of its mark for unsaved changes and removes it. A user
    // named * would yield just that text in the caption; doubled, it is shown as written.
    caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(caption);
}

void TMainForm::ShowClipboardKind(int kind) {
    // A number that is neither None nor a known kind is ignored, and the picture shown stays.
    if (kind != ElementKind::None && !KindOfNumber(kind)) return;
    // A cut of many elements reports each one: the picture is made once per kind shown.
    if (kind == clipboardKind_ && clipboardKindShown_) return;
    clipboardKind_ = kind;
    // Marks that a picture has been set at all, so the very first call goes through even if its
    // kind equals the starting value of clipboardKind_.
    clipboardKindShown_ = true;
    // The empty list shows the empty picture: no picture at all.
    const QPixmap picture = ElementPicture(kind);
    // The 32 x 32 picture has to fit 32 x 20 with its proportions kept, so it becomes 20 x 20 and
    // the label centres it. A null pixmap cannot be scaled; set as it is, it empties the label.
    clpboardImage_->setPixmap(
        picture.isNull() ? picture
                         : picture.scaled(32, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// --- commands -------------------------------------------------------------------------------

void TMainForm::Schrift1Click() {
    // The dialog works on copies, so cancelling leaves the defaults as they were. A choice affects
    // documents opened later; the open ones are not told.
    QFont font = defaultFont_;
    ColorValue color = defaultColors_.Text;
    if (!Ask().ChooseFont(this, font, color)) return;
    defaultFont_ = font;
    defaultColors_.Text = color;
}

void TMainForm::WindowCascadeItemClick() {
    area_->Cascade();
}
void TMainForm::WindowTileItemClick() {
    area_->TileWide();
}
void TMainForm::WindowArrangeItemClick() {
    area_->ArrangeIcons();
}
void TMainForm::WindowMinimizeItemClick() {
    area_->MinimiseAll();
}
void TMainForm::NextWindowClick() {
    area_->NextWindow();
}
void TMainForm::Vorhergehendes1Click() {
    area_->PreviousWindow();
}

void TMainForm::HelpInhaltClick() {
    // Made on first use and then kept; as a child of this window it is deleted with it.
    if (!help_) help_ = new HelpWindow(this);
    help_->ShowContents();
}

void TMainForm::HelpSuchenClick() {
    if (!help_) help_ = new HelpWindow(this);
    // An empty key matches each topic, so the whole list appears with the cursor in the search
    // field.
    help_->ShowSearch(QString());
}

void TMainForm::HelpTopic(int context) {
    if (!help_) help_ = new HelpWindow(this);
    help_->ShowTopic(context);
}

void TMainForm::FindReplaceClick() {
    // The dialog is kept between uses, so its fields and boxes still hold what was entered last.
    if (!findReplace_) findReplace_ = new FindReplaceDialog(*this);
    findReplace_->Open();
}

FindReplaceDialog* TMainForm::FindReplace() const {
    return findReplace_;
}

// --- messages -------------------------------------------------------------------------------

void TMainForm::WndProc(Message& m) {
    // Messages arriving during the destruction are dropped: the history is already deleted and the
    // menus must not be rebuilt.
    if (destroying_) return;
    switch (m.msg) {
        case SGM_NOTIFYMAIN: {
            // The same bracket as in UpdateMenuItems: the calls below count as nested, and the bar
            // is dealt with once at the end.
            const bool nested = menuUpdating_;
            menuUpdating_ = true;
            switch (m.As<NotifyMain>()) {
                case NotifyMain::UpdateMenus:
                    UpdateMenuItems();
                    break;
                case NotifyMain::DocumentActivated:
                    // The recent files move to the file menu of the document now active, since
                    // that menu is about to replace the main window's in the bar.
                    if (auto* doc = m.ObjectAs<TMDIChild>(); doc && history_)
                        history_->Attach(doc->Commands().Datei1());
                    UpdateMenuItems();
                    break;
                case NotifyMain::DocumentDeactivated:
                    // More than one document left means that another can become active, and its
                    // own message updates the menus. With at most one, no such message may follow,
                    // so the recent files return to the main window's menu here.
                    if (Documents().size() <= 1) {
                        if (history_) history_->Attach(datei1_);
                        UpdateMenuItems();
                    }
                    break;
                case NotifyMain::NewDefaults:
                    if (const DiagramSettings* s = m.Settings()) {
                        // Stored first, then the stored copy is sent on: new documents start with
                        // these settings and the open ones take them over too.
                        defaultColors_ = *s;
                        SendToAllDocuments(SGM_NOTIFYDOC, WParam(NotifyDoc::NewSettings),
                                           defaultColors_);
                    }
                    break;
                default:
                    break;
            }
            if (!nested) FinishMenuUpdate();
            return;
        }
        case SGM_DOCCLOSING:
            // A file enters the recent list when its document closes; a document that was never
            // given a name is left out.
            if (auto* doc = m.ObjectAs<TMDIChild>(); doc && history_ && !doc->FileName().isEmpty())
                history_->AddFile(doc->FileName());
            return;
        case SGM_CLIPBOARDKIND:
            ShowClipboardKind(m.wParam);
            // The items follow once the whole change of the list has been reported.
            if (!menusAfterClipboardPosted_) {
                // Five reports in a row thus post one update, not five. The flag is cleared before
                // that update runs, so a later change can post again.
                menusAfterClipboardPosted_ = true;
                PostToQueue(this, [](QObject* target) {
                    auto* window = static_cast<TMainForm*>(target);
                    window->menusAfterClipboardPosted_ = false;
                    window->UpdateMenuItems();
                });
            }
            return;
        case SGM_STARTINSERT:
            StartPasteMode();
            return;
        case SGM_ENDINSERT:
            EndInsertMode();
            return;
        case SGM_TOOLSELECTED:
            ToolSelected(m.wParam);
            return;
        default:
            return;
    }
}

void TMainForm::WhenDocumentOpened(std::function<void(TMDIChild*)> opened) {
    // With this window as the context object, the callback is disconnected when the window is
    // destroyed.
    connect(this, &TMainForm::DocumentOpened, this, std::move(opened));
}

}  // namespace kp
