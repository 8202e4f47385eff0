#include "texts/textwindow.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QVarLengthArray>
#include <algorithm>
#include <limits>
#include <vector>

#include "core/codepage1252.h"
#include "core/oldfilereader.h"
#include "platform/messages.h"
#include "texts/minieditdialog.h"
#include "texts/textmeasure.h"

namespace kp {

namespace {

constexpr int kMaxTextBytes = 255;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

/// For every position of the content, the width of the text before it (`before`) and where
/// the line it stands in ends at the latest, at a CR or the end (`stop`). With these a line is
/// broken by a binary search instead of a walk over its characters, which the layout of a
/// shaped window repeats for every height and width it tries.
struct OT_TEXTWIND::LineTable {
    std::vector<int> before;
    std::vector<int> stop;
};

OT_TEXTWIND::OT_TEXTWIND(ControlItem* owner) : ControlItem(owner) {
    // The element's drawing shows through; the window paints only its text (and, while it is
    // being edited, the highlight through its brush).
    SetTransparent(true);
    SetParentColor(false);
    SetBounds(0, 0, 20, 20);
    CanvasBrush().style = BrushStyle::Clear;
    SetMargins(3);
}

OT_TEXTWIND::~OT_TEXTWIND() {
    DropKeptLines();
    DropEditorPart();
    SetEditColor(std::nullopt);
}

SideTable<OT_TEXTWIND, ColorValue>& OT_TEXTWIND::EditColors() {
    // Kept to the end of the run, for windows freed late.
    static auto* colors = new SideTable<OT_TEXTWIND, ColorValue>;
    return *colors;
}

SideTable<OT_TEXTWIND, TextMatch>& OT_TEXTWIND::EditorParts() {
    // Kept to the end of the run, for windows freed late.
    static auto* parts = new SideTable<OT_TEXTWIND, TextMatch>;
    return *parts;
}

void OT_TEXTWIND::ShowPartInEditor(std::optional<TextMatch> part) {
    EditorParts().Set(this, part);
}

std::optional<TextMatch> OT_TEXTWIND::PartInEditor() const {
    return EditorParts().Find(this);
}

/// Whose table is kept, for which content (its bytes and length), and the table; none when the
/// window's content is not measured additively.
struct OT_TEXTWIND::KeptLines {
    const OT_TEXTWIND* owner = nullptr;
    const char* data = nullptr;
    qsizetype size = 0;
    std::unique_ptr<const LineTable> table;
};

OT_TEXTWIND::KeptLines& OT_TEXTWIND::Kept() {
    // Text windows are graphics items and live on the thread of the windows.
    static KeptLines kept;
    return kept;
}

void OT_TEXTWIND::DropKeptLines() const {
    KeptLines& kept = Kept();
    if (kept.owner != this) return;
    kept.owner = nullptr;
    kept.data = nullptr;
    kept.size = 0;
    kept.table.reset();
}

void OT_TEXTWIND::SetMeasure(std::shared_ptr<const TextMeasure> measure) {
    measure_ = std::move(measure);
    measureGiven_ = measure_ != nullptr;
    ContentOrMeasureChanged();
}

const TextMeasure& OT_TEXTWIND::Measure() const {
    if (!measure_) measure_ = FontMeasure::Shared(Font());
    return *measure_;
}

int OT_TEXTWIND::LineHeight() const {
    return Measure().LineHeight();
}

void OT_TEXTWIND::SetText(const QByteArray& text) {
    QByteArray t = text.left(kMaxTextBytes);
    const qsizetype zero = t.indexOf('\0');
    if (zero >= 0) t.truncate(zero);
    Content = t;
    DropEditorPart();
    ContentOrMeasureChanged();
    // A window that fills its owner takes the owner's height whatever its lines need: breaking
    // them now, at a width the layout has not yet given (a new element's first one), would be
    // undone at once. The layout asks for the height at the real width.
    if (Alignment() != Align::Client) AdjustHeight();
    if (ControlItem* o = Owner()) o->Invalidate();
    Invalidate();
}

QByteArray OT_TEXTWIND::GetText() const {
    return Content;
}

void OT_TEXTWIND::SetMargins(int v) {
    MinTopMargin = TopMargin = BottomMargin = SideMargin = v;
}

void OT_TEXTWIND::SkipBlanks(qsizetype& pos) const {
    const char* text = Content.constData();
    while (true) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if ((c >= 1 && c <= 9) || (c >= 11 && c <= 32))
            ++pos;
        else
            break;
    }
    if (text[pos] == '\n') ++pos;
}

void OT_TEXTWIND::ContentOrMeasureChanged() {
    CachedWidth = -1;
    DropKeptLines();
    MinWidthChanged();
    if (ControlItem* o = Owner()) o->ChildMeasureChanged();
}

bool OT_TEXTWIND::MeasuresAdditively() const {
    return Measure().Additive() && !Content.contains('\t');
}

const OT_TEXTWIND::LineTable* OT_TEXTWIND::KeptOrMadeLines() const {
    KeptLines& kept = Kept();
    if (kept.owner == this && kept.data == Content.constData() && kept.size == Content.size())
        return kept.table.get();
    // Tabs move to stops counted from the line's start, and a measure that is not additive
    // must see whole lines: both keep the walk.
    if (!MeasuresAdditively()) return nullptr;
    const TextMeasure& measure = Measure();
    auto table = std::make_unique<LineTable>();
    const qsizetype n = Content.size();
    table->before.resize(n + 1);
    table->stop.resize(n + 1);
    table->before[0] = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int w = measure.Width(QByteArrayView(Content.constData() + i, 1));
        // A search needs widths that never shrink.
        if (w < 0 || table->before[i] > std::numeric_limits<int>::max() - w) return nullptr;
        table->before[i + 1] = table->before[i] + w;
    }
    table->stop[n] = int(n);
    for (qsizetype i = n - 1; i >= 0; --i)
        table->stop[i] = Content[i] == '\r' ? int(i) : table->stop[i + 1];
    kept.owner = this;
    kept.data = Content.constData();
    kept.size = Content.size();
    kept.table = std::move(table);
    return kept.table.get();
}

