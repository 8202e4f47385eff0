#pragma once

#include <QStringList>

class QTextStream;

namespace kp {

/// The command line of the code import: programs read into diagram files (the opposite way of
/// `CodeExport`).
///
///   kastenplaner --export OUT.stg SRC          (a source with one routine or only main code)
///   kastenplaner --export-dir DIR --format stg SRC ...   (one file per routine, the main
///                                              diagram named after the source)
///
/// The extension of SRC picks the language. Warnings go to the error stream with the file and
/// line; a syntax error writes no file and ends with exit code 1.
class SourceImport {
public:
    /// Whether the arguments ask for diagrams from code: .stg as the output of --export, or
    /// --format stg, with a program among the inputs.
    static bool Wanted(const QStringList& arguments);
    /// Runs it; returns the exit code (0, 1 when a source failed, 2 for a wrong command line).
    static int Main(const QStringList& arguments, QTextStream& errors);
    /// The lines of --help.
    static QString HelpText();
};

}  // namespace kp
