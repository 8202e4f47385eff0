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
#include <QUndoStack>
#include <QVBoxLayout>

#include "core/codepage1252.h"
#include "core/documentrecord.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documentowner.h"
#include "documents/hostpanel.h"
#include "documents/internalclipboard.h"
#include "documents/widgets/colorsdialog.h"
#include "documents/widgets/diagramdrag.h"
#include "documents/widgets/diagramkeyboard.h"
#include "documents/widgets/glyphs.h"
#include "documents/widgets/menuaction.h"
#include "documents/widgets/prompter.h"
#include "documents/widgets/viewzoom.h"
#include "elements/diagramroot.h"
#include "elements/elementclipboard.h"
#include "elements/nestinglimit.h"
#include "platform/diagramfont.h"
#include "platform/postqueue.h"
#include "platform/sceneremovalbatch.h"
#include "texts/textwindow.h"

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

namespace {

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
    : owner_(owner),
      toolbarHost_(toolbarHost),
      initialSettings_(settings),
      headerFont_(NewHeaderFont()),
      nameToLoad_(fileName) {
    auto* frame = new DocumentFrame(this);
    frame_ = frame;
    setWindowIcon(GlyphIcon(Glyph::Program));
    setWhatsThis(QString());
    font_ = NewDiagramFont();
    fontColor_ = clBlack;

    scene_ = new QGraphicsScene(this);
    // A rectangle of its own from the start (the view widens it to the diagram): a scene
    // without one measures all its items for its bounds after every change.
    scene_->setSceneRect(0, 0, 1, 1);
    scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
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
    zoom_ = new ViewZoom(view_);
    DiagramDrag::Attach(view_);

    history_ = new DocumentHistory(*this, this);
    if (const auto* documentOwner = dynamic_cast<const DocumentOwner*>(owner)) {
        commands_ = new DocumentCommands(*this, documentOwner->SharedFileItems());
    } else {
        ownPrompter_ = std::make_unique<QtPrompter>();
        ownFileItems_ = std::make_unique<ProgramFileItems>(this);
        // Nobody here carries out the printer set-up.
        ownFileItems_->PrintSetupItem()->setEnabled(false);
        commands_ = new DocumentCommands(*this, *ownFileItems_);
    }

    panel_ = new OT_EXPANEL(this);
    scene_->addItem(panel_);
    panel_->SetFont(font_, fontColor_);
    root_ = new OT_STGRBASE(panel_);
    root_->ApplySettings(initialSettings_);
    panel_->HostControl(root_);
    view_->SetPanel(panel_);
    // The client size is the form's; a loaded file then sets the bounds it was saved with.
    // The frame is not laid out yet: it starts near that size, so that the area places it by
    // that size, and PlaceInArea makes it exact once the frame is shown.
    frame->resize(QSize(200, 200) + FrameChrome(frame));
    if (!nameToLoad_.isEmpty()) LoadVodo(nameToLoad_);
    WatchFileOnDisk();

    caption_ = QStringLiteral("\"Struktogramm\"-%1").arg(number);
    if (fileName.isEmpty())
        SetWindowFont(ownerFont == QFont() ? NewDiagramFont() : ownerFont, ownerFontColor);
    commands_->ShowFont(font_);
    ShowModified(false);
    UpdateEditCommands();

    root_->LayoutRoot();
    view_->SyncScrollArea();
    // A new or opened document starts with an empty history, saved as it is.
    history_->Reset();
    connect(history_->Stack(), &QUndoStack::cleanChanged, this, [this](bool clean) {
        // The flag and the caption only: the selection is no part of the history,
        // and a step recorded after a keyboard edit keeps that edit's selection.
        const bool changed = modified_ == clean;
        modified_ = !clean;
        UpdateCaption();
        if (changed) Q_EMIT ModifiedChanged(modified_);
    });
}

TMDIChild::~TMDIChild() {
    // The history's stack goes last and tells of its clearing; nobody is left to hear it.
    history_->Stack()->disconnect();
    // The button bar may be on loan to the main window's speed bar.
    if (QWidget* bar = commands_->SymbolLeiste(); bar->parentWidget() != this) delete bar;
    // The scene's items go before the scene does, while the panel still knows its window.
    if (scene_) scene_->clear();
    if (DocumentFrame* frame = Frame(); frame && frame->widget() == this) frame->deleteLater();
}

Prompter& TMDIChild::Ask() const {
    if (ownPrompter_) return *ownPrompter_;
    // The owner made this window and outlives it.
    return dynamic_cast<const DocumentOwner&>(*owner_.data()).Ask();
}

MessageReceiver* TMDIChild::OwnerReceiver() const {
    if (MessageReceiver* r = AsReceiver(owner_.data())) return r;
    return MainWindowReceiver();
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
    if (oldFormat_)
        title += QStringLiteral(" [") + VersionName(formatVersion_) + QStringLiteral("]");
    if (fromNsd_) title += QStringLiteral(" [NSD]");
    return title;
}

void TMDIChild::SetModified(bool value) {
    // What an undo or redo changes is no edit; the flag follows the history afterwards.
    if (history_->Restoring()) return;
    if (value)
        history_->NoteChange();
    else
        history_->MarkSaved();
    ShowModified(value);
    if (value) Q_EMIT Edited();
}

void TMDIChild::ShowModified(bool value) {
    const bool changed = modified_ != value;
    modified_ = value;
    if (root_) root_->DeselectAll();
    UpdateCaption();
    if (changed) Q_EMIT ModifiedChanged(value);
}

// --- the history's view of the document --------------------------------------------------

void TMDIChild::WriteHead(ValueWriter& writer) {
    // As the document record has them, without the window's bounds: moving the window is no
    // edit.
    WriteFont(writer);
    RecordRect{panel_->Left(), panel_->Top(), panel_->InnerWidth(), panel_->InnerHeight()}.Write(
        writer);
}

void TMDIChild::ReadHead(ValueReader& reader) {
    FontRecord record;
    record.Read(reader);
    QFont font = font_;
    ApplyFontRecord(record, font);
    SetWindowFont(font, record.color);
    if (root_->Settings.Text != record.color) {
        DiagramSettings settings = root_->Settings;
        settings.Text = record.color;
        root_->ApplySettings(settings);
    }
    // The values as they were written, beyond what a file's reader would take.
    const int left = reader.GetInteger();
    const int top = reader.GetInteger();
    const int width = reader.GetInteger();
    const int height = reader.GetInteger();
    panel_->SetBounds(left, top, panel_->Width(), panel_->Height());
    panel_->SetInnerWidth(width);
    panel_->SetInnerHeight(height);
}

void TMDIChild::Restored() {
    root_->LayoutRoot();
    view_->SyncScrollArea();
    UpdateEditCommands();
    view_->viewport()->update();
}

void TMDIChild::UpdateCaption() {
    if (!fileName_.isEmpty()) {
        const QString name = NamePart(fileName_);
        if (!name.isEmpty()) caption_ = name;
    }
    RefreshTitle();
}

void TMDIChild::SetFileFormat(bool oldFormat, qint16 formatVersion) {
    oldFormat_ = oldFormat;
    formatVersion_ = formatVersion;
    UpdateCaption();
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
    const bool changed = font != font_ || color != fontColor_;
    font_ = font;
    fontColor_ = color;
    commands_->ShowFont(font_);
    if (!changed) return;
    if (panel_) panel_->SetFont(font_, fontColor_);
    SetModified(true);
}

void TMDIChild::Schrift1Click() {
    QFont font = font_;
    ColorValue color = fontColor_;
    if (!Ask().ChooseFont(this, font, color)) return;
    SetWindowFont(font, color);
}

void TMDIChild::BasisfarbeClick() {
    TColorsDlg dialog(this, Ask());
    dialog.Current = root_->Settings;
    dialog.Current.Text = fontColor_;
    if (Ask().Run(dialog) != QDialog::Accepted) return;
    if (dialog.SetGlobal())
        Perform(OwnerReceiver(), SGM_NOTIFYMAIN, NotifyMain::NewDefaults, dialog.Current);
    else
        Perform(this, SGM_NOTIFYDOC, NotifyDoc::NewSettings, dialog.Current);
}

void TMDIChild::FontListClick(const QString& family) {
    QFont font = font_;
    font.setFamily(family);
    SetWindowFont(font, fontColor_);
    view_->setFocus();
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
    if (enlarged_) {
        frame->setGeometry(savedBounds_);
        enlarged_ = false;
    } else {
        const bool minimised = frame->isMinimized();
        if (!minimised) savedBounds_ = frame->geometry();
        enlarged_ = true;
        if (minimised) frame->showNormal();
        if (QWidget* area = frame->parentWidget())
            frame->setGeometry(0, 0, area->width(), area->height());
    }
}

void TMDIChild::StoreBoundsBeforeMinimise() {
    if (DocumentFrame* frame = Frame(); frame && !enlarged_) savedBounds_ = frame->geometry();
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
    // Editing from the keyboard takes the keys that scrolling leaves free.
    if (DiagramKeyboard::HandleKey(event, root_, view_)) {
        event->accept();
        return;
    }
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

void TMDIChild::LayoutSoon() {
    // A cut or a delete notifies once per element: the diagram is laid out once, after all.
    if (layoutPosted_) return;
    layoutPosted_ = true;
    PostToQueue(this, [](QObject* target) {
        auto* doc = static_cast<TMDIChild*>(target);
        doc->layoutPosted_ = false;
        if (!doc->root_) return;
        doc->root_->LayoutRoot();
        doc->view_->SyncScrollArea();
    });
}

void TMDIChild::BeforePaint() {
    if (root_) root_->LayoutRoot();
}

// --- commands ---------------------------------------------------------------------------

void TMDIChild::NeuZeichnenClick() {
    Perform(root_, SGM_RELAYOUT, RelayoutCode::Request);
}

void TMDIChild::MinSizeClick() {
    const QRect before = panel_->BoundsRect();
    panel_->SetBounds(0, 0, 20, 20);
    root_->LayoutRoot();
    view_->SyncScrollArea();
    // The panel's place and size are saved with the diagram.
    if (panel_->BoundsRect() != before) {
        history_->NameAction(QStringLiteral("Minimale Grösse"));
        SetModified(true);
    }
}

void TMDIChild::DeleteElemClick() {
    history_->NameAction(QStringLiteral("Löschen"));
    RemoveSelection(EditSel::Delete);
}

void TMDIChild::CutElemClick() {
    history_->NameAction(QStringLiteral("Ausschneiden"));
    ClearPasteList();
    RemoveSelection(EditSel::Cut);
}

void TMDIChild::CutAddClick() {
    history_->NameAction(QStringLiteral("Cut & Add"));
    RemoveSelection(EditSel::Cut);
}

void TMDIChild::RemoveSelection(EditSel code) {
    // The selected elements leave the scene through the removals the walk posts; where they
    // hold many items, the scene takes them out in one batch (closed after those removals).
    qsizetype items = 0;
    for (OT_STGROBJ* e : root_->MarkedElements()) {
        const qsizetype missing = SceneRemovalBatch::kWorthwhileItems - items;
        if (missing <= 0) break;
        if (e->State == ElementState::Selected) items += SceneRemovalBatch::CountItems(e, missing);
    }
    const bool batch =
        SceneRemovalBatch::Worthwhile(scene_, items) && SceneRemovalBatch::Open(scene_);
    root_->ForwardToChain(SGM_EDITSEL, WParam(code), 0);
    if (batch) SceneRemovalBatch::CloseWhenPosted(scene_);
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
    commands_->EnableEditCommands(selection && clipboard, selection, ClipboardHasContent());
}

// --- messages and activation -------------------------------------------------------------

void TMDIChild::WndProc(Message& m) {
    switch (m.msg) {
        case SGM_NOTIFYDOC:
            switch (m.As<NotifyDoc>()) {
                case NotifyDoc::Modified:
                    SetModified(true);
                    LayoutSoon();
                    // A change made from the keyboard or by a drag keeps its element selected.
                    root_->RestoreKeyboardSelection();
                    break;
                case NotifyDoc::UpdateMenus:
                    UpdateEditCommands();
                    break;
                case NotifyDoc::TooDeep:
                    Ask().Message(this, QMessageBox::Warning, QStringLiteral("Warnung"),
                                  NestingLimit::TooDeepText(), QMessageBox::Ok);
                    break;
                case NotifyDoc::RelayToMain:
                    Post(OwnerReceiver(), SGM_NOTIFYMAIN, quint16(m.Int() & 0xFFFF), 0);
                    break;
                case NotifyDoc::NewSettings:
                    if (const DiagramSettings* s = m.Settings()) {
                        const DiagramSettings copy = *s;
                        history_->NameAction(QStringLiteral("Basisfarbe"));
                        DiagramSettings others = root_->Settings;
                        others.Text = copy.Text;
                        SetWindowFont(font_, copy.Text);
                        root_->ApplySettings(copy);
                        // The colours are saved with the diagram, the text colour in the
                        // font.
                        if (!(others == copy)) SetModified(true);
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
            if (m.Is(SaveCode::Save)) Q_EMIT commands_->FileSaveItem()->triggered(false);
            return;
        default:
            return;
    }
}

void TMDIChild::Activated() {
    OfferReloadSoon();
    if (!toolbarHost_) return;
    QWidget* bar = commands_->SymbolLeiste();
    if (QLayout* l = toolbarHost_->layout())
        l->addWidget(bar);
    else
        bar->setParent(toolbarHost_);
    bar->show();
    Perform(OwnerReceiver(), SGM_NOTIFYMAIN, NotifyMain::DocumentActivated, ObjectRef(this));
}

void TMDIChild::Deactivated() {
    if (!toolbarHost_) return;
    QWidget* bar = commands_->SymbolLeiste();
    bar->hide();
    bar->setParent(this);
    bar->hide();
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
