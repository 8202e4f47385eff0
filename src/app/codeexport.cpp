/*
 * Exports diagram files as program source or LaTeX from the command line. Main turns the arguments
 * into a request with Parse and passes it to Run, which picks the main diagrams and calls
 * ExportOne for each. That function loads the files into a routine library, checks them, generates
 * the code and saves it. Errors travel as texts, an empty one meaning success, and Run makes the
 * exit code of them. Wanted is a separate, shorter look at the same arguments that only tells
 * whether they ask for such an export.
 */
#include "app/codeexport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "app/converter.h"
#include "codegen/codegenerator.h"
#include "codegen/languagehelpers.h"
#include "documents/detacheddiagram.h"
#include "documents/widgets/colorsdialog.h"
#include "elements/diagramtexsizes.h"
#include "elements/elementnodes.h"
#include "language/checker.h"
#include "language/routinelibrary.h"
#include "platform/postqueue.h"

namespace kp {

using codegen::CodeLanguage;

namespace {

const QString kExport = QStringLiteral("--export");
const QString kExportDir = QStringLiteral("--export-dir");
const QString kFormat = QStringLiteral("--format");
const QString kSkeleton = QStringLiteral("--skeleton");
const QString kTexFragment = QStringLiteral("--tex-fragment");

/// "--option value" or "--option=value".
std::optional<QString> ValueOf(const QStringList& arguments, const QString& option) {
    // The first match counts. Comparing with the "=" included keeps --export from matching
    // "--export-dir=x". An option that stands last without a value is treated as absent.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == option && i + 1 < arguments.size()) return arguments[i + 1];
        if (arguments[i].startsWith(option + QLatin1Char('=')))
            return arguments[i].mid(option.size() + 1);
    }
    return std::nullopt;
}

/// Exports `main` with the other inputs as its routines; the message, empty on success.
QString ExportOne(const CodeExport::Request& request, const QString& main, const QString& output) {
    lang::RoutineLibrary library(&lang::RoutineLibrary::ReadFile);
    // The main diagram goes first and is left out of the rest, so it is not added twice. With
    // --export-dir each input takes this place in turn: for a.stg and b.stg the second export
    // loads b.stg, then a.stg.
    QStringList files{main};
    for (const QString& f : request.inputs)
        if (f != main) files << f;
    for (const QString& file : files) {
        QString why;
        auto tree = lang::RoutineLibrary::ReadFile(file, why);
        // One unreadable file, even a routine, ends this export before anything is written.
        if (!tree) return file + QStringLiteral(": ") + why;
        library.Add(std::move(tree), file);
    }
    library.LoadCalled();
    // Plain pointers into trees the library owns, so the library has to outlive the code
    // generation. They are collected after LoadCalled, so that routines it adds are among them.
    std::vector<const DiagramTree*> diagrams;
    for (const auto& r : library.Routines()) diagrams.push_back(r->tree.get());
    // The check of every diagram the program reaches: its findings refuse the export.
    if (!request.skeleton && request.language != CodeLanguage::Latex) {
        // Gathers the findings of all routines before refusing, so the user sees the whole list at
        // once, each with its file name.
        QStringList findings;
        for (const auto& r : library.Routines())
            for (const lang::Finding& f : lang::Checker::Check(library, *r))
                findings << QFileInfo(r->fileName).fileName() + QStringLiteral(", ") + f.Text();
        if (!findings.isEmpty())
            return QStringLiteral("Nicht exportiert, die Prüfung meldet:\n  ") +
                   findings.join(QStringLiteral("\n  "));
    }
    codegen::CodeRequest code;
    code.language = request.language;
    code.skeleton = request.skeleton;
    code.texFragment = request.texFragment;
    // The name comes from the output file, not from the diagram: PLAN.py gives PLAN as the base.
    code.programName = codegen::ProgramName(request.language, QFileInfo(output).completeBaseName());
    // LaTeX draws the diagram at the sizes the window lays it out with: the file is read and
    // laid out as opening it does.
    std::optional<DetachedDiagram> laidOut;
    // Declared outside the block because diagrams may point to it until the code is generated.
    DiagramTree texTree;
    if (request.language == CodeLanguage::Latex) {
        laidOut.emplace(TColorsDlg::BuiltInDefaults());
        const QString error = laidOut->Read(main);
        if (!error.isEmpty()) return main + QStringLiteral(": ") + error;
        if (laidOut->Root()) {
            ElementNodes::Origins origins;
            texTree = ElementNodes::Tree(*laidOut->Root(), &origins);
            code.texSizes = DiagramTexSizes::Of(*laidOut->Root(), origins);
            // Replaces the whole list: LaTeX gets just the main diagram, without its routines.
            diagrams = {&texTree};
        }
    }
    const codegen::CodeResult result = codegen::GenerateCode(diagrams, code);
    // The laid-out diagram goes first, so the flush also covers anything its destruction posts.
    // Both steps stand before the test of the result and so run for a refused generation too.
    laidOut.reset();
    FlushPostQueue();
    if (!result.ok) {
        QStringList findings;
        for (const auto& f : result.findings) findings << f.Describe();
        return QStringLiteral("Nicht exportiert:\n  ") + findings.join(QStringLiteral("\n  "));
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing output as it was.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(result.code.toUtf8()) < 0 || !file.commit())
        return QStringLiteral("%1 lässt sich nicht schreiben: %2").arg(output, file.errorString());
    return QString();
}

}  // namespace

