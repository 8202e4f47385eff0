#pragma once

#include <QStringList>
#include <optional>

#include "app/diagramconversion.h"
#include "output/outputcommands.h"

class QTextStream;

namespace kp {

/// The command-line converter: reads diagram files as opening them does, without a document
/// window, and exports each as PDF, SVG, PNG or WMF. Silent on success; for a file that
/// fails it writes the program's message for it to the error stream and goes on with the next.
///
///   kastenplaner --export OUT.pdf|svg|png|wmf [--scale 200] [--one-page] IN.stg
///   kastenplaner --export-dir DIR --format svg IN.stg ...
///   kastenplaner --export OUT.nsd IN.stg, --export OUT.stg IN.nsd,
///   kastenplaner --export-dir DIR --format stg IN.nsd ...   (DiagramConversion)
class Converter {
public:
    /// One run, as the command line asks for it.
    struct Request {
        QStringList inputs;
        /// The output file (--export); empty when the names come from --export-dir.
        QString output;
        /// The folder the outputs go into (--export-dir), each named after its input.
        QString directory;
        ExportChoice choice;
        /// A diagram file to write instead of a picture (.stg or .nsd).
        std::optional<DiagramFormat> diagramFormat;
        bool help = false;
    };

    /// Exit codes: every file converted, some file failed, the command line is wrong.
    static constexpr int Success = 0;
    static constexpr int FileFailed = 1;
    static constexpr int UsageError = 2;

    /// Whether the arguments (without the program's name) ask for the converter rather than
    /// the editor: any option with two dashes but Qt's own, so that a wrong one is told as a
    /// wrong command line without a display.
    static bool Wanted(const QStringList& arguments);
    /// Reads the arguments (without the program's name); none, with `error` set, when they do
    /// not make a run.
    static std::optional<Request> Parse(const QStringList& arguments, QString& error);
    /// The text of --help.
    static QString HelpText();
    /// Where the output of `input` goes.
    static QString OutputFor(const Request& request, const QString& input);

    /// Converts every input; messages go to `errors`. Returns the exit code.
    static int Run(const Request& request, QTextStream& errors);
    /// The whole converter from the arguments on: --help goes to `out`, everything else that is
    /// said to `errors`. Returns the exit code.
    static int Main(const QStringList& arguments, QTextStream& out, QTextStream& errors);

    /// Loads and exports one file; returns the message for it, empty on success.
    /// What reading an `.nsd` file changed goes into `warnings`.
    static QString Convert(const QString& input, const QString& output, const ExportChoice& choice,
                           QStringList* warnings = nullptr);
};

}  // namespace kp
