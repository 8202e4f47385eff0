#include "output/printing.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include "elements/element.h"
#include "fileformat/geometry.h"
#include "output/outputunits.h"
#include "platform/paintersurface.h"

namespace kp {

namespace {

/// The surface of a printed page: a painter surface in logical units whose fonts are sized in
/// those units (a font given in points would be sized at the printer's resolution and then
/// scaled once more by the page's mapping), and whose lines are drawn as cells of one unit,
/// so that every line keeps the weight one screen pixel has, however far the page scales it.
/// The screen's hairlines would shrink to single printer pixels.
class PageSurface final : public DrawSurface {
public:
    PageSurface(QPainter* painter, const QRect& visible, int ppi)
        : painter_(painter), inner_(painter, visible), ppi_(ppi) {}

    void SetPen(const Pen& pen) override { inner_.SetPen(pen); }
    Pen CurrentPen() const override { return inner_.CurrentPen(); }
    void SetBrush(const Brush& brush) override { inner_.SetBrush(brush); }
    Brush CurrentBrush() const override { return inner_.CurrentBrush(); }
    void SetFont(const QFont& font) override {
        font_ = font;
        inner_.SetFont(FontInUnits(font, ppi_));
    }
    QFont CurrentFont() const override { return font_; }
    void SetTextColor(ColorValue color) override { inner_.SetTextColor(color); }
    void SetTextAlign(int flags) override { inner_.SetTextAlign(flags); }
    int CurrentTextAlign() const override { return inner_.CurrentTextAlign(); }
    void SetBackgroundTransparent(bool t) override { inner_.SetBackgroundTransparent(t); }
    void TextOut(int x, int y, const QString& text) override { inner_.TextOut(x, y, text); }

    void MoveTo(int x, int y) override { current_ = QPoint(x, y); }
    void LineTo(int x, int y) override {
        Segment(current_, QPoint(x, y));
        current_ = QPoint(x, y);
    }
    void Polyline(const QPolygon& points) override {
        for (qsizetype i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i]);
        if (!points.isEmpty()) current_ = points.last();
    }
    void Rectangle(int l, int t, int r, int b) override {
        if (r <= l || b <= t) return;
        const Brush brush = inner_.CurrentBrush();
        if (brush.style == BrushStyle::Solid)
            painter_->fillRect(QRect(l, t, r - l, b - t), ResolveColor(brush.color));
        // The outline covers the outermost cells, as its four lines would.
        Segment(QPoint(l, t), QPoint(r, t));
        Segment(QPoint(r - 1, t), QPoint(r - 1, b));
        Segment(QPoint(r - 1, b - 1), QPoint(l - 1, b - 1));
        Segment(QPoint(l, b - 1), QPoint(l, t - 1));
    }
    void FillRect(const QRect& rect, const Brush& brush) override { inner_.FillRect(rect, brush); }
    void InvertRect(const QRect& rect) override { inner_.InvertRect(rect); }
    void SetClipPolygon(const QPolygon& polygon) override { inner_.SetClipPolygon(polygon); }
    void ClearClip() override { inner_.ClearClip(); }
    QRect ClipBox() const override { return inner_.ClipBox(); }

private:
    /// The cells from `from` up to one short of `to`, in the pen's colour.
    void Segment(QPoint from, QPoint to) {
        const Pen pen = inner_.CurrentPen();
        if (from == to || pen.style == PenStyle::None) return;
        const QPoint last = LineEndShort(from, to);
        const QColor color = ResolveColor(pen.color);
        const bool dotted = pen.style == PenStyle::Dotted;
        if (pen.width <= 1 && (from.x() == last.x() || from.y() == last.y())) {
            const bool horizontal = from.y() == last.y();
            const int n =
                horizontal ? std::abs(last.x() - from.x()) + 1 : std::abs(last.y() - from.y()) + 1;
            const int step =
                horizontal ? (last.x() >= from.x() ? 1 : -1) : (last.y() >= from.y() ? 1 : -1);
            if (!dotted) {
                painter_->fillRect(
                    QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                          QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y()))),
                    color);
                return;
            }
            for (int i = 0; i < n; i += 2)
                painter_->fillRect(horizontal ? QRect(from.x() + i * step, from.y(), 1, 1)
                                              : QRect(from.x(), from.y() + i * step, 1, 1),
                                   color);
            return;
        }
        // A slanted line through the centres of its first and last cells, one unit wide.
        QPen qpen(color);
        qpen.setWidthF(std::max(1, pen.width));
        qpen.setCosmetic(false);
        qpen.setCapStyle(Qt::SquareCap);
        if (dotted) qpen.setDashPattern({1.0, 1.0});
        painter_->setPen(qpen);
        const QPointF centre(0.5, 0.5);
        if (last == from)
            painter_->drawPoint(QPointF(from) + centre);
        else
            painter_->drawLine(QPointF(from) + centre, QPointF(last) + centre);
    }

    QPainter* painter_;
    PainterSurface inner_;
    int ppi_;
    QFont font_;
    QPoint current_;
};

const char* const kWeekdays[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                 "Donnerstag", "Freitag", "Samstag"};

