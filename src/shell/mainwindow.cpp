#include "shell/mainwindow.h"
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

TMainForm::TMainForm(QWidget* parent, std::unique_ptr<Prompter> prompter)
    : QMainWindow(parent),
      prompter_(prompter ? std::move(prompter) : std::make_unique<QtPrompter>()) {
    setWindowIcon(GlyphIcon(Glyph::Program));
    MenuUpdating = false;
    DefaultColors = DiagramSettings();
    DefaultFont = QFont(QStringLiteral("Arial"));
    DefaultFont.setPixelSize(13);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildSpeedPanel();
    layout->addWidget(SpeedPanel);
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
    SetMainWindowReceiver(this);
    UpdateMenuItems();
}

TMainForm::~TMainForm() {
    WriteSettings();
    delete History;
    History = nullptr;
    SetInsertMode(InsertMode::None);
    if (MainWindowReceiver() == this) SetMainWindowReceiver(nullptr);
    disconnect(area_, nullptr, this, nullptr);
    // The documents go first, while this window can still hear them leave.
    destroying_ = true;
    const QList<QMdiSubWindow*> frames = area_->subWindowList();
    qDeleteAll(frames);
}

// --- building -------------------------------------------------------------------------------

void TMainForm::BuildSpeedPanel() {
    SpeedPanel = new QWidget(this);
    SpeedPanel->setObjectName(QStringLiteral("SpeedPanel"));
    SpeedPanel->setFixedHeight(30);
    SpeedPanel->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(SpeedPanel);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(0);
    NewBtn = BarButton(SpeedPanel, Glyph::NewDocument, QStringLiteral("Neues Struktogramm"));
    OpenBtn = BarButton(SpeedPanel, Glyph::OpenDocument,
                        QStringLiteral("Öffnen|Struktogramm aus Datei laden"));
    ExitBtn = BarButton(SpeedPanel, Glyph::Exit, QStringLiteral("Beenden"));
    ToolbarHost = new QWidget(SpeedPanel);
    ToolbarHost->setObjectName(QStringLiteral("ToolbarHost"));
    auto* hostRow = new QHBoxLayout(ToolbarHost);
    hostRow->setContentsMargins(8, 0, 0, 0);
    hostRow->setSpacing(0);
    row->addWidget(NewBtn);
    row->addWidget(OpenBtn);
    row->addWidget(ToolbarHost, 1);
    row->addWidget(ExitBtn);
    connect(NewBtn, &QToolButton::clicked, this, [this] { FileNewItemClick(); });
    connect(OpenBtn, &QToolButton::clicked, this, [this] { FileOpenItemClick(); });
    connect(ExitBtn, &QToolButton::clicked, this, [this] { BeendenClick(); });
}

void TMainForm::BuildStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setFixedHeight(26);
    bar->setSizeGripEnabled(false);
    StatusLine = new QLabel(bar);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusLine->setFrameShape(QFrame::Panel);
    StatusLine->setFrameShadow(QFrame::Sunken);
    bar->addWidget(StatusLine, 1);

    auto* clipboardFrame = new QFrame(bar);
    clipboardFrame->setFrameShape(QFrame::Panel);
    clipboardFrame->setFrameShadow(QFrame::Sunken);
    clipboardFrame->setFixedWidth(85);
    ClipboardPanel = clipboardFrame;
    auto* caption = new QLabel(QStringLiteral(" Clipboard"), ClipboardPanel);
    QFont small = caption->font();
    small.setPixelSize(11);
    caption->setFont(small);
    // The caption runs under the indicator, whose picture stands at the panel's right edge.
    caption->setGeometry(1, 1, 83, 22);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ClpboardImage = new QLabel(ClipboardPanel);
    ClpboardImage->setGeometry(85 - 1 - 32, 2, 32, 20);
    ClpboardImage->raise();
    ClpboardImage->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(ClipboardPanel);
    setStatusBar(bar);
    ShowClipboardKind(0);
}

