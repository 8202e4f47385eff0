// "&Import aus Programmcode...": a program read into diagrams, each in a document of its own.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "codeimport/codeimporter.h"
#include "codeimport/diagramwidth.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "elements/diagramroot.h"
#include "shell/mainwindow.h"

namespace kp {

namespace {

/// At most this many warnings are listed in the message box; the rest are counted.
constexpr int kListedWarnings = 15;

}  // namespace

// Turns one chosen source file into open, unsaved documents. The file name decides the language,
// the whole file is read and handed to ImportCode, and each diagram in the result fills a document
// of its own. Every failure before the loop shows one error and returns, so no document is opened
// unless the import yields at least one diagram.
void TMainForm::ImportCodeClick() {
    const QString source = Ask().OpenSourceName(this);
    // An empty name ends the command silently, unlike the failures below.
    if (source.isEmpty()) return;
    SourceLanguage language;
    if (!LanguageForFile(source, &language)) {
        Ask().ShowError(
            this,
            QStringLiteral("%1: unbekannte Sprache (Endungen: .py, .java, .c, .cpp, .cs, .js)")
                .arg(QDir::toNativeSeparators(source)));
        return;
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        Ask().ShowError(
            this, QStringLiteral("Kann %1 nicht öffnen").arg(QDir::toNativeSeparators(source)));
        return;
    }
    const QFileInfo info(source);
    // completeBaseName drops only the last suffix: "a.b.py" passes "a.b".
    const ImportResult result = ImportCode(file.readAll(), language, info.completeBaseName());
    // Tested before the empty list, so that a failed import shows its own error and not the
    // message about a missing main program or routine.
    if (result.error) {
        Ask().ShowError(
            this, QFileInfo(source).fileName() + QStringLiteral(": ") + result.error->ToString());
        return;
    }
    if (result.diagrams.empty()) {
        Ask().ShowError(
            this,
            QStringLiteral("%1 enthält weder Hauptprogramm noch Routine").arg(info.fileName()));
        return;
    }
    for (const ImportedDiagram& d : result.diagrams) {
        // A document that cannot be opened costs only its own diagram; the loop goes on with the
        // rest.
        TMDIChild* doc = OpenDocument(QString());
        if (!doc) continue;
        doc->Root()->FromTree(d.diagram);
        doc->Panel()->SetInnerWidth(SuggestedWidth(d.diagram));
        // Named as the command line names the files, beside the source; not saved yet.
        doc->SetFileName(info.dir().filePath(d.name + QStringLiteral(".stg")));
        doc->SetModified(true);
    }
    // Warnings only inform: the documents are already open and stay so.
    if (!result.warnings.empty()) {
        QStringList lines;
        for (size_t i = 0; i < result.warnings.size() && i < size_t(kListedWarnings); ++i)
            lines << result.warnings[i].ToString();
        // With 18 warnings, 15 are listed and the last line counts 3 more; with exactly 15 that
        // line is left out. The test also keeps the unsigned subtraction from wrapping.
        if (result.warnings.size() > size_t(kListedWarnings))
            lines << QStringLiteral("... und %1 weitere")
                         .arg(result.warnings.size() - size_t(kListedWarnings));
        Ask().Message(this, QMessageBox::Warning, QStringLiteral("Import aus Programmcode"),
                      QStringLiteral("Nicht alles in %1 hat eine Entsprechung im Struktogramm:\n\n")
                              .arg(info.fileName()) +
                          lines.join(u'\n'),
                      QMessageBox::Ok);
    }
}

}  // namespace kp
