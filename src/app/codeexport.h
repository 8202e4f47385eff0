#pragma once

#include <QStringList>
#include <optional>

#include "codegen/codelanguage.h"

class QTextStream;

namespace kp {

/// The command line's code export: turns a diagram, with the routines its calls find (as
/// `--run` finds them), into a program in one of the code languages or into LaTeX.
///
///   kastenplaner --export OUT.py|java|c|cpp|cs|pas|js|tex MAIN.stg [ROUTINE.stg ...]
///   kastenplaner --export-dir DIR --format python|... MAIN.stg ...
///
/// Strict unless `--skeleton`: a diagram with check findings is refused with the check's
/// messages, and no file is written.
class CodeExport {
public:
    struct Request {
        QStringList inputs;
        QString output;
        QString directory;
        codegen::CodeLanguage language = codegen::CodeLanguage::Python;
        bool skeleton = false;
        bool texFragment = false;
    };

    /// Whether the arguments ask for code rather than a picture: `--export` with a code
    /// file's name, or `--format` naming a code language.
    static bool Wanted(const QStringList& arguments);
    static std::optional<Request> Parse(const QStringList& arguments, QString& error);
    /// The lines --help gives for the code export.
    static QString HelpText();
    /// Exports; messages go to `errors`. Returns the converter's exit code.
    static int Run(const Request& request, QTextStream& errors);
    static int Main(const QStringList& arguments, QTextStream& errors);
};

}  // namespace kp
