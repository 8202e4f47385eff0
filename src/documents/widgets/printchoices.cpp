#include "documents/widgets/printchoices.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace kp::PrintChoices {

const char* FitOnOnePageText() {
    return "Auf eine Seite verkleinern";
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, bool& fitOnOnePage, int pageCount,
                    const QString& fileName) {
    pageCount = std::max(1, pageCount);
    // A range of an earlier print that reaches past this diagram's pages is brought back in.
    if (printer.printRange() == QPrinter::PageRange &&
        (printer.fromPage() > pageCount || printer.toPage() > pageCount)) {
        const int from = std::min(std::max(1, printer.fromPage()), pageCount);
        printer.setFromTo(from, std::max(from, std::min(printer.toPage(), pageCount)));
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, pageCount);
    // Qt proposes a file named after the print job in the working folder; the diagram's own
    // name beside it is what the user wants. A name the user typed, or one of an earlier print
    // into a file, stays.
    if (!fileName.isEmpty() && printer.outputFileName().isEmpty()) {
        if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
            // Qt's own proposals: a folder alone, "print.pdf", or the job's name as a PDF.
            const QString job = QFileInfo(printer.docName()).completeBaseName();
            auto qtsOwn = [job](const QString& text) {
                const QString name = QFileInfo(text).fileName();
                return text.endsWith(QLatin1Char('/')) || name == QStringLiteral("print.pdf") ||
                       (!job.isEmpty() && name == job + QStringLiteral(".pdf"));
            };
            QObject::connect(field, &QLineEdit::textChanged, field,
                             [field, fileName, qtsOwn](const QString& text) {
                                 if (!field->hasFocus() && qtsOwn(text)) field->setText(fileName);
                             });
            if (qtsOwn(field->text())) field->setText(fileName);
        }
    }
    auto* tab = new QWidget;
    tab->setWindowTitle(QStringLiteral("Struktogramm"));
    auto* fit = new QCheckBox(QString::fromUtf8(FitOnOnePageText()), tab);
    fit->setObjectName(QStringLiteral("FitOnOnePage"));
    fit->setChecked(fitOnOnePage);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fit);
    layout->addStretch(1);
    dialog.setOptionTabs({tab});
    if (dialog.exec() != QDialog::Accepted) return false;
    fitOnOnePage = fit->isChecked();
    return true;
}

void RunPrintPreview(QPrinter& printer, QWidget* parent, bool& fitOnOnePage,
                     const std::function<void(QPrinter&, bool)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Seitenansicht"));
    bool fit = fitOnOnePage;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&fit, &paint](QPrinter* target) { paint(*target, fit); });
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        // At the front of the bar, where a narrow window still shows it.
        QAction* first = bar->actions().value(0);
        auto* choice = new QAction(QString::fromUtf8(FitOnOnePageText()), bar);
        bar->insertAction(first, choice);
        bar->insertSeparator(first);
        choice->setObjectName(QStringLiteral("FitOnOnePage"));
        choice->setCheckable(true);
        choice->setChecked(fit);
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        QObject::connect(choice, &QAction::toggled, &dialog, [&fit, preview](bool on) {
            fit = on;
            if (preview) preview->updatePreview();
        });
    }
    dialog.exec();
    fitOnOnePage = fit;
}

}  // namespace kp::PrintChoices
