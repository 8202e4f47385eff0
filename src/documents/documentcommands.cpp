/*
 * Builds the button bar and the menus of one document window and ties them to the document's
 * handlers and its undo history. ProgramFileItems holds the file items that do not depend on a
 * document and puts the same actions into every menu it is given; DocumentCommands places the
 * document's own items between them. Bar and menus are built first, because following the history
 * names and enables items in both. Later changes of state come through EnableEditCommands, the
 * signals of the undo stack and the opening of the edit menu.
 */
#include "documents/documentcommands.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QUndoStack>

#include "documents/codepaste.h"
#include "documents/diagramview.h"
#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "documents/widgets/diagramkeyboard.h"
#include "documents/widgets/fontfamilies.h"
#include "documents/widgets/glyphs.h"
#include "documents/widgets/menuaction.h"

namespace kp {

// ---------------------------------------------------------------------------------------
// ProgramFileItems

ProgramFileItems::ProgramFileItems(QObject* owner)
    : fileNew_(MakeMenuItem(owner, QStringLiteral("&Neu"), {},
                            QStringLiteral("Neues Struktogramm eröffnen"))),
      fileOpen_(MakeMenuItem(owner, QStringLiteral("&Öffnen..."), QKeySequence(Qt::Key_F3),
                             QStringLiteral("Struktogramm laden"))),
      importCode_(MakeMenuItem(owner, QStringLiteral("&Import aus Programmcode..."), {},
                               QStringLiteral("Struktogramme aus einem Programm erzeugen"))),
      printSetup_(MakeMenuItem(owner, QStringLiteral("Drucker&installation..."))),
      exit_(MakeMenuItem(owner, QStringLiteral("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4))) {
    // The desktop's usual keys work as well.
    AddDesktopShortcut(fileNew_, QKeySequence(Qt::CTRL | Qt::Key_N));
    AddDesktopShortcut(fileOpen_, QKeySequence(Qt::CTRL | Qt::Key_O));
    AddDesktopShortcut(exit_, QKeySequence(Qt::CTRL | Qt::Key_Q));
}

// The menus receive the action objects themselves, not copies, so disabling or renaming one shows
// in every menu that holds it. QMenu does not take ownership through addAction; the actions belong
// to the owner given to the constructor.
void ProgramFileItems::AddHead(QMenu* menu) const {
    menu->addAction(fileNew_);
    menu->addAction(fileOpen_);
    menu->addAction(importCode_);
}

// Starts without a separator, so the caller decides whether one is needed: BuildMainFileMenu adds
// one, while BuildFileMenu lets the printer setup follow directly on the page preview.
void ProgramFileItems::AddTail(QMenu* menu) const {
    menu->addAction(printSetup_);
    menu->addSeparator();
    menu->addAction(exit_);
}

void ProgramFileItems::BuildMainFileMenu(QMenu* menu) const {
    AddHead(menu);
    menu->addSeparator();
    AddTail(menu);
}

// ---------------------------------------------------------------------------------------
// DocumentCommands

DocumentCommands::DocumentCommands(TMDIChild& document, const ProgramFileItems& shared)
    : QObject(&document), document_(document), shared_(shared) {
    // The order matters. BuildEditMenu ends by asking the document for its root, and FollowHistory
    // uses the undo and redo buttons and menu items as well as the document's history, so the
    // document must have its history before it creates this object.
    setObjectName(QStringLiteral("DocumentCommands"));
    BuildButtonBar();
    BuildFileMenu();
    BuildEditMenu();
    BuildOptionsMenu();
    FollowHistory();
}

void DocumentCommands::BuildButtonBar() {
    // Parented to the document window, which lends it to the speed bar while it is active.
    symbolLeiste_ = new QWidget(&document_);
    symbolLeiste_->setObjectName(QStringLiteral("SymbolLeiste"));
    symbolLeiste_->setFixedHeight(29);
    symbolLeiste_->setMinimumWidth(384);
    // The bar has no layout; each button is placed by its x position. Neighbours in a group are 24
    // pixels apart (52, 76, 100) and a new group starts after 29 (23 to 52, 304 to 333). A new
    // button means moving those behind it and checking the minimum width of 384, as the last one
    // already starts at 357.
    auto button = [this](int x, Glyph glyph, const QString& hint) {
        QToolButton* b = BarButton(symbolLeiste_, glyph, hint);
        b->move(x, 2);
        return b;
    };
    saveBtn_ = button(-1, Glyph::Save, QStringLiteral("Speichern|das Struktogramm abspeichern"));
    exportWMFBtn_ = button(23, Glyph::ExportPicture, QStringLiteral("als WMF exportieren"));
    cutBtn_ = button(52, Glyph::Cut,
                     QStringLiteral("Ausschneiden|Selektierte Struktogramm-Elemente ausschneiden"));
    copyBtn_ = button(76, Glyph::Copy,
                      QStringLiteral("Kopieren|Selektierte Struktogramm-Elemente kopieren"));
    pasteBtn_ =
        button(100, Glyph::Paste, QStringLiteral("Einfügen|Struktogramm-Elemente einfügen"));
    // Stays off until EnableEditCommands is called with `paste` set.
    pasteBtn_->setEnabled(false);

    fontList_ = new QComboBox(symbolLeiste_);
    fontList_->setGeometry(128, 4, 173, 22);
    fontList_->setEditable(true);
    // Without this, Enter on a typed name could add that text to the list as a new entry.
    fontList_->setInsertPolicy(QComboBox::NoInsert);
    fontList_->setFocusPolicy(Qt::ClickFocus);  // the Tab key passes it by
    fontList_->addItems(OfferedFontFamilies(QFontDatabase::families()));
    QFont listFont(QStringLiteral("Arial"));
    // A size in pixels keeps the text within the fixed height of 22 pixels whatever the screen's
    // resolution in dots per inch.
    listFont.setPixelSize(11);
    listFont.setBold(true);
    fontList_->setFont(listFont);
    QPalette pal = fontList_->palette();
    // Set without a colour group, the white holds for the active, inactive and disabled states
    // alike.
    pal.setColor(QPalette::Base, Qt::white);
    fontList_->setPalette(pal);
    fontList_->setCurrentText(QStringLiteral("Arial"));
    SetHint(fontList_, QStringLiteral("Schriftart wählen|Zeichensatz aus Liste auswählen"));
    // `activated` comes only from a choice by the user, not from setting the text or index in
    // code. So neither the initial "Arial" above nor a later ShowFont is sent back to the document
    // as a new font.
    connect(fontList_, &QComboBox::activated, this,
            [this] { document_.FontListClick(fontList_->currentText()); });
    // lineEdit() is null unless the combo box is editable, so setEditable(true) has to come before
    // this line; eventFilter relies on it too.
    fontList_->lineEdit()->installEventFilter(this);
    fontList_->installEventFilter(this);

    speedButton1_ =
        button(304, Glyph::Font, QStringLiteral("Schriftart|Schriftart mit Dialog einstellen"));

    undoBtn_ = button(333, Glyph::Undo,
                      QStringLiteral("Rückgängig|Letzte Änderung am Struktogramm zurücknehmen"));
    redoBtn_ = button(357, Glyph::Redo,
                      QStringLiteral("Wiederherstellen|Zurückgenommene Änderung wiederherstellen"));

    // These buttons call the same document methods as the matching menu items, so a change in what
    // a command does belongs in the document, not here.
    connect(saveBtn_, &QToolButton::clicked, &document_, [this] { document_.FileSaveItemClick(); });
    connect(cutBtn_, &QToolButton::clicked, &document_, [this] { document_.CutElemClick(); });
    connect(copyBtn_, &QToolButton::clicked, &document_, [this] { document_.CopyElemClick(); });
    connect(pasteBtn_, &QToolButton::clicked, &document_, [this] { document_.InsertElemClick(); });
    connect(speedButton1_, &QToolButton::clicked, &document_,
            [this] { document_.Schrift1Click(); });
    // A child that was hidden explicitly stays hidden when its parent is shown. Without this the
    // bar would appear inside the document window itself.
    symbolLeiste_->hide();
}

// The order of the calls is the order of the entries, so the shared head has to come first and the
// shared tail last. The menu belongs to the document and goes with it.
void DocumentCommands::BuildFileMenu() {
    datei1_ = new QMenu(QStringLiteral("&Datei"), &document_);
    shared_.AddHead(datei1_);
    fileClose_ =
        AddMenuItem(datei1_, QStringLiteral("S&chließen"), QKeySequence(Qt::CTRL | Qt::Key_F4),
                    QStringLiteral("Aktuelles Struktogramm schließen"));
    fileSave_ = AddMenuItem(datei1_, QStringLiteral("&Speichern"), QKeySequence(Qt::Key_F2),
                            QStringLiteral("Aktuelles Struktogramm speichern"));
    fileSaveAs_ = AddMenuItem(datei1_, QStringLiteral("Speichern &unter..."), {},
                              QStringLiteral("Aktuelles Struktogramm unter neuem Namen speichern"));
    datei1_->addSeparator();
    exportMeta_ = AddMenuItem(datei1_, QStringLiteral("Export to &Metafile..."), {},
                              QStringLiteral("Aktuelles Struktogramm als .WMF-Datei exportieren"));
    exportPdf_ = AddMenuItem(datei1_, QStringLiteral("Export to PD&F..."), {},
                             QStringLiteral("Aktuelles Struktogramm als .PDF-Datei exportieren"));
    exportSvg_ = AddMenuItem(datei1_, QStringLiteral("Export to S&VG..."), {},
                             QStringLiteral("Aktuelles Struktogramm als .SVG-Datei exportieren"));
    exportPng_ = AddMenuItem(datei1_, QStringLiteral("Export to PN&G..."), {},
                             QStringLiteral("Aktuelles Struktogramm als .PNG-Datei exportieren"));
    exportNsd_ = AddMenuItem(datei1_, QStringLiteral("Export als &NSD..."), {},
                             QStringLiteral("Aktuelles Struktogramm als .NSD-Datei exportieren"));
    exportCode_ =
        AddMenuItem(datei1_, QStringLiteral("Export als &Programmcode..."), {},
                    QStringLiteral("Aktuelles Struktogramm als Programm oder LaTeX exportieren"));
    // Alt+C is this item's key for good; BuildEditMenu creates `copyAdd_` with the same one and
    // replaces it before it ends.
    exportClip_ = AddMenuItem(datei1_, QStringLiteral("Export to &Clipboard"),
                              QKeySequence(Qt::ALT | Qt::Key_C),
                              QStringLiteral("Aktuelles Struktogramm in Clipboard exportieren"));
    datei1_->addSeparator();
    print_ = AddMenuItem(datei1_, QStringLiteral("&Drucken..."), {},
                         QStringLiteral("Aktuelles Struktogramm drucken"));
    AddDesktopShortcut(fileSave_, QKeySequence(Qt::CTRL | Qt::Key_S));
    AddDesktopShortcut(print_, QKeySequence(Qt::CTRL | Qt::Key_P));
    preview_ = AddMenuItem(datei1_, QStringLiteral("Seiten&ansicht..."), {},
                           QStringLiteral("Seitenansicht des aktuellen Struktogramms zeigen"));
    shared_.AddTail(datei1_);

    connect(fileClose_, &QAction::triggered, &document_, [this] {
        // close() sends a close event, which the frame can still refuse; deleting the frame would
        // skip that. A document without a frame has nothing to close.
        if (DocumentFrame* frame = document_.Frame()) frame->close();
    });
    connect(fileSave_, &QAction::triggered, &document_, [this] { document_.FileSaveItemClick(); });
    connect(fileSaveAs_, &QAction::triggered, &document_,
            [this] { document_.FileSaveAsItemClick(); });
    connect(exportNsd_, &QAction::triggered, &document_,
            [this] { document_.FileExportNsdItemClick(); });
}

void DocumentCommands::BuildEditMenu() {
    bearbeiten1_ = new QMenu(QStringLiteral("&Bearbeiten"), &document_);
    undo_ =
        AddMenuItem(bearbeiten1_, QStringLiteral("&Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                    QStringLiteral("Letzte Änderung am Struktogramm zurücknehmen"));
    // The key given here is overwritten: setShortcuts below replaces the whole list, which is why
    // Ctrl+Y is named there again.
    redo_ = AddMenuItem(bearbeiten1_, QStringLiteral("&Wiederherstellen"),
                        QKeySequence(Qt::CTRL | Qt::Key_Y),
                        QStringLiteral("Zurückgenommene Änderung wiederherstellen"));
    // The menu shows the first; both work.
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z)});
    bearbeiten1_->addSeparator();
    cutElem_ = AddMenuItem(bearbeiten1_, QStringLiteral("&Ausschneiden"),
                           QKeySequence(Qt::CTRL | Qt::Key_X),
                           QStringLiteral("Markierte Elemente ausschneiden"));
    copyElem_ =
        AddMenuItem(bearbeiten1_, QStringLiteral("&Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C),
                    QStringLiteral("Markierte Elemente kopieren"));
    insertElem_ =
        AddMenuItem(bearbeiten1_, QStringLiteral("&Einfügen"), QKeySequence(Qt::CTRL | Qt::Key_V),
                    QStringLiteral("Elemente aus Internem-Clipboard einfügen"));
    pasteCode_ =
        AddMenuItem(bearbeiten1_, QStringLiteral("Code ein&fügen"), {},
                    QStringLiteral("Programmcode aus der Zwischenablage als Elemente einfügen"));
    deleteElem_ = AddMenuItem(bearbeiten1_, QStringLiteral("Löschen"), QKeySequence(Qt::Key_Delete),
                              QStringLiteral("Markierte Elemente löschen"));
    // The form's own shortcuts; the window gives these two their real ones below.
    cutAdd_ = AddMenuItem(
        bearbeiten1_, QStringLiteral("Cut && Add"), QKeySequence(Qt::ALT | Qt::Key_X),
        QStringLiteral("Markierte Elemente ausschneiden und in internem Clipboard anfügen"));
    copyAdd_ = AddMenuItem(
        bearbeiten1_, QStringLiteral("Copy && Add"), QKeySequence(Qt::ALT | Qt::Key_C),
        QStringLiteral("Markierte Elemente kopieren und in internem Clipboard anfügen"));
    bearbeiten1_->addSeparator();
    moveUp_ = AddMenuItem(bearbeiten1_, QStringLiteral("Nach &oben verschieben"),
                          QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Up),
                          QStringLiteral("Markiertes Element im Block nach oben verschieben"));
    moveDown_ = AddMenuItem(bearbeiten1_, QStringLiteral("Nach &unten verschieben"),
                            QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down),
                            QStringLiteral("Markiertes Element im Block nach unten verschieben"));
    bearbeiten1_->addSeparator();
    neuZeichnen_ =
        AddMenuItem(bearbeiten1_, QStringLiteral("Neu &Zeichnen"), QKeySequence(Qt::Key_F5));
    minSize_ = AddMenuItem(bearbeiten1_, QStringLiteral("&Minimale Grösse"),
                           QKeySequence(Qt::ALT | Qt::Key_F5),
                           QStringLiteral("Struktogramm auf minimale Grösse bringen"));
    bearbeiten1_->addSeparator();
    findReplace_ = AddMenuItem(bearbeiten1_, QStringLiteral("&Suchen und Ersetzen..."),
                               QKeySequence(Qt::CTRL | Qt::Key_F),
                               QStringLiteral("Texte der Struktogramme suchen und ersetzen"));
    // Qt triggers neither of two actions that answer to the same key in the same context, so
    // leaving Alt+C on `copyAdd_` would also disturb the clipboard export of the file menu.
    SetItemShortcut(cutAdd_, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_X));
    SetItemShortcut(copyAdd_, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_C));

    // The lambdas hold a copy of this pointer, so they depend neither on a local variable nor on
    // this object, and with the document as context the connections end when it does.
    TMDIChild* d = &document_;
    connect(cutElem_, &QAction::triggered, d, [d] { d->CutElemClick(); });
    connect(copyElem_, &QAction::triggered, d, [d] { d->CopyElemClick(); });
    connect(insertElem_, &QAction::triggered, d, [d] { d->InsertElemClick(); });
    connect(pasteCode_, &QAction::triggered, d, [d] { CodePaste::Run(*d); });
    connect(deleteElem_, &QAction::triggered, d, [d] { d->DeleteElemClick(); });
    connect(cutAdd_, &QAction::triggered, d, [d] { d->CutAddClick(); });
    connect(copyAdd_, &QAction::triggered, d, [d] { d->CopyAddClick(); });
    connect(neuZeichnen_, &QAction::triggered, d, [d] { d->NeuZeichnenClick(); });
    connect(minSize_, &QAction::triggered, d, [d] { d->MinSizeClick(); });
    // The direction is -1 for up and 1 for down, and EnableMoveItems must ask with the same
    // values.
    connect(moveUp_, &QAction::triggered, d,
            [d] { DiagramKeyboard::MoveSelected(d->Root(), -1, d->View()); });
    connect(moveDown_, &QAction::triggered, d,
            [d] { DiagramKeyboard::MoveSelected(d->Root(), 1, d->View()); });
    connect(bearbeiten1_, &QMenu::aboutToShow, this, &DocumentCommands::EnableMoveItems);
    EnableMoveItems();
}

