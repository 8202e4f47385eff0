#pragma once

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "documents/widgets/prompter.h"

namespace kp::test {

/// A prompter that asks nobody: it writes down every question the program puts and answers
/// as the test has told it. Answers that are not given cancel.
class ScriptedPrompter : public Prompter {
public:
    /// One question, as it was asked.
    struct Question {
        /// "message", "open", "open source", "language", "save", "metafile", "picture", "font",
        /// "header font", "colour", "print", "preview", "printer set-up", or the class name of one
        /// of the program's own dialogs.
        QString kind;
        QWidget* parent = nullptr;
        // A message box.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        // A file dialog as it was preset.
        QString fileName;
        QString filter;
        QString defaultExt;
        int filterIndex = 0;
        QStringList filters;
        // The print dialog and the preview as they were preset.
        bool fitOnOnePage = false;
        bool overwritePrompt = false;
        /// The pages the print dialog offers.
        int pageCount = 0;
        /// The code export's "Nur Gerüst" as it was preset.
        bool skeleton = false;
        /// A picture export's options and the items preset in them.
        QList<DialogOption> options;
        QList<int> chosen;
        // A font or colour dialog as it was preset.
        QFont font;
        ColorValue color = clBlack;
    };

    QList<Question> asked;
    /// The questions of one kind, in order.
    QList<Question> Asked(const QString& kind) const;
    /// The texts of the message boxes shown, in order.
    QStringList MessageTexts() const;
    /// The class names of the program's own dialogs that were run, in order.
    QStringList DialogsRun() const;

    // --- the answers ---
    /// Message boxes take these buttons in turn, then `button`.
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton button = QMessageBox::Cancel;
    /// The file dialogs choose these names; an empty one cancels. The save dialog of diagrams
    /// picks the filter `saveFilter` (counted from 1).
    QString openName;
    /// The program file "Import aus Programmcode" gets.
    QString openSourceName;
    /// The language "Code einfügen" is told (its index), or -1 for Abbrechen.
    int sourceLanguage = -1;
    QString saveName;
    int saveFilter = 1;
    QString metafileName;
    /// The save dialogs of the picture exports choose this name (empty cancels) and the filter
    /// `pictureFilter` (counted from 0; -1 keeps the preset one).
    QString pictureName;
    int pictureFilter = -1;
    /// The items the picture exports' options take (empty keeps the preset ones).
    QList<int> pictureOptions;
    /// The save dialog of the code export ("program") chooses `programName` (empty cancels),
    /// the filter `programFilter` (-1 keeps the preset one) and "Nur Gerüst" as `programSkeleton`
    /// says (none keeps the preset choice).
    QString programName;
    int programFilter = -1;
    std::optional<bool> programSkeleton;
    /// The font dialogs end with OK and these, or are cancelled.
    std::optional<std::pair<QFont, ColorValue>> fontChoice;
    std::optional<QFont> headerFont;
    /// The colour the header font dialog ends with; without it the colour stays.
    std::optional<ColorValue> headerColor;
    /// The colour chooser ends with OK and this colour, or is cancelled.
    std::optional<ColorValue> colour;
    /// The print dialog prints into this PDF file; empty cancels. The printer set-up ends
    /// with `setUp`.
    QString printTo;
    bool setUp = true;
    /// The pages the print dialog chooses, as "2-3"; empty prints all.
    QString printPages;
    /// The print dialog's and the preview's "Auf eine Seite verkleinern", if the test sets it.
    std::optional<bool> fitOnOnePage;
    /// The preview lets its pages be drawn into this PDF file (none when empty), once with the
    /// preset choice and, if `fitOnOnePage` is set, once more with that.
    QString previewTo;
    /// Ends the program's own dialogs in place of the user; without it they end with OK.
    std::function<int(QDialog&)> drive;
    /// Whether the system clipboard takes data (or another program holds it).
    bool clipboardFree = true;
    QDateTime now = QDateTime(QDate(1998, 1, 5), QTime(9, 7));

    /// A prompter for a main window that passes every question to this one, which must
    /// outlive it (so that what was asked can be read after the window has gone).
    std::unique_ptr<Prompter> Handle();

    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) override;
    QString OpenDiagramName(QWidget* parent) override;
    QString OpenSourceName(QWidget* parent) override;
    bool ChooseSourceLanguage(QWidget* parent, const QStringList& names, int& index) override;
    bool SaveDiagramAs(OT_SAVEDLG& dialog) override;
    bool SaveMetafileAs(QWidget* parent, QString& fileName) override;
    bool SavePictureAs(QWidget* parent, const PictureDialog& dialog, QString& fileName,
                       int& filter) override;
    bool SaveProgramAs(QWidget* parent, const PictureDialog& dialog, QString& fileName, int& filter,
                       bool& skeleton) override;
    bool SaveExportAs(QWidget* parent, const PictureDialog& dialog, QString& fileName, int& filter,
                      QList<int>& chosen) override;
    bool ChooseFont(QWidget* parent, QFont& font, ColorValue& color) override;
    bool ChooseHeaderFont(QWidget* parent, QFont& font, ColorValue& color) override;
    bool ChooseColor(QWidget* parent, ColorValue& color) override;
    bool Print(QPrinter& printer, QWidget* parent, bool& fitOnOnePage, int pageCount,
               const QString& fileName) override;
    void PreviewPrint(QPrinter& printer, QWidget* parent, bool& fitOnOnePage,
                      const std::function<void(QPrinter& printer, bool fit)>& paint) override;
    bool SetUpPrinter(QPrinter& printer, QWidget* parent) override;
    int Run(QDialog& dialog) override;
    bool PlaceOnClipboard(QMimeData* data) override;
    QDateTime Now() override;
};

}  // namespace kp::test