void TMainForm::BuildMenus() {
    BuildFileMenu();
    BuildElementMenu();

    Ansicht1 = new QMenu(QStringLiteral("&Ansicht"), this);
    ElementToolbox = AddMenuItem(Ansicht1, QStringLiteral("&Element-Toolbox"));
    ElementToolbox->setCheckable(true);
    Ansicht1->addSeparator();
    ZoomInItem =
        AddMenuItem(Ansicht1, QStringLiteral("Ver&größern"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                    QStringLiteral("Struktogramm größer darstellen"));
    ZoomOutItem = AddMenuItem(Ansicht1, QStringLiteral("Ver&kleinern"),
                              QKeySequence(Qt::CTRL | Qt::Key_Minus),
                              QStringLiteral("Struktogramm kleiner darstellen"));
    ZoomResetItem =
        AddMenuItem(Ansicht1, QStringLiteral("&Originalgröße"), QKeySequence(Qt::CTRL | Qt::Key_0),
                    QStringLiteral("Struktogramm in Originalgröße darstellen"));
    connect(ZoomInItem, &QAction::triggered, this, [this] {
        if (TMDIChild* doc = ActiveDocument()) doc->Zoom().ZoomIn();
    });
    connect(ZoomOutItem, &QAction::triggered, this, [this] {
        if (TMDIChild* doc = ActiveDocument()) doc->Zoom().ZoomOut();
    });
    connect(ZoomResetItem, &QAction::triggered, this, [this] {
        if (TMDIChild* doc = ActiveDocument()) doc->Zoom().Reset();
    });

    Optionen1 = new QMenu(QStringLiteral("&Optionen"), this);
    Schrift1 = AddMenuItem(Optionen1, QStringLiteral("&Schrift ..."), {},
                           QStringLiteral("Vorgabe Schriftart wählen"));
    Basisfarben = AddMenuItem(Optionen1, QStringLiteral("Basis&farben ..."));
    Optionen1->addSeparator();
    ClearHistory = AddMenuItem(Optionen1, QStringLiteral("&History-Einträge löschen"));
    BenutzerItem = AddMenuItem(Optionen1, QStringLiteral("&Benutzer ..."), {},
                               QStringLiteral("Benutzername eingeben"));
    connect(Schrift1, &QAction::triggered, this, [this] { Schrift1Click(); });

    BuildWindowMenu();
    BuildHelpMenu();
}

void TMainForm::BuildFileMenu() {
    Datei1 = new QMenu(QStringLiteral("&Datei"), this);
    fileItems_ = std::make_unique<ProgramFileItems>(this);
    fileItems_->BuildMainFileMenu(Datei1);
    FileNewItem = fileItems_->FileNewItem();
    FileOpenItem = fileItems_->FileOpenItem();
    PrintSetupItem = fileItems_->PrintSetupItem();
    Beenden = fileItems_->Beenden();
    connect(FileNewItem, &QAction::triggered, this, [this] { FileNewItemClick(); });
    connect(FileOpenItem, &QAction::triggered, this, [this] { FileOpenItemClick(); });
    connect(fileItems_->ImportCodeItem(), &QAction::triggered, this, [this] { ImportCodeClick(); });
    connect(Beenden, &QAction::triggered, this, [this] { BeendenClick(); });
}

void TMainForm::BuildElementMenu() {
    VoDoElement = new QMenu(QStringLiteral("VoDo-&Element"), this);
    VoDoElement->menuAction()->setStatusTip(QStringLiteral("Neue Struktogramm-Elemente einfügen"));
    InsertSequenz = AddMenuItem(VoDoElement, QStringLiteral("Insert-Se&quenz"), {},
                                QStringLiteral("Ein Sequenz-Element einfügen"));
    InsertSubroutine = AddMenuItem(VoDoElement, QStringLiteral("Insert-&Subroutine"), {},
                                   QStringLiteral("Ein Subroutinen-Element einfügen"));
    VoDoElement->addSeparator();
    InsertWhileLoop = AddMenuItem(VoDoElement, QStringLiteral("Insert-&While-Loop"), {},
                                  QStringLiteral("Schlaufen-Element mit Vorabfrage einfügen"));
    InsertRepeatLoop = AddMenuItem(VoDoElement, QStringLiteral("Insert-&Repeat-Loop"), {},
                                   QStringLiteral("Schlaufen-Element mit Endabfrage einfügen"));
    VoDoElement->addSeparator();
    InsertIfVerzweigung = AddMenuItem(VoDoElement, QStringLiteral("Insert-&If-Verzweigung"), {},
                                      QStringLiteral("Zweifachverzweigung einfügen"));
    InsertCaseVerzweigung = AddMenuItem(VoDoElement, QStringLiteral("Insert-&Case-Verzweigung"), {},
                                        QStringLiteral("Mehrfachverzweigung einfügen"));
    InsertTagGroup =
        AddMenuItem(VoDoElement, QStringLiteral("Insert-&Tag-Group"), {},
                    QStringLiteral("Ein Zweig-Element einer Mehrfachverzweigung einfügen"));
    for (QAction* a : {InsertSequenz, InsertSubroutine, InsertWhileLoop, InsertRepeatLoop,
                       InsertIfVerzweigung, InsertCaseVerzweigung, InsertTagGroup})
        a->setCheckable(true);
}

void TMainForm::BuildWindowMenu() {
    Window1 = new QMenu(QStringLiteral("&Fenster"), this);
    Window1->menuAction()->setStatusTip(QStringLiteral("Befehle zum Anordnen von Fenstern"));
    WindowCascadeItem = AddMenuItem(Window1, QStringLiteral("Ü&berlappend"), {},
                                    QStringLiteral("Fenster überlappend anordnen"));
    WindowTileItem = AddMenuItem(Window1, QStringLiteral("&Nebeneinander"), {},
                                 QStringLiteral("Fenster nicht überlappend anordnen"));
    WindowArrangeItem =
        AddMenuItem(Window1, QStringLiteral("&Symbole anordnen"), {},
                    QStringLiteral("Fenstersymbole am unteren Rand des Hauptfensters anordnen"));
    WindowMinimizeItem = AddMenuItem(Window1, QStringLiteral("&Alle verkleinern"), {},
                                     QStringLiteral("Alle Fenster verkleinern"));
    NextWindow = AddMenuItem(Window1, QStringLiteral("Nächstes"), QKeySequence(Qt::Key_F6),
                             QStringLiteral("Nächstes Fenster aktivieren"));
    Vorhergehendes1 =
        AddMenuItem(Window1, QStringLiteral("Vorhergehendes"), QKeySequence(Qt::SHIFT | Qt::Key_F6),
                    QStringLiteral("Vorhergehendes Fenster aktivieren"));
    connect(WindowCascadeItem, &QAction::triggered, this, [this] { WindowCascadeItemClick(); });
    connect(WindowTileItem, &QAction::triggered, this, [this] { WindowTileItemClick(); });
    connect(WindowArrangeItem, &QAction::triggered, this, [this] { WindowArrangeItemClick(); });
    connect(WindowMinimizeItem, &QAction::triggered, this, [this] { WindowMinimizeItemClick(); });
    connect(NextWindow, &QAction::triggered, this, [this] { NextWindowClick(); });
    connect(Vorhergehendes1, &QAction::triggered, this, [this] { Vorhergehendes1Click(); });
    connect(Window1, &QMenu::aboutToShow, this, [this] { UpdateWindowList(); });
}

void TMainForm::BuildHelpMenu() {
    Hilfe = new QMenu(QStringLiteral("&Hilfe"), this);
    HelpInhalt = AddMenuItem(Hilfe, QStringLiteral("&Inhalt"));
    HelpSuchen = AddMenuItem(Hilfe, QStringLiteral("&Suchen..."));
    Info1 = AddMenuItem(Hilfe, QStringLiteral("In&fo..."));
    connect(HelpInhalt, &QAction::triggered, this, [this] { HelpInhaltClick(); });
    connect(HelpSuchen, &QAction::triggered, this, [this] { HelpSuchenClick(); });

    // Every window of the program carries help topic 1.
    HelpContext = new QAction(this);
    HelpContext->setShortcut(QKeySequence(Qt::Key_F1));
    HelpContext->setShortcutContext(Qt::ApplicationShortcut);
    addAction(HelpContext);
    connect(HelpContext, &QAction::triggered, this, [this] { HelpTopic(1); });
}

// --- documents ------------------------------------------------------------------------------

TMDIChild* TMainForm::OpenDocument(const QString& fileName) {
    // A new window comes enlarged when the active one is.
    const TMDIChild* before = ActiveDocument();
    const bool enlarged = before && before->Enlarged();
    // A file that a window shows already is not opened twice: that window comes to the front.
    if (TMDIChild* showing = DocumentShowing(fileName)) {
        area_->setActiveSubWindow(showing->Frame());
        return showing;
    }
    auto* doc = new TMDIChild(this, fileName, int(Documents().size()) + 1, ToolbarHost,
                              DefaultColors, DefaultFont, DefaultColors.Text);
    if (doc->LoadCancelled()) {
        // Nothing of a cancelled load stays: no window, no entry among the recent files.
        QWidget* frame = doc->Frame();
        delete doc;
        delete frame;
        return nullptr;
    }
    connect(
        doc->Frame(), &QObject::destroyed, this, [this] { UpdateMenuItems(); },
        Qt::QueuedConnection);
    connect(doc->Commands().FindReplaceItem(), &QAction::triggered, this,
            [this] { FindReplaceClick(); });
    connect(&doc->Zoom(), &ViewZoom::Changed, this, [this] { EnableZoomItems(); });
    area_->AddDocument(doc);
    doc->PlaceInArea();
    // A new window's place is the area's choice; a loaded one keeps the bounds of its file.
    if (fileName.isEmpty()) area_->KeepInside(doc->Frame());
    if (enlarged) doc->ToggleEnlarged();
    UpdateMenuItems();
    Q_EMIT DocumentOpened(doc);
    return doc;
}

TMDIChild* TMainForm::DocumentShowing(const QString& fileName) const {
    if (fileName.isEmpty()) return nullptr;
    const QString path = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    const FileStamp file = FileStamp::Of(fileName);
    for (TMDIChild* doc : Documents()) {
        if (doc->FileName().isEmpty() || doc->IsClosing()) continue;
        if (QDir::cleanPath(QFileInfo(doc->FileName()).absoluteFilePath()) == path) return doc;
        // Another name of the same file: a link, or a second name of it.
        const FileStamp other = FileStamp::Of(doc->FileName());
        if (file.exists && other.exists && file.device == other.device && file.inode == other.inode)
            return doc;
    }
    return nullptr;
}

void TMainForm::SetPrompter(std::unique_ptr<Prompter> prompter) {
    if (prompter) prompter_ = std::move(prompter);
}

void TMainForm::FileNewItemClick() {
    OpenDocument(QString());
}

void TMainForm::FileOpenItemClick() {
    const QString name = Ask().OpenDiagramName(this);
    if (!name.isEmpty()) OpenDocument(name);
}

void TMainForm::BeendenClick() {
    close();
}

QList<TMDIChild*> TMainForm::Documents() const {
    return area_->Documents();
}

TMDIChild* TMainForm::ActiveDocument() const {
    return area_->ActiveDocument();
}

void TMainForm::SendToAllDocuments(quint16 msg, quint16 wParam, LParam lParam) {
    const QList<TMDIChild*> docs = Documents();
    for (TMDIChild* doc : docs) Send(doc, msg, wParam, lParam);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Every document is asked first; one that refuses keeps the program running.
    const QList<TMDIChild*> docs = Documents();
    for (TMDIChild* doc : docs)
        if (doc->Frame() && !doc->Frame()->close()) {
            event->ignore();
            return;
        }
    if (!Documents().isEmpty()) {
        event->ignore();
        return;
    }
    // The settings remember the tool box as the user left it, whatever closing the frame
    // does to its tool window.
    toolBoxShownAtClose_ = ToolBox->isVisible();
    event->accept();
}

// --- menus ----------------------------------------------------------------------------------

void TMainForm::UpdateMenuItems() {
    const bool nested = MenuUpdating;
    MenuUpdating = true;
    const QList<TMDIChild*> docs = Documents();
    const bool any = !docs.isEmpty();
    VoDoElement->menuAction()->setVisible(any);
    for (QAction* a : {WindowCascadeItem, WindowTileItem, WindowArrangeItem, WindowMinimizeItem,
                       ZoomInItem, ZoomOutItem, ZoomResetItem})
        a->setEnabled(any);
    EnableZoomItems();
    ElementToolbox->setChecked(ToolBox->isVisible());
    ToolBox->EnableElementButtons(any);
    if (TMDIChild* active = ActiveDocument()) Send(active, SGM_NOTIFYDOC, NotifyDoc::UpdateMenus);
    menuDirty_ = true;
    if (!nested) FinishMenuUpdate();
}

void TMainForm::EnableZoomItems() {
    // At its limits the zoom goes no further that way.
    if (TMDIChild* active = ActiveDocument()) {
        ZoomInItem->setEnabled(active->Zoom().Percent() < ViewZoom::kMaxPercent);
        ZoomOutItem->setEnabled(active->Zoom().Percent() > ViewZoom::kMinPercent);
    }
}

void TMainForm::FinishMenuUpdate() {
    MenuUpdating = false;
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
        menus = {commands.Datei1(),
                 commands.Bearbeiten1(),
                 VoDoElement,
                 Ansicht1,
                 commands.Optionen1(),
                 Window1,
                 Hilfe};
        if (Ausfuehren) menus.insert(menus.indexOf(VoDoElement) + 1, Ausfuehren);
    } else {
        menus = {Datei1};
        if (VoDoElement->menuAction()->isVisible()) menus << VoDoElement;
        menus << Ansicht1 << Optionen1 << Window1 << Hilfe;
    }
    // Items that several menus show belong to the ones in the bar now.
    for (QMenu* m : menus) ClaimMenuItemsForAssistiveTechnology(m);
    if (menus == MenuBarMenus()) return;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* m : menus) bar->addMenu(m);
}

