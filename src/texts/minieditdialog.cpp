/*
 * Edits a short text held as Windows-1252 bytes in a small dialog next to the pointer.
 * EditTextDialog loads the bytes into the field with SetBytes, sets the caret or a selection, runs
 * the dialog and writes the bytes back only after an accepted change. Typing, pasting and input
 * methods go through Admissible, which replaces or refuses characters the code page lacks and
 * stops at the byte limit; what it turned away is gathered and shown as a hint. Meanwhile an event
 * filter on the application passes keys meant for other windows to the editor and swallows their
 * pointer input.
 */
#include "texts/minieditdialog.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <algorithm>
#include <memory>

#include "core/codepage1252.h"

namespace kp {

namespace {

// A CR or LF alone is kept in a text (it breaks no line); the field shows it as its symbol.
constexpr char16_t kLoneCr = 0x240D;
constexpr char16_t kLoneLf = 0x240A;

// The document's raw text and a cursor's selected text separate lines with U+2029, not with a
// newline. Callers that also want U+2028 test for it themselves.
bool IsLineBreak(QChar c) {
    return c == u'\n' || c == QChar::ParagraphSeparator;
}

QString Quoted(const QString& text) {
    return QStringLiteral("\u201E") + text + QStringLiteral("\u201C");
}

/// While the editor is open, the input meant for the program's other windows. The editor
/// blocks no window itself: until the window system gives it the keyboard, keys still go to
/// the window that had it, and Qt drops the keys of a window a dialog blocks, so what was
/// typed right behind the character that opened the editor would be lost. Here such keys go
/// on to the editor, in their order; pointer input and the window system's close requests
/// of other windows are refused, as a modal dialog refuses them.
class EditorInputGuard final : public QObject {
public:
    explicit EditorInputGuard(QDialog& dialog) : dialog_(dialog) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EditorInputGuard() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Objects that are not widgets pass, and so do events for the editor itself. The copies
        // sent below come through this filter again and get out here, which ends the recursion.
        if (!widget || Within(widget)) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                // Sent to the focus widget, a key the field ignores climbs to the dialog, so a
                // forwarded Return still presses the default button.
                QWidget* to = dialog_.focusWidget() ? dialog_.focusWidget() : &dialog_;
                const std::unique_ptr<QEvent> copy(event->clone());
                QCoreApplication::sendEvent(to, copy.get());
                return true;
            }
            case QEvent::ShortcutOverride:
                // A key is a key here, never a shortcut of the other window.
                event->accept();
                return true;
            case QEvent::Close:
                if (!event->spontaneous()) return false;
                event->ignore();
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TabletPress:
            case QEvent::TabletMove:
            case QEvent::TabletRelease:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                return true;
            default:
                return false;
        }
    }

private:
    /// Whether `widget` is the editor or one of its parts (its field's menu among them).
    bool Within(const QWidget* widget) const {
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (w == &dialog_) return true;
        return false;
    }

    QDialog& dialog_;
};

}  // namespace

// --- MiniEditField ---

MiniEditField::MiniEditField(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

// An empty result means there is no substitute, and Admissible then refuses the character.
QString MiniEditField::AsciiFormOf(char32_t ucs4) {
    switch (ucs4) {
        case 0x2190:  // leftwards arrow: assignment
            return QStringLiteral("<-");
        case 0x2192:  // rightwards arrow
            return QStringLiteral("->");
        case 0x2264:  // less-than or equal to
            return QStringLiteral("<=");
        case 0x2265:  // greater-than or equal to
            return QStringLiteral(">=");
        case 0x2260:  // not equal to
            return QStringLiteral("<>");
        case 0x2212:  // minus sign
            return QStringLiteral("-");
        default:
            return QString();
    }
}

int MiniEditField::UsedBytes() const {
    return StoredLength(document()->toRawText());
}

// Only CR LF becomes a line break: "a\r\nb\rc" shows as two lines, the second being b, the CR
// symbol and c. No length limit is applied here, so a longer text is shown whole.
void MiniEditField::SetBytes(const QByteArray& bytes) {
    QString shown;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            shown += u'\n';
            ++i;
        } else if (c == '\r') {
            shown += QChar(kLoneCr);
        } else if (c == '\n') {
            shown += QChar(kLoneLf);
        } else {
            shown += cp1252::ToUnicode(QByteArrayView(&bytes.constData()[i], 1));
        }
    }
    setPlainText(shown);
}

