/*
 * Lays a diagram out on paper and prints it with a header and a footer. PlanOn measures the texts
 * on the target device and PlanPrint turns the measurements into pages, so the page count and the
 * printed pages come from the same calculation. Positions are mostly in logical screen units,
 * which the mappings scale to the device. PrintPages then draws the chosen pages, directly for one
 * page at full size and otherwise through a recording replayed part by part. PrintDiagram adds the
 * printer's state to the outcome, and ThePrinter owns the one printer the application shares.
 */
#include "output/printing.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "core/geometry.h"
#include "elements/element.h"
#include "output/drawingrecord.h"
#include "output/outputunits.h"
#include "output/scaledsurface.h"

namespace kp {

namespace {

// Begins with Sunday, so that Qt's day number modulo 7 is the index: Sunday is 7 and gives 0.
const char* const kWeekdays[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                 "Donnerstag", "Freitag", "Samstag"};

// The month is clamped to 1 to 12, so an invalid date, whose month is 0, reads the first name
// instead of memory before the array.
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
    // Sends the device's area backwards through the mapping; the mapping must therefore be
    // invertible, which the scales of at least 1 / ppi from LayoutPage ensure.
    return mapping.inverted().mapRect(QRect(QPoint(0, 0), printable));
}

// Null until ThePrinter is first called and again after the application's clean-up.
QPrinter* gPrinter = nullptr;

}  // namespace

QString PrintProgramName() {
    return QStringLiteral("Ovra - Kastenplaner");
}

QString PrintedFileName(const QString& fileName) {
    return fileName.isEmpty() ? QStringLiteral("\"Noname.STG\"") : fileName;
}

QString PageNumberText(int page, int pages) {
    return QStringLiteral("Seite %1 von %2").arg(page).arg(pages);
}

// The hour is written without a leading zero and the minute with two digits, so seven minutes past
// nine becomes "9:07".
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

// Has no offset: the text positions already contain the margin.
QTransform PageLayout::TextMapping() const {
    return QTransform(scaleX, 0, 0, scaleY, 0, 0);
}

QTransform PageLayout::DiagramMapping() const {
    return QTransform(scaleX, 0, 0, scaleY, diagramOffset, diagramOffset);
}

// Works in logical units, apart from diagramOffset and diagram, which are in device units. At 600
// dots per inch and 96 logical pixels per inch the scale is 6.25 and the margin int(56.69) = 56
// units, so the diagram starts 6.25 * 56 = 350 dots from the edges. The measure function must
// answer in logical units too.
PageLayout LayoutPage(QSize printable, int dpiX, int dpiY, int ppi, QSize diagramSize,
                      const PageTexts& texts, const std::function<QSize(const QString&)>& measure) {
    PageLayout l;
    ppi = std::max(1, ppi);
    l.scaleX = double(std::max(1, dpiX)) / ppi;
    l.scaleY = double(std::max(1, dpiY)) / ppi;
    l.margin = int(ppi * 0.5905511811023622);  // 15 mm
    // PlanPrint has the same constant for the room beside the diagram; the two have to change
    // together.
    constexpr int rightIndent = 5;
    const int right = int(printable.width() / l.scaleX);
    const int bottom = int(printable.height() / l.scaleY);

    l.fileName = QPoint(l.margin, 0);
    // Texts are placed by their top left corner, so the width is subtracted to make the date end
    // at the right indent.
    l.date = QPoint(right - measure(texts.date).width() - rightIndent, 0);
    const int footer = bottom - measure(texts.program).height();
    l.program = QPoint(l.margin, footer);
    l.userName = QPoint(right - measure(texts.userName).width() - rightIndent, footer);
    // The middle between the margin and the right indent; the text is drawn centred on this point,
    // so its width need not be known. With a margin of 56 and a right edge of 768 it is (56 + 768
    // - 5) / 2 = 409.
    l.pageNumber = QPoint((l.margin + right - rightIndent) / 2, footer);

    l.diagramOffset = RoundHalfEven(l.scaleX * l.margin);
    l.diagram = QRect(l.diagramOffset, l.diagramOffset, qRound(diagramSize.width() * l.scaleX),
                      qRound(diagramSize.height() * l.scaleY));
    return l;
}

