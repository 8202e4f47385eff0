/*
 * Carries out a diagram as a program on the command line's streams. Main opens the streams and has
 * Parse turn the arguments into a Request; Run reads the named files into a routine library, lets
 * the library fetch the routines they call, and hands the first file to the interpreter.
 * StreamHost links the interpreter to the text streams. Reading has to be finished before the
 * interpreter starts, and the output is flushed before a runtime error is reported.
 */
#include "app/runmode.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "app/converter.h"
#include "documents/documentwindow.h"
#include "elements/elementnodes.h"
#include "language/interpreter.h"

namespace kp {

namespace {

const QString kRun = QStringLiteral("--run");
const QString kMaxSteps = QStringLiteral("--max-steps");

/// The program's input and output on the streams of the command line.
class StreamHost final : public lang::RunHost {
public:
    StreamHost(QTextStream& in, QTextStream& out) : in_(in), out_(out) {}
    // The end of the input gives nullopt, an empty line an empty string, so the interpreter can
    // tell the two apart.
    std::optional<QString> ReadLine(const QString&) override {
        // Whoever types the answer sees the output asked for first.
        out_.flush();
        QString line;
        if (!in_.readLineInto(&line)) return std::nullopt;
        return line;
    }
    // The text may stay in the stream's buffer until the next ReadLine or the flush at the end of
    // Run.
    void Write(const QString& text) override { out_ << text; }

private:
    QTextStream& in_;
    QTextStream& out_;
};

/// Reads a diagram file as opening it in the window does.
std::shared_ptr<const DiagramTree> LoadDiagramTree(const QString& file, QString& error) {
    if (!QFileInfo(file).isFile()) {
        error = QStringLiteral("Die Datei gibt es nicht.");
        return nullptr;
    }
    // The callback's return value is taken by the message, where an empty string stands for
    // success, so the tree leaves through this captured variable. It is built inside the callback,
    // while the document is at hand.
    std::shared_ptr<DiagramTree> tree;
    const QString message = Converter::WithDocument(file, [&](TMDIChild& document) {
        tree = std::make_shared<DiagramTree>(ElementNodes::Tree(*document.Root()));
        return QString();
    });
    if (!message.isEmpty()) {
        error = message;
        return nullptr;
    }
    return tree;
}

}  // namespace

bool RunMode::Wanted(const QStringList& arguments) {
    return arguments.contains(kRun);
}

std::optional<RunMode::Request> RunMode::Parse(const QStringList& arguments, QString& error) {
    Request r;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        QString value;
        bool hasValue = false;
        // `--max-steps=500` becomes the option `--max-steps` and the value `500`. The cut is at
        // the first equals sign, so a later one stays in the value and makes the number check
        // fail.
        if (a.startsWith(QStringLiteral("--")) && a.contains(QLatin1Char('='))) {
            value = a.section(QLatin1Char('='), 1);
            a = a.section(QLatin1Char('='), 0, 0);
            hasValue = true;
        }
        // `--run` may stand anywhere among the arguments. With a value, as in `--run=x`, it falls
        // through to the unknown options.
        if (a == kRun && !hasValue) continue;
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            r.help = true;
        } else if (a == kMaxSteps) {
            if (!hasValue) {
                if (i + 1 >= arguments.size()) {
                    error = QStringLiteral("%1 erwartet einen Wert").arg(kMaxSteps);
                    return std::nullopt;
                }
                // Moving i on keeps the value from being read again as a file in the next round.
                value = arguments[++i];
            }
            bool ok = false;
            r.maxSteps = value.toLongLong(&ok);
            // In a Request 0 means no limit, so a 0 typed by the user is refused instead of
            // silently lifting the limit.
            if (!ok || r.maxSteps <= 0) {
                error = QStringLiteral("--max-steps erwartet eine ganze Zahl größer als 0");
                return std::nullopt;
            }
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            error = QStringLiteral("Unbekannte Option %1 (bei --run)").arg(arguments[i]);
            return std::nullopt;
        } else {
            r.files << arguments[i];
        }
    }
    // Help comes before the check for files, so `--run --help` needs no diagram. A bad option has
    // already ended the loop with an error, even beside `--help`.
    if (r.help) return r;
    if (r.files.isEmpty()) {
        error = QStringLiteral("--run braucht ein Struktogramm, das Hauptprogramm");
        return std::nullopt;
    }
    return r;
}

QString RunMode::HelpText() {
    return QStringLiteral(
        "Mit --run führt er ein Struktogramm als Programm aus, ohne Fenster: Eingabe liest\n"
        "Zeilen von der Standardeingabe, Ausgabe schreibt auf die Standardausgabe (UTF-8).\n"
        "Die erste Datei ist das Hauptprogramm, die übrigen sind Unterprogramme; ein\n"
        "Unterprogramm wird auch als <name>.stg im Ordner des rufenden Struktogramms gefunden.\n"
        "Exit-Code 0, wenn das Programm endet, 1 bei einem Laufzeitfehler (die Meldung nennt\n"
        "das Element und seinen Text), 2 bei falschen Optionen.\n"
        "\n"
        "  --run HAUPT.stg [UNTERPROGRAMM.stg ...]   führt HAUPT.stg aus\n"
        "  --max-steps N         hält nach N Elementen an (Exit-Code 1)\n");
}

int RunMode::Run(const Request& request, QTextStream& in, QTextStream& out, QTextStream& errors,
                 const lang::RoutineLibrary::Loader& loader) {
    lang::RoutineLibrary library(loader);
    for (const QString& file : request.files) {
        QString why;
        auto tree = loader(file, why);
        if (!tree) {
            errors << file << QStringLiteral(": ") << why << Qt::endl;
            return Failed;
        }
        library.Add(std::move(tree), file);
    }
    // Files are read here, before the run, on this thread.
    library.LoadCalled();
    StreamHost host(in, out);
    lang::RunLimits limits;
    limits.maxSteps = request.maxSteps;
    lang::Interpreter interpreter(library, host, limits);
    lang::RunOutcome outcome;
    // Relies on the library keeping the order of the Add calls, and on at least one file: Parse
    // refuses an empty list unless help is asked for, and then Main returns before calling Run.
    const lang::RoutineLibrary::Routine& main = *library.Routines().front();
    // The outcome is filled through the reference and read right below, so RunWithDeepStack must
    // not return before the callback is done.
    lang::Interpreter::RunWithDeepStack([&] { outcome = interpreter.Run(main); });
    out.flush();
    if (outcome.Ended()) return Success;
    QString report = outcome.Report();
    if (outcome.status == lang::RunOutcome::Status::StepLimit)
        report += QStringLiteral(" (--max-steps %1)").arg(request.maxSteps);
    errors << report << Qt::endl;
    return Failed;
}

int RunMode::Main(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream errors(stderr);
    QTextStream in(stdin);
    out.setEncoding(QStringConverter::Utf8);
    errors.setEncoding(QStringConverter::Utf8);
    in.setEncoding(QStringConverter::Utf8);
    QString error;
    const std::optional<Request> request = Parse(arguments, error);
    if (!request) {
        errors << QStringLiteral("kastenplaner: ") << error << Qt::endl
               << QStringLiteral("Mehr mit: kastenplaner --help") << Qt::endl;
        return UsageError;
    }
    if (request->help) {
        out << Converter::HelpText();
        out.flush();
        return Success;
    }
    return Run(*request, in, out, errors, LoadDiagramTree);
}

}  // namespace kp
