#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace kp {

/// The choices of printing beyond Qt's print dialog: "Auf eine Seite verkleinern" shrinks a
/// diagram larger than the page onto one page. The print dialog shows it on a tab of its own,
/// the print preview as a button of its tool bar.
namespace PrintChoices {

/// "Auf eine Seite verkleinern".
const char* FitOnOnePageText();

/// Qt's print dialog with the choice to print into a file, a page range from 1 to `pageCount`
/// and the tab of our choices, preset with `fitOnOnePage`; false when cancelled, else the
/// choice in `fitOnOnePage` and the range in the printer's page ranges.
/// Printing into a file proposes `fileName` (when given) in place of Qt's own proposal.
bool RunPrintDialog(QPrinter& printer, QWidget* parent, bool& fitOnOnePage, int pageCount,
                    const QString& fileName = QString());

/// Qt's print preview of what `paint` prints onto a printer, with the button of our choices
/// preset with `fitOnOnePage`; `paint` is asked again whenever the choice changes, and prints
/// when the user prints from the preview. The last choice ends in `fitOnOnePage`.
void RunPrintPreview(QPrinter& printer, QWidget* parent, bool& fitOnOnePage,
                     const std::function<void(QPrinter& printer, bool fitOnOnePage)>& paint);

}  // namespace PrintChoices

}  // namespace kp
