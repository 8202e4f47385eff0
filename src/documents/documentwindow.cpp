#include "documents/documentwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/diagramview.h"
#include "documents/hostpanel.h"
#include "documents/internalclipboard.h"
#include "elements/diagramroot.h"
#include "elements/elementclipboard.h"
#include "platform/codepage1252.h"
#include "texts/textwindow.h"
#include "widgets/colorsdialog.h"
#include "widgets/fontchooser.h"
#include "widgets/glyphs.h"
#include "widgets/menuaction.h"
#include "widgets/modaldialog.h"

namespace kp {

// ---------------------------------------------------------------------------------------
// DocumentFrame

DocumentFrame::DocumentFrame(TMDIChild* document) : document_(document) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(document);
    setWindowIcon(GlyphIcon(Glyph::Program));
    GermanSystemMenu();
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                const bool was = oldState & Qt::WindowActive;
                const bool is = newState & Qt::WindowActive;
                if (was == is || !document_) return;
                if (is)
                    document_->Activated();
                else
                    document_->Deactivated();
            });
}

void DocumentFrame::GermanSystemMenu() {
    QMenu* menu = systemMenu();
    if (!menu) return;
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        const QString english = item->text();
        if (english == QStringLiteral("&Restore"))
            item->setText(QStringLiteral("&Wiederherstellen"));
        else if (english == QStringLiteral("&Move"))
            item->setText(QStringLiteral("&Verschieben"));
        else if (english == QStringLiteral("&Size"))
            item->setText(QStringLiteral("&Größe ändern"));
        else if (english == QStringLiteral("Mi&nimize"))
            item->setText(QStringLiteral("Mi&nimieren"));
        else if (english == QStringLiteral("Ma&ximize"))
            item->setText(QStringLiteral("Ma&ximieren"));
        else if (english == QStringLiteral("Stay on &Top"))
            item->setText(QStringLiteral("Immer im &Vordergrund"));
        else if (english == QStringLiteral("&Close")) {
            // Ctrl+F4 belongs to the document's "S&chließen"; two owners would silence it.
            item->setShortcut(QKeySequence());
            item->setText(QStringLiteral("&Schließen\tStrg+F4"));
        }
    }
}

DocumentFrame::~DocumentFrame() {
    // The frame's own teardown deactivates it; the document is no longer there to hear it.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
}

void DocumentFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && document_) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const Qt::WindowStates oldState = change->oldState();
        const Qt::WindowStates newState = windowState();
        if ((newState & Qt::WindowMaximized) && !(oldState & Qt::WindowMaximized)) {
            // The platform's maximised state is never entered. A minimised window leaves its
            // minimised look the usual way, as if restored; then the document's own maximise
            // gives it its bounds.
            overrideWindowState(newState & ~(Qt::WindowMaximized | Qt::WindowMinimized));
            if (oldState & Qt::WindowMinimized) QMdiSubWindow::changeEvent(event);
            document_->ToggleEnlarged();
            return;
        }
        if ((newState & Qt::WindowMinimized) && !(oldState & Qt::WindowMinimized))
            document_->StoreBoundsBeforeMinimise();
    }
    QMdiSubWindow::changeEvent(event);
}

// ---------------------------------------------------------------------------------------
// TMDIChild

std::function<bool(QWidget*, QFont&, ColorValue&)> TMDIChild::ChooseFont = ChooseFontAndColor;

namespace {

QFont DesignFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    return f;
}

QToolButton* SpeedButton(QWidget* parent, int x, Glyph glyph, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setGeometry(x, 2, 25, 25);
    b->setIcon(GlyphIcon(glyph));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    SetHint(b, hint);
    return b;
}

/// The name part of a path: what stands behind the last separator or drive colon.
QString NamePart(const QString& path) {
    qsizetype cut = -1;
    for (QChar sep : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        cut = std::max(cut, path.lastIndexOf(sep));
    return path.mid(cut + 1);
}

}  // namespace