namespace {

/// The header and the footer of a page; `pageNumber` (none on a single page) goes in the
/// middle of the footer.
void DrawHeaderAndFooter(QPainter& painter, const PageLayout& layout, const PageTexts& texts,
                         const QFont& headerFont, int ppi, const QString& pageNumber) {
    const QSize printable(painter.device()->width(), painter.device()->height());
    painter.setTransform(layout.TextMapping());
    {
        // The surface lives in its own block, so it is gone before the caller sets the diagram's
        // mapping on the same painter.
        ScaledSurface surface(&painter, VisibleArea(printable, layout.TextMapping()), ppi);
        surface.SetFont(headerFont);
        surface.SetTextColor(texts.color);
        surface.SetTextAlign(TextAlign::Left | TextAlign::Top);
        surface.SetBackgroundTransparent(true);
        surface.TextOut(layout.fileName.x(), layout.fileName.y(), texts.fileName);
        surface.TextOut(layout.date.x(), layout.date.y(), texts.date);
        surface.TextOut(layout.program.x(), layout.program.y(), texts.program);
        surface.TextOut(layout.userName.x(), layout.userName.y(), texts.userName);
        // An empty text stands for a page without a number.
        if (!pageNumber.isEmpty()) {
            surface.SetTextAlign(TextAlign::Center | TextAlign::Top);
            surface.TextOut(layout.pageNumber.x(), layout.pageNumber.y(), pageNumber);
        }
    }
}

}  // namespace

// Draws the whole diagram at full size and without clipping, so it is meant for a diagram that
// fits on the page. The painter's state is saved and restored around the changed mappings.
void DrawPage(QPainter& painter, const PageLayout& layout, const PageTexts& texts,
              const QFont& headerFont, int ppi, OT_STGROBJ& diagram) {
    const QSize printable(painter.device()->width(), painter.device()->height());
    painter.save();
    DrawHeaderAndFooter(painter, layout, texts, headerFont, ppi, QString());
    painter.setTransform(layout.DiagramMapping());
    {
        ScaledSurface surface(&painter, VisibleArea(printable, layout.DiagramMapping()), ppi);
        diagram.DrawTo(surface, QPoint(0, 0));
    }
    painter.restore();
}

// Shifts the drawing so that the part's top left corner lands on the diagram offset. With a scale
// of 6.25, an offset of 350 and a part starting at 700, the shift is 350 - 4375 = -4025, and 700 *
// 6.25 - 4025 is 350 again.
QTransform PrintPlan::DiagramMapping(int index) const {
    const QRect part = parts.value(index);
    const double sx = layout.scaleX * diagramScale;
    const double sy = layout.scaleY * diagramScale;
    return QTransform(sx, 0, 0, sy, layout.diagramOffset - part.left() * sx,
                      layout.diagramOffset - part.top() * sy);
}

