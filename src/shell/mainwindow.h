#pragma once

#include <QFont>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>

#include "core/diagramsettings.h"
#include "documents/documentowner.h"
#include "documents/widgets/prompter.h"
#include "platform/messages.h"
#include "shell/helpwindow.h"

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace kp {

class DocumentArea;
class FindReplaceDialog;
class ProgramFileItems;
class TAboutBox;
class THistoryList;
class TMDIChild;
class TToolForm;

/// The frame of the program: holds the document windows, the defaults for new diagrams
/// (colours and font), the user name, the speed bar with the active document's button bar,
/// the status line with the clipboard indicator, and the menu bar, which merges the active
/// document's menus with its own. It passes application-wide changes on to every document.
class TMainForm : public QMainWindow, public MessageReceiver, public DocumentOwner {
    Q_OBJECT

public:
    /// `prompter` asks the user for this window and its documents; none: Qt's dialogs.
    explicit TMainForm(QWidget* parent = nullptr, std::unique_ptr<Prompter> prompter = {});
    ~TMainForm() override;

    // --- documents ---
    /// Creates a document window for the file (empty: a new diagram); none when the user
    /// cancelled reading the file.
    TMDIChild* OpenDocument(const QString& fileName);
    /// The window that shows the file `fileName` (under this or another of its names); none.
    TMDIChild* DocumentShowing(const QString& fileName) const;
    void FileNewItemClick();
    /// "&Import aus Programmcode...": one unsaved document per routine and the main code.
    void ImportCodeClick();
    void FileOpenItemClick();
    void BeendenClick();
    void SendToAllDocuments(quint16 msg, quint16 wParam = 0, LParam lParam = {});
    QList<TMDIChild*> Documents() const;
    TMDIChild* ActiveDocument() const;
    DocumentArea* Area() const { return area_; }

    /// Puts `prompter` in the place of the one that asks the user (a Qt one to begin with);
    /// documents open now and later ask through it.
    void SetPrompter(std::unique_ptr<Prompter> prompter);

    // --- menus and hints ---
    void UpdateMenuItems();
    /// "Ver&größern" and "Ver&kleinern" are enabled while the active document's zoom can go
    /// that way.
    void EnableZoomItems();
    bool MenuUpdating = false;
    /// The menus the menu bar shows now, left to right.
    QList<QMenu*> MenuBarMenus() const;
    /// Brings the window list of "&Fenster" up to date (done whenever the menu opens).
    void UpdateWindowList();
    void ShowStatusHint(const QString& hint);
    QString StatusText() const;

    // --- application-wide values ---
    DiagramSettings DefaultColors;
    QFont DefaultFont;
    /// The application-wide user name (shell/username.h).
    QString UserName() const;
    /// At most 40 characters are kept; the caption shows the name.
    void SetUserName(const QString& name);
    bool StartUpDlg = true;
    /// The language of the last "Export als &Programmcode..." and the code view's, as their
    /// `--format` names; the settings keep them.
    QString CodeExportFormat;
    QString CodeViewFormat;
    /// Whether the code view was shown when the program last ended; the settings keep it
    /// once the code view has been there.
    std::optional<bool> CodeViewShown;
    /// The element kind shown by the clipboard indicator.
    int ClipboardKind() const { return clipboardKind_; }

    // --- insert modes (mainwindowinsert.cpp) ---
    /// The element tool box; lives as long as the main window.
    TToolForm* ToolBox = nullptr;
    /// Chooses the insert mode of an element kind (101..107), as its "VoDo-&Element" item does.
    void ChooseElementMode(int mode);
    /// "&Element-Toolbox": shows or hides the tool box.
    void ElementToolboxClick();
    /// Puts the tool box at the right edge of the client area, just below the speed bar.
    void PlaceToolBoxAtDefault();

    // --- settings, recent files, colours, user name, About box (mainwindowsettings.cpp) ---
    /// The folder of VODO.INI. While it is empty, as it starts, the main window keeps no
    /// settings file: it reads none when it is created and writes none when it is
    /// destroyed, so a window made by a test leaves the user's settings alone. The program
    /// start sets UserSettingsDirectory().
    static QString SettingsDirectory;
    static QString UserSettingsDirectory();
    /// The recent files, shown in the File menu of the active document or of this window.
    THistoryList* History = nullptr;
    /// Lives as long as the main window.
    TAboutBox* AboutBox = nullptr;
    /// Writes the settings and the recent files; false when a value could not be written
    /// (the error has been shown, the values after it are not written).
    bool WriteSettings();
    /// What the program start does once the window is on the screen: the tool box takes its
    /// default place unless the settings had one, then the user name dialog if StartUpDlg
    /// and the About box if the list of recent files is empty.
    void FinishStart();
    void BasisfarbenClick();
    void ClearHistoryClick();
    void BenutzerItemClick();
    void ShowAboutBox();

    // --- commands ---
    void Schrift1Click();
    void WindowCascadeItemClick();
    void WindowTileItemClick();
    void WindowArrangeItemClick();
    void WindowMinimizeItemClick();
    void NextWindowClick();
    void Vorhergehendes1Click();
    void HelpInhaltClick();
    void HelpSuchenClick();
    void HelpTopic(int context);
    /// "&Suchen und Ersetzen..." of every document's "&Bearbeiten": shows the dialog (made at
    /// the first use, kept while this window lives).
    void FindReplaceClick();
    FindReplaceDialog* FindReplace() const;
    HelpWindow* Help() const { return help_; }

    // --- the speed bar and the status bar ---
    QWidget* SpeedPanel = nullptr;
    QToolButton* NewBtn = nullptr;
    QToolButton* OpenBtn = nullptr;
    QToolButton* ExitBtn = nullptr;
    /// Shows the active document's button bar.
    QWidget* ToolbarHost = nullptr;
    QLabel* StatusLine = nullptr;
    QWidget* ClipboardPanel = nullptr;
    QLabel* ClpboardImage = nullptr;

    // --- the menu ---
    QMenu* Datei1 = nullptr;
    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* PrintSetupItem = nullptr;
    QAction* Beenden = nullptr;
    QMenu* VoDoElement = nullptr;
    /// "&Ausführen", after "VoDo-&Element" while a document is active (the debugger's).
    QMenu* Ausfuehren = nullptr;
    QAction* InsertSequenz = nullptr;
    QAction* InsertSubroutine = nullptr;
    QAction* InsertWhileLoop = nullptr;
    QAction* InsertRepeatLoop = nullptr;
    QAction* InsertIfVerzweigung = nullptr;
    QAction* InsertCaseVerzweigung = nullptr;
    QAction* InsertTagGroup = nullptr;
    QMenu* Ansicht1 = nullptr;
    QAction* ElementToolbox = nullptr;
    /// The zoom of the active document's view.
    QAction* ZoomInItem = nullptr;
    QAction* ZoomOutItem = nullptr;
    QAction* ZoomResetItem = nullptr;
    QMenu* Optionen1 = nullptr;
    QAction* Schrift1 = nullptr;
    QAction* Basisfarben = nullptr;
    QAction* ClearHistory = nullptr;
    QAction* BenutzerItem = nullptr;
    QMenu* Window1 = nullptr;
    QAction* WindowCascadeItem = nullptr;
    QAction* WindowTileItem = nullptr;
    QAction* WindowArrangeItem = nullptr;
    QAction* WindowMinimizeItem = nullptr;
    QAction* NextWindow = nullptr;
    QAction* Vorhergehendes1 = nullptr;
    QMenu* Hilfe = nullptr;
    QAction* HelpInhalt = nullptr;
    QAction* HelpSuchen = nullptr;
    QAction* Info1 = nullptr;
    QAction* HelpContext = nullptr;  ///< F1

    // --- MessageReceiver ---
    void WndProc(Message& m) override;
    QObject* ReceiverObject() override { return this; }

    // --- DocumentOwner ---
    /// "&Neu", "&Öffnen...", "Drucker&installation..." and "&Beenden", which this window's
    /// File menu and every document's show.
    const ProgramFileItems& SharedFileItems() const override { return *fileItems_; }
    /// Asks the user, for this window and every document.
    Prompter& Ask() const override { return *prompter_; }

Q_SIGNALS:
    /// A document window was created and placed (by "&Neu", "&Öffnen...", a recent file or
    /// the command line).
    void DocumentOpened(TMDIChild* document);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildSpeedPanel();
    void BuildStatusBar();
    void BuildMenus();
    void BuildFileMenu();
    void BuildElementMenu();
    void BuildWindowMenu();
    void BuildHelpMenu();
    void RebuildMenuBar();
    void FinishMenuUpdate();
    void UpdateCaption();
    void ShowClipboardKind(int kind);
    void BuildInsertModes();
    void BuildShellCommands();
    void ReadSettings();
    bool ToolBoxVisibleAtEnd() const;
    void CheckElementItem(int mode);
    void StartPasteMode();
    void EndInsertMode();
    void ToolSelected(int kind);

    std::unique_ptr<Prompter> prompter_;
    std::unique_ptr<ProgramFileItems> fileItems_;
    DocumentArea* area_ = nullptr;
    QPointer<HelpWindow> help_;
    QPointer<FindReplaceDialog> findReplace_;
    QList<QAction*> windowListItems_;
    int clipboardKind_ = 0;
    bool clipboardKindShown_ = false;
    bool menusAfterClipboardPosted_ = false;
    /// The tool box's place as the settings keep it; a coordinate they lack follows the
    /// default place.
    std::optional<int> savedToolBoxX_;
    std::optional<int> savedToolBoxY_;
    /// The tool box shows once the main window stands on the screen, so that it is the main
    /// window's tool window from the start and the window system keeps it above.
    bool showToolBox_ = false;
    /// The default place, then the saved coordinates, inside the screen.
    void PlaceToolBox();
    void ShowToolBoxOnce();
    std::optional<bool> toolBoxShownAtClose_;
    bool menuDirty_ = false;
    bool destroying_ = false;
};

}  // namespace kp
