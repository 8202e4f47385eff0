/*
 * Puts the program's questions to the user through Qt's dialogs and carries the answers back in
 * return values and reference parameters. The file dialogs share one path: they are preset from
 * the arguments, run modally, and write name and filter back only after acceptance, so cancelling
 * leaves the caller's values untouched. The plain picture export runs through the export with
 * options, while the font, print and preview questions and the diagram's save dialog are handed on
 * to helpers. Nothing is remembered between calls; what the next dialog should be preset with has
 * to be kept by the caller.
 */
#include "documents/widgets/prompter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>

#include "documents/widgets/dialogfit.h"
#include "documents/widgets/fontchooser.h"
#include "documents/widgets/printchoices.h"
#include "documents/widgets/savedialog.h"

namespace kp {

// The fixed name stands in when the application's name is empty, so that the error boxes still
// have a title.
QString ApplicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Ovra Kastenplaner") : name;
}

// Goes through the virtual Message, so a prompter that replaces Message also receives the errors
// without overriding anything else.
void Prompter::ShowError(QWidget* parent, const QString& text) {
    Message(parent, QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok);
}

QMessageBox::StandardButton QtPrompter::Message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons) {
    // Over the program's window even when the asking window is not shown (yet).
    QMessageBox box(icon, title, text, buttons, DialogOwnerFor(parent));
    // Captions for the standard buttons that get a German text here. A button missing from this
    // table keeps Qt's own caption, so a caller that passes a further standard button needs an
    // entry.
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {
        {QMessageBox::Yes, QStringLiteral("&Ja")},
        {QMessageBox::No, QStringLiteral("&Nein")},
        {QMessageBox::Cancel, QStringLiteral("Abbrechen")},
        {QMessageBox::Ok, QStringLiteral("OK")},
        {QMessageBox::RestoreDefaults, QStringLiteral("&Wiederherstellen")},
        {QMessageBox::Discard, QStringLiteral("&Verwerfen")},
    };
    // The box returns null for a button that was not asked for, so the whole table can be walked
    // whatever `buttons` holds.
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button)) b->setText(caption);
    // Escape and the window's close button then count as Cancel, whichever other buttons are
    // shown.
    if (buttons & QMessageBox::Cancel) box.setEscapeButton(QMessageBox::Cancel);
    FitTitle(box);
    return QMessageBox::StandardButton(box.exec());
}

