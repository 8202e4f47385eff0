/*
 * Lets a document be exported as program code. AttachTo makes one command per document, the
 * constructor ties it to the document's menu action, and ExportCodeClick runs from the dialog
 * through code generation to the written file. The last name and the skeleton choice are kept per
 * command, while the language format is kept in the host and so carries over between documents.
 */
#include "output/codeexportcommand.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "codegen/languagehelpers.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "shell/outputhost.h"

namespace kp {

using codegen::CodeLanguage;

// The callback and the commands keep a plain pointer to `main`, so it must outlive them.
void CodeExportCommand::AttachTo(OutputHost& main, ProgramCode::Loader loader) {
    OutputHost* host = &main;
    main.WhenDocumentOpened(
        [host, loader](TMDIChild* document) { new CodeExportCommand(*document, host, loader); });
    // Documents already open are served here; the child check keeps one from getting a second
    // command, which would open the dialog twice per click.
    for (TMDIChild* document : main.Documents())
        if (!document->findChild<CodeExportCommand*>(QString(), Qt::FindDirectChildrenOnly))
            new CodeExportCommand(*document, host, loader);
}

// The document is the QObject parent and deletes the command with itself. `main` may be null: no
// format is then remembered, and only this document is passed on as open.
CodeExportCommand::CodeExportCommand(TMDIChild& document, OutputHost* main,
                                     ProgramCode::Loader loader)
    : QObject(&document), document_(document), main_(main), loader_(std::move(loader)) {
    connect(document.Commands().ExportCodeItem(), &QAction::triggered, this,
            [this] { ExportCodeClick(); });
}

const QList<CodeLanguage>& CodeExportCommand::Languages() {
    // DialogOf builds the filters in this order and ExportCodeClick turns a filter index back into
    // a language by it: index 3 is Cpp.
    static const QList<CodeLanguage> languages{
        CodeLanguage::Python, CodeLanguage::Java,   CodeLanguage::C,          CodeLanguage::Cpp,
        CodeLanguage::CSharp, CodeLanguage::Pascal, CodeLanguage::JavaScript, CodeLanguage::Latex};
    return languages;
}

PictureDialog CodeExportCommand::DialogOf(CodeLanguage language) {
    PictureDialog dialog;
    dialog.title = QStringLiteral("Als Programmcode exportieren");
    for (CodeLanguage l : Languages())
        dialog.filters
            << QStringLiteral("%1 (*.%2)").arg(codegen::DisplayName(l), codegen::Extension(l));
    dialog.defaultSuffix = codegen::Extension(language);
    return dialog;
}

void CodeExportCommand::ExportCodeClick() {
    Prompter& ask = document_.Ask();
    const CodeLanguage proposed =
        codegen::LanguageOfFormat(main_ ? main_->CodeExportFormat() : QString())
            .value_or(CodeLanguage::Python);
    const QString extension = QLatin1Char('.') + codegen::Extension(proposed);
    // A document without a file name proposes the last export's folder and base name with the
    // proposed extension, or "Programm" before any export.
    QString name =
        document_.FileName().isEmpty()
            ? (lastName_.isEmpty() ? QStringLiteral("Programm") + extension
                                   : QFileInfo(lastName_).dir().filePath(
                                         QFileInfo(lastName_).completeBaseName() + extension))
            : ProgramCode::ProposedFileName(document_, proposed);
    int filter = int(Languages().indexOf(proposed));
    bool skeleton = skeleton_;
    // A false return leaves the remembered name, skeleton choice and format as they were.
    if (!ask.SaveProgramAs(&document_, DialogOf(proposed), name, filter, skeleton)) return;
    // The name's extension says the language, as on the command line; without one the filter.
    const CodeLanguage language =
        codegen::LanguageOfFile(name).value_or(Languages().value(filter, proposed));
    // An ending that names no language is kept and the extension added after it, not put in its
    // place.
    if (!codegen::LanguageOfFile(name)) name += QLatin1Char('.') + codegen::Extension(language);
    // Remembered before the code is made, so the choices also survive a refused or failed export.
    lastName_ = name;
    skeleton_ = skeleton;
    if (main_) main_->SetCodeExportFormat(codegen::FormatName(language));

    const QList<TMDIChild*> open = main_ ? main_->Documents() : QList<TMDIChild*>{&document_};
    const ProgramCode::Result result =
        ProgramCode::Make(document_, open, loader_, language,
                          skeleton ? ProgramCode::Mode::Skeleton : ProgramCode::Mode::Strict,
                          codegen::ProgramName(language, QFileInfo(name).completeBaseName()));
    // A refusal ends here, before the file is opened, so an existing file keeps its contents.
    if (!result.ok) {
        ask.ShowError(&document_, result.RefusalText());
        return;
    }
    // QSaveFile replaces the target only in commit(); if an earlier step fails, the old file
    // stays.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(result.code.toUtf8()) < 0 || !file.commit())
        ask.ShowError(
            &document_,
            QStringLiteral("%1 lässt sich nicht schreiben: %2.").arg(name, file.errorString()));
}

}  // namespace kp
