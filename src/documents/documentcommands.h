#pragma once

#include <QObject>

class QAction;
class QComboBox;
class QFont;
class QMenu;
class QToolButton;
class QWidget;

namespace kp {

class TMDIChild;

/// The items of "&Datei" that the main window's menu and every document's menu show alike:
/// "&Neu", "&Öffnen...", "Drucker&installation..." and "&Beenden". They are made once, by
/// the main window (or by a document that has no main window), and every File menu shows
/// these same actions, so a command runs the same from whichever menu it was chosen.
class ProgramFileItems {
public:
    /// Makes the items, owned by `owner`. "Drucker&installation..." starts enabled; a document
    /// without a main window disables it, since nobody carries it out.
    explicit ProgramFileItems(QObject* owner);

    QAction* FileNewItem() const { return fileNew_; }
    QAction* FileOpenItem() const { return fileOpen_; }
    QAction* ImportCodeItem() const { return importCode_; }
    QAction* PrintSetupItem() const { return printSetup_; }
    QAction* Beenden() const { return exit_; }

    /// The top of every File menu: "&Neu", "&Öffnen...".
    void AddHead(QMenu* menu) const;
    /// The end of every File menu: "Drucker&installation...", a separator, "&Beenden".
    void AddTail(QMenu* menu) const;
    /// The main window's File menu, as it shows while no document is open.
    void BuildMainFileMenu(QMenu* menu) const;

private:
    QAction* fileNew_ = nullptr;
    QAction* fileOpen_ = nullptr;
    QAction* importCode_ = nullptr;
    QAction* printSetup_ = nullptr;
    QAction* exit_ = nullptr;
};

/// The commands of one document window: its menus "&Datei", "&Bearbeiten" and "&Optionen",
/// which the main window puts into its menu bar while the document is active, and its button
/// bar "SymbolLeiste", which the main window's speed bar shows meanwhile. The items run the
/// document window's commands (the print and export items are carried out by the output
/// commands, which connect to them).
///
/// Where new items go: an item of a menu is made in that menu's Build function below, at its
/// place in the menu (an undo item at the top of BuildEditMenu, a preview or another export
/// beside the exports in BuildFileMenu); a menu of its own (such as a view menu) gets a Build
/// function and an accessor here, and the main window's RebuildMenuBar lists it; a button of
/// the button bar is made with BarButton in BuildButtonBar at its x position. Connect the item
/// to its command in the same function, and give it an accessor for its callers.
class DocumentCommands : public QObject {
    Q_OBJECT

public:
    /// Builds the menus and the button bar of `document`; the File menu shows `shared`.
    DocumentCommands(TMDIChild& document, const ProgramFileItems& shared);

    // --- "&Datei" ---
    QMenu* Datei1() const { return datei1_; }
    QAction* FileNewItem() const { return shared_.FileNewItem(); }
    QAction* FileOpenItem() const { return shared_.FileOpenItem(); }
    QAction* FileCloseItem() const { return fileClose_; }
    QAction* FileSaveItem() const { return fileSave_; }
    QAction* FileSaveAsItem() const { return fileSaveAs_; }
    QAction* ExportMetaItem() const { return exportMeta_; }
    QAction* ExportPdfItem() const { return exportPdf_; }
    QAction* ExportSvgItem() const { return exportSvg_; }
    QAction* ExportPngItem() const { return exportPng_; }
    QAction* ExportNsdItem() const { return exportNsd_; }
    /// "Export als &Programmcode...", carried out by the output layer's code export.
    QAction* ExportCodeItem() const { return exportCode_; }
    QAction* ExportClipItem() const { return exportClip_; }
    QAction* PrintItem() const { return print_; }
    QAction* PreviewItem() const { return preview_; }
    QAction* PrintSetupItem() const { return shared_.PrintSetupItem(); }
    QAction* Beenden() const { return shared_.Beenden(); }