// Tries three ways in turn: the diagram as it is if it fits, shrunk onto one page if asked for,
// else cut into parts. A diagram that fits is not enlarged, even when fitting is chosen. Each
// entry in parts is one page, given in diagram coordinates.
PrintPlan PlanPrint(QSize printable, int dpiX, int dpiY, int ppi, int width,
                    const DiagramRows& rows, const PageTexts& texts,
                    const std::function<QSize(const QString&)>& measure, bool fitOnOnePage) {
    PrintPlan plan;
    plan.layout = LayoutPage(printable, dpiX, dpiY, ppi, QSize(width, rows.height), texts, measure);
    const PageLayout& l = plan.layout;
    constexpr int rightIndent = 5;
    // The diagram keeps the margin from the footer, at least a quarter of it from its text.
    const int bottom = int(printable.height() / l.scaleY);
    // The stricter limit wins. With a bottom of 1000, a margin of 56 and a footer at 984, the
    // limits are 944 and 970, so the diagram may reach to 944.
    const int limit = std::min(bottom - l.margin, l.program.y() - l.margin / 4);
    const int offsetX = int(l.diagramOffset / l.scaleX);
    const int offsetY = int(std::ceil(l.diagramOffset / l.scaleY));
    // At least 2 units each way, even on tiny paper: the width is the step of the loop below,
    // which would not end with a step of 0.
    plan.room = QSize(std::max(2, int(printable.width() / l.scaleX) - rightIndent - offsetX),
                      std::max(2, limit - offsetY));

    const QRect whole(0, 0, width, rows.height);
    if (width <= plan.room.width() && rows.height <= plan.room.height()) {
        plan.parts = {whole};
        return plan;
    }
    if (fitOnOnePage) {
        // The tighter direction decides and the proportions stay. A diagram of 1400 by 1000 in a
        // room of 700 by 880 gives the smaller of 0.5 and 0.88, so 0.5.
        plan.diagramScale = std::min(double(plan.room.width()) / std::max(1, width),
                                     double(plan.room.height()) / std::max(1, rows.height));
        plan.parts = {whole};
        return plan;
    }
    // The heights are divided by the diagram's rows, the widths simply by the room.
    const QList<RowSpan> bands = rows.Pages(plan.room.height());
    // Pages go from left to right within a band, then down to the next. A width of 1500 in a room
    // of 700 gives parts at 0, 700 and 1400, the last 100 wide. A width of 0 still gives one part
    // per band.
    for (const RowSpan& band : bands)
        for (int left = 0; left < std::max(1, width); left += plan.room.width())
            plan.parts.append(
                QRect(left, band.top, std::min(plan.room.width(), width - left), band.Height()));
    return plan;
}

namespace {

/// Draws page `index` of the plan; `drawPart` draws the diagram's part onto the surface.
void DrawPlanned(QPainter& painter, const PrintPlan& plan, int index, const PageTexts& texts,
                 const QFont& headerFont, int ppi,
                 const std::function<void(DrawSurface& surface, const QRect& part)>& drawPart) {
    painter.save();
    // The number appears when the plan has more than one page. It counts all planned pages, not
    // those chosen for printing.
    DrawHeaderAndFooter(
        painter, plan.layout, texts, headerFont, ppi,
        plan.PageCount() > 1 ? PageNumberText(index + 1, plan.PageCount()) : QString());
    const QTransform mapping = plan.DiagramMapping(index);
    painter.setTransform(mapping);
    const QRect part = plan.parts.value(index);
    // Set after the mapping, so the rectangle is in diagram coordinates. It keeps what belongs to
    // neighbouring pages out of the margins.
    painter.setClipRect(part);
    {
        ScaledSurface surface(&painter, part, ppi);
        drawPart(surface, part);
    }
    painter.restore();
}

}  // namespace

void DrawPlannedPage(QPainter& painter, const PrintPlan& plan, int index, const PageTexts& texts,
                     const QFont& headerFont, int ppi, OT_STGROBJ& diagram) {
    // The scale is tested as well, because a shrunk diagram is also a single page but needs the
    // plan's own mapping.
    if (plan.PageCount() <= 1 && plan.diagramScale == 1.0) {
        DrawPage(painter, plan.layout, texts, headerFont, ppi, diagram);
        return;
    }
    DrawPlanned(painter, plan, index, texts, headerFont, ppi,
                [&diagram](DrawSurface& surface, const QRect&) { diagram.DrawTo(surface, {}); });
}

namespace {

// Measures on the target device with the font in logical pixels, which gives the text sizes in the
// units LayoutPage expects. The diagram must be laid out beforehand, as its size and rows are read
// here.
PrintPlan PlanOn(QPaintDevice& device, OT_STGROBJ& diagram, const PageTexts& texts,
                 const QFont& headerFont, int ppi, bool fitOnOnePage) {
    const QFontMetrics metrics(FontInUnits(headerFont, ppi), &device);
    return PlanPrint(
        QSize(device.width(), device.height()), device.logicalDpiX(), device.logicalDpiY(), ppi,
        diagram.Width(), DiagramRows::Of(diagram), texts,
        [&metrics](const QString& text) {
            return QSize(metrics.horizontalAdvance(text), metrics.height());
        },
        fitOnOnePage);
}

}  // namespace