QString QtPrompter::OpenDiagramName(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Struktogramm laden"));
    dialog.setNameFilters({QStringLiteral("Struktogramme (*.stg)"),
                           QStringLiteral("Struktogramme im NSD-Format (*.nsd)"),
                           QStringLiteral("Alle Dateien (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("stg"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // An empty string is the only sign of cancelling; the caller has to test for it before opening
    // anything.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

QString QtPrompter::OpenSourceName(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Import aus Programmcode"));
    dialog.setNameFilters({QStringLiteral("Programme (*.py *.java *.c *.cpp *.cc *.cxx *.cs *.js)"),
                           QStringLiteral("Alle Dateien (*.*)")});
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

// The list starts at the first name and cannot be edited. `index` is written even when the user
// cancels, so it may be used only when the result is true.
bool QtPrompter::ChooseSourceLanguage(QWidget* parent, const QStringList& names, int& index) {
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(parent, QStringLiteral("Code einfügen"),
                              QStringLiteral("Sprache des Codes:"), names, 0, false, &ok);
    // The dialog hands back the text, not its position, so the position is looked up again. With
    // equal names the first one is found; an empty list gives -1 and therefore false.
    index = int(names.indexOf(chosen));
    return ok && index >= 0;
}

// Needs no parent argument, since the dialog object carries its owner, its presets and its results
// itself.
bool QtPrompter::SaveDiagramAs(OT_SAVEDLG& dialog) {
    return dialog.Execute();
}

bool QtPrompter::SaveMetafileAs(QWidget* parent, QString& fileName) {
    QFileDialog box(parent, QStringLiteral("Als WindowsMetaFile exportieren"));
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setNameFilters({QStringLiteral("Windows Meta File [*.WMF] (*.wmf)"),
                        QStringLiteral("Alle Files [*.*] (*)")});
    box.setDefaultSuffix(QStringLiteral("wmf"));
    // An empty name leaves the name field to Qt. Overwriting is confirmed by the file dialog
    // itself, as that option is left at its default.
    if (!fileName.isEmpty()) box.selectFile(fileName);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
    fileName = box.selectedFiles().first();
    return true;
}

// Shares the dialog of SaveExportAs. The list of choices is a throwaway, so options in `dialog`
// would be shown but their choice would not reach the caller; use SaveExportAs for those.
bool QtPrompter::SavePictureAs(QWidget* parent, const PictureDialog& dialog, QString& fileName,
                               int& filter) {
    QList<int> none;
    return SaveExportAs(parent, dialog, fileName, filter, none);
}

// `chosen` runs parallel to the options of `dialog`: entry i is the item index of option i, on the
// way in and on the way out.
bool QtPrompter::SaveExportAs(QWidget* parent, const PictureDialog& dialog, QString& fileName,
                              int& filter, QList<int>& chosen) {
    QFileDialog box(parent, dialog.title);
    // Qt's own dialog, which takes the options into its layout.
    if (!dialog.options.isEmpty()) box.setOption(QFileDialog::DontUseNativeDialog);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setNameFilters(dialog.filters);
    box.setDefaultSuffix(dialog.defaultSuffix);
    // An index outside the list is ignored and the dialog keeps its first filter.
    if (filter >= 0 && filter < dialog.filters.size()) box.selectNameFilter(dialog.filters[filter]);
    if (!fileName.isEmpty()) box.selectFile(fileName);
    QList<QComboBox*> boxes;
    // The cast gives the grid only when Qt's own dialog has built its widgets, so the option that
    // turns the native dialog off has to be set before this line.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    for (qsizetype i = 0; i < dialog.options.size(); ++i) {
        const DialogOption& option = dialog.options[i];
        auto* items = new QComboBox(&box);
        items->addItems(option.items);
        // A missing entry counts as 0 and one out of range is pulled to the nearest item: with
        // three items, 7 selects index 2 and -1 selects index 0.
        items->setCurrentIndex(std::clamp(int(chosen.value(i)), 0, int(option.items.size()) - 1));
        auto* label = new QLabel(option.label, &box);
        // The buddy lets the shortcut in a label such as "&Größe:" move the focus to its combo
        // box.
        label->setBuddy(items);
        if (grid) {
            // The row count is read anew for each option because the grid grows: in a grid of 4
            // rows the first option takes row 4 and the next row 5.
            const int row = grid->rowCount();
            grid->addWidget(label, row, 0);
            grid->addWidget(items, row, 1);
        }
        boxes << items;
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
    fileName = box.selectedFiles().first();
    // A filter that is not found in the list gives -1, which becomes 0, so the caller gets an
    // index that is not negative.
    filter = std::max(0, int(dialog.filters.indexOf(box.selectedNameFilter())));
    chosen.clear();
    // The combo boxes belong to the dialog on the stack, so their choices are read before it goes
    // out of scope. The list is rebuilt in the order of the options.
    for (QComboBox* items : boxes) chosen << items->currentIndex();
    return true;
}

// Follows the steps of SaveExportAs with a check box in place of the combo boxes; a change to the
// handling of name or filter there usually belongs here too.
bool QtPrompter::SaveProgramAs(QWidget* parent, const PictureDialog& dialog, QString& fileName,
                               int& filter, bool& skeleton) {
    QFileDialog box(parent, dialog.title);
    // Qt's own dialog, which takes the check box into its layout.
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setNameFilters(dialog.filters);
    box.setDefaultSuffix(dialog.defaultSuffix);
    if (filter >= 0 && filter < dialog.filters.size()) box.selectNameFilter(dialog.filters[filter]);
    if (!fileName.isEmpty()) box.selectFile(fileName);
    auto* onlySkeleton = new QCheckBox(QStringLiteral("Nur Gerüst"), &box);
    onlySkeleton->setChecked(skeleton);
    // The check box goes into a new row below the existing ones and spans all columns, since it
    // has no label of its own.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addWidget(onlySkeleton, grid->rowCount(), 0, 1, grid->columnCount());
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
    fileName = box.selectedFiles().first();
    filter = std::max(0, int(dialog.filters.indexOf(box.selectedNameFilter())));
    skeleton = onlySkeleton->isChecked();
    return true;
}

bool QtPrompter::ChooseFont(QWidget* parent, QFont& font, ColorValue& color) {
    return ChooseFontAndColor(parent, font, color);
}

bool QtPrompter::ChooseHeaderFont(QWidget* parent, QFont& font, ColorValue& color) {
    // The program's own font dialog, as for the diagram font: with the colour, and an
    // untouched dialog keeps the font as it was.
    return ChooseFontAndColor(parent, font, color);
}

bool QtPrompter::ChooseColor(QWidget* parent, ColorValue& color) {
    // The dialog works with a QColor, so the value is converted on the way in and back. A
    // cancelled dialog returns an invalid colour, and `color` then stays as it was.
    const QColor chosen = QColorDialog::getColor(ResolveColor(color), parent);
    if (!chosen.isValid()) return false;
    color = ToColorValue(chosen);
    return true;
}

bool QtPrompter::Print(QPrinter& printer, QWidget* parent, bool& fitOnOnePage, int pageCount,
                       const QString& fileName) {
    return PrintChoices::RunPrintDialog(printer, parent, fitOnOnePage, pageCount, fileName);
}

void QtPrompter::PreviewPrint(QPrinter& printer, QWidget* parent, bool& fitOnOnePage,
                              const std::function<void(QPrinter&, bool)>& paint) {
    PrintChoices::RunPrintPreview(printer, parent, fitOnOnePage, paint);
}

bool QtPrompter::SetUpPrinter(QPrinter& printer, QWidget* parent) {
    // The print dialog chooses the printer and, through its properties, the paper and the
    // printer's options; confirmed here it only keeps the choice and prints nothing.
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Druckerinstallation"));
    // The same printers as printing offers, the PDF file among them.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Selection, page range and current page make sense only for a print job, and none is started
    // here.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    // This dialog prints nothing, so its confirming button is captioned "OK". Both lookups may
    // come back null, and the button then keeps its caption.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

int QtPrompter::Run(QDialog& dialog) {
    FitTitle(dialog);
    return dialog.exec();
}

// Takes ownership of `data` on every path: it is deleted here when there is no clipboard, else
// passed to the clipboard. The caller must not touch it after the call.
bool QtPrompter::PlaceOnClipboard(QMimeData* data) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        delete data;
        return false;
    }
    // Read before the hand-over, because afterwards the data belongs to the clipboard.
    const QStringList formats = data->formats();
    clipboard->setMimeData(data);
    // A clipboard that another program keeps does not take the data; what it offers then
    // is not ours.
    const QMimeData* now = clipboard->mimeData();
    // Success is judged by the first format alone, and data without any format counts as not
    // taken.
    return now && !formats.isEmpty() && now->hasFormat(formats.first());
}

QDateTime QtPrompter::Now() {
    return QDateTime::currentDateTime();
}

}  // namespace kp