bool CodeExport::Wanted(const QStringList& arguments) {
    // When --export is given, its file extension alone decides and --export-dir is not looked at.
    // The folder form needs a known --format as well.
    if (const auto out = ValueOf(arguments, kExport))
        return codegen::LanguageOfFile(*out).has_value();
    if (ValueOf(arguments, kExportDir))
        if (const auto format = ValueOf(arguments, kFormat))
            return codegen::LanguageOfFormat(*format).has_value();
    return false;
}

std::optional<CodeExport::Request> CodeExport::Parse(const QStringList& arguments, QString& error) {
    Request r;
    std::optional<CodeLanguage> format;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        QString value;
        bool hasValue = false;
        if (a.startsWith(QStringLiteral("--")) && a.contains(QLatin1Char('='))) {
            // The value is taken before the name is cut off. It runs from the first "=" to the
            // end, so "--export=a=b.py" yields "a=b.py".
            value = a.section(QLatin1Char('='), 1);
            a = a.section(QLatin1Char('='), 0, 0);
            hasValue = true;
        }
        auto next = [&]() -> std::optional<QString> {
            if (hasValue) return value;
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 erwartet einen Wert").arg(a);
                return std::nullopt;
            }
            // Moves the index of the outer loop on, so the value is not read again as an argument
            // of its own.
            return arguments[++i];
        };
        if (a == kExport || a == kExportDir || a == kFormat) {
            const auto v = next();
            if (!v) return std::nullopt;
            // An option given twice keeps its last value.
            if (a == kExport) r.output = *v;
            if (a == kExportDir) r.directory = *v;
            if (a == kFormat) {
                format = codegen::LanguageOfFormat(*v);
                if (!format) {
                    error = QStringLiteral("Unbekanntes Format \"%1\"").arg(*v);
                    return std::nullopt;
                }
            }
        } else if (a == kSkeleton && !hasValue) {
            // A switch takes no value: "--skeleton=1" falls through to the unknown options and is
            // refused.
            r.skeleton = true;
        } else if (a == kTexFragment && !hasValue) {
            r.texFragment = true;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            error = QStringLiteral("Unbekannte Option %1").arg(arguments[i]);
            return std::nullopt;
        } else {
            // A single "-" also lands here, as a file name.
            r.inputs << arguments[i];
        }
    }
    // Equal means both are missing or both are given, and either is refused. An empty value, as in
    // "--export=", counts as missing.
    if (r.output.isEmpty() == r.directory.isEmpty()) {
        error = QStringLiteral("Entweder --export DATEI oder --export-dir ORDNER angeben");
        return std::nullopt;
    }
    if (r.inputs.isEmpty()) {
        error = QStringLiteral("Keine Struktogramm-Datei angegeben");
        return std::nullopt;
    }
    // An explicit --format wins; the file extension is asked only without one.
    if (!r.output.isEmpty() && !format) format = codegen::LanguageOfFile(r.output);
    if (!format) {
        error = QStringLiteral("--export-dir braucht --format");
        return std::nullopt;
    }
    r.language = *format;
    // Can be tested only now, since the language may have come from the file extension.
    if (r.texFragment && r.language != CodeLanguage::Latex) {
        error = QStringLiteral("--tex-fragment gilt nur für LaTeX");
        return std::nullopt;
    }
    return r;
}

QString CodeExport::HelpText() {
    // Nothing ties this text to the option names above or to the known formats; a change there has
    // to be repeated here.
    return QStringLiteral(
        "Mit --export PROGRAMM.py|java|c|cpp|cs|pas|js schreibt er das Struktogramm als Programm,\n"
        "mit --export PLAN.tex als LaTeX-Dokument (Paket struktex). Die erste Datei ist das\n"
        "Hauptprogramm, die übrigen (und <name>.stg neben ihm) sind Unterprogramme, wie bei "
        "--run.\n"
        "Ein Struktogramm, bei dem die Prüfung etwas meldet, wird nicht exportiert.\n"
        "\n"
        "  --export-dir ORDNER --format F   je Struktogramm ein Programm in ORDNER; F ist python,\n"
        "                        java, c, cpp, csharp, pascal, javascript oder latex\n"
        "  --skeleton            nur Gerüst: jeder Text als Kommentar an seiner Stelle, Prosa\n"
        "                        tut nichts, Bedingungen in Worten sind falsch\n"
        "  --tex-fragment        LaTeX nur die Umgebung struktogramm, für \\input\n");
}

int CodeExport::Run(const Request& request, QTextStream& errors) {
    if (!request.directory.isEmpty()) QDir().mkpath(request.directory);
    int code = Converter::Success;
    // With --export the first input is the only main program; the others still reach ExportOne
    // through the request, as its routines.
    const QStringList mains =
        request.output.isEmpty() ? request.inputs : QStringList{request.inputs.front()};
    for (const QString& main : mains) {
        const QString output =
            request.output.isEmpty()
                ? QDir(request.directory)
                      .filePath(QFileInfo(main).completeBaseName() + QLatin1Char('.') +
                                codegen::Extension(request.language))
                : request.output;
        const QString message = ExportOne(request, main, output);
        if (message.isEmpty()) continue;
        errors << main << QStringLiteral(": ") << message << Qt::endl;
        // A failure does not stop the loop: the remaining diagrams are still exported, and one
        // failed file is enough for this exit code.
        code = Converter::FileFailed;
    }
    return code;
}

int CodeExport::Main(const QStringList& arguments, QTextStream& errors) {
    QString error;
    const std::optional<Request> request = Parse(arguments, error);
    if (!request) {
        errors << QStringLiteral("kastenplaner: ") << error << Qt::endl
               << QStringLiteral("Mehr mit: kastenplaner --help") << Qt::endl;
        // Returned before Run is called, so a wrong command line creates neither folder nor file.
        return Converter::UsageError;
    }
    return Run(*request, errors);
}

}  // namespace kp
