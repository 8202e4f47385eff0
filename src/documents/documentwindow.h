#pragma once

#include <QFont>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/diagramdocument.h"
#include "core/diagramsettings.h"
#include "core/documentfile.h"
#include "core/documentrecord.h"
#include "core/filestamp.h"
#include "documents/documenthistory.h"
#include "platform/messages.h"

class QGraphicsScene;
class QKeyEvent;

namespace kp {

class DiagramView;
class DocumentCommands;
class OT_EXPANEL;
class OT_OLDFREADER;
class OT_SAVEDLG;
class ProgramFileItems;
class Prompter;
class ValueReader;
class ViewZoom;
class ValueWriter;
class OT_STGRBASE;
class TMDIChild;

/// The frame a document window lives in inside the main window's multi-document area. Its
/// maximise never uses the platform's maximised state: the document toggles between filling
/// the free area and its earlier bounds instead.
class DocumentFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit DocumentFrame(TMDIChild* document);
    ~DocumentFrame() override;
    TMDIChild* Document() const { return document_.data(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void GermanSystemMenu();

    QPointer<TMDIChild> document_;
};

/// The document window: shows and edits one diagram (a host panel with its root in a
/// scrollable area), keeps its file name and the flags for unsaved changes and earlier file
/// formats, and shows them in its title. Its menus and its button bar are its commands
/// (DocumentCommands), which the main window shows while this window is active. Its undo
/// history (DocumentHistory) records every change that makes it modified; the modified flag
/// follows the history's saved state.
class TMDIChild : public QWidget, public MessageReceiver, private DocumentHistory::Subject {
    Q_OBJECT

public:
    /// `owner` is the main window (a DocumentOwner and a MessageReceiver; may be another
    /// widget or none); `number` the count of open documents plus one (used in the caption of
    /// an untitled document); `toolbarHost` the panel that shows the button bar while this
    /// window is active (may be none); `settings` the default colours; `ownerFont` and its
    /// colour are the main window's default font for a new diagram.
    TMDIChild(QWidget* owner, const QString& fileName, int number, QWidget* toolbarHost,
              const DiagramSettings& settings, const QFont& ownerFont = QFont(),
              ColorValue ownerFontColor = clBlack);
    ~TMDIChild() override;

    DocumentFrame* Frame() const { return qobject_cast<DocumentFrame*>(frame_.data()); }
    OT_STGRBASE* Root() const { return root_; }
    OT_EXPANEL* Panel() const { return panel_; }
    DiagramView* View() const { return view_; }
    QGraphicsScene* Scene() const { return scene_; }
    /// The menus, their items and the button bar.
    DocumentCommands& Commands() const { return *commands_; }
    /// Undo and redo of this document's changes.
    DocumentHistory& History() const { return *history_; }
    /// The zoom of the view (25 to 400 %; Ctrl+wheel over the view).
    ViewZoom& Zoom() const { return *zoom_; }
    /// Asks the user: the owner's prompter, or the window's own when the owner has none.
    Prompter& Ask() const;

    // --- file, caption and flags ---
    /// Full path of the diagram's file; empty for an untitled diagram.
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& name);
    bool Modified() const { return modified_; }
    /// True: a change of the diagram (it becomes a step of the history once the user's action
    /// has settled). False: the present state is the saved one.
    void SetModified(bool value);
    /// Whether the file is kept in an earlier format than the current one.
    bool OldFormat() const { return oldFormat_; }
    /// 32767 for the current format, the number of the file's tag, or -1 for the old format.
    qint16 FormatVersion() const { return formatVersion_; }
    /// Sets both; the caption follows.
    void SetFileFormat(bool oldFormat, qint16 formatVersion);
    /// The caption without markers.
    QString Caption() const { return caption_; }
    /// The caption with the markers for unsaved changes and earlier formats, as every place
    /// that shows this window's title shows it.
    QString MarkedTitle() const;
    void UpdateCaption();
    static QString VersionName(int version);

    /// The font of the printed header and footer; every window has its own.
    QFont HeaderFont() const { return headerFont_; }
    void SetHeaderFont(const QFont& font) { headerFont_ = font; }
    /// The colour the header and footer print in (black at first).
    ColorValue HeaderFontColor() const { return headerFontColor_; }
    void SetHeaderFontColor(ColorValue color) { headerFontColor_ = color; }

    // --- loading, saving and closing (documentfiling.cpp) ---
    /// Loads a file of either format into this window; called once, at creation.
    void LoadVodo(const QString& fileName);
    /// The user cancelled loading the file: the window holds a half-read diagram and is to be
    /// closed at once, without a question.
    bool LoadCancelled() const { return loadCancelled_; }
    /// Whether the window may close now (asks about unsaved changes).
    bool CanClose();
    /// Gives the window, just added to the document area, its bounds: those its file was
    /// saved with (the area would place it anew), or the form's client size of 200 x 200.
    void PlaceInArea();
    void FileSaveItemClick();
    void FileSaveAsItemClick();

    // --- .nsd files (documentnsd.cpp) ---
    /// Whether the diagram was read from an `.nsd` file, which a save never overwrites; the
    /// caption carries "[NSD]".
    bool FromNsd() const { return fromNsd_; }
    /// What reading the `.nsd` file changed (also shown in a warning box when it was opened).
    QStringList NsdWarnings() const { return nsdWarnings_; }
    /// The `.stg` file a diagram read from an `.nsd` file is saved into: beside it, with its
    /// base name.
    QString StgNameBeside() const;
    /// "Export als NSD...": writes the diagram as an `.nsd` file the user names.
    void FileExportNsdItemClick();
    /// Saves under `name`, the previous file becoming the backup; false when the save failed
    /// (the error has been shown and the document stays modified).
    bool SaveToFile(const QString& name);
    /// Writes the file; returns the error text, empty on success.
    QString WriteVodoFile(const QString& name);
    /// The same, with the warning of a save that made no backup.
    SaveOutcome WriteVodoFileWarning(const QString& name);
    /// Asks before a save over `name` when another program changed the file since it was read
    /// or saved here, or when it is read-only; false when the user says no.
    bool MayWriteOver(const QString& name);
    /// Whether `name` is this document's file and another program wrote it since.
    bool ChangedOnDisk(const QString& name) const;
    /// Offers to read the file again when another program changed it and the document has
    /// no changes of its own (once for each version of the file); asked from the event loop.
    void OfferReloadSoon();
    void OfferReload();
    /// Reads the document's file anew in place of the diagram, with an empty history.
    void Reload();
    /// The document as a save in the current format writes it (its own format unchanged).
    QByteArray DiagramBytes();
    /// Reads the recovery copy `copy` in place of the file `fileName` (empty: an untitled
    /// document): the document carries that name and its changes are unsaved.
    void LoadRecoveredCopy(const QString& copy, const QString& fileName);
    /// Gives the window and its diagram what `document` holds, as far as it was read: the
    /// window's bounds, the font, the panel's placement, the diagram and its colours. The
    /// diagram's elements are built once, after the whole file was read.
    void ApplyDocument(const DiagramDocument& document);
    /// The window and its diagram as a document, as a save writes it.
    DiagramDocument ToDocument();
    /// The font record (the undo history's head holds it too).
    void WriteFont(ValueWriter& writer);
    bool IsClosing() const { return closing_; }

    // --- the diagram font (the window's font) ---
    QFont WindowFont() const { return font_; }
    ColorValue WindowFontColor() const { return fontColor_; }
    /// A real change (name, size, style or colour) makes the document modified; the font
    /// list shows the font's family.
    void SetWindowFont(const QFont& font, ColorValue color);

    // --- own maximise ---
    /// Whether the window fills the free area by its own maximise.
    bool Enlarged() const { return enlarged_; }
    /// The bounds the window goes back to from its own maximise.
    QRect SavedBounds() const { return savedBounds_; }
    void ToggleEnlarged();
    void StoreBoundsBeforeMinimise();

    /// Sizes the frame so that the scrollable area is `width` x `height`.
    void SetClientSize(int width, int height);

    // --- scrolling ---
    int ClientWidth() const;
    int ClientHeight() const;
    QPoint ScrollPosition() const;

    // --- commands ---
    void Schrift1Click();
    /// "Basisfarbe ...": the colours dialog for this diagram; with "Set Global" its colours
    /// become everybody's defaults.
    void BasisfarbeClick();
    /// The font list's choice (or a typed name) becomes the diagram font's family.
    void FontListClick(const QString& family);
    void NeuZeichnenClick();
    void MinSizeClick();
    void DeleteElemClick();
    void CutElemClick();
    void CutAddClick();
    void CopyElemClick();
    void CopyAddClick();
    void InsertElemClick();
    /// Enables the edit commands by the selection and the clipboard's contents.
    void UpdateEditCommands();

    // --- MessageReceiver ---
    void WndProc(Message& m) override;
    QObject* ReceiverObject() override { return this; }

    /// Called by the frame when this window becomes active or stops being active.
    void Activated();
    void Deactivated();

Q_SIGNALS:
    /// The document was edited (every change that makes it modified).
    void Edited();
    /// The modified flag changed: after an edit, a save, or an undo back to the saved state.
    void ModifiedChanged(bool modified);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // --- DocumentHistory::Subject ---
    void WriteHead(ValueWriter& writer) override;
    void ReadHead(ValueReader& reader) override;
    OT_STGRBASE* DiagramRoot() const override { return root_; }
    void Restored() override;
    /// The flag and the caption, without telling the history.
    void ShowModified(bool value);
    /// LoadVodo for an `.nsd` file; a file that does not read leaves the window cancelled.
    void LoadNsd(const QString& fileName);
    /// "Speichern" of a diagram read from an `.nsd` file: asks to save it as StgNameBeside.
    void SaveBesideNsd();
    /// Whether `name` is the `.nsd` file the diagram was read from (then said to the user).
    bool RefusesNsdOverwrite(const QString& name);

    void KeyDown(QKeyEvent* event);
    void ScrollBy(int dx, int dy);
    void OfferTypedCharacter(QKeyEvent* event);
    void BeforePaint();
    void RefreshTitle();
    /// The frame's size less the scrollable area's.
    static QSize FrameChrome(QWidget* frame);
    static std::optional<QSize> learnedChrome_;
    MessageReceiver* OwnerReceiver() const;
    bool ClipboardHasContent() const;
    void ClearPasteList();
    /// Cuts or deletes the selected elements (`code`), as the edit commands do.
    void RemoveSelection(EditSel code);

    // A plain object pointer: it is read while the frame is being torn down, when the frame
    // is no DocumentFrame any more.
    QPointer<QObject> frame_;
    QPointer<QWidget> owner_;
    /// The shared File menu items and the prompter when the owner gives none.
    std::unique_ptr<ProgramFileItems> ownFileItems_;
    std::unique_ptr<Prompter> ownPrompter_;
    DocumentHistory* history_ = nullptr;
    DocumentCommands* commands_ = nullptr;
    QGraphicsScene* scene_ = nullptr;
    DiagramView* view_ = nullptr;
    ViewZoom* zoom_ = nullptr;
    OT_EXPANEL* panel_ = nullptr;
    OT_STGRBASE* root_ = nullptr;
    /// The panel that shows the button bar while this window is active.
    QPointer<QWidget> toolbarHost_;
    DiagramSettings initialSettings_;
    QFont headerFont_;
    ColorValue headerFontColor_ = clBlack;
    QString fileName_;
    QString nameToLoad_;
    QString caption_;
    bool modified_ = false;
    bool oldFormat_ = false;
    bool fromNsd_ = false;
    QStringList nsdWarnings_;
    qint16 formatVersion_ = 0;
    bool closing_ = false;
    bool loadCancelled_ = false;
    /// The file as it was read or last saved here, and the version of it last offered for
    /// reading again.
    FileStamp diskStamp_;
    FileStamp offeredStamp_;
    bool offeringReload_ = false;
    /// Offers the reload when the program comes back from another one.
    void WatchFileOnDisk();
    /// A layout is posted and not yet done.
    bool layoutPosted_ = false;
    /// Lays the diagram out from the event loop, once for every change asked before.
    void LayoutSoon();
    bool enlarged_ = false;
    QRect savedBounds_;
    QFont font_;
    ColorValue fontColor_ = clBlack;
    /// The font record as the file gave it, so that an unchanged font goes back as read.
    FontRecord fontAsRead_;
    /// The window bounds a loaded file was saved with.
    std::optional<QRect> boundsFromFile_;
    /// Old files keep no window bounds: the window takes the diagram's size at the top left.
    std::optional<QSize> clientSizeFromOldFile_;
};

}  // namespace kp