// Turns an offset into the stored bytes into a caret position, where CR LF counts once. In
// "a\r\nb" offset 3 gives position 2. Offset 2, between CR and LF, gives 2 as well, which is
// behind the break. An offset out of range is moved to the nearer end.
int MiniEditField::FieldPosition(QByteArrayView bytes, qsizetype offset) {
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    int position = 0;
    for (qsizetype i = 0; i < offset; ++i, ++position)
        if (bytes[i] == '\r' && i + 1 < offset && bytes[i + 1] == '\n') ++i;
    return position;
}

// The way back from SetBytes: the symbols turn into single control bytes again. Their tests come
// before the code page lookup, since Windows-1252 has no such characters. A character without a
// byte is left out.
QByteArray MiniEditField::Bytes() const {
    // The raw text keeps non-breaking spaces, which the plain text would turn into spaces.
    const QString raw = document()->toRawText();
    QByteArray out;
    for (QChar c : raw) {
        if (IsLineBreak(c) || c == QChar::LineSeparator) {
            out += "\r\n";
        } else if (c == QChar(kLoneCr)) {
            out += '\r';
        } else if (c == QChar(kLoneLf)) {
            out += '\n';
        } else if (const int b = cp1252::FromUnicode(c); b >= 0) {
            out += char(b);
        }
    }
    return out;
}

// Counts a line break as two bytes, as Bytes writes it, and other characters as one: "a", a break
// and "b" make 4.
int MiniEditField::StoredLength(const QString& fieldText) {
    int n = 0;
    for (QChar c : fieldText) n += (IsLineBreak(c) || c == QChar::LineSeparator) ? 2 : 1;
    return n;
}

// A selection is about to be replaced, so its bytes count as free: with 10 used and 4 of them
// selected, the room is kMaxBytes - 6. It is negative when SetBytes loaded more than the limit and
// too little is selected.
int MiniEditField::Room() const {
    const int used = StoredLength(document()->toRawText());
    const int replaced = StoredLength(textCursor().selectedText());
    return kMaxBytes - (used - replaced);
}

// Returns the part of the text that may be inserted at the cursor, and changes nothing in the
// field. With room for 3 bytes, "a≤b" comes back as "a<=": a takes 1, the substitute 2, and b no
// longer fits. hint describes this call alone, while refusedSoFar and fullSoFar add to what
// earlier calls left there; each of the three may be null.
QString MiniEditField::Admissible(const QString& text, QString* hint, QString* refusedSoFar,
                                  bool* fullSoFar) const {
    QString normalised = text;
    // The pair goes first, or its CR and LF would become two breaks.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    normalised.replace(QChar::ParagraphSeparator, u'\n');
    normalised.replace(QChar::LineSeparator, u'\n');
    QString out;
    QString refused;
    bool full = false;
    int room = Room();
    for (qsizetype i = 0; i < normalised.size(); ++i) {
        const QChar c = normalised.at(i);
        QString piece(c);
        // A surrogate pair is judged as one character, so it is refused whole and listed whole in
        // the hint.
        if (c.isHighSurrogate() && i + 1 < normalised.size() &&
            normalised.at(i + 1).isLowSurrogate()) {
            piece += normalised.at(++i);
        }
        if (piece != QStringLiteral("\n") &&
            (piece.size() > 1 || cp1252::FromUnicode(piece.at(0)) < 0)) {
            const QString ascii = AsciiFormOf(piece.toUcs4().value(0));
            if (ascii.isEmpty()) {
                if (!refused.contains(piece)) refused += piece;
                continue;
            }
            piece = ascii;
        }
        // Measured after the substitution, since one character may have become two.
        const int cost = piece == QStringLiteral("\n") ? 2 : int(piece.size());
        if (cost > room) {
            full = true;
            // Stops instead of trying later, shorter pieces, so the limit cuts off the end of the
            // text and leaves no gaps.
            break;
        }
        room -= cost;
        out += piece;
    }
    if (hint) *hint = HintText(refused, full);
    if (refusedSoFar) {
        for (qsizetype i = 0; i < refused.size(); ++i) {
            // Whole characters: a pair of surrogates stays together.
            const qsizetype n = refused.at(i).isHighSurrogate() && i + 1 < refused.size() ? 2 : 1;
            const QString piece = refused.mid(i, n);
            if (!refusedSoFar->contains(piece)) *refusedSoFar += piece;
            i += n - 1;
        }
    }
    if (fullSoFar && full) *fullSoFar = true;
    return out;
}

