/*
 * Turns program source files into diagram files from the command line. Wanted decides whether the
 * arguments belong to this import; Main then has ParseArguments check them as a whole before a
 * source is opened. Each source is read, translated by ImportCode and written by WriteDiagram,
 * either to the one output file or to one file per diagram in a folder. A source that fails is
 * reported and the next one still gets its turn, with the failure kept in the exit code.
 */
#include "app/sourceimport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "codeimport/codeimporter.h"
#include "codeimport/diagramwidth.h"
#include "core/diagramcodec.h"

namespace kp {

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// After ParseArguments succeeds, exactly one of output and directory is set and there is at least
// one source; with output there is exactly one.
struct Request {
    QString output;
    QString directory;
    QString format;
    QStringList sources;
};

bool ParseArguments(const QStringList& arguments, Request& r, QString& error) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        QString value;
        bool hasValue = false;
        // `--export=a=b.stg` gives the option `--export` and the value `a=b.stg`, since the cut is
        // at the first equals sign.
        if (a.startsWith(QStringLiteral("--")) && a.contains(u'=')) {
            value = a.section(u'=', 1);
            a = a.section(u'=', 0, 0);
            hasValue = true;
        }
        // Fetches the option's value: the part behind the equals sign if there was one, otherwise
        // the following argument. In the second case i moves on, so the loop does not take the
        // value for a source.
        auto next = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 erwartet einen Wert").arg(a);
                return false;
            }
            value = arguments[++i];
            return true;
        };
        if (a == u"--export") {
            if (!next()) return false;
            r.output = value;
        } else if (a == u"--export-dir") {
            if (!next()) return false;
            r.directory = value;
        } else if (a == u"--format") {
            if (!next()) return false;
            // Lower case here lets `--format STG` pass the plain comparison with `stg` below.
            r.format = value.toLower();
        } else if (a.startsWith(u'-') && a.size() > 1) {
            error = QStringLiteral("Unbekannte Option %1").arg(a);
            return false;
        } else {
            r.sources << a;
        }
    }
    // The two sides are equal when both targets are given or both are missing, and either is an
    // error. An empty value, as in `--export=`, counts as missing.
    if (r.output.isEmpty() == r.directory.isEmpty()) {
        error = QStringLiteral(
            "Entweder --export DATEI.stg oder --export-dir ORDNER --format stg angeben");
        return false;
    }
    if (!r.directory.isEmpty() && r.format != u"stg") {
        error = QStringLiteral("--export-dir braucht --format stg");
        return false;
    }
    if (r.sources.isEmpty()) {
        error = QStringLiteral("Keine Quelldatei angegeben");
        return false;
    }
    if (!r.output.isEmpty() && r.sources.size() > 1) {
        error = QStringLiteral("--export schreibt eine Datei; für mehrere --export-dir angeben");
        return false;
    }
    // The languages are checked for the whole list before Main reads a file, so one unknown
    // extension stops the run with nothing written. Main relies on this when it asks for the
    // language again.
    for (const QString& s : r.sources) {
        SourceLanguage language;
        if (!LanguageForFile(s, &language)) {
            error =
                QStringLiteral("%1: unbekannte Sprache (Endungen: .py, .java, .c, .cpp, .cs, .js)")
                    .arg(s);
            return false;
        }
    }
    return true;
}

// Returns an empty string on success, otherwise the message for the user.
QString WriteDiagram(const QString& fileName, const DiagramTree& tree) {
    DiagramDocument document;
    // The document holds a tree of its own, and the caller's is const, so it gets a clone.
    document.tree = tree.Clone();
    // A window a user would open: placed in the document area, large enough to work in.
    document.record.window = {20, 20, 640, 480};
    // The diagram as wide as its texts want (the height follows from the layout).
    document.record.panel = {0, 0, SuggestedWidth(tree), 0};
    // QSaveFile writes beside the target and puts the result in its place only at commit. If
    // opening, encoding or committing fails, a file already there keeps its old content.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !DiagramCodec::Write(file, document) || !file.commit())
        return QStringLiteral("Kann %1 nicht schreiben").arg(QDir::toNativeSeparators(fileName));
    return QString();
}

}  // namespace