// A disabled action ignores its shortcut as well, so the state has to be right even while the menu
// is closed. That is why this runs once while the menu is built and again with every
// EnableEditCommands, not only when the menu opens.
void DocumentCommands::EnableMoveItems() {
    moveUp_->setEnabled(DiagramKeyboard::CanMoveSelected(document_.Root(), -1));
    moveDown_->setEnabled(DiagramKeyboard::CanMoveSelected(document_.Root(), 1));
}

void DocumentCommands::BuildOptionsMenu() {
    optionen1_ = new QMenu(QStringLiteral("&Optionen"), &document_);
    schrift1_ = AddMenuItem(optionen1_, QStringLiteral("&Schrift Struktogramm ..."), {},
                            QStringLiteral("Schriftart des aktiven Struktogrammes einstellen"));
    printerFont_ =
        AddMenuItem(optionen1_, QStringLiteral("Schrift &Kopf/Fusszeile ..."), {},
                    QStringLiteral("Schriftart für Kopfzeile beim Ausdrucken einstellen"));
    basisfarbe_ = AddMenuItem(optionen1_, QStringLiteral("Basis&farbe ..."));

    TMDIChild* d = &document_;
    connect(schrift1_, &QAction::triggered, d, [d] { d->Schrift1Click(); });
    connect(basisfarbe_, &QAction::triggered, d, [d] { d->BasisfarbeClick(); });
}

