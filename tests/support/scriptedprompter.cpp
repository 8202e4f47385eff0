/*
 * Answers the program's questions from values a test has set beforehand and keeps a record of each
 * question in `asked`. An answering method first notes what it was offered and only then writes
 * the scripted answer into the caller's variables, so the record shows the proposal and not the
 * reply. For the file dialogs an empty scripted name means that the user cancelled, and the
 * caller's variables then stay as they were. The program owns only a forwarding object, while the
 * test keeps the prompter itself and can read the record at any time.
 */
#include "support/scriptedprompter.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>

#include "documents/widgets/savedialog.h"

namespace kp::test {

namespace {

// Sets just the kind and the parent; the caller fills in what else its question has before adding
// it to `asked`.
ScriptedPrompter::Question Ask(const QString& kind, QWidget* parent = nullptr) {
    ScriptedPrompter::Question q;
    q.kind = kind;
    q.parent = parent;
    return q;
}

/// Passes every question on to a prompter that lives longer.
class Forwarder final : public Prompter {
public:
    // Keeps a plain reference, so the target must outlive this object.
    explicit Forwarder(Prompter& to) : to_(to) {}
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) override {
        return to_.Message(parent, icon, title, text, buttons);
    }
    QString OpenDiagramName(QWidget* parent) override { return to_.OpenDiagramName(parent); }
    QString OpenSourceName(QWidget* parent) override { return to_.OpenSourceName(parent); }
    bool ChooseSourceLanguage(QWidget* parent, const QStringList& names, int& index) override {
        return to_.ChooseSourceLanguage(parent, names, index);
    }
    bool SaveDiagramAs(OT_SAVEDLG& dialog) override { return to_.SaveDiagramAs(dialog); }
    bool SaveMetafileAs(QWidget* parent, QString& fileName) override {
        return to_.SaveMetafileAs(parent, fileName);
    }
    bool ChooseFont(QWidget* parent, QFont& font, ColorValue& color) override {
        return to_.ChooseFont(parent, font, color);
    }
    bool ChooseHeaderFont(QWidget* parent, QFont& font, ColorValue& color) override {
        return to_.ChooseHeaderFont(parent, font, color);
    }
    bool ChooseColor(QWidget* parent, ColorValue& color) override {
        return to_.ChooseColor(parent, color);
    }
    bool SavePictureAs(QWidget* parent, const PictureDialog& dialog, QString& fileName,
                       int& filter) override {
        return to_.SavePictureAs(parent, dialog, fileName, filter);
    }
    bool SaveProgramAs(QWidget* parent, const PictureDialog& dialog, QString& fileName, int& filter,
                       bool& skeleton) override {
        return to_.SaveProgramAs(parent, dialog, fileName, filter, skeleton);
    }
    bool SaveExportAs(QWidget* parent, const PictureDialog& dialog, QString& fileName, int& filter,
                      QList<int>& chosen) override {
        return to_.SaveExportAs(parent, dialog, fileName, filter, chosen);
    }
    bool Print(QPrinter& printer, QWidget* parent, bool& fit, int pageCount,
               const QString& fileName) override {
        return to_.Print(printer, parent, fit, pageCount, fileName);
    }
    void PreviewPrint(QPrinter& printer, QWidget* parent, bool& fit,
                      const std::function<void(QPrinter&, bool)>& paint) override {
        to_.PreviewPrint(printer, parent, fit, paint);
    }
    bool SetUpPrinter(QPrinter& printer, QWidget* parent) override {
        return to_.SetUpPrinter(printer, parent);
    }
    int Run(QDialog& dialog) override { return to_.Run(dialog); }
    // Ownership of `data` passes on with the pointer; nothing is deleted here.
    bool PlaceOnClipboard(QMimeData* data) override { return to_.PlaceOnClipboard(data); }
    QDateTime Now() override { return to_.Now(); }

private:
    Prompter& to_;
};

}  // namespace

// Whoever takes the handle destroys only the forwarder. The record and the scripted answers stay
// with the test, and several handles share them.
std::unique_ptr<Prompter> ScriptedPrompter::Handle() {
    return std::make_unique<Forwarder>(*this);
}

// Copies of the matching questions in the order they were asked; the list is empty when there were
// none.
QList<ScriptedPrompter::Question> ScriptedPrompter::Asked(const QString& kind) const {
    QList<Question> out;
    for (const Question& q : asked)
        if (q.kind == kind) out << q;
    return out;
}