TMDIChild::TMDIChild(QWidget* owner, const QString& fileName, int number, QWidget* toolbarHost,
                     const DiagramSettings& settings, const QFont& ownerFont,
                     ColorValue ownerFontColor)
    : InitialSettings(settings), ToolbarHost(toolbarHost), owner_(owner), nameToLoad_(fileName) {
    auto* frame = new DocumentFrame(this);
    frame_ = frame;
    setWindowIcon(GlyphIcon(Glyph::Program));
    setWhatsThis(QString());
    font_ = DesignFont();
    fontColor_ = clBlack;

    scene_ = new QGraphicsScene(this);
    view_ = new DiagramView(scene_, this);
    view_->BeforePaint = [this] { BeforePaint(); };
    view_->KeyDown = [this](QKeyEvent* e) { KeyDown(e); };
    view_->BackgroundPressed = [this] {
        if (root_) root_->DeselectAll();
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    setFocusProxy(view_);

    BuildSymbolLeiste();
    BuildMenus();
    HeaderFont = QFont(QStringLiteral("Arial"), 10);
    SetItemShortcut(CutAdd, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_X));
    SetItemShortcut(CopyAdd, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_C));

    panel_ = new OT_EXPANEL(this);
    scene_->addItem(panel_);
    panel_->SetFont(font_, fontColor_);
    root_ = new OT_STGRBASE(panel_);
    root_->ApplySettings(InitialSettings);
    panel_->HostControl(root_);
    view_->SetPanel(panel_);
    OldFormat = false;
    // The client size is the form's; a loaded file then sets the bounds it was saved with.
    // The frame is not laid out yet: it starts near that size, so that the area places it by
    // that size, and PlaceInArea makes it exact once the frame is shown.
    frame->resize(QSize(200, 200) + FrameChrome(frame));
    ConnectFileCommands();
    if (!nameToLoad_.isEmpty()) LoadVodo(nameToLoad_);

    caption_ = QStringLiteral("\"Struktogramm\"-%1").arg(number);
    if (fileName.isEmpty())
        SetWindowFont(ownerFont == QFont() ? DesignFont() : ownerFont, ownerFontColor);
    FontList->setCurrentText(font_.family());
    SetModified(false);
    UpdateEditCommands();

    root_->LayoutRoot();
    view_->SyncScrollArea();
}

TMDIChild::~TMDIChild() {
    // The button bar may be on loan to the main window's speed bar.
    if (SymbolLeiste && SymbolLeiste->parentWidget() != this) delete SymbolLeiste;
    // The scene's items go before the scene does, while the panel still knows its window.
    if (scene_) scene_->clear();
    if (DocumentFrame* frame = Frame(); frame && frame->widget() == this) frame->deleteLater();
}

MessageReceiver* TMDIChild::OwnerReceiver() const {
    if (MessageReceiver* r = AsReceiver(owner_.data())) return r;
    return MainWindowReceiver();
}