// No ranges mean the whole document. Pages beyond the end drop out: 2 to 5 of three pages gives 2
// and 3, and 5 to 6 gives an empty list, which PrintPages reports.
QList<int> ChosenPages(const QPageRanges& ranges, int pageCount) {
    QList<int> pages;
    for (int page = 1; page <= pageCount; ++page)
        if (ranges.isEmpty() || ranges.contains(page)) pages << page;
    return pages;
}

int PrintPageCount(QPaintDevice& device, OT_STGROBJ& diagram, const PageTexts& texts,
                   const QFont& headerFont, int ppi, bool fitOnOnePage) {
    return std::max(1, PlanOn(device, diagram, texts, headerFont, ppi, fitOnOnePage).PageCount());
}

QString PrintPages(QPagedPaintDevice& device, OT_STGROBJ& diagram, const PageTexts& texts,
                   const QFont& headerFont, int ppi, bool fitOnOnePage) {
    const PrintPlan plan = PlanOn(device, diagram, texts, headerFont, ppi, fitOnOnePage);
    // Shrunk onto one page, the diagram is that page whatever range was chosen.
    const QList<int> chosen =
        ChosenPages(fitOnOnePage ? QPageRanges() : device.pageRanges(), plan.PageCount());
    // Answered before the painter begins, so a range outside the diagram starts no print job.
    if (chosen.isEmpty())
        return plan.PageCount() == 1
                   ? QStringLiteral("Das Struktogramm hat nur eine Seite")
                   : QStringLiteral("Das Struktogramm hat nur %1 Seiten").arg(plan.PageCount());
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("Der Druckauftrag kann nicht begonnen werden");
    // The test matches the one in DrawPlannedPage, so a lone page looks the same either way.
    if (plan.PageCount() <= 1 && plan.diagramScale == 1.0) {
        DrawPage(painter, plan.layout, texts, headerFont, ppi, diagram);
    } else {
        // The diagram is drawn once; each page shows what of it falls on the page.
        DrawingRecord record;
        diagram.DrawTo(record, QPoint(0, 0));
        for (const int page : chosen) {
            const int i = page - 1;
            // The painter begins on a fresh page, so a new one is requested from the second chosen
            // page on. The comparison is with the first chosen page, which need not be page 1.
            if (page != chosen.first() && !device.newPage()) {
                painter.end();
                return QStringLiteral("Fehler beim Drucken");
            }
            DrawPlanned(painter, plan, i, texts, headerFont, ppi,
                        [&record](DrawSurface& surface, const QRect& part) {
                            record.Replay(surface, part);
                        });
        }
    }
    // Ending can fail too, and the error would be lost if it were left to the painter's
    // destructor.
    if (!painter.end()) return QStringLiteral("Fehler beim Drucken");
    return QString();
}

// The one place where the page's texts are put together, so the page count, the print and the
// exported PDF use the same ones.
PageTexts TextsOfPage(const QString& fileName, const QString& userName, const QDateTime& when,
                      ColorValue color) {
    return PageTexts{PrintedFileName(fileName), PrintDateText(when), PrintProgramName(), userName,
                     color};
}

QString PrintDiagram(QPrinter& printer, OT_STGROBJ& diagram, const QString& fileName,
                     const QString& userName, const QFont& headerFont, const QDateTime& when,
                     int ppi, bool fitOnOnePage, ColorValue headerColor) {
    printer.setDocName(PrintProgramName());
    // PlanOn reads the device's width and height as the printable area, which holds when full page
    // mode is off.
    printer.setFullPage(false);
    const QString error =
        PrintPages(printer, diagram, TextsOfPage(fileName, userName, when, headerColor), headerFont,
                   ppi, fitOnOnePage);
    // Comes before the error text, because a job the user aborted may also fail in PrintPages and
    // should not bring up a message.
    if (printer.printerState() == QPrinter::Aborted) return QString();
    if (!error.isEmpty()) return error;
    if (printer.printerState() == QPrinter::Error) return QStringLiteral("Fehler beim Drucken");
    return QString();
}

// Creates the printer on the first call, which needs a running application, and returns the same
// one afterwards, so settings made in one dialog are still there for the next. Callers get a
// reference and must not delete it.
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
