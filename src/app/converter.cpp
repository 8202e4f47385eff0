/*
 * Turns diagram files into pictures or into the other diagram format from the command line,
 * without showing a window. Main first offers the arguments to the source import and the code
 * export and gives what is left to Parse, which returns a complete Request or an error text. Run
 * then takes the inputs in order, asks OutputFor for each name, and sends the file either to
 * DiagramConversion or to Convert. Messages travel as strings in which empty means success, and
 * one failed file turns the exit code of the whole run to FileFailed while the rest still go
 * through.
 */
#include "app/converter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include "app/codeexport.h"
#include "app/runmode.h"
#include "app/sourceimport.h"
#include "core/filestamp.h"
#include "documents/detacheddiagram.h"
#include "documents/widgets/colorsdialog.h"
#include "platform/postqueue.h"
#include "shell/mainwindow.h"
#include "shell/profilefile.h"

namespace kp {

namespace {

const QString kExport = QStringLiteral("--export");
const QString kExportDir = QStringLiteral("--export-dir");
const QString kFormat = QStringLiteral("--format");
const QString kScale = QStringLiteral("--scale");
const QString kOnePage = QStringLiteral("--one-page");
const QString kTransparent = QStringLiteral("--transparent");
const QString kHelp = QStringLiteral("--help");

/// The user name the settings file keeps, for the footer of printed pages.
QString StoredUserName() {
    // Without a settings directory there is no file to look into, so the name stays empty; a
    // missing entry is covered by the empty default below.
    const QString directory = TMainForm::UserSettingsDirectory();
    if (directory.isEmpty()) return QString();
    const ProfileFile file(directory, QStringLiteral("VODO.INI"));
    return file.ReadString(QStringLiteral("BenutzerInfo"), QStringLiteral("Benutzer"), QString());
}

}  // namespace

// Decides on names alone, so no application object is needed yet. `--platform=offscreen` is cut to
// `platform`, found in the list and left to the editor; a misspelt `--scael=200` is not in it and
// comes here, where Parse names it. Options with a single dash, `-h` aside, do not count.
bool Converter::Wanted(const QStringList& arguments) {
    // Qt's own options, which the editor takes (with one dash or two).
    static const QStringList qtOptions{
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
        QStringLiteral("display"),         QStringLiteral("geometry"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),    QStringLiteral("reverse"),
        QStringLiteral("session"),         QStringLiteral("style"),
        QStringLiteral("stylesheet"),      QStringLiteral("widgetcount")};
    for (const QString& a : arguments) {
        if (a == QStringLiteral("-h")) return true;
        // Any other option with two dashes is the converter's (or a wrong one, which it
        // reports without needing a display).
        const QString name = a.section(QLatin1Char('='), 0, 0);
        // The list holds bare names, so the dashes are cut off before the lookup. A lone `--` has
        // no name and is passed over.
        if (name.startsWith(QStringLiteral("--")) && name.size() > 2 &&
            !qtOptions.contains(name.mid(2)))
            return true;
    }
    return false;
}

// Works in two stages. The loop takes the options in any order and checks what each can tell by
// itself; the checks after it weigh them against each other, as `--scale` may stand before the
// `--format` it depends on. `error` must come in empty, because the part for diagram files tests
// it to see whether one of its own checks has failed. Of a repeated option the last value counts,
// while inputs add up.
std::optional<Converter::Request> Converter::Parse(const QStringList& arguments, QString& error) {
    Request r;
    std::optional<PictureFormat> format;
    bool scaleGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        QString value;
        bool hasValue = false;
        // "--option=value" as well as "--option value".
        if (a.startsWith(QStringLiteral("--")) && a.contains(QLatin1Char('='))) {
            // Takes everything after the first equals sign, so a value may hold more of them:
            // `--export=a=b.pdf` gives `a=b.pdf`. The value must be cut out before `a` is
            // shortened to the option's name.
            value = a.section(QLatin1Char('='), 1);
            a = a.section(QLatin1Char('='), 0, 0);
            hasValue = true;
        }
        // Moves the loop's own index on, so that the value is not read again as an input. The
        // following argument is taken as it stands, even if it starts with a dash. An attached
        // empty value is accepted here: `--export=` gives an empty name, which the check after the
        // loop treats like an option that was not given.
        auto next = [&](const QString& option) -> std::optional<QString> {
            if (hasValue) return value;
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 erwartet einen Wert").arg(option);
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (a == kHelp || a == QStringLiteral("-h")) {
            r.help = true;
        } else if (a == kExport) {
            const auto v = next(a);
            if (!v) return std::nullopt;
            r.output = *v;
        } else if (a == kExportDir) {
            const auto v = next(a);
            if (!v) return std::nullopt;
            r.directory = *v;
        } else if (a == kFormat) {
            const auto v = next(a);
            if (!v) return std::nullopt;
            r.diagramFormat = DiagramConversion::FormatOfValue(*v);
            // The lookup for pictures works on file names, so the value is dressed up as one:
            // `png` becomes `x.png`. Both lookups are assigned anew for each `--format`, so a
            // later one leaves nothing of an earlier one behind.
            format = FormatOfName(QStringLiteral("x.") + *v);
            if (!format && !r.diagramFormat) {
                error =
                    QStringLiteral("Unbekanntes Format \"%1\" (pdf, svg, png oder wmf)").arg(*v);
                return std::nullopt;
            }
        } else if (a == kScale) {
            const auto v = next(a);
            if (!v) return std::nullopt;
            bool ok = false;
            // A percent sign is dropped first, so `200%` and `200` mean the same; `150` and `abc`
            // are both refused below.
            const int percent = QString(*v).remove(QLatin1Char('%')).toInt(&ok);
            if (!ok || (percent != 100 && percent != 200 && percent != 300)) {
                error = QStringLiteral("--scale erwartet 100, 200 oder 300");
                return std::nullopt;
            }
            r.choice.percent = percent;
            // Kept apart from the number, since an explicit `--scale 100` must also be refused for
            // formats other than PNG.
            scaleGiven = true;
        } else if (a == kOnePage && !hasValue) {
            // Reached only without an attached value: `--one-page=1` falls through to the unknown
            // options, and so does `--transparent=1`.
            r.choice.onePage = true;
        } else if (a == kTransparent && !hasValue) {
            r.choice.transparent = true;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // Quotes the argument as typed, because `a` may already have lost its value. A single
            // `-` does not get here and counts as an input.
            error = QStringLiteral("Unbekannte Option %1").arg(arguments[i]);
            return std::nullopt;
        } else {
            r.inputs << arguments[i];
        }
    }
    // Help needs neither inputs nor an output, so it leaves before those checks. A wrong option
    // anywhere on the line has already ended the loop with its error.
    if (r.help) return r;
    // The two sides are equal when both options are missing or both are given; exactly one of them
    // must be there.
    if (r.output.isEmpty() == r.directory.isEmpty()) {
        error = QStringLiteral("Entweder --export DATEI oder --export-dir ORDNER angeben");
        return std::nullopt;
    }
    if (r.inputs.isEmpty()) {
        error = QStringLiteral("Keine Struktogramm-Datei angegeben");
        return std::nullopt;
    }
    if (!r.output.isEmpty()) {
        if (r.inputs.size() > 1) {
            error =
                QStringLiteral("--export schreibt eine Datei; für mehrere --export-dir angeben");
            return std::nullopt;
        }
        // An explicit `--format` beats the ending: `--export bild.pdf --format png` writes a PNG
        // under that name. Otherwise the ending is tried as a diagram file first and as a picture
        // second.
        const std::optional<PictureFormat> named = FormatOfName(r.output);
        if (!format && !r.diagramFormat)
            r.diagramFormat = DiagramConversion::FormatOfName(r.output);
        if (!format && !r.diagramFormat) format = named;
        if (!format && !r.diagramFormat) {
            error = QStringLiteral("Das Format von %1 ist unbekannt (.pdf, .svg, .png oder .wmf)")
                        .arg(r.output);
            return std::nullopt;
        }
    }
    // The picture options are refused here rather than ignored. Each check overwrites the text of
    // the one before, so with several such options the last message is the one reported.
    if (r.diagramFormat) {
        // A diagram file has no picture options.
        if (scaleGiven) error = QStringLiteral("--scale gilt nur für PNG");
        if (r.choice.transparent) error = QStringLiteral("--transparent gilt nur für PNG");
        if (r.choice.onePage) error = QStringLiteral("--one-page gilt nur für PDF");
        if (!error.isEmpty()) return std::nullopt;
        return r;
    }
    // Only `--export-dir` can get here without a format, as the branch for `--export` has either
    // settled one or returned.
    if (!format) {
        error = QStringLiteral("--export-dir braucht --format pdf, svg, png oder wmf");
        return std::nullopt;
    }
    // From here on the target is a picture, and the remaining checks hold each option against the
    // one format it applies to.
    r.choice.format = *format;
    if (scaleGiven && *format != PictureFormat::Png) {
        error = QStringLiteral("--scale gilt nur für PNG");
        return std::nullopt;
    }
    if (r.choice.onePage && *format != PictureFormat::Pdf) {
        error = QStringLiteral("--one-page gilt nur für PDF");
        return std::nullopt;
    }
    if (r.choice.transparent && *format != PictureFormat::Png) {
        error = QStringLiteral("--transparent gilt nur für PNG");
        return std::nullopt;
    }
    return r;
}

QString Converter::HelpText() {
    const QString options = QStringLiteral(
        "Aufruf: kastenplaner [DATEI.stg ...]\n"
        "        kastenplaner --export AUSGABE.pdf|svg|png|wmf [OPTIONEN] DATEI.stg\n"
        "        kastenplaner --export-dir ORDNER --format pdf|svg|png|wmf [OPTIONEN] "
        "DATEI.stg ...\n"
        "        kastenplaner --run HAUPT.stg [UNTERPROGRAMM.stg ...] [--max-steps N]\n"
        "        kastenplaner --export PROGRAMM.py|java|c|cpp|cs|pas|js|tex HAUPT.stg "
        "[UNTERPROGRAMM.stg ...]\n"
        "\n"
        "Ohne Optionen öffnet der Kastenplaner die genannten Struktogramme im Editor.\n"
        "\n"
        "Mit --export oder --export-dir wandelt er Struktogramme ohne Fenster in Bilder um\n"
        "(ohne Bildschirm: die Qt-Plattform \"offscreen\" wird gewählt, wenn keine gesetzt "
        "ist).\n"
        "Er schreibt nichts, wenn alles gelingt; für jede Datei, die misslingt, meldet er\n"
        "den Fehler auf der Fehlerausgabe, macht mit den übrigen weiter und endet mit\n"
        "Exit-Code 1 (2 bei falschen Optionen).\n"
        "\n"
        "  --export DATEI        schreibt das Bild in DATEI; die Endung wählt das Format\n"
        "  --export-dir ORDNER   schreibt je Struktogramm ein Bild gleichen Namens in ORDNER\n"
        "                        (von Struktogrammen gleichen Namens nur das erste)\n"
        "  --format FORMAT       pdf, svg, png oder wmf (für --export-dir nötig)\n"
        "  --scale PROZENT       PNG in 100, 200 oder 300 % der Bildschirmgröße (100)\n"
        "  --transparent         PNG mit durchsichtigem statt weißem Hintergrund\n"
        "  --one-page            PDF als eine Seite in der Größe des Struktogramms statt\n"
        "                        auf Druckseiten (A4) mit Kopf- und Fußzeile\n"
        "  --help                zeigt diese Hilfe\n"
        "\n"
        "Mit der Endung .nsd schreibt --export das Struktogramm als NSD-Datei (das XML-Format\n"
        "anderer Struktogramm-Editoren), mit .stg als Kastenplaner-Datei; so werden NSD-Dateien\n"
        "umgewandelt (--format stg oder nsd für --export-dir). Was dabei angepasst wird\n"
        "(Sprünge, parallele Zweige, Kommentare, ...), steht als Warnung auf der Fehlerausgabe.\n"
        "\n");
    const QString examples = QStringLiteral(
        "\n"
        "Beispiele:\n"
        "  kastenplaner --export sortieren.pdf sortieren.stg\n"
        "  kastenplaner --export-dir bilder --format svg *.stg\n"
        "  kastenplaner --export sortieren.nsd sortieren.stg\n"
        "  kastenplaner --export-dir plaene --format stg *.nsd\n"
        "  kastenplaner --run summe.stg < zahlen.txt\n"
        "  kastenplaner --export summe.py summe.stg\n");
    // The other modes supply their own lines, so a change to their options is made with them and
    // not in this text.
    return options + RunMode::HelpText() + QStringLiteral("\n") + CodeExport::HelpText() +
           examples + SourceImport::HelpText();
}

// Only the last ending is replaced: `x/sortieren.v2.stg` with the folder `plaene` and the format
// NSD becomes `plaene/sortieren.v2.nsd`. The input's own folder is dropped, which is why inputs
// from different folders can meet on one name; Run watches for that. The diagram format is asked
// first, since Parse leaves `choice.format` unset for it.
QString Converter::OutputFor(const Request& request, const QString& input) {
    if (!request.output.isEmpty()) return request.output;
    return QDir(request.directory)
        .filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') +
                  (request.diagramFormat ? DiagramConversion::ExtensionOf(*request.diagramFormat)
                                         : ExtensionOf(request.choice.format)));
}

