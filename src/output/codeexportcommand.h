#pragma once

#include <QObject>
#include <QString>

#include "codegen/codelanguage.h"
#include "documents/widgets/prompter.h"
#include "shell/programcode.h"

namespace kp {

class TMDIChild;
class OutputHost;

/// "Datei → Export als &Programmcode..." of one document: the save dialog with one filter per
/// language and "Nur Gerüst", then the file the command line's `--export` writes for the same
/// diagrams. The language chosen last is proposed next time (the main window keeps it).
class CodeExportCommand : public QObject {
    Q_OBJECT

public:
    /// Gives every document of `main`, present and future, the command; routines that no
    /// open document holds are read by `loader`.
    static void AttachTo(OutputHost& main, ProgramCode::Loader loader);
    CodeExportCommand(TMDIChild& document, OutputHost* main, ProgramCode::Loader loader);

    /// The languages in the order of the dialog's filters.
    static const QList<codegen::CodeLanguage>& Languages();
    /// The save dialog, its default extension `language`'s.
    static PictureDialog DialogOf(codegen::CodeLanguage language);

    void ExportCodeClick();

private:
    TMDIChild& document_;
    OutputHost* main_;
    ProgramCode::Loader loader_;
    /// The name of the last export and its "Nur Gerüst".
    QString lastName_;
    bool skeleton_ = false;
};

}  // namespace kp