bool SourceImport::Wanted(const QStringList& arguments) {
    bool toDiagrams = false;
    bool fromSource = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Empty behind the last argument, so a trailing `--export` or `--format` matches nothing
        // below.
        const QString next = i + 1 < arguments.size() ? arguments[i + 1] : QString();
        if ((a == u"--export" && next.endsWith(QStringLiteral(".stg"), Qt::CaseInsensitive)) ||
            (a.startsWith(QStringLiteral("--export=")) &&
             a.endsWith(QStringLiteral(".stg"), Qt::CaseInsensitive)) ||
            (a == u"--format" && next.compare(QStringLiteral("stg"), Qt::CaseInsensitive) == 0) ||
            a.compare(QStringLiteral("--format=stg"), Qt::CaseInsensitive) == 0)
            toDiagrams = true;
        // Diagrams out of other inputs (an .nsd file) are the converter's.
        SourceLanguage language;
        if (!a.startsWith(u'-') && LanguageForFile(a, &language)) fromSource = true;
    }
    // The two signs may come in any order: in `--export summe.stg summe.py` the first two
    // arguments set toDiagrams and the last sets fromSource.
    return toDiagrams && fromSource;
}

int SourceImport::Main(const QStringList& arguments, QTextStream& errors) {
    Request request;
    QString error;
    if (!ParseArguments(arguments, request, error)) {
        errors << QStringLiteral("kastenplaner: ") << error << Qt::endl
               << QStringLiteral("Mehr mit: kastenplaner --help") << Qt::endl;
        return kUsage;
    }
    // Creates missing parent folders too and accepts a folder that exists. The result is not
    // looked at here; without the folder, WriteDiagram reports each file it cannot write.
    if (!request.directory.isEmpty()) QDir().mkpath(request.directory);
    // Once set to kFailed it stays so, even if later sources succeed.
    int code = 0;
    for (const QString& source : request.sources) {
        SourceLanguage language;
        LanguageForFile(source, &language);
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            errors << source << QStringLiteral(": kann die Datei nicht öffnen") << Qt::endl;
            code = kFailed;
            continue;
        }
        // Only the last extension is dropped: `summe.py` gives `summe`, `a.b.py` gives `a.b`.
        const QString mainName = QFileInfo(source).completeBaseName();
        const ImportResult result = ImportCode(file.readAll(), language, mainName);
        if (result.error) {
            errors << source << QStringLiteral(": ") << result.error->ToString() << Qt::endl;
            code = kFailed;
            continue;
        }
        // Warnings leave the exit code as it is, and the diagrams are still written.
        for (const ImportMessage& w : result.warnings)
            errors << source << QStringLiteral(": ") << w.ToString() << Qt::endl;
        if (result.diagrams.empty()) {
            errors << source << QStringLiteral(": enthält weder Hauptprogramm noch Routine")
                   << Qt::endl;
            code = kFailed;
            continue;
        }
        if (!request.output.isEmpty()) {
            // With a single output file nothing is written for such a source, rather than an
            // arbitrary one of its diagrams.
            if (result.diagrams.size() > 1) {
                errors << source
                       << QStringLiteral(
                              ": enthält %1 Diagramme; --export-dir ORDNER --format stg schreibt "
                              "je Routine eine Datei")
                              .arg(result.diagrams.size())
                       << Qt::endl;
                code = kFailed;
                continue;
            }
            const QString message = WriteDiagram(request.output, result.diagrams.front().diagram);
            if (!message.isEmpty()) {
                errors << source << QStringLiteral(": ") << message << Qt::endl;
                code = kFailed;
            }
            continue;
        }
        // A diagram that cannot be written does not keep the remaining ones of the same source
        // from being tried.
        for (const ImportedDiagram& d : result.diagrams) {
            const QString message = WriteDiagram(
                QDir(request.directory).filePath(d.name + QStringLiteral(".stg")), d.diagram);
            if (!message.isEmpty()) {
                errors << source << QStringLiteral(": ") << message << Qt::endl;
                code = kFailed;
            }
        }
    }
    return code;
}

QString SourceImport::HelpText() {
    return QStringLiteral(
        "\n"
        "Struktogramme aus Programmcode (Python, Java, C, C++, C#, JavaScript; die\n"
        "Endung der Quelldatei wählt die Sprache):\n"
        "  kastenplaner --export AUSGABE.stg QUELLE\n"
        "                        eine Quelle mit einer Routine oder nur Hauptprogramm\n"
        "  kastenplaner --export-dir ORDNER --format stg QUELLE ...\n"
        "                        je Routine ein Struktogramm <Routine>.stg, das\n"
        "                        Hauptprogramm nach der Quelle benannt (summe.py: summe.stg)\n"
        "  Was keine Entsprechung hat, steht als Text im Struktogramm und wird mit seiner\n"
        "  Zeile auf der Fehlerausgabe gemeldet; ein Syntaxfehler schreibt keine Datei\n"
        "  (Exit-Code 1).\n"
        "\n"
        "Beispiel:\n"
        "  kastenplaner --export-dir diagramme --format stg summe.py\n");
}

}  // namespace kp
