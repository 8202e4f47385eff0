#pragma once

#include <QStringList>
#include <optional>

#include "language/routinelibrary.h"

class QTextStream;

namespace kp {

/// The command line's run mode: runs a diagram as a program with standard input and output,
/// without a window or a display.
///
///   kastenplaner --run MAIN.stg [ROUTINE.stg ...] [--max-steps N]
///
/// The first file is the main program; the others, and `<name>.stg` beside the calling diagram,
/// are the routines it may call. Exit code 0 when the program ends, 1 on a runtime error, prose
/// reached, the step limit or a file that cannot be read (its message on the error stream after
/// the output made before it), 2 for a wrong command line.
class RunMode {
public:
    struct Request {
        QStringList files;
        /// --max-steps: the elements the run may carry out; 0 for no limit.
        qint64 maxSteps = 0;
        bool help = false;
    };

    static constexpr int Success = 0;
    static constexpr int Failed = 1;
    static constexpr int UsageError = 2;

    /// Whether the arguments (without the program's name) ask for a run.
    static bool Wanted(const QStringList& arguments);
    /// Reads the arguments; none, with `error` set, when they do not make a run.
    static std::optional<Request> Parse(const QStringList& arguments, QString& error);
    /// The lines --help gives for the run mode.
    static QString HelpText();

    /// Runs the request: the program's input from `in`, its output to `out`, the messages to
    /// `errors`; the files are read by `loader`. Returns the exit code.
    static int Run(const Request& request, QTextStream& in, QTextStream& out, QTextStream& errors,
                   const lang::RoutineLibrary::Loader& loader);
    /// The whole mode from the arguments on, with standard input and output.
    static int Main(const QStringList& arguments);
};

}  // namespace kp