QStringList ScriptedPrompter::MessageTexts() const {
    QStringList out;
    for (const Question& q : Asked(QStringLiteral("message"))) out << q.text;
    return out;
}

QStringList ScriptedPrompter::DialogsRun() const {
    static const QStringList kOwnKinds = {
        QStringLiteral("message"),  QStringLiteral("open"),  QStringLiteral("save"),
        QStringLiteral("metafile"), QStringLiteral("font"),  QStringLiteral("header font"),
        QStringLiteral("colour"),   QStringLiteral("print"), QStringLiteral("printer set-up")};
    QStringList out;
    for (const Question& q : asked)
        if (!kOwnKinds.contains(q.kind)) out << q.kind;
    return out;
}

// The parameter is called `shown` because `buttons` is the member with the queued answers.
QMessageBox::StandardButton ScriptedPrompter::Message(QWidget* parent, QMessageBox::Icon icon,
                                                      const QString& title, const QString& text,
                                                      QMessageBox::StandardButtons shown) {
    Question q = Ask(QStringLiteral("message"), parent);
    q.icon = icon;
    q.title = title;
    q.text = text;
    q.buttons = shown;
    asked << q;
    // Queued answers are used up from the front, and `button` serves once the queue is empty. With
    // Yes and No queued, the third message and those after it get `button`.
    return buttons.isEmpty() ? button : buttons.takeFirst();
}

QString ScriptedPrompter::OpenDiagramName(QWidget* parent) {
    asked << Ask(QStringLiteral("open"), parent);
    return openName;
}

QString ScriptedPrompter::OpenSourceName(QWidget* parent) {
    asked << Ask(QStringLiteral("open source"), parent);
    return openSourceName;
}

bool ScriptedPrompter::ChooseSourceLanguage(QWidget* parent, const QStringList& names, int& index) {
    Question q = Ask(QStringLiteral("language"), parent);
    q.text = names.join(u',');
    asked << q;
    // Written even when the answer is a refusal: a negative sourceLanguage ends up in `index` and
    // false is returned. The value is not checked against the number of names.
    index = sourceLanguage;
    return sourceLanguage >= 0;
}

bool ScriptedPrompter::SaveDiagramAs(OT_SAVEDLG& dialog) {
    // This question has no parent, as the method is given only the dialog.
    Question q = Ask(QStringLiteral("save"));
    q.title = dialog.Title;
    q.filter = dialog.Filter;
    q.defaultExt = dialog.DefaultExt;
    q.fileName = dialog.FileName;
    q.filterIndex = dialog.FilterIndex;
    q.overwritePrompt = dialog.OverwritePrompt;
    asked << q;
    if (saveName.isEmpty()) return false;
    dialog.FileName = saveName;
    // Set on each accepted save, so a test that scripts saveName also decides the filter.
    dialog.FilterIndex = saveFilter;
    return true;
}

bool ScriptedPrompter::SaveMetafileAs(QWidget* parent, QString& fileName) {
    Question q = Ask(QStringLiteral("metafile"), parent);
    q.fileName = fileName;
    asked << q;
    if (metafileName.isEmpty()) return false;
    fileName = metafileName;
    return true;
}

bool ScriptedPrompter::ChooseFont(QWidget* parent, QFont& font, ColorValue& color) {
    Question q = Ask(QStringLiteral("font"), parent);
    q.font = font;
    q.color = color;
    asked << q;
    // Font and colour come as one pair here; ChooseHeaderFont takes them from two separate
    // settings.
    if (!fontChoice) return false;
    font = fontChoice->first;
    color = fontChoice->second;
    return true;
}

bool ScriptedPrompter::ChooseHeaderFont(QWidget* parent, QFont& font, ColorValue& color) {
    Question q = Ask(QStringLiteral("header font"), parent);
    q.font = font;
    q.color = color;
    asked << q;
    if (!headerFont) return false;
    font = *headerFont;
    // Without a scripted colour the caller's colour stays, although the font has been replaced.
    if (headerColor) color = *headerColor;
    return true;
}

bool ScriptedPrompter::ChooseColor(QWidget* parent, ColorValue& color) {
    Question q = Ask(QStringLiteral("colour"), parent);
    q.color = color;
    asked << q;
    if (!colour) return false;
    color = *colour;
    return true;
}

