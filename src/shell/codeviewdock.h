#pragma once

#include <QDockWidget>
#include <QPointer>
#include <QTimer>

#include "codegen/codelanguage.h"
#include "language/parser.h"
#include "shell/programcode.h"

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QPlainTextEdit;
class QPushButton;

namespace kp {

class CodeHighlighter;
class TMDIChild;
class TMainForm;

/// "Ansicht → &Programmcode": a dock beside the diagrams with the active document's program
/// in the language chosen in the dock, as the code export writes it: strict while the check
/// finds nothing, else the skeleton below the findings. It follows every edit (within 100
/// ms), marks the lines of the selected elements, and a click on a line selects its element.
class CodeViewDock : public QDockWidget {
    Q_OBJECT

public:
    /// The time between an edit and the new code.
    static constexpr int kUpdateDelayMs = 50;

    /// Gives `main` its code view (shown as the settings remember it, else hidden) and the item of
    /// "&Ansicht" that shows it. Routines that no open document holds are read by `loader`.
    static CodeViewDock* AttachTo(TMainForm& main, ProgramCode::Loader loader);
    static CodeViewDock* Of(const TMainForm& main);

    QAction* ShowItem() const { return showItem_; }
    QComboBox* LanguageBox() const { return language_; }
    QPushButton* CopyButton() const { return copy_; }
    QPlainTextEdit* CodeEdit() const { return code_; }
    QLabel* FindingsLabel() const { return findings_; }

    codegen::CodeLanguage Language() const;
    void SetLanguage(codegen::CodeLanguage language);
    /// The program shown and the elements of its lines.
    const ProgramCode::Result& Shown() const { return shown_; }
    /// The lines (counted from 0) marked as the selected elements'.
    QList<int> MarkedLines() const { return marked_; }
    /// Whether it listens to the changes of the followed document's scene.
    bool WatchesScene() const { return bool(sceneChanged_); }

    /// Makes the code anew now (the edits' timer does it after kUpdateDelayMs).
    void Refresh();
    /// "Kopieren": the code onto the system clipboard.
    void CopyCode();
    /// Selects the element of a line (counted from 0) in its document.
    void SelectLine(int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CodeViewDock(TMainForm& main, ProgramCode::Loader loader);
    void Follow(TMDIChild* document);
    void Watch(TMDIChild* document);
    /// Listens to the followed document's scene (`watch`) or not.
    void WatchScene(bool watch);
    /// Shows or hides the findings with the area they scroll in.
    void ShowFindings(bool shown);
    void ScheduleRefresh();
    void ScheduleMarks();
    void UpdateMarks();
    /// Shows `code` in place of the text shown.
    void ShowText(const QString& code);
    /// Forgets the program shown, as the view hides.
    void DropProgram();

    TMainForm& main_;
    ProgramCode::Loader loader_;
    QPointer<TMDIChild> document_;
    QMetaObject::Connection sceneChanged_;
    std::shared_ptr<lang::SyntaxCache> syntax_ = std::make_shared<lang::SyntaxCache>();
    ProgramCode::Result shown_;
    /// The text the code view shows (as its document holds it, without asking it).
    QString text_;
    /// Where the view was scrolled to, and what it marked, when it dropped its program
    /// (-1: it did not).
    int keptScroll_ = -1;
    QList<int> keptMarks_;
    QList<int> marked_;
    QTimer refresh_;
    QTimer marks_;
    QAction* showItem_ = nullptr;
    QComboBox* language_ = nullptr;
    QPushButton* copy_ = nullptr;
    QLabel* findings_ = nullptr;
    QScrollArea* findingsArea_ = nullptr;
    /// How many lines of findings show before they scroll.
    static constexpr int kFindingLines = 6;
    QPlainTextEdit* code_ = nullptr;
    CodeHighlighter* highlighter_ = nullptr;
};

}  // namespace kp