void DocumentCommands::ShowFont(const QFont& font) {
    ShowFontFamily(fontList_, font.family());
}

namespace {

/// "&Rückgängig: Löschen": the caption with the step's name, the shortcut shown behind it;
/// the button's tip names the step the same way.
void NameStep(QAction* item, QToolButton* button, const QString& caption, const QString& step) {
    QString text = caption;
    QString tip = QString(caption).remove(QLatin1Char('&'));
    // The step name may contain an ampersand of its own. A step "A & B" gives the item
    // "&Rückgängig: A && B", where only the R is an access key, and the plain tip "Rückgängig: A &
    // B".
    if (!step.isEmpty()) {
        text +=
            QStringLiteral(": ") + QString(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
        tip += QStringLiteral(": ") + step;
    }
    const QString keys = ItemShortcutText(item);
    // A menu puts what follows the tab into its shortcut column. The text is built from the bare
    // caption each time, so names of earlier steps do not pile up.
    item->setText(keys.isEmpty() ? text : text + QLatin1Char('\t') + keys);
    button->setToolTip(tip);
}

}  // namespace

void DocumentCommands::FollowHistory() {
    DocumentHistory& history = document_.History();
    QUndoStack* stack = history.Stack();
    // Captured by value, because the connections keep copies of this lambda long after the
    // function has returned.
    auto follow = [this, stack] {
        // With nothing to undo or redo the stack returns an empty text, and NameStep leaves the
        // bare caption.
        NameStep(undo_, undoBtn_, QStringLiteral("&Rückgängig"), stack->undoText());
        NameStep(redo_, redoBtn_, QStringLiteral("&Wiederherstellen"), stack->redoText());
        undo_->setEnabled(stack->canUndo());
        undoBtn_->setEnabled(stack->canUndo());
        redo_->setEnabled(stack->canRedo());
        redoBtn_->setEnabled(stack->canRedo());
    };
    // A push, an undo and a redo each report the index; a change of the clean state refreshes the
    // items too.
    connect(stack, &QUndoStack::indexChanged, this, follow);
    connect(stack, &QUndoStack::cleanChanged, this, follow);
    // No signal comes for the state the stack already has, so the first refresh is made by hand.
    follow();
    DocumentHistory* h = &history;
    // The stack itself is only read here; menu items and buttons alike make their changes through
    // DocumentHistory. As the context object it also ends these connections when it is destroyed.
    connect(undo_, &QAction::triggered, h, [h] { h->Undo(); });
    connect(redo_, &QAction::triggered, h, [h] { h->Redo(); });
    connect(undoBtn_, &QToolButton::clicked, h, [h] { h->Undo(); });
    connect(redoBtn_, &QToolButton::clicked, h, [h] { h->Redo(); });
}

// Takes the state from the caller, except for the two move items, which are worked out from the
// diagram itself. The "Add" variants follow cut and copy. `pasteCode_` is left alone: it reads the
// system clipboard and reports for itself when there is nothing to insert.
void DocumentCommands::EnableEditCommands(bool cutAndCopy, bool remove, bool paste) {
    for (QAction* a : {cutElem_, copyElem_, cutAdd_, copyAdd_}) a->setEnabled(cutAndCopy);
    for (QToolButton* b : {cutBtn_, copyBtn_}) b->setEnabled(cutAndCopy);
    deleteElem_->setEnabled(remove);
    insertElem_->setEnabled(paste);
    pasteBtn_->setEnabled(paste);
    EnableMoveItems();
}

bool DocumentCommands::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the font list applies a typed name, as choosing it from the list does.
    if (event->type() == QEvent::KeyPress &&
        (watched == fontList_ || watched == fontList_->lineEdit())) {
        // The cast holds only because the event type was checked above.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the number pad. The text goes to the
        // document as typed, so it may name a family that is not in the list.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            document_.FontListClick(fontList_->currentText());
            // Swallows the key, so that the combo box does not act on the same Enter a second
            // time.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kp