QList<QMenu*> TMainForm::MenuBarMenus() const {
    QList<QMenu*> menus;
    const QList<QAction*> actions = menuBar()->actions();
    for (QAction* a : actions)
        if (QMenu* m = a->menu()) menus.append(m);
    return menus;
}

void TMainForm::UpdateWindowList() {
    for (QAction* a : windowListItems_) {
        Window1->removeAction(a);
        delete a;
    }
    windowListItems_.clear();
    const QList<TMDIChild*> docs = Documents();
    if (docs.isEmpty()) return;
    windowListItems_.append(Window1->addSeparator());
    TMDIChild* active = ActiveDocument();
    int number = 1;
    for (TMDIChild* doc : docs) {
        QString title = doc->MarkedTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(number++).arg(title), Window1);
        item->setCheckable(true);
        item->setChecked(doc == active);
        QPointer<QMdiSubWindow> frame = doc->Frame();
        connect(item, &QAction::triggered, this, [this, frame] {
            if (frame) area_->setActiveSubWindow(frame);
        });
        Window1->addAction(item);
        windowListItems_.append(item);
    }
}

bool TMainForm::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::StatusTip:
            ShowStatusHint(static_cast<QStatusTipEvent*>(event)->tip());
            return true;
        case QEvent::Show: {
            const bool shown = QMainWindow::event(event);
            ShowToolBoxOnce();
            return shown;
        }
        case QEvent::WindowActivate:
            // Clicking the main window never buries the tool box under it.
            if (ToolBox && ToolBox->isVisible()) ToolBox->raise();
            break;
        default:
            break;
    }
    return QMainWindow::event(event);
}