QString MonthName(int month) {
    static const QString names[] = {
        QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
        QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
        QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    return names[std::clamp(month, 1, 12) - 1];
}

/// The logical area a mapping shows of the printable area.
QRect VisibleArea(QSize printable, const QTransform& mapping) {
    return mapping.inverted().mapRect(QRect(QPoint(0, 0), printable));
}

QPrinter* gPrinter = nullptr;

}  // namespace

QString PrintProgramName() {
    return QStringLiteral("Ovra - Kastenplaner");
}

QString PrintedFileName(const QString& fileName) {
    return fileName.isEmpty() ? QStringLiteral("\"Noname.STG\"") : fileName;
}

QString PrintDateText(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    // Qt counts the weekdays from Monday = 1 to Sunday = 7.
    return QStringLiteral("%1,  %2 %3 %4    %5:%6")
        .arg(QString::fromLatin1(kWeekdays[d.dayOfWeek() % 7]))
        .arg(d.day())
        .arg(MonthName(d.month()))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.hour())
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QTransform PageLayout::TextMapping() const {
    return QTransform(scaleX, 0, 0, scaleY, 0, 0);
}

QTransform PageLayout::DiagramMapping() const {
    return QTransform(scaleX, 0, 0, scaleY, diagramOffset, diagramOffset);
}

PageLayout LayoutPage(QSize printable, int dpiX, int dpiY, int ppi, QSize diagramSize,
                      const PageTexts& texts, const std::function<QSize(const QString&)>& measure) {
    PageLayout l;
    ppi = std::max(1, ppi);
    l.scaleX = double(std::max(1, dpiX)) / ppi;
    l.scaleY = double(std::max(1, dpiY)) / ppi;
    l.margin = int(ppi * 0.5905511811023622);  // 15 mm
    constexpr int rightIndent = 5;
    const int right = int(printable.width() / l.scaleX);
    const int bottom = int(printable.height() / l.scaleY);

    l.fileName = QPoint(l.margin, 0);
    l.date = QPoint(right - measure(texts.date).width() - rightIndent, 0);
    const int footer = bottom - measure(texts.program).height();
    l.program = QPoint(l.margin, footer);
    l.userName = QPoint(right - measure(texts.userName).width() - rightIndent, footer);

    l.diagramOffset = RoundHalfEven(l.scaleX * l.margin);
    l.diagram = QRect(l.diagramOffset, l.diagramOffset, qRound(diagramSize.width() * l.scaleX),
                      qRound(diagramSize.height() * l.scaleY));
    return l;
}

void DrawPage(QPainter& painter, const PageLayout& layout, const PageTexts& texts,
              const QFont& headerFont, int ppi, OT_STGROBJ& diagram, ColorValue headerColor) {
    const QSize printable(painter.device()->width(), painter.device()->height());
    painter.save();
    painter.setTransform(layout.TextMapping());
    {
        PageSurface surface(&painter, VisibleArea(printable, layout.TextMapping()), ppi);
        surface.SetFont(headerFont);
        surface.SetTextColor(headerColor);
        surface.SetTextAlign(TextAlign::Left | TextAlign::Top);
        surface.SetBackgroundTransparent(true);
        surface.TextOut(layout.fileName.x(), layout.fileName.y(), texts.fileName);
        surface.TextOut(layout.date.x(), layout.date.y(), texts.date);
        surface.TextOut(layout.program.x(), layout.program.y(), texts.program);
        surface.TextOut(layout.userName.x(), layout.userName.y(), texts.userName);
    }
    painter.setTransform(layout.DiagramMapping());
    {
        PageSurface surface(&painter, VisibleArea(printable, layout.DiagramMapping()), ppi);
        diagram.DrawTo(surface, QPoint(0, 0));
    }
    painter.restore();
}

QString PrintDiagram(QPrinter& printer, OT_STGROBJ& diagram, const QString& fileName,
                     const QString& userName, const QFont& headerFont, const QDateTime& when,
                     int ppi, ColorValue headerColor) {
    printer.setDocName(PrintProgramName());
    printer.setFullPage(false);
    const int dpiX = printer.logicalDpiX();
    const int dpiY = printer.logicalDpiY();
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("Der Druckauftrag kann nicht begonnen werden");

    const PageTexts texts{PrintedFileName(fileName), PrintDateText(when), PrintProgramName(),
                          userName};
    const QFontMetrics metrics(FontInUnits(headerFont, ppi), &printer);
    const PageLayout layout = LayoutPage(
        QSize(printer.width(), printer.height()), dpiX, dpiY, ppi,
        QSize(diagram.Width(), diagram.Height()), texts, [&metrics](const QString& text) {
            return QSize(metrics.horizontalAdvance(text), metrics.height());
        });
    DrawPage(painter, layout, texts, headerFont, ppi, diagram, headerColor);

    if (printer.printerState() == QPrinter::Aborted) {
        painter.end();
        return QString();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return QStringLiteral("Fehler beim Drucken");
    return QString();
}

QPrinter& ThePrinter() {
    if (!gPrinter) {
        gPrinter = new QPrinter(QPrinter::HighResolution);
        // The printer goes with the application, while the print system is still there.
        qAddPostRoutine([] {
            delete gPrinter;
            gPrinter = nullptr;
        });
    }
    return *gPrinter;
}

}  // namespace kp