void TMDIChild::BuildSymbolLeiste() {
    SymbolLeiste = new QWidget(this);
    SymbolLeiste->setObjectName(QStringLiteral("SymbolLeiste"));
    SymbolLeiste->setFixedHeight(29);
    SymbolLeiste->setMinimumWidth(330);
    SaveBtn = SpeedButton(SymbolLeiste, -1, Glyph::Save,
                          QStringLiteral("Speichern|das Struktogramm abspeichern"));
    ExportWMFBtn =
        SpeedButton(SymbolLeiste, 23, Glyph::ExportPicture, QStringLiteral("als WMF exportieren"));
    CutBtn =
        SpeedButton(SymbolLeiste, 52, Glyph::Cut,
                    QStringLiteral("Ausschneiden|Selektierte Struktogramm-Elemente ausschneiden"));
    CopyBtn = SpeedButton(SymbolLeiste, 76, Glyph::Copy,
                          QStringLiteral("Kopieren|Selektierte Struktogramm-Elemente kopieren"));
    PasteBtn = SpeedButton(SymbolLeiste, 100, Glyph::Paste,
                           QStringLiteral("Einfügen|Struktogramm-Elemente einfügen"));
    PasteBtn->setEnabled(false);

    FontList = new QComboBox(SymbolLeiste);
    FontList->setGeometry(128, 4, 173, 22);
    FontList->setEditable(true);
    FontList->setInsertPolicy(QComboBox::NoInsert);
    FontList->setFocusPolicy(Qt::ClickFocus);  // the Tab key passes it by
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    FontList->addItems(families);
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPixelSize(11);
    listFont.setBold(true);
    FontList->setFont(listFont);
    QPalette pal = FontList->palette();
    pal.setColor(QPalette::Base, Qt::white);
    FontList->setPalette(pal);
    FontList->setCurrentText(QStringLiteral("Arial"));
    SetHint(FontList, QStringLiteral("Schriftart wählen|Zeichensatz aus Liste auswählen"));
    connect(FontList, &QComboBox::activated, this, [this] { FontListClick(); });
    FontList->lineEdit()->installEventFilter(this);
    FontList->installEventFilter(this);

    SpeedButton1 = SpeedButton(SymbolLeiste, 304, Glyph::Font,
                               QStringLiteral("Schriftart|Schriftart mit Dialog einstellen"));

    connect(CutBtn, &QToolButton::clicked, this, [this] { CutElemClick(); });
    connect(CopyBtn, &QToolButton::clicked, this, [this] { CopyElemClick(); });
    connect(PasteBtn, &QToolButton::clicked, this, [this] { InsertElemClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Schrift1Click(); });
    SymbolLeiste->hide();
}

