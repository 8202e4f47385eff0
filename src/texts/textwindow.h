#pragma once

#include <QByteArray>
#include <memory>
#include <optional>

#include "core/textmatcher.h"
#include "platform/controlitem.h"
#include "platform/sidetable.h"

namespace kp {

class OT_OLDFREADER;
class TextMeasure;

/// The text of an element: a transparent child control that stores the text (code page 1252,
/// lines separated by CR LF), breaks it into lines for its shape, tells its element how narrow
/// it may become and how tall it must be, draws its lines over the element's own lines, and
/// starts the mini editor on a double click or a typed character.
///
/// Pointer events other than the left double click go on to the element, in the element's
/// coordinates. A disabled text window takes no pointer events at all.
class OT_TEXTWIND : public ControlItem {
    Q_OBJECT

    // First: they fill the room the control leaves at its end.
    bool minWidthStale_ = false;
    bool measureGiven_ = false;

public:
    explicit OT_TEXTWIND(ControlItem* owner);
    ~OT_TEXTWIND() override;

    // --- content ---
    /// Takes at most the first 255 bytes; an empty text leaves no content.
    void SetText(const QByteArray& text);
    QByteArray GetText() const;
    void SetMargins(int v);

    // --- measuring, with the window's own font metrics ---
    /// The narrowest the window may become; measured when first asked after the text, the
    /// font or the shape changed.
    int GetMinWidth();
    virtual int HeightForWidth(int width);
    /// Whether HeightForWidth(width) <= height, found without laying out the taller steps.
    bool FitsInHeight(int width, int height);
    virtual void AdjustHeight();
    /// Measures MinTextWidth now.
    virtual void CalcMinWidth();
    /// The next GetMinWidth measures again.
    void MinWidthChanged() { minWidthStale_ = true; }
    /// Whether the text is measured character by character and holds no tab: a line then takes
    /// at least as much text when it is wider or starts later, which lets a shape search its
    /// width instead of stepping through it.
    bool MeasuresAdditively() const;
    /// Texts from this length on, measured additively, break their lines by a table of widths;
    /// shorter ones walk over their lines, which costs less than making the table.
    static constexpr qsizetype kTableFrom = 32;
    bool BreaksByTable() const { return Lines() != nullptr; }
    virtual bool HitTest(int x, int y) const;
    /// Draws all lines onto `surface`, shifted by `origin`, in the surface's current font,
    /// text colour and alignment (the caller selected them).
    virtual void RenderText(DrawSurface& surface, QPoint origin);
    /// Takes over the pen for the lines the window draws itself on the screen.
    virtual void SetPen(const Pen& pen);
    virtual void ReadOldText(OT_OLDFREADER& reader);

    /// Replaces the measuring (tests use fixed metrics); none restores the font's metrics.
    void SetMeasure(std::shared_ptr<const TextMeasure> measure);
    const TextMeasure& Measure() const;
    int LineHeight() const;

    // --- editing ---
    /// Opens the mini editor (highlighted while it is open); a confirmed change becomes the
    /// content and notifies the element with SGM_NOTIFYDOC(1). `placeAt` (screen coordinates)
    /// stands in for the pointer in placing the editor.
    void EditText(const QByteArray& text, bool typed, std::optional<QPoint> placeAt = std::nullopt);
    /// The part of the text (bytes) that the next edit not started by typing shows selected, in
    /// place of the whole text; none: the whole text. A change of the text forgets it, and so
    /// does the edit that showed it.
    void ShowPartInEditor(std::optional<TextMatch> part);
    std::optional<TextMatch> PartInEditor() const;
    /// Opens the mini editor on the present text, placed over this window as the first view of
    /// its scene shows it (an edit started from the keyboard, with the pointer anywhere).
    void EditAtWindow();
    /// The character code of Ctrl+E as a keyboard types it (ASCII ENQ): "edit this text".
    static constexpr int kEditCommand = 5;
    /// A character typed in the document window while the pointer is at `pointer` (this
    /// window's coordinates): `kEditCommand` or a printable character starts an edit when the
    /// point lies in the shape. Never reports the character as consumed.
    void OfferCharacter(int code, QPoint pointer, bool altHeld);
    /// The colour the window's own drawing writes its text in: the font colour, unless an
    /// edit shows the highlight.
    ColorValue CanvasFontColor() const;

