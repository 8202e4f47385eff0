#pragma once

#include <QDialog>
#include <QPointer>

#include "core/textmatcher.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kp {

class OT_STGROBJ;
class TMDIChild;
class TMainForm;

/// "Suchen und Ersetzen": the non-modal dialog that finds texts in the active diagram (or in
/// every open one) and replaces them. "Weitersuchen" (also F3 while the dialog has the focus)
/// selects the next element whose text matches, in display order, and shows it; the mini
/// editor then opens with the match selected. "Ersetzen" replaces the matches in the selected
/// element and goes on; "Alle ersetzen" replaces every match. Each replacement is one undo
/// step in each document it changes. What happened is told in the dialog and in the main
/// window's status line.
class FindReplaceDialog final : public QDialog {
    Q_OBJECT

public:
    explicit FindReplaceDialog(TMainForm& main);

    QLineEdit* SearchField = nullptr;
    QLineEdit* ReplaceField = nullptr;
    QCheckBox* MatchCaseBox = nullptr;
    QCheckBox* WholeWordsBox = nullptr;
    QCheckBox* AllDocumentsBox = nullptr;
    QPushButton* FindNextBtn = nullptr;
    QPushButton* ReplaceBtn = nullptr;
    QPushButton* ReplaceAllBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    /// What the last command came to (the status line shows it too).
    QLabel* MessageLabel = nullptr;

    /// Shows the dialog (or brings it to the front) with the search field's text selected.
    void Open();

    void FindNextClick();
    void ReplaceClick();
    void ReplaceAllClick();

    /// The matcher of the fields and boxes as they are now.
    TextMatcher Matcher() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QList<TMDIChild*> Scope() const;
    /// Selects the element found, in its document (made active), and remembers the match
    /// for the mini editor.
    void ShowFound(TMDIChild* document, OT_STGROBJ* element, const TextMatch& match);
    void ForgetFound();
    void Tell(const QString& message);
    /// Whether a document is open; if not, says so.
    bool AnyDocument();
    QString NotFound() const;
    void EnableButtons();

    TMainForm& main_;
    QPointer<OT_STGROBJ> found_;
};

}  // namespace kp