QString Converter::Convert(const QString& input, const QString& output, const ExportChoice& choice,
                           QStringList* warnings) {
    // The file is read as opening it does, into a diagram that no window shows; what opening
    // it would tell the user becomes the file's message.
    QString error;
    {
        // Lives only in this inner block, while `error` stands outside it and carries the message
        // past the diagram's end.
        DetachedDiagram diagram(TColorsDlg::BuiltInDefaults());
        error = diagram.Read(input, warnings);
        if (!error.isEmpty()) return error;
        error = OutputCommands::ExportDiagram(ExportSource::Of(diagram), output, choice,
                                              StoredUserName(), QDateTime::currentDateTime());
        // What the diagram posted is handled while it is there.
        FlushPostQueue();
    }
    // The export's message comes without its full stop, which is added here; the message from
    // reading is returned above as it is.
    if (!error.isEmpty()) return error + QLatin1Char('.');
    return QString();
}

// Each input goes through on its own: a failure sets the exit code, which no later success resets.
// Parse has made sure that a request with `output` has a single input.
int Converter::Run(const Request& request, QTextStream& errors) {
    int code = Success;
    // The folder is made when it is not there; if that fails, each file says so.
    if (!request.directory.isEmpty()) QDir().mkpath(request.directory);
    // Two inputs of the same base name would write one picture: the second is refused.
    QHash<QString, QString> written;
    for (const QString& input : request.inputs) {
        const QString output = OutputFor(request, input);
        // Compares absolute, tidied paths, so that `bilder/x.svg` and `./bilder/../bilder/x.svg`
        // count as one file.
        const QString key = QDir::cleanPath(QFileInfo(output).absoluteFilePath());
        QString message;
        QStringList warnings;
        // The refusals come before any reading or writing, so a refused input leaves the existing
        // output as it is. For `a/x.stg b/x.stg` with one folder, the second is told that the
        // first already has the name.
        if (written.contains(key))
            message = QStringLiteral("Nicht umgewandelt: %1 ist schon das Bild von %2.")
                          .arg(output, written.value(key));
        else if (IsReadOnlyFile(output))
            // The editor asks first; the converter asks nobody, so the answer is no.
            message = QStringLiteral("Die Datei %1 ist schreibgeschützt.").arg(output);
        else if (request.diagramFormat)
            message = DiagramConversion::Convert(input, output, *request.diagramFormat, warnings);
        else
            message = Convert(input, output, request.choice, &warnings);
        // Warnings are written whether the file succeeded or not, and they leave the exit code
        // alone.
        for (const QString& w : warnings)
            errors << input << QStringLiteral(": Warnung: ") << w << Qt::endl;
        if (message.isEmpty()) {
            // Only a success claims the name: if `a/x.stg` fails, `b/x.stg` may still write the
            // same output.
            written.insert(key, input);
            continue;
        }
        errors << input << QStringLiteral(": ") << message << Qt::endl;
        code = FileFailed;
    }
    return code;
}