void TMainForm::ShowStatusHint(const QString& hint) {
    StatusLine->setText(hint);
}

QString TMainForm::StatusText() const {
    return StatusLine->text();
}

// --- caption, user name, clipboard indicator -------------------------------------------------

QString TMainForm::UserName() const {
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
    caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(caption);
}

void TMainForm::ShowClipboardKind(int kind) {
    if (kind < 0 || kind > ElementKind::WhileLoop) return;
    // A cut of many elements reports each one: the picture is made once per kind shown.
    if (kind == clipboardKind_ && clipboardKindShown_) return;
    clipboardKind_ = kind;
    clipboardKindShown_ = true;
    // The empty list shows the empty picture: no picture at all.
    const QPixmap picture = ElementPicture(kind);
    ClpboardImage->setPixmap(
        picture.isNull() ? picture
                         : picture.scaled(32, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// --- commands -------------------------------------------------------------------------------

void TMainForm::Schrift1Click() {
    QFont font = DefaultFont;
    ColorValue color = DefaultColors.Text;
    if (!Ask().ChooseFont(this, font, color)) return;
    DefaultFont = font;
    DefaultColors.Text = color;
}

void TMainForm::WindowCascadeItemClick() {
    area_->Cascade();
}
void TMainForm::WindowTileItemClick() {
    area_->TileSideBySide();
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
    if (!help_) help_ = new HelpWindow(this);
    help_->ShowContents();
}

void TMainForm::HelpSuchenClick() {
    if (!help_) help_ = new HelpWindow(this);
    help_->ShowSearch(QString());
}

void TMainForm::HelpTopic(int context) {
    if (!help_) help_ = new HelpWindow(this);
    help_->ShowTopic(context);
}

void TMainForm::FindReplaceClick() {
    if (!findReplace_) findReplace_ = new FindReplaceDialog(*this);
    findReplace_->Open();
}

FindReplaceDialog* TMainForm::FindReplace() const {
    return findReplace_;
}

// --- messages -------------------------------------------------------------------------------

void TMainForm::WndProc(Message& m) {
    if (destroying_) return;
    switch (m.msg) {
        case SGM_NOTIFYMAIN: {
            const bool nested = MenuUpdating;
            MenuUpdating = true;
            switch (m.As<NotifyMain>()) {
                case NotifyMain::UpdateMenus:
                    UpdateMenuItems();
                    break;
                case NotifyMain::DocumentActivated:
                    if (auto* doc = m.ObjectAs<TMDIChild>(); doc && History)
                        History->Attach(doc->Commands().Datei1());
                    UpdateMenuItems();
                    break;
                case NotifyMain::DocumentDeactivated:
                    if (Documents().size() <= 1) {
                        if (History) History->Attach(Datei1);
                        UpdateMenuItems();
                    }
                    break;
                case NotifyMain::NewDefaults:
                    if (const DiagramSettings* s = m.Settings()) {
                        DefaultColors = *s;
                        SendToAllDocuments(SGM_NOTIFYDOC, WParam(NotifyDoc::NewSettings),
                                           DefaultColors);
                    }
                    break;
                default:
                    break;
            }
            if (!nested) FinishMenuUpdate();
            return;
        }
        case SGM_DOCCLOSING:
            if (auto* doc = m.ObjectAs<TMDIChild>(); doc && History && !doc->FileName().isEmpty())
                History->AddFile(doc->FileName());
            return;
        case SGM_CLIPBOARDKIND:
            ShowClipboardKind(m.wParam);
            // The items follow once the whole change of the list has been reported.
            if (!menusAfterClipboardPosted_) {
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

}  // namespace kp