void TMDIChild::BuildMenus() {
    Datei1 = new QMenu(QStringLiteral("&Datei"), this);
    FileNewItem = AddMenuItem(Datei1, QStringLiteral("&Neu"), {},
                              QStringLiteral("Neues Struktogramm eröffnen"));
    FileOpenItem = AddMenuItem(Datei1, QStringLiteral("&Öffnen..."), QKeySequence(Qt::Key_F3),
                               QStringLiteral("Struktogramm laden"));
    FileCloseItem =
        AddMenuItem(Datei1, QStringLiteral("S&chließen"), QKeySequence(Qt::CTRL | Qt::Key_F4),
                    QStringLiteral("Aktuelles Struktogramm schließen"));
    FileSaveItem = AddMenuItem(Datei1, QStringLiteral("&Speichern"), QKeySequence(Qt::Key_F2),
                               QStringLiteral("Aktuelles Struktogramm speichern"));
    FileSaveAsItem =
        AddMenuItem(Datei1, QStringLiteral("Speichern &unter..."), {},
                    QStringLiteral("Aktuelles Struktogramm unter neuem Namen speichern"));
    Datei1->addSeparator();
    ExportMetaItem =
        AddMenuItem(Datei1, QStringLiteral("Export to &Metafile..."), {},
                    QStringLiteral("Aktuelles Struktogramm als .WMF-Datei exportieren"));
    ExportClipItem = AddMenuItem(Datei1, QStringLiteral("Export to &Clipboard"),
                                 QKeySequence(Qt::ALT | Qt::Key_C),
                                 QStringLiteral("Aktuelles Struktogramm in Clipboard exportieren"));
    Datei1->addSeparator();
    PrintItem = AddMenuItem(Datei1, QStringLiteral("&Drucken..."), {},
                            QStringLiteral("Aktuelles Struktogramm drucken"));
    PrintSetupItem = AddMenuItem(Datei1, QStringLiteral("Drucker&installation..."));
    Datei1->addSeparator();
    Beenden = AddMenuItem(Datei1, QStringLiteral("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4));

    Bearbeiten1 = new QMenu(QStringLiteral("&Bearbeiten"), this);
    CutElem = AddMenuItem(Bearbeiten1, QStringLiteral("&Ausschneiden"),
                          QKeySequence(Qt::CTRL | Qt::Key_X),
                          QStringLiteral("Markierte Elemente ausschneiden"));
    CopyElem =
        AddMenuItem(Bearbeiten1, QStringLiteral("&Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C),
                    QStringLiteral("Markierte Elemente kopieren"));
    InsertElem =
        AddMenuItem(Bearbeiten1, QStringLiteral("&Einfügen"), QKeySequence(Qt::CTRL | Qt::Key_V),
                    QStringLiteral("Elemente aus Internem-Clipboard einfügen"));
    DeleteElem = AddMenuItem(Bearbeiten1, QStringLiteral("Löschen"), QKeySequence(Qt::Key_Delete),
                             QStringLiteral("Markierte Elemente löschen"));
    // The form's own shortcuts; the window gives these two their real ones when it is built.
    CutAdd = AddMenuItem(
        Bearbeiten1, QStringLiteral("Cut && Add"), QKeySequence(Qt::ALT | Qt::Key_X),
        QStringLiteral("Markierte Elemente ausschneiden und in internem Clipboard anfügen"));
    CopyAdd = AddMenuItem(
        Bearbeiten1, QStringLiteral("Copy && Add"), QKeySequence(Qt::ALT | Qt::Key_C),
        QStringLiteral("Markierte Elemente kopieren und in internem Clipboard anfügen"));
    Bearbeiten1->addSeparator();
    NeuZeichnen =
        AddMenuItem(Bearbeiten1, QStringLiteral("Neu &Zeichnen"), QKeySequence(Qt::Key_F5));
    MinSize = AddMenuItem(Bearbeiten1, QStringLiteral("&Minimale Grösse"),
                          QKeySequence(Qt::ALT | Qt::Key_F5),
                          QStringLiteral("Struktogramm auf minimale Grösse bringen"));

    Optionen1 = new QMenu(QStringLiteral("&Optionen"), this);
    Schrift1 = AddMenuItem(Optionen1, QStringLiteral("&Schrift Struktogramm ..."), {},
                           QStringLiteral("Schriftart des aktiven Struktogrammes einstellen"));
    PrinterFont =
        AddMenuItem(Optionen1, QStringLiteral("Schrift &Kopf/Fusszeile ..."), {},
                    QStringLiteral("Schriftart für Kopfzeile beim Ausdrucken einstellen"));
    Basisfarbe = AddMenuItem(Optionen1, QStringLiteral("Basisfarbe ..."));

    connect(FileCloseItem, &QAction::triggered, this, [this] {
        if (DocumentFrame* frame = Frame()) frame->close();
    });
    connect(CutElem, &QAction::triggered, this, [this] { CutElemClick(); });
    connect(CopyElem, &QAction::triggered, this, [this] { CopyElemClick(); });
    connect(InsertElem, &QAction::triggered, this, [this] { InsertElemClick(); });
    connect(DeleteElem, &QAction::triggered, this, [this] { DeleteElemClick(); });
    connect(CutAdd, &QAction::triggered, this, [this] { CutAddClick(); });
    connect(CopyAdd, &QAction::triggered, this, [this] { CopyAddClick(); });
    connect(NeuZeichnen, &QAction::triggered, this, [this] { NeuZeichnenClick(); });
    connect(MinSize, &QAction::triggered, this, [this] { MinSizeClick(); });
    connect(Schrift1, &QAction::triggered, this, [this] { Schrift1Click(); });
    connect(Basisfarbe, &QAction::triggered, this, [this] { BasisfarbeClick(); });

    // The printer set-up follows the main window's item.
    PrintSetupItem->setEnabled(false);
}

// --- caption ------------------------------------------------------------------------

QString TMDIChild::VersionName(int version) {
    switch (version) {
        case 0:
            return QStringLiteral("97.00");
        case 1:
            return QStringLiteral("97.03");
        case -1:
            return QStringLiteral("old");
        default:
            return QStringLiteral("????");
    }
}

QString TMDIChild::MarkedTitle() const {
    QString title = caption_;
    if (modified_) title = QStringLiteral("* ") + title;
    if (OldFormat) title += QStringLiteral(" [") + VersionName(FormatVersion) + QStringLiteral("]");
    return title;
}

void TMDIChild::SetModified(bool value) {
    modified_ = value;
    if (root_) root_->DeselectAll();
    UpdateCaption();
}

void TMDIChild::UpdateCaption() {
    if (!fileName_.isEmpty()) {
        const QString name = NamePart(fileName_);
        if (!name.isEmpty()) caption_ = name;
    }
    RefreshTitle();
}

void TMDIChild::SetFileName(const QString& name) {
    fileName_ = name;
    UpdateCaption();
}

void TMDIChild::RefreshTitle() {
    // "[*]" in a title is Qt's modified placeholder; doubled it shows as itself.
    QString title = MarkedTitle();
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
    if (DocumentFrame* frame = Frame()) frame->setWindowTitle(title);
}

// --- font -----------------------------------------------------------------------------

void TMDIChild::SetWindowFont(const QFont& font, ColorValue color) {
    if (font == font_ && color == fontColor_) return;
    font_ = font;
    fontColor_ = color;
    if (panel_) panel_->SetFont(font_, fontColor_);
    SetModified(true);
}

void TMDIChild::Schrift1Click() {
    QFont font = font_;
    ColorValue color = fontColor_;
    if (!ChooseFont || !ChooseFont(this, font, color)) return;
    SetWindowFont(font, color);
    FontList->setCurrentText(font_.family());
}

void TMDIChild::BasisfarbeClick() {
    TColorsDlg dialog(this);
    dialog.Current = root_->Settings;
    dialog.Current.Text = fontColor_;
    if (ExecModal(dialog) != QDialog::Accepted) return;
    if (dialog.SetGlobal())
        Perform(OwnerReceiver(), SGM_NOTIFYMAIN, NotifyMain::NewDefaults, dialog.Current);
    else
        Perform(this, SGM_NOTIFYDOC, NotifyDoc::NewSettings, dialog.Current);
}

void TMDIChild::FontListClick() {
    QFont font = font_;
    font.setFamily(FontList->currentText());
    SetWindowFont(font, fontColor_);
    view_->setFocus();
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the font list applies a typed name, as choosing it from the list does.
    if (event->type() == QEvent::KeyPress && FontList &&
        (watched == FontList || watched == FontList->lineEdit())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FontListClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- size, maximise, scrolling ------------------------------------------------------------

std::optional<QSize> TMDIChild::learnedChrome_;

QSize TMDIChild::FrameChrome(QWidget* frame) {
    // What a shown frame measured is exact for every later one; the first one guesses from
    // the style.
    if (learnedChrome_) return *learnedChrome_;
    const int border =
        frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
    const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    return QSize(2 * border, title + 2 * border);
}

void TMDIChild::SetClientSize(int width, int height) {
    DocumentFrame* frame = Frame();
    if (!frame) return;
    // The scroll bars come and go with the size, so the frame is corrected until the
    // scrollable area itself has the size asked for.
    for (int round = 0; round < 4; ++round) {
        // The scroll area shows or hides its bars in a queued call of its own.
        QCoreApplication::sendPostedEvents(view_, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (QLayout* l = frame->layout()) l->activate();
        if (QLayout* l = layout()) l->activate();
        const QSize missing = QSize(width, height) - view_->viewport()->size();
        if (missing.isNull()) {
            if (frame->isVisible()) learnedChrome_ = frame->size() - QSize(width, height);
            return;
        }
        frame->resize(frame->size() + missing);
    }
}

void TMDIChild::ToggleEnlarged() {
    DocumentFrame* frame = Frame();
    if (!frame) return;
    if (Enlarged) {
        frame->setGeometry(SavedBounds);
        Enlarged = false;
    } else {
        const bool minimised = frame->isMinimized();
        if (!minimised) SavedBounds = frame->geometry();
        Enlarged = true;
        if (minimised) frame->showNormal();
        if (QWidget* area = frame->parentWidget())
            frame->setGeometry(0, 0, area->width(), area->height());
    }
}

void TMDIChild::StoreBoundsBeforeMinimise() {
    if (DocumentFrame* frame = Frame(); frame && !Enlarged) SavedBounds = frame->geometry();
}

int TMDIChild::ClientWidth() const {
    return view_->viewport()->width();
}
int TMDIChild::ClientHeight() const {
    return view_->viewport()->height();
}

QPoint TMDIChild::ScrollPosition() const {
    return QPoint(view_->horizontalScrollBar()->value(), view_->verticalScrollBar()->value());
}

void TMDIChild::ScrollBy(int dx, int dy) {
    QScrollBar* h = view_->horizontalScrollBar();
    QScrollBar* v = view_->verticalScrollBar();
    if (dx) h->setValue(h->value() + dx);
    if (dy) v->setValue(v->value() + dy);
}

void TMDIChild::KeyDown(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int halfWidth = ClientWidth() / 2;
    const int halfHeight = ClientHeight() / 2;
    const int step = DiagramView::kStep;
    QScrollBar* v = view_->verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_PageUp:
            ScrollBy(0, -halfHeight);
            break;
        case Qt::Key_PageDown:
            ScrollBy(0, halfHeight);
            break;
        case Qt::Key_Home:
            if (shift && ctrl) {
                view_->horizontalScrollBar()->setValue(0);
                v->setValue(0);
                panel_->SetBounds(0, 0, panel_->Width(), panel_->Height());
                view_->SyncScrollArea();
            } else {
                v->setValue(0);
            }
            break;
        case Qt::Key_End:
            v->setValue(v->maximum());
            break;
        case Qt::Key_Up:
            ScrollBy(0, ctrl ? -halfHeight : -step);
            break;
        case Qt::Key_Down:
            ScrollBy(0, ctrl ? halfHeight : step);
            break;
        case Qt::Key_Left:
            ScrollBy(ctrl ? -halfWidth : -step, 0);
            break;
        case Qt::Key_Right:
            ScrollBy(ctrl ? halfWidth : step, 0);
            break;
        case Qt::Key_Escape:
            if (!ctrl) root_->DeselectAll();
            event->ignore();
            return;
        default:
            OfferTypedCharacter(event);
            event->ignore();
            return;
    }
    event->accept();
}

void TMDIChild::OfferTypedCharacter(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    int code = -1;
    if (ctrl && event->key() == Qt::Key_E)
        code = OT_TEXTWIND::kEditCommand;
    else if (event->text().size() == 1)
        code = cp1252::FromUnicode(event->text().at(0));
    if (code < 0) return;
    std::optional<QPoint> pointer = view_->PointerPos();
    if (!pointer) {
        // Not moved over the view yet: where the pointer stands now.
        const QPoint p = view_->viewport()->mapFromGlobal(QCursor::pos());
        if (!view_->viewport()->rect().contains(p)) return;
        pointer = p;
    }
    const QPointF scenePoint = view_->mapToScene(*pointer);
    // An edit opens a modal editor, during which the diagram may change: hold the windows
    // by guarded references.
    QList<QPointer<OT_TEXTWIND>> windows;
    const QList<QGraphicsItem*> hit = scene_->items(scenePoint);
    for (QGraphicsItem* item : hit)
        if (auto* text = dynamic_cast<OT_TEXTWIND*>(item)) windows.append(text);
    for (const QPointer<OT_TEXTWIND>& text : windows)
        if (text) text->OfferCharacter(code, text->mapFromScene(scenePoint).toPoint(), alt);
}

void TMDIChild::BeforePaint() {
    if (root_) root_->LayoutRoot();
}

// --- commands ---------------------------------------------------------------------------

void TMDIChild::NeuZeichnenClick() {
    Perform(root_, SGM_RELAYOUT, RelayoutCode::Request);
}

void TMDIChild::MinSizeClick() {
    panel_->SetBounds(0, 0, 20, 20);
    root_->LayoutRoot();
    view_->SyncScrollArea();
}

void TMDIChild::DeleteElemClick() {
    root_->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Delete), 0);
}

void TMDIChild::CutElemClick() {
    ClearPasteList();
    root_->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Cut), 0);
}

void TMDIChild::CutAddClick() {
    root_->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Cut), 0);
}

