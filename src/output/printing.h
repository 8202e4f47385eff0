#pragma once

#include <QDateTime>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>
#include <functional>

#include "platform/colorvalue.h"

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

/// The texts of a printed page besides the diagram.
struct PageTexts {
    QString fileName;  ///< header, left
    QString date;      ///< header, right
    QString program;   ///< footer, left
    QString userName;  ///< footer, right; nothing is drawn when empty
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

/// Draws the page on a painter whose device is the printer (or an image standing in for it),
/// its origin at the printable area's top left corner: the texts in `headerFont`, sized at
/// the screen's resolution so that they show at their nominal size, in `headerColor`, then the
/// diagram through `DrawTo` at offset (0, 0).
void DrawPage(QPainter& painter, const PageLayout& layout, const PageTexts& texts,
              const QFont& headerFont, int ppi, OT_STGROBJ& diagram,
              ColorValue headerColor = clBlack);

/// Prints the diagram as one page on a printer the user has chosen already. Returns the error
/// text, empty when the page went to the printer or the job was aborted.
QString PrintDiagram(QPrinter& printer, OT_STGROBJ& diagram, const QString& fileName,
                     const QString& userName, const QFont& headerFont, const QDateTime& when,
                     int ppi, ColorValue headerColor = clBlack);

/// The printer of the whole run: what the printer set-up chooses, printing uses.
QPrinter& ThePrinter();

}  // namespace kp