    // --- "&Bearbeiten" ---
    QMenu* Bearbeiten1() const { return bearbeiten1_; }
    /// "&Rückgängig" and "&Wiederherstellen": they name the step they undo or redo and are
    /// enabled while there is one.
    QAction* UndoItem() const { return undo_; }
    QAction* RedoItem() const { return redo_; }
    QAction* CutElem() const { return cutElem_; }
    QAction* CopyElem() const { return copyElem_; }
    QAction* InsertElem() const { return insertElem_; }
    QAction* PasteCodeItem() const { return pasteCode_; }
    QAction* DeleteElem() const { return deleteElem_; }
    QAction* CutAdd() const { return cutAdd_; }
    QAction* CopyAdd() const { return copyAdd_; }
    /// "Nach &oben verschieben" and "Nach &unten verschieben" (Alt+Umsch+Up and Down): move
    /// the selected element within its block; enabled while it can move that way.
    QAction* MoveUpItem() const { return moveUp_; }
    QAction* MoveDownItem() const { return moveDown_; }
    QAction* NeuZeichnen() const { return neuZeichnen_; }
    QAction* MinSize() const { return minSize_; }
    /// "&Suchen und Ersetzen...": carried out by the main window, which connects to it.
    QAction* FindReplaceItem() const { return findReplace_; }

    // --- "&Optionen" ---
    QMenu* Optionen1() const { return optionen1_; }
    QAction* Schrift1() const { return schrift1_; }
    QAction* PrinterFont() const { return printerFont_; }
    QAction* Basisfarbe() const { return basisfarbe_; }

    // --- the button bar ---
    QWidget* SymbolLeiste() const { return symbolLeiste_; }
    QToolButton* SaveBtn() const { return saveBtn_; }
    QToolButton* ExportWMFBtn() const { return exportWMFBtn_; }
    QToolButton* CutBtn() const { return cutBtn_; }
    QToolButton* CopyBtn() const { return copyBtn_; }
    QToolButton* PasteBtn() const { return pasteBtn_; }
    QComboBox* FontList() const { return fontList_; }
    QToolButton* SpeedButton1() const { return speedButton1_; }
    QToolButton* UndoBtn() const { return undoBtn_; }
    QToolButton* RedoBtn() const { return redoBtn_; }

    /// The font list shows the family of the diagram's font.
    void ShowFont(const QFont& font);
    /// Enables the edit items and buttons: cutting and copying by `cutAndCopy`, deleting by
    /// `remove`, pasting by `paste`.
    void EnableEditCommands(bool cutAndCopy, bool remove, bool paste);
    /// Enables the move items by where the selected element stands.
    void EnableMoveItems();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildOptionsMenu();
    void BuildButtonBar();
    /// The undo items and buttons follow the document's history.
    void FollowHistory();

    TMDIChild& document_;
    const ProgramFileItems shared_;

    QMenu* datei1_ = nullptr;
    QAction* fileClose_ = nullptr;
    QAction* fileSave_ = nullptr;
    QAction* fileSaveAs_ = nullptr;
    QAction* exportMeta_ = nullptr;
    QAction* exportPdf_ = nullptr;
    QAction* exportSvg_ = nullptr;
    QAction* exportPng_ = nullptr;
    QAction* exportNsd_ = nullptr;
    QAction* exportCode_ = nullptr;
    QAction* exportClip_ = nullptr;
    QAction* print_ = nullptr;
    QAction* preview_ = nullptr;

    QMenu* bearbeiten1_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* cutElem_ = nullptr;
    QAction* copyElem_ = nullptr;
    QAction* insertElem_ = nullptr;
    QAction* pasteCode_ = nullptr;
    QAction* deleteElem_ = nullptr;
    QAction* cutAdd_ = nullptr;
    QAction* copyAdd_ = nullptr;
    QAction* moveUp_ = nullptr;
    QAction* moveDown_ = nullptr;
    QAction* neuZeichnen_ = nullptr;
    QAction* minSize_ = nullptr;
    QAction* findReplace_ = nullptr;

    QMenu* optionen1_ = nullptr;
    QAction* schrift1_ = nullptr;
    QAction* printerFont_ = nullptr;
    QAction* basisfarbe_ = nullptr;

    QWidget* symbolLeiste_ = nullptr;
    QToolButton* saveBtn_ = nullptr;
    QToolButton* exportWMFBtn_ = nullptr;
    QToolButton* cutBtn_ = nullptr;
    QToolButton* copyBtn_ = nullptr;
    QToolButton* pasteBtn_ = nullptr;
    QComboBox* fontList_ = nullptr;
    QToolButton* speedButton1_ = nullptr;
    QToolButton* undoBtn_ = nullptr;
    QToolButton* redoBtn_ = nullptr;
};

}  // namespace kp