QString MiniEditField::HintText(const QString& refused, bool full) {
    QStringList parts;
    if (!refused.isEmpty())
        parts << Quoted(refused) + (refused.toUcs4().size() > 1
                                        ? QStringLiteral(" können nicht gespeichert werden")
                                        : QStringLiteral(" kann nicht gespeichert werden"));
    if (full) parts << QStringLiteral("Text voll: höchstens %1 Bytes").arg(kMaxBytes);
    return parts.join(QStringLiteral("; "));
}

void MiniEditField::InsertAdmissible(const QString& text) {
    const QString taken = Admissible(text, nullptr, &refused_, &full_);
    // Inserting an empty text would delete the selection, so input refused as a whole leaves it
    // alone.
    if (!taken.isEmpty()) {
        QTextCursor c = textCursor();
        c.insertText(taken);
        setTextCursor(c);
    }
    ShowHint();
}

void MiniEditField::ShowHint() {
    const QString hint = HintText(refused_, full_);
    if (hint == hint_) return;
    hint_ = hint;
    Q_EMIT HintChanged(hint_);
}

void MiniEditField::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (e->modifiers() & Qt::ControlModifier) {
            InsertAdmissible(QStringLiteral("\n"));
            e->accept();
            return;
        }
        // Return belongs to the dialog: it presses the default button.
        e->ignore();
        return;
    }
    const QString typed = e->text();
    // Tabs and halves of a surrogate pair do not count as printable for QChar, so they are named
    // here.
    const bool printable = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == u'\t' ||
                                                typed.at(0).isSurrogate());
    // This trial without outputs records nothing; only input that would be changed or cut goes to
    // InsertAdmissible. Cursor keys, shortcuts and plain admissible letters stay with Qt's own
    // handling.
    if (printable && !(e->modifiers() & Qt::ControlModifier) && Admissible(typed) != typed) {
        InsertAdmissible(typed);
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void MiniEditField::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    InsertAdmissible(source->text());
}