// The order of the questions decides who gets the line. The `.nsd` test looks at every argument,
// so an output name with that ending also keeps the line from the source import.
int Converter::Main(const QStringList& arguments, QTextStream& out, QTextStream& errors) {
    // Diagrams from program code (.stg out of a source) have a command line of their own.
    // An .nsd input is a diagram, converted below, not program code.
    const bool nsdInput = std::any_of(arguments.begin(), arguments.end(), [](const QString& a) {
        return a.endsWith(QStringLiteral(".nsd"), Qt::CaseInsensitive);
    });
    if (!nsdInput && SourceImport::Wanted(arguments) && !arguments.contains(kHelp))
        return SourceImport::Main(arguments, errors);
    // Has to come before Parse, which knows only pictures and diagram files and would refuse a
    // name such as `summe.py`. With `--help` both detours are skipped, so that the one help text
    // for all modes is shown.
    if (CodeExport::Wanted(arguments) && !arguments.contains(kHelp))
        return CodeExport::Main(arguments, errors);
    QString error;
    const std::optional<Request> request = Parse(arguments, error);
    if (!request) {
        errors << QStringLiteral("kastenplaner: ") << error << Qt::endl
               << QStringLiteral("Mehr mit: kastenplaner --help") << Qt::endl;
        return UsageError;
    }
    if (request->help) {
        out << HelpText();
        out.flush();
        return Success;
    }
    return Run(*request, errors);
}

}  // namespace kp
