#pragma once

#include <QDateTime>
#include <QFont>
#include <QPageRanges>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>
#include <functional>

#include "output/diagramrows.h"
#include "platform/colorvalue.h"

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace kp {

class OT_STGROBJ;

/// The program's name as the footer and the print job show it: "Ovra - Kastenplaner".
QString PrintProgramName();
/// The file name the header shows: the document's file name with its directory, or the
/// quoted "Noname.STG" for an untitled document.
QString PrintedFileName(const QString& fileName);
/// The date and time of the header: "Montag,  5 Januar 1998    9:07" (German names, two
/// blanks behind the comma, four before the hour, a literal colon).
QString PrintDateText(const QDateTime& when);

/// The page number in the footer of a diagram printed on several pages: "Seite 2 von 5".
QString PageNumberText(int page, int pages);

/// The texts of a printed page besides the diagram.
struct PageTexts {
    QString fileName;            ///< header, left
    QString date;                ///< header, right
    QString program;             ///< footer, left
    QString userName;            ///< footer, right; nothing is drawn when empty
    ColorValue color = clBlack;  ///< of all of them: the header font's colour
};

/// Where the parts of a printed page go. The page's logical unit is a screen pixel; the
/// printer's pixels are `scaleX` and `scaleY` of them across and down.
struct PageLayout {
    double scaleX = 1.0;
    double scaleY = 1.0;
    /// 15 mm in logical units, truncated.
    int margin = 0;
    /// The top left corners of the texts, in logical units from the printable area's corner.
    QPoint fileName;
    QPoint date;
    QPoint program;
    QPoint userName;
    /// The page number, in the middle of the footer (only printed on several pages).
    QPoint pageNumber;
    /// Where the diagram's top left corner is, in printer pixels from the printable area's
    /// corner: the same in both directions, taken from the horizontal resolution.
    int diagramOffset = 0;
    /// The diagram in printer pixels (what of it lies outside the printable area is cut).
    QRect diagram;

    /// Logical units to printer pixels, for the header and the footer.
    QTransform TextMapping() const;
    /// Logical units to printer pixels, for the diagram.
    QTransform DiagramMapping() const;
};

/// Lays out one page. `printable` is the printable area in printer pixels, `dpiX` and `dpiY`
/// the printer's resolution, `ppi` the screen's, `diagramSize` the diagram in screen pixels;
/// `measure` gives the width and height of a text in the header font, in logical units.
PageLayout LayoutPage(QSize printable, int dpiX, int dpiY, int ppi, QSize diagramSize,
                      const PageTexts& texts,
                      const std::function<QSize(const QString& text)>& measure);

/// The pages a diagram prints on. The page's texts stand where LayoutPage puts them; the
/// diagram starts at the same place on every page and is cut into parts that fit the room
/// between the header and the footer: across between its elements (DiagramRows), along at the
/// room's width. A diagram that fits is one page, laid out as LayoutPage says; shrunk onto one
/// page, it is scaled down until it fits.
struct PrintPlan {
    PageLayout layout;
    /// The room for the diagram on a page, in diagram units (screen pixels).
    QSize room;
    /// The diagram's scale on the page: below 1 when it is shrunk onto one page.
    double diagramScale = 1.0;
    /// The part of the diagram each page shows, in diagram units, page by page: the rows of
    /// the first band across all its columns, then the next band.
    QList<QRect> parts;

    int PageCount() const { return int(parts.size()); }
    /// Diagram units to printer pixels, for page `index`.
    QTransform DiagramMapping(int index) const;
};

/// Plans the pages of a diagram of `width` and the rows `rows`; the other values as for
/// LayoutPage. `fitOnOnePage` shrinks a diagram that does not fit onto one page.
PrintPlan PlanPrint(QSize printable, int dpiX, int dpiY, int ppi, int width,
                    const DiagramRows& rows, const PageTexts& texts,
                    const std::function<QSize(const QString& text)>& measure, bool fitOnOnePage);

/// Draws page `index` of the plan, as DrawPage draws a page, with the page number in the
/// footer when there are several pages.
void DrawPlannedPage(QPainter& painter, const PrintPlan& plan, int index, const PageTexts& texts,
                     const QFont& headerFont, int ppi, OT_STGROBJ& diagram);

/// The pages of `pageCount` that `ranges` choose, counted from 1; every page when `ranges` is
/// empty. Pages past the last one are no page.
QList<int> ChosenPages(const QPageRanges& ranges, int pageCount);

/// How many pages the diagram prints on, on `device` (at least one).
int PrintPageCount(QPaintDevice& device, OT_STGROBJ& diagram, const PageTexts& texts,
                   const QFont& headerFont, int ppi, bool fitOnOnePage);

/// Prints the diagram on the pages it needs onto a paged device (a printer, a PDF writer, a
/// print preview), its painter's origin at the printable area's corner; of them only the pages
/// of the device's page ranges (all when it has none; a diagram shrunk onto one page is always
/// printed). Each page keeps its number of the whole plan. Returns the error text, empty on
/// success.
QString PrintPages(QPagedPaintDevice& device, OT_STGROBJ& diagram, const PageTexts& texts,
                   const QFont& headerFont, int ppi, bool fitOnOnePage);

/// Draws the page on a painter whose device is the printer (or an image standing in for it),
/// its origin at the printable area's top left corner: the texts in `headerFont`, sized at
/// the screen's resolution so that they show at their nominal size, in the texts' colour, then
/// the diagram through `DrawTo` at offset (0, 0).
void DrawPage(QPainter& painter, const PageLayout& layout, const PageTexts& texts,
              const QFont& headerFont, int ppi, OT_STGROBJ& diagram);

/// The texts of a printed page of the document `fileName` by `userName` at `when`, printed in
/// `color`.
PageTexts TextsOfPage(const QString& fileName, const QString& userName, const QDateTime& when,
                      ColorValue color = clBlack);

/// Prints the diagram on a printer the user has chosen already, on as many pages as it needs
/// or shrunk onto one. Returns the error text, empty when the pages went to the printer or
/// the job was aborted.
QString PrintDiagram(QPrinter& printer, OT_STGROBJ& diagram, const QString& fileName,
                     const QString& userName, const QFont& headerFont, const QDateTime& when,
                     int ppi, bool fitOnOnePage = false, ColorValue headerColor = clBlack);

/// The printer of the whole run: what the printer set-up chooses, printing uses.
QPrinter& ThePrinter();

}  // namespace kp
