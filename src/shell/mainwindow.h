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
#include "shell/outputhost.h"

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
class TMainForm : public QMainWindow,
                  public MessageReceiver,
                  public DocumentOwner,
                  public OutputHost {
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
    QList<TMDIChild*> Documents() const override;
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
    /// The menus the menu bar shows now, left to right.
    QList<QMenu*> MenuBarMenus() const;
    /// Brings the window list of "&Fenster" up to date (done whenever the menu opens).
    void UpdateWindowList();
    void ShowStatusHint(const QString& hint);
    QString StatusText() const;

    // --- application-wide values ---
    /// The colours and the font of new diagrams.
    const DiagramSettings& DefaultColors() const { return defaultColors_; }
    QFont DefaultFont() const { return defaultFont_; }
    /// The application-wide user name (shell/username.h).
    QString UserName() const override;
    /// At most 40 characters are kept; the caption shows the name.
    void SetUserName(const QString& name);
    /// Whether the user name dialog shows at start.
    bool StartUpDlg() const { return startUpDlg_; }
    /// The language of the last "Export als &Programmcode..." and the code view's, as their
    /// `--format` names; the settings keep them.
    QString CodeExportFormat() const override { return codeExportFormat_; }
    void SetCodeExportFormat(const QString& format) override { codeExportFormat_ = format; }
    QString CodeViewFormat() const { return codeViewFormat_; }
    void SetCodeViewFormat(const QString& format) { codeViewFormat_ = format; }
    /// Whether the code view was shown when the program last ended; the settings keep it
    /// once the code view has been there.
    std::optional<bool> CodeViewShown() const { return codeViewShown_; }
    /// The element kind shown by the clipboard indicator.
    int ClipboardKind() const { return clipboardKind_; }

    // --- insert modes (mainwindowinsert.cpp) ---
    /// The element tool box; lives as long as the main window.
    TToolForm* ToolBox() const { return toolBox_; }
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
    THistoryList* History() const { return history_; }
    /// Lives as long as the main window.
    TAboutBox* AboutBox() const { return aboutBox_; }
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
    QWidget* SpeedPanel() const { return speedPanel_; }
    QToolButton* NewBtn() const { return newBtn_; }
    QToolButton* OpenBtn() const { return openBtn_; }
    QToolButton* ExitBtn() const { return exitBtn_; }
    /// Shows the active document's button bar.
    QWidget* ToolbarHost() const { return toolbarHost_; }
    QLabel* StatusLine() const { return statusLine_; }
    QWidget* ClipboardPanel() const { return clipboardPanel_; }
    QLabel* ClpboardImage() const { return clpboardImage_; }
    // --- the menu ---
    QMenu* Datei1() const { return datei1_; }
    QAction* FileNewItem() const { return fileNewItem_; }
    QAction* FileOpenItem() const { return fileOpenItem_; }
    QAction* PrintSetupItem() const override { return printSetupItem_; }
    QAction* Beenden() const { return beenden_; }
    QMenu* VoDoElement() const { return voDoElement_; }
    /// "&Ausführen", after "VoDo-&Element" while a document is active (the debugger's).
    QMenu* Ausfuehren() const { return ausfuehren_; }
    void SetAusfuehren(QMenu* menu) { ausfuehren_ = menu; }
    QAction* InsertSequenz() const { return insertSequenz_; }
    QAction* InsertSubroutine() const { return insertSubroutine_; }
    QAction* InsertWhileLoop() const { return insertWhileLoop_; }
    QAction* InsertRepeatLoop() const { return insertRepeatLoop_; }
    QAction* InsertIfVerzweigung() const { return insertIfVerzweigung_; }
    QAction* InsertCaseVerzweigung() const { return insertCaseVerzweigung_; }
    QAction* InsertTagGroup() const { return insertTagGroup_; }
    QMenu* Ansicht1() const { return ansicht1_; }
    QAction* ElementToolbox() const { return elementToolbox_; }
    /// The zoom of the active document's view.
    QAction* ZoomInItem() const { return zoomInItem_; }
    QAction* ZoomOutItem() const { return zoomOutItem_; }
    QAction* ZoomResetItem() const { return zoomResetItem_; }
    QMenu* Optionen1() const { return optionen1_; }
    QAction* Schrift1() const { return schrift1_; }
    QAction* Basisfarben() const { return basisfarben_; }
    QAction* ClearHistory() const { return clearHistory_; }
    QAction* BenutzerItem() const { return benutzerItem_; }
    QMenu* Window1() const { return window1_; }
    QAction* WindowCascadeItem() const { return windowCascadeItem_; }
    QAction* WindowTileItem() const { return windowTileItem_; }
    QAction* WindowArrangeItem() const { return windowArrangeItem_; }
    QAction* WindowMinimizeItem() const { return windowMinimizeItem_; }
    QAction* NextWindow() const { return nextWindow_; }
    QAction* Vorhergehendes1() const { return vorhergehendes1_; }
    QMenu* Hilfe() const { return hilfe_; }
    QAction* HelpInhalt() const { return helpInhalt_; }
    QAction* HelpSuchen() const { return helpSuchen_; }
    QAction* Info1() const { return info1_; }
    QAction* HelpContext() const { return helpContext_; }  ///< F1

    // --- MessageReceiver ---
    void WndProc(Message& m) override;
    QObject* ReceiverObject() override { return this; }

    // --- DocumentOwner ---
    /// "&Neu", "&Öffnen...", "Drucker&installation..." and "&Beenden", which this window's
    /// File menu and every document's show.
    const ProgramFileItems& SharedFileItems() const override { return *fileItems_; }
    /// Asks the user, for this window and every document.
    Prompter& Ask() const override { return *prompter_; }

    // --- OutputHost ---
    QWidget* HostWindow() override { return this; }
    void WhenDocumentOpened(std::function<void(TMDIChild*)> opened) override;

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
    // --- the speed bar and the status bar ---
    QWidget* speedPanel_ = nullptr;
    QToolButton* newBtn_ = nullptr;
    QToolButton* openBtn_ = nullptr;
    QToolButton* exitBtn_ = nullptr;
    QWidget* toolbarHost_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QWidget* clipboardPanel_ = nullptr;
    QLabel* clpboardImage_ = nullptr;
    // --- the menu ---
    QMenu* datei1_ = nullptr;
    QAction* fileNewItem_ = nullptr;
    QAction* fileOpenItem_ = nullptr;
    QAction* printSetupItem_ = nullptr;
    QAction* beenden_ = nullptr;
    QMenu* voDoElement_ = nullptr;
    QMenu* ausfuehren_ = nullptr;
    QAction* insertSequenz_ = nullptr;
    QAction* insertSubroutine_ = nullptr;
    QAction* insertWhileLoop_ = nullptr;
    QAction* insertRepeatLoop_ = nullptr;
    QAction* insertIfVerzweigung_ = nullptr;
    QAction* insertCaseVerzweigung_ = nullptr;
    QAction* insertTagGroup_ = nullptr;
    QMenu* ansicht1_ = nullptr;
    QAction* elementToolbox_ = nullptr;
    QAction* zoomInItem_ = nullptr;
    QAction* zoomOutItem_ = nullptr;
    QAction* zoomResetItem_ = nullptr;
    QMenu* optionen1_ = nullptr;
    QAction* schrift1_ = nullptr;
    QAction* basisfarben_ = nullptr;
    QAction* clearHistory_ = nullptr;
    QAction* benutzerItem_ = nullptr;
    QMenu* window1_ = nullptr;
    QAction* windowCascadeItem_ = nullptr;
    QAction* windowTileItem_ = nullptr;
    QAction* windowArrangeItem_ = nullptr;
    QAction* windowMinimizeItem_ = nullptr;
    QAction* nextWindow_ = nullptr;
    QAction* vorhergehendes1_ = nullptr;
    QMenu* hilfe_ = nullptr;
    QAction* helpInhalt_ = nullptr;
    QAction* helpSuchen_ = nullptr;
    QAction* info1_ = nullptr;
    QAction* helpContext_ = nullptr;
    bool destroying_ = false;
    bool menuUpdating_ = false;
    DiagramSettings defaultColors_;
    QFont defaultFont_;
    bool startUpDlg_ = true;
    QString codeExportFormat_;
    QString codeViewFormat_;
    std::optional<bool> codeViewShown_;
    TToolForm* toolBox_ = nullptr;
    THistoryList* history_ = nullptr;
    TAboutBox* aboutBox_ = nullptr;
};

}  // namespace kp