int OT_TEXTWIND::BreakLine(qsizetype start, int available, bool byTable) const {
    const char* text = Content.constData();
    const int usable = available - 2 * SideMargin;
    qsizetype pos = start;
    if (const LineTable* lines = byTable ? Lines() : nullptr; lines && start <= Content.size()) {
        // The first character whose right edge passes the usable width, if one before the
        // line's stop does.
        const qsizetype stop = lines->stop[start];
        const qint64 limit = qint64(lines->before[start]) + usable;
        const int* first = lines->before.data() + start + 1;
        const int* last = lines->before.data() + stop + 1;
        const int* beyond =
            std::upper_bound(first, last, limit, [](qint64 v, int w) { return v < qint64(w); });
        if (beyond == last) return int(stop - start);
        pos = beyond - lines->before.data() - 1;  // the character at pos does not fit
    } else {
        const TextMeasure& measure = Measure();
        // An additive measure follows the width of the growing line character by character,
        // as TabbedWidth counts it; any other measures the whole line at every character.
        const bool additive = measure.Additive();
        const int tab = std::max(measure.TabWidth(), 1);
        int width = 0;
        while (true) {
            const char c = text[pos];
            if (c == '\0' || c == '\r') return int(pos - start);
            ++pos;
            if (additive)
                width = c == '\t' ? (width / tab + 1) * tab
                                  : width + measure.Width(QByteArrayView(&c, 1));
            else
                width = measure.TabbedWidth(QByteArrayView(text + start, pos - start));
            if (width <= usable) continue;
            --pos;  // the character at pos does not fit
            break;
        }
    }
    qsizetype q = pos;
    while (q > start && !IsBlank(text[q])) --q;
    const qsizetype end = IsBlank(text[q]) ? q : pos;
    return int(end - start);
}

int OT_TEXTWIND::GetMinWidth() {
    if (minWidthStale_) {
        minWidthStale_ = false;
        CalcMinWidth();
    }
    return MinTextWidth;
}

void OT_TEXTWIND::CalcMinWidth() {
    const char* text = Content.constData();
    const TextMeasure& measure = Measure();
    int widest = 20;
    qsizetype pos = 0;
    while (!AtEnd(pos)) {
        qsizetype end = pos + 1;
        while (static_cast<unsigned char>(text[end]) > 32) ++end;
        widest = std::max(widest, measure.TabbedWidth(QByteArrayView(text + pos, end - pos)));
        pos = end;
        SkipBlanks(pos);
    }
    MinTextWidth = widest + 2 * SideMargin;
}

int OT_TEXTWIND::HeightForWidth(int width) {
    if (width == CachedWidth) return CachedHeight;
    CachedWidth = width;
    CachedHeight = LaidOutHeight(width, std::numeric_limits<int>::max());
    return CachedHeight;
}

bool OT_TEXTWIND::FitsInHeight(int width, int height) {
    if (width == CachedWidth) return CachedHeight <= height;
    return LaidOutHeight(width, height) <= height;
}