void MiniEditField::inputMethodEvent(QInputMethodEvent* e) {
    const QString commit = e->commitString();
    if (commit.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    // Sent even when nothing of the commit is left, so that the field still gets the new preedit
    // text and any replacement.
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(Admissible(commit, nullptr, &refused_, &full_), e->replacementStart(),
                             e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
    e->setAccepted(filtered.isAccepted());
    ShowHint();
}

// --- TMiniEditDlg ---

TMiniEditDlg::TMiniEditDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MiniEditDlg"));
    setWindowTitle(QStringLiteral("Mini-Editor"));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    formFont.setBold(true);
    setFont(formFont);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    setPalette(pal);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inner = new QVBoxLayout(Panel2);
    const int border = 5 + Panel2->frameWidth();
    inner->setContentsMargins(border, border, border, border);
    Textfeld = new MiniEditField(Panel2);
    Textfeld->setObjectName(QStringLiteral("Textfeld"));
    Textfeld->setAccessibleName(QStringLiteral("Text"));
    Textfeld->setPlainText(QStringLiteral("Textfeld"));
    inner->addWidget(Textfeld, 1);
    // Below the field: why something was not taken, and how full the text is.
    QFont small = font();
    small.setBold(false);
    HintLabel = new QLabel(Panel2);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->setFont(small);
    HintLabel->setMinimumWidth(0);
    // A long hint is clipped instead of widening the dialog.
    HintLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ByteCount = new QLabel(Panel2);
    ByteCount->setObjectName(QStringLiteral("ByteCount"));
    ByteCount->setFont(small);
    ByteCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ByteCount->setToolTip(
        QStringLiteral("Belegte Bytes des Textes (höchstens %1)").arg(MiniEditField::kMaxBytes));
    auto* status = new QHBoxLayout;
    status->setContentsMargins(0, 2, 0, 0);
    status->addWidget(HintLabel, 1);
    status->addWidget(ByteCount);
    inner->addLayout(status);
    connect(Textfeld, &MiniEditField::HintChanged, HintLabel, &QLabel::setText);
    connect(Textfeld->document(), &QTextDocument::contentsChanged, this,
            &TMiniEditDlg::ShowByteCount);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setFixedWidth(93);

    auto makeButton = [this](const QString& name, const QString& caption,
                             QStyle::StandardPixmap glyph, int top) {
        auto* b = new QPushButton(style()->standardIcon(glyph), caption, Panel1);
        b->setObjectName(name);
        b->setGeometry(8, top, 77, 27);
        // Otherwise a focused button would take over as the default, and Return would no longer
        // mean OK.
        b->setAutoDefault(false);
        return b;
    };
    OKBtn = makeButton(QStringLiteral("OKBtn"), QStringLiteral("OK"), QStyle::SP_DialogOkButton, 8);
    OKBtn->setDefault(true);
    CancelBtn = makeButton(QStringLiteral("CancelBtn"), QStringLiteral("Cancel"),
                           QStyle::SP_DialogCancelButton, 40);
    HelpBtn = makeButton(QStringLiteral("HelpBtn"), QStringLiteral("Help"),
                         QStyle::SP_DialogHelpButton, 72);
    HelpBtn->setVisible(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    layout->addWidget(Panel2, 1);
    layout->addWidget(Panel1);
    resize(396, 136);
    LayOut();
    // The field got its text before the signal was connected, so the first count is set by hand.
    ShowByteCount();

    SelectAll();
}

void TMiniEditDlg::ShowByteCount() {
    ByteCount->setText(
        QStringLiteral("%1/%2").arg(Textfeld->UsedBytes()).arg(MiniEditField::kMaxBytes));
}

// The outer layout goes first: it gives Panel2 the size that the inner one divides up.
void TMiniEditDlg::LayOut() {
    ensurePolished();
    layout()->activate();
    Panel2->layout()->activate();
}

// Selects from the end backwards, so the caret stands at the start of a long text.
void TMiniEditDlg::SelectAll() {
    QTextCursor c = Textfeld->textCursor();
    c.movePosition(QTextCursor::End);
    c.setPosition(0, QTextCursor::KeepAnchor);
    Textfeld->setTextCursor(c);
}

// Puts the point (10, 10) of the field under the pointer, then pushes the dialog back onto the
// screen. With pointer (1900, 500), field offset (8, 30), size 400 by 160 and a 1920 by 1040
// screen at the origin, the first place is (1882, 460) and the right edge moves it to (1520, 460).
// Right and bottom are checked last, so they win when the dialog is larger than the screen.
QPoint TMiniEditDlg::PlaceNear(QPoint pointer, QPoint fieldOffset, QSize dialogSize, QRect screen) {
    QPoint p = pointer - (fieldOffset + QPoint(10, 10));
    if (p.x() < screen.left()) p.setX(screen.left());
    if (p.y() < screen.top()) p.setY(screen.top());
    if (p.x() + dialogSize.width() > screen.left() + screen.width())
        p.setX(screen.left() + screen.width() - dialogSize.width());
    if (p.y() + dialogSize.height() > screen.top() + screen.height())
        p.setY(screen.top() + screen.height() - dialogSize.height());
    return p;
}

void TMiniEditDlg::PlaceNearPointer(std::optional<QPoint> at) {
    // The field's place is known only once the layouts have run, which a hidden dialog does
    // not do by itself; with its native window created the dialog also knows the frame the
    // window system adds, which must fit onto the screen as well.
    LayOut();
    winId();
    const QPoint pointer = at.value_or(QCursor::pos());
    const QRect frame = frameGeometry();
    // The field has no border: its client area starts at its corner.
    const QPoint field = Textfeld->mapToGlobal(QPoint(0, 0)) - frame.topLeft();
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    // Without any screen the area is as large as the dialog, which puts it at the origin.
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), frame.size());
    move(PlaceNear(pointer, field, frame.size(), area));
}

