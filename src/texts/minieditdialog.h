#pragma once

#include <QByteArray>
#include <QDialog>
#include <QFont>
#include <QPlainTextEdit>
#include <QPoint>
#include <optional>

#include "core/textmatcher.h"
#include "platform/colorvalue.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kp {

/// Edits an element text in the mini editor, shown modally near the mouse pointer in the
/// element's font. `text` is code page 1252 (CR LF between lines). Returns true when the user
/// confirmed a changed text; `text` then holds it (empty for no text). Otherwise `text` stays.
/// `typed`: the edit was started by typing `text` (one character), so the caret stands behind
/// it and OK takes it over even without further changes. `placeAt` (screen coordinates)
/// stands in for the pointer when the edit was started from the keyboard. `part` (bytes of
/// `text`) is selected instead of the whole text when the edit was not typed.
bool EditTextDialog(const QFont* font, ColorValue fontColor, QByteArray& text, bool typed,
                    std::optional<QPoint> placeAt = std::nullopt,
                    std::optional<TextMatch> part = std::nullopt);

/// The text field of the mini editor. Return is left to the dialog (its default button),
/// Ctrl+Return starts a new line, Tab is typed into the text.
///
/// An element text holds at most 255 bytes of code page 1252, so the field takes only what
/// such a text can keep. The usual symbols of these diagrams become their ASCII forms as they
/// are typed or pasted (see `AsciiFormOf`); any other character outside the code page is
/// refused, and nothing is added beyond 255 bytes (a line break costs two, CR LF). A refusal
/// is never silent: `Hint` tells what the inputs left out, until the text is confirmed. What is
/// confirmed is therefore exactly what is stored.
class MiniEditField final : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int kMaxBytes = 255;

    explicit MiniEditField(QWidget* parent = nullptr);

    /// The ASCII form a text takes for a symbol the code page lacks ("\u2190" becomes "<-"),
    /// or empty when the symbol has none. `ucs4` is a whole character (no surrogate half).
    static QString AsciiFormOf(char32_t ucs4);

    /// Shows code page 1252 bytes: CR LF as a line break; a CR or LF alone, which breaks no
    /// line in the diagram, as the symbol for that control character.
    void SetBytes(const QByteArray& bytes);
    /// The field's text as code page 1252 bytes, line breaks as CR LF.
    QByteArray Bytes() const;
    /// Where byte `offset` of `bytes` stands in the field once SetBytes showed them (a CR LF
    /// is one line break there).
    static int FieldPosition(QByteArrayView bytes, qsizetype offset);

    /// Bytes the field's text (in the field's own form) takes when stored.
    static int StoredLength(const QString& fieldText);
    /// Bytes the field's present text takes when stored.
    int UsedBytes() const;

    /// What the inputs so far (typed, pasted or committed) left out, and why: every refused
    /// character, and whether the text was full; empty while everything was taken in full.
    QString Hint() const { return hint_; }
    /// The hint for the characters `refused` and a text that was `full`.
    static QString HintText(const QString& refused, bool full);

Q_SIGNALS:
    void HintChanged(const QString& hint);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    /// Bytes still free when the selection is replaced.
    int Room() const;
    /// `text` as the field can take it: symbols in their ASCII forms, without what the code
    /// page cannot hold, line breaks as the field keeps them, cut to the room that is left.
    /// `hint` receives what was left out (empty when everything was taken); the characters
    /// left out are added to `refusedSoFar`, and `fullSoFar` is set when the room ran out.
    QString Admissible(const QString& text, QString* hint = nullptr,
                       QString* refusedSoFar = nullptr, bool* fullSoFar = nullptr) const;
    /// Inserts `text` at the caret (over the selection) as the field can take it, and tells
    /// what was refused.
    void InsertAdmissible(const QString& text);
    void ShowHint();

    QString hint_;
    QString refused_;
    bool full_ = false;
};

/// The mini editor: a modal dialog with the text field and the OK and Cancel buttons.
/// It knows nothing of elements: it takes a font and a text and gives back a text.
class TMiniEditDlg final : public QDialog {
    Q_OBJECT

public:
    explicit TMiniEditDlg(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QFrame* Panel2 = nullptr;
    MiniEditField* Textfeld = nullptr;
    /// Below the field: why something was not taken (empty while nothing was refused).
    QLabel* HintLabel = nullptr;
    /// Below the field, at the right: how many of the 255 bytes the text uses ("12/255").
    QLabel* ByteCount = nullptr;

    /// Selects the whole text with the caret at its start, so nothing scrolls.
    void SelectAll();
    /// Moves the dialog so that the pointer (or `at`, screen coordinates) stands 10 pixels
    /// right of and below the text field's top left corner, kept on the screen there.
    void PlaceNearPointer(std::optional<QPoint> at = std::nullopt);
    /// The dialog's top left corner for the pointer at `pointer` (screen coordinates), the
    /// text field at `fieldOffset` from that corner, the dialog's size and the screen's
    /// available area.
    static QPoint PlaceNear(QPoint pointer, QPoint fieldOffset, QSize dialogSize, QRect screen);
    /// The edited text into `text`: empty when the field is empty.
    void TakeEditorText(QByteArray& text) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    /// Places the panels and the field as they will be shown.
    void LayOut();
    void ShowByteCount();
};

}  // namespace kp