int OT_TEXTWIND::LaidOutHeight(int width, int limit) const {
    if (Content.isEmpty()) return 20;
    const int lh = LineHeight();
    if (LinesTakeTheWidth()) return StepHeight(CountLines(width, lh), lh, limit);
    // Every step lays the lines out again from the start, mostly at the widths of the step
    // before: a line already broken at its place and width is not broken again.
    struct Break {
        qsizetype pos;
        int available;
        int count;
    };
    QVarLengthArray<Break, 32> known;
    // Broken by the table, a line costs less than looking it up.
    const bool byTable = Lines() != nullptr;
    const auto breakLine = [&](qsizetype pos, int available) {
        if (byTable) return BreakLine(pos, available);
        for (const Break& b : known)
            if (b.pos == pos && b.available == available) return b.count;
        const int count = BreakLine(pos, available);
        known.append(Break{pos, available, count});
        return count;
    };
    // Half-line steps let a shape whose line widths depend on the height grow by half a line;
    // ten lines at most are laid out. The steps only grow, so beyond the limit none is tried.
    int h = 20;
    for (int i = 1; i <= 2 * kMaxLaidOutLines + 1; ++i) {
        h = (i * lh) / 2 + TopMargin + BottomMargin;
        if (h > limit) break;
        qsizetype pos = 0;
        for (int n = 1; n <= i / 2; ++n) {
            pos += breakLine(pos, LineWidth(width, h, lh, n));
            SkipBlanks(pos);
        }
        if (AtEnd(pos)) break;
    }
    return h;
}

int OT_TEXTWIND::CountLines(int width, int lineHeight) const {
    const int available = LineWidth(width, 0, lineHeight, 1);
    qsizetype pos = 0;
    for (int lines = 0; lines < kMaxLaidOutLines; ++lines) {
        if (AtEnd(pos)) return lines;
        // Each line is broken once: a walk over it costs what making the table would.
        pos += BreakLine(pos, available, false);
        SkipBlanks(pos);
    }
    return AtEnd(pos) ? kMaxLaidOutLines : kMaxLaidOutLines + 1;
}

int OT_TEXTWIND::StepHeight(int lines, int lineHeight, int limit) const {
    // The steps of LaidOutHeight: step i shows i / 2 lines, and the text ends after `lines`.
    int h = 20;
    for (int i = 1; i <= 2 * kMaxLaidOutLines + 1; ++i) {
        h = (i * lineHeight) / 2 + TopMargin + BottomMargin;
        if (h > limit || i / 2 >= lines) break;
    }
    return h;
}

void OT_TEXTWIND::AdjustHeight() {
    SetHeight(HeightForWidth(Width()));
}

bool OT_TEXTWIND::HitTest(int x, int y) const {
    return ClientRect().contains(x, y);
}

int OT_TEXTWIND::LineWidth(int width, int, int, int) const {
    return width;
}

void OT_TEXTWIND::LineOrigin(int lineHeight, int n, int& x, int& y) const {
    x = SideMargin;
    y = (n - 1) * lineHeight + TopMargin;
}

void OT_TEXTWIND::DrawLine(DrawSurface& surface, int x, int y, const char* text, int count) const {
    const TextMeasure& measure = Measure();
    const int tabWidth = std::max(measure.TabbedWidth("\t"), 1);
    const int x0 = x;
    int pieceStart = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] != '\t') continue;
        const QByteArrayView piece(text + pieceStart, i - pieceStart);
        if (!piece.isEmpty()) surface.TextOut(x, y, cp1252::ToUnicode(piece));
        const int pieceWidth = measure.Width(piece);
        x = ((x + pieceWidth - x0) / tabWidth + 1) * tabWidth + x0;
        pieceStart = i + 1;
    }
    const QByteArrayView last(text + pieceStart, count - pieceStart);
    if (!last.isEmpty()) surface.TextOut(x, y, cp1252::ToUnicode(last));
}

void OT_TEXTWIND::RenderText(DrawSurface& surface, QPoint origin) {
    if (Content.isEmpty()) return;
    surface.SetBackgroundTransparent(true);
    const int lh = LineHeight();
    const char* text = Content.constData();
    qsizetype pos = 0;
    for (int n = 1; !AtEnd(pos); ++n) {
        const qsizetype before = pos;
        const int count = BreakLine(pos, LineWidth(Width(), Height(), lh, n));
        int x = 0, y = 0;
        LineOrigin(lh, n, x, y);
        DrawLine(surface, origin.x() + x, origin.y() + y, text + pos, count);
        pos += count;
        SkipBlanks(pos);
        // A line that took nothing while no blank follows would repeat for ever (a shape
        // whose lower lines have no room): the rest is not drawn.
        if (pos == before) break;
    }
}

void OT_TEXTWIND::SetPen(const Pen& pen) {
    CanvasPen() = pen;
    Invalidate();
}

void OT_TEXTWIND::ReadOldText(OT_OLDFREADER& reader) {
    reader.Skip(35);
    SetText(reader.ReadText());
}

ColorValue OT_TEXTWIND::CanvasFontColor() const {
    return EditColor().value_or(FontColor());
}