void TMiniEditDlg::TakeEditorText(QByteArray& text) const {
    // The field limits only what is entered; a text that was loaded longer is cut here.
    text = Textfeld->Bytes().left(MiniEditField::kMaxBytes);
}

void TMiniEditDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Textfeld->setFocus(Qt::OtherFocusReason);
}

// Returns true only if text was replaced; after Cancel, or OK without a change, it is left as it
// was. A null font keeps the dialog's own font and colour in the field. typed takes precedence
// over part, and with neither the whole text is selected.
bool EditTextDialog(const QFont* font, ColorValue fontColor, QByteArray& text, bool typed,
                    std::optional<QPoint> placeAt, std::optional<TextMatch> part) {
    TMiniEditDlg dlg;
    if (font) {
        // Every property is the element's: none may come from the dialog's bold form font.
        QFont own = *font;
        own.setResolveMask(QFont::AllPropertiesResolved);
        dlg.Textfeld->setFont(own);
        QPalette pal = dlg.Textfeld->palette();
        pal.setColor(QPalette::Text, ResolveColor(fontColor));
        dlg.Textfeld->setPalette(pal);
    }
    dlg.Textfeld->SetBytes(text);
    // From here on the flag tells the user's changes from the loading.
    dlg.Textfeld->document()->setModified(false);
    if (typed) {
        // The caret behind the typed character; OK takes it over as it is.
        QTextCursor c = dlg.Textfeld->textCursor();
        // characterCount includes the closing paragraph mark: a text of one character counts 2, so
        // the caret goes to 1.
        c.setPosition(std::min(2, c.document()->characterCount() - 1));
        dlg.Textfeld->setTextCursor(c);
        dlg.Textfeld->document()->setModified(true);
    } else if (part) {
        QTextCursor c = dlg.Textfeld->textCursor();
        c.setPosition(MiniEditField::FieldPosition(text, part->start));
        c.setPosition(MiniEditField::FieldPosition(text, part->start + part->length),
                      QTextCursor::KeepAnchor);
        dlg.Textfeld->setTextCursor(c);
    } else {
        dlg.SelectAll();
    }
    dlg.PlaceNearPointer(placeAt);
    // Modal without a window below it: the guard keeps the other windows' input away.
    dlg.setWindowModality(Qt::WindowModal);
    // Declared after dlg, so the filter is removed before the dialog it refers to is destroyed.
    const EditorInputGuard guard(dlg);
    const int result = dlg.exec();
    if (result != QDialog::Accepted || !dlg.Textfeld->document()->isModified()) return false;
    dlg.TakeEditorText(text);
    return true;
}

}  // namespace kp