    // Fields, as the elements and the shaped windows use them.
    int MinTextWidth = 40;
    int CachedWidth = 0;
    int CachedHeight = 20;
    int ShapePos = 0;
    int MinTopMargin = 3;
    int TopMargin = 3;
    int BottomMargin = 3;
    int SideMargin = 3;

    void WndProc(Message& m) override;

protected:
    /// Number of characters from `start` that form one line of `available` pixels; by the
    /// table of widths where the text has one (`byTable`), else by a walk over the line.
    int BreakLine(qsizetype start, int available, bool byTable = true) const;
    /// Advances over blanks and control characters, then over one line feed.
    void SkipBlanks(qsizetype& pos) const;
    virtual int LineWidth(int width, int height, int lineHeight, int n) const;
    /// Whether LineWidth gives every line the width itself, whatever the height and the line:
    /// a window whose shape narrows its lines answers false.
    virtual bool LinesTakeTheWidth() const { return true; }
    virtual void LineOrigin(int lineHeight, int n, int& x, int& y) const;
    virtual void DrawLine(DrawSurface& surface, int x, int y, const char* text, int count) const;
    /// Fills the background with the window's brush while it is solid (only during an edit);
    /// the shaped windows fill only their shape.
    virtual void EraseBackground(DrawSurface& surface);
    void Paint(DrawSurface& surface) override;
    void FontChanged(const QFont& oldFont) override;

    /// Fills `shape` (winding rule) with the window's brush while it is solid.
    void FillShape(DrawSurface& surface, const QPolygon& shape);
    /// Whether the content is used up at `pos`.
    bool AtEnd(qsizetype pos) const { return Content.constData()[pos] == '\0'; }

    QByteArray Content;  ///< empty means none

private:
    /// Where each line ends when the content is measured additively and holds no tab.
    struct LineTable;
    /// The one table kept, of the window whose lines were broken last: a layout breaks one
    /// window's lines many times in a row and then goes on to the next, so a table of its own
    /// in every window would only hold memory.
    struct KeptLines;
    static KeptLines& Kept();
    const LineTable* Lines() const {
        if (Content.size() < kTableFrom) return nullptr;
        return KeptOrMadeLines();
    }
    const LineTable* KeptOrMadeLines() const;
    /// Forgets the kept table if it is this window's.
    void DropKeptLines() const;
    void ContentOrMeasureChanged();
    /// The height the text takes at `width`; once the heights tried pass `limit`, the first
    /// of them above it.
    int LaidOutHeight(int width, int limit) const;
    /// The most lines a height is laid out for.
    static constexpr int kMaxLaidOutLines = 10;
    /// How many lines the text takes at `width` when every line has that width; one more
    /// than the most when they are not enough.
    int CountLines(int width, int lineHeight) const;
    /// The height LaidOutHeight's steps reach for a text of `lines` lines of that one width.
    int StepHeight(int lines, int lineHeight, int limit) const;

    /// The measure given (SetMeasure), or the font's, taken when first asked for.
    mutable std::shared_ptr<const TextMeasure> measure_;
    /// The text colours of the windows being edited (the highlight's): kept outside the
    /// windows, as one window at a time is edited.
    static SideTable<OT_TEXTWIND, ColorValue>& EditColors();
    void SetEditColor(std::optional<ColorValue> color) { EditColors().Set(this, color); }
    std::optional<ColorValue> EditColor() const { return EditColors().Find(this); }
    /// The parts shown in the next edit (ShowPartInEditor), of the few windows that have one:
    /// kept outside the windows, as a search marks one window at a time.
    static SideTable<OT_TEXTWIND, TextMatch>& EditorParts();
    void DropEditorPart() const { EditorParts().Drop(this); }
};

}  // namespace kp