void OT_TEXTWIND::FillShape(DrawSurface& surface, const QPolygon& shape) {
    if (CanvasBrush().style != BrushStyle::Solid) return;
    surface.SetClipPolygon(shape);
    surface.FillRect(ClientRect(), CanvasBrush());
    surface.ClearClip();
}

void OT_TEXTWIND::EraseBackground(DrawSurface& surface) {
    if (CanvasBrush().style == BrushStyle::Solid) surface.FillRect(ClientRect(), CanvasBrush());
}

void OT_TEXTWIND::Paint(DrawSurface& surface) {
    EraseBackground(surface);
    surface.SetTextColor(CanvasFontColor());
    RenderText(surface, QPoint(0, 0));
}

void OT_TEXTWIND::FontChanged(const QFont& oldFont) {
    // A change of the colour alone leaves every measure as it was.
    if (oldFont == Font()) return;
    if (!measureGiven_) measure_.reset();
    ContentOrMeasureChanged();
}

void OT_TEXTWIND::EditText(const QByteArray& text, bool typed, std::optional<QPoint> placeAt) {
    // The editor gets the font as the diagram shows it, before the highlight colours it.
    const QFont font = Font();
    const ColorValue fontColor = FontColor();

    const std::optional<ColorValue> oldCanvasFontColor = EditColor();
    const ColorValue oldColor = Color();
    const bool oldParentColor = ParentColor();
    SetEditColor(SystemColor(SysColor::HighlightText));
    SetColor(SystemColor(SysColor::Highlight));
    CanvasBrush() = Brush{BrushStyle::Solid, Color()};
    Invalidate();

    // The editor runs its own event loop; queued messages may free this window meanwhile.
    const QPointer<OT_TEXTWIND> self(this);
    QByteArray edited = text;
    std::optional<TextMatch> part = PartInEditor();
    if (typed || text != Content || (part && part->start + part->length > Content.size()))
        part.reset();
    DropEditorPart();
    const bool changed = EditTextDialog(&font, fontColor, edited, typed, placeAt, part);
    if (!self) return;
    if (changed) {
        Content = edited.left(kMaxTextBytes);
        if (const qsizetype zero = Content.indexOf('\0'); zero >= 0) Content.truncate(zero);
        if (ControlItem* o = Owner()) Send(o, SGM_NOTIFYDOC, NotifyDoc::Modified);
    }

    SetEditColor(oldCanvasFontColor);
    if (oldParentColor)
        SetParentColor(true);
    else
        SetColor(oldColor);
    CanvasBrush().color = Color();
    CanvasBrush().style = BrushStyle::Clear;
    ContentOrMeasureChanged();
    Invalidate();
    if (ControlItem* o = Owner()) o->Invalidate();
}

void OT_TEXTWIND::EditAtWindow() {
    std::optional<QPoint> at;
    if (QGraphicsScene* s = scene(); s && !s->views().isEmpty()) {
        QGraphicsView* view = s->views().constFirst();
        // The pointer would stand 10 pixels inside the field's corner: the field then covers
        // the text's corner.
        SyncItemPositions();
        const QPoint corner = view->mapFromScene(mapToScene(QPointF(0, 0)));
        at = view->viewport()->mapToGlobal(corner) + QPoint(10, 10);
    }
    EditText(Content, false, at);
}

void OT_TEXTWIND::OfferCharacter(int code, QPoint pointer, bool altHeld) {
    if (altHeld || !HitTest(pointer.x(), pointer.y())) return;
    if (code == kEditCommand) {
        EditText(Content, false);
        return;
    }
    static constexpr int kExtra[] = {163, 167, 176, 192, 196, 200, 201, 214,
                                     220, 224, 228, 232, 233, 246, 252};
    bool printable = code >= 32 && code <= 126;
    for (int c : kExtra) printable = printable || code == c;
    if (!printable) return;
    EditText(QByteArray(1, char(code)), true);
}

void OT_TEXTWIND::WndProc(Message& m) {
    switch (m.msg) {
        case WM_LBUTTONDBLCLK: {
            const QPoint p = m.Point();
            if (!HitTest(p.x(), p.y())) return;
            // The button goes up inside the editor; the scene must not keep this window as
            // the grabber of a press it never sees end.
            if (scene() && scene()->mouseGrabberItem() == this) ungrabMouse();
            if (ControlItem* o = Owner()) Send(o, SGM_SETSTATE, ElementState::Normal);
            EditText(Content, false);
            return;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            if (ControlItem* o = Owner()) {
                Message forwarded{m.msg, m.wParam, m.Point() + QPoint(Left(), Top()), 0};
                Perform(o, forwarded);
                m.result = forwarded.result;
            }
            return;
        case SGM_RELAYOUT:
            Invalidate();
            return;
        default:
            ControlItem::WndProc(m);
    }
}

}  // namespace kp