bool ScriptedPrompter::Print(QPrinter& printer, QWidget* parent, bool& fit, int pageCount,
                             const QString& fileName) {
    Question q = Ask(QStringLiteral("print"), parent);
    q.fitOnOnePage = fit;
    q.pageCount = pageCount;
    q.fileName = fileName;
    asked << q;
    // Refused before the printer is touched, so its settings and `fit` stay unchanged.
    if (printTo.isEmpty()) return false;
    // Printing goes to a PDF file named by the test, so no real printer is needed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printTo);
    printer.setPageRanges(QPageRanges::fromString(printPages));
    if (fitOnOnePage) fit = *fitOnOnePage;
    return true;
}

// Paints once with the `fit` it was given and, if fitOnOnePage is set, a second time with that
// value, as if the user had switched the option in the preview. Both passes use the same output
// file name. The caller's `fit` keeps the second value.
void ScriptedPrompter::PreviewPrint(QPrinter& printer, QWidget* parent, bool& fit,
                                    const std::function<void(QPrinter&, bool)>& paint) {
    Question q = Ask(QStringLiteral("preview"), parent);
    q.fitOnOnePage = fit;
    asked << q;
    if (previewTo.isEmpty()) return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(previewTo);
    paint(printer, fit);
    if (!fitOnOnePage) return;
    fit = *fitOnOnePage;
    paint(printer, fit);
}

bool ScriptedPrompter::SavePictureAs(QWidget* parent, const PictureDialog& dialog,
                                     QString& fileName, int& filter) {
    Question q = Ask(QStringLiteral("picture"), parent);
    q.title = dialog.title;
    q.filters = dialog.filters;
    q.defaultExt = dialog.defaultSuffix;
    q.fileName = fileName;
    q.filterIndex = filter;
    asked << q;
    if (pictureName.isEmpty()) return false;
    fileName = pictureName;
    // A negative pictureFilter leaves the filter that the caller proposed.
    if (pictureFilter >= 0) filter = pictureFilter;
    return true;
}

bool ScriptedPrompter::SaveExportAs(QWidget* parent, const PictureDialog& dialog, QString& fileName,
                                    int& filter, QList<int>& chosen) {
    // SavePictureAs has added its question by now, whether it was accepted or not, so last() below
    // is that one. The question therefore has the kind "picture".
    const bool saved = SavePictureAs(parent, dialog, fileName, filter);
    asked.last().options = dialog.options;
    // Noted before the answer replaces it: offered 0 and 2 with pictureOptions holding 1, the
    // record keeps 0 and 2 and the caller gets 1.
    asked.last().chosen = chosen;
    if (saved && !pictureOptions.isEmpty()) chosen = pictureOptions;
    return saved;
}

bool ScriptedPrompter::SaveProgramAs(QWidget* parent, const PictureDialog& dialog,
                                     QString& fileName, int& filter, bool& skeleton) {
    // Asks its own question instead of going through SavePictureAs, so these saves are recorded
    // under the kind "program".
    Question q = Ask(QStringLiteral("program"), parent);
    q.title = dialog.title;
    q.filters = dialog.filters;
    q.defaultExt = dialog.defaultSuffix;
    q.fileName = fileName;
    q.filterIndex = filter;
    q.skeleton = skeleton;
    asked << q;
    if (programName.isEmpty()) return false;
    fileName = programName;
    if (programFilter >= 0) filter = programFilter;
    // Unset, it leaves the caller's choice as it was.
    if (programSkeleton) skeleton = *programSkeleton;
    return true;
}

// Leaves the printer alone; only the yes or no is scripted.
bool ScriptedPrompter::SetUpPrinter(QPrinter&, QWidget* parent) {
    asked << Ask(QStringLiteral("printer set-up"), parent);
    return setUp;
}

int ScriptedPrompter::Run(QDialog& dialog) {
    // The kind is the class name from the meta-object, including its namespace. A dialog class
    // without Q_OBJECT appears under the nearest base class that has it.
    asked << Ask(QString::fromLatin1(dialog.metaObject()->className()));
    // Without `drive` the dialog is never shown and counts as accepted. Its own result() is not
    // set by this, so callers have to go by the returned value.
    return drive ? drive(dialog) : int(QDialog::Accepted);
}

// Takes over `data` in both cases: a refusal deletes it, otherwise the system clipboard owns it.
// The caller must not use the pointer afterwards.
bool ScriptedPrompter::PlaceOnClipboard(QMimeData* data) {
    if (!clipboardFree) {
        delete data;
        return false;
    }
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

QDateTime ScriptedPrompter::Now() {
    // Stands still until the test changes it, so repeated calls give the same time.
    return now;
}

}  // namespace kp::test