void TMDIChild::CopyElemClick() {
    ClearPasteList();
    root_->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Copy), 0);
}

void TMDIChild::CopyAddClick() {
    root_->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Copy), 0);
}

void TMDIChild::InsertElemClick() {
    if (ClipboardHasContent()) Perform(OwnerReceiver(), SGM_STARTINSERT, 0, 0);
}

void TMDIChild::UpdateEditCommands() {
    const bool selection = root_ && root_->HasSelection();
    // Without the internal clipboard a cut would lose the elements, so cutting and copying
    // wait for it.
    const bool clipboard = TheClipboard() != nullptr;
    for (QAction* a : {CutElem, CopyElem, CutAdd, CopyAdd}) a->setEnabled(selection && clipboard);
    for (QToolButton* b : {CutBtn, CopyBtn}) b->setEnabled(selection && clipboard);
    DeleteElem->setEnabled(selection);
    const bool paste = ClipboardHasContent();
    InsertElem->setEnabled(paste);
    PasteBtn->setEnabled(paste);
}

// --- messages and activation -------------------------------------------------------------

void TMDIChild::WndProc(Message& m) {
    switch (m.msg) {
        case SGM_NOTIFYDOC:
            switch (m.As<NotifyDoc>()) {
                case NotifyDoc::Modified:
                    SetModified(true);
                    root_->LayoutRoot();
                    view_->SyncScrollArea();
                    break;
                case NotifyDoc::UpdateMenus:
                    UpdateEditCommands();
                    break;
                case NotifyDoc::RelayToMain:
                    Post(OwnerReceiver(), SGM_NOTIFYMAIN, quint16(m.Int() & 0xFFFF), 0);
                    break;
                case NotifyDoc::NewSettings:
                    if (const DiagramSettings* s = m.Settings()) {
                        const DiagramSettings copy = *s;
                        SetWindowFont(font_, copy.Text);
                        root_->ApplySettings(copy);
                    }
                    break;
                default:
                    break;
            }
            return;
        case SGM_STARTINSERT:
        case SGM_ENDINSERT:
            Perform(root_, m);
            return;
        case SGM_SAVE:
            // Open to other programs: runs the save command as the menu does.
            if (m.Is(SaveCode::Save)) Q_EMIT FileSaveItem->triggered(false);
            return;
        default:
            return;
    }
}

void TMDIChild::Activated() {
    if (!ToolbarHost) return;
    if (QLayout* l = ToolbarHost->layout())
        l->addWidget(SymbolLeiste);
    else
        SymbolLeiste->setParent(ToolbarHost);
    SymbolLeiste->show();
    Perform(OwnerReceiver(), SGM_NOTIFYMAIN, NotifyMain::DocumentActivated, ObjectRef(this));
}

void TMDIChild::Deactivated() {
    if (!ToolbarHost) return;
    SymbolLeiste->hide();
    SymbolLeiste->setParent(this);
    SymbolLeiste->hide();
    Perform(OwnerReceiver(), SGM_NOTIFYMAIN, NotifyMain::DocumentDeactivated);
}

void TMDIChild::closeEvent(QCloseEvent* event) {
    if (!CanClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    Send(OwnerReceiver(), SGM_DOCCLOSING, 0, ObjectRef(this));
    event->accept();
}

// --- the internal clipboard, as far as this window asks it ------------------------------

bool TMDIChild::ClipboardHasContent() const {
    return Clipboard() && Clipboard()->HasContent();
}

void TMDIChild::ClearPasteList() {
    if (Clipboard()) Clipboard()->ClearPasteList();
}

}  // namespace kp
