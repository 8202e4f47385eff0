#include "app/converter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QTextStream>

#include "app/runmode.h"
#include "documents/documentcommands.h"
#include "documents/documentowner.h"
#include "documents/documentwindow.h"
#include "documents/widgets/colorsdialog.h"
#include "documents/widgets/prompter.h"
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

/// What a document that is read for the converter asks: each message becomes part of the
/// file's message, every question is answered with no.
class CollectingPrompter final : public QtPrompter {
public:
    QStringList said;
    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon, const QString&,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override {
        said << text;
        for (QMessageBox::StandardButton b :
             {QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel})
            if (buttons & b) return b;
        return QMessageBox::NoButton;
    }
    bool Print(QPrinter&, QWidget*, bool&) override { return false; }
    void PreviewPrint(QPrinter&, QWidget*, bool&,
                      const std::function<void(QPrinter&, bool)>&) override {}
    bool SavePictureAs(QWidget*, const PictureDialog&, QString&, int&) override { return false; }
    bool SetUpPrinter(QPrinter&, QWidget*) override { return false; }
    int Run(QDialog&) override { return 0; }
    bool PlaceOnClipboard(QMimeData* data) override {
        delete data;
        return false;
    }
};

/// The owner of the document windows the converter reads files with; they are never shown.
class ConverterOwner final : public QWidget, public DocumentOwner {
public:
    ConverterOwner() : items_(this) {}
    const ProgramFileItems& SharedFileItems() const override { return items_; }
    Prompter& Ask() const override { return prompter; }
    mutable CollectingPrompter prompter;

private:
    ProgramFileItems items_;
};

/// The user name the settings file keeps, for the footer of printed pages.
QString StoredUserName() {
    const QString directory = TMainForm::UserSettingsDirectory();
    if (directory.isEmpty()) return QString();
    const ProfileFile file(directory, QStringLiteral("VODO.INI"));
    return file.ReadString(QStringLiteral("BenutzerInfo"), QStringLiteral("Benutzer"), QString());
}

}  // namespace

bool Converter::Wanted(const QStringList& arguments) {
    for (const QString& a : arguments)
        if (a == kExport || a == kExportDir || a == kHelp || a == QStringLiteral("-h") ||
            a.startsWith(kExport + QLatin1Char('=')) || a.startsWith(kExportDir + QLatin1Char('=')))
            return true;
    return false;
}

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
            value = a.section(QLatin1Char('='), 1);
            a = a.section(QLatin1Char('='), 0, 0);
            hasValue = true;
        }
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
            format = FormatOfName(QStringLiteral("x.") + *v);
            if (!format) {
                error =
                    QStringLiteral("Unbekanntes Format \"%1\" (pdf, svg, png oder wmf)").arg(*v);
                return std::nullopt;
            }
        } else if (a == kScale) {
            const auto v = next(a);
            if (!v) return std::nullopt;
            bool ok = false;
            const int percent = QString(*v).remove(QLatin1Char('%')).toInt(&ok);
            if (!ok || (percent != 100 && percent != 200 && percent != 300)) {
                error = QStringLiteral("--scale erwartet 100, 200 oder 300");
                return std::nullopt;
            }
            r.choice.percent = percent;
            scaleGiven = true;
        } else if (a == kOnePage && !hasValue) {
            r.choice.onePage = true;
        } else if (a == kTransparent && !hasValue) {
            r.choice.transparent = true;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            error = QStringLiteral("Unbekannte Option %1").arg(arguments[i]);
            return std::nullopt;
        } else {
            r.inputs << arguments[i];
        }
    }
    if (r.help) return r;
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
        const std::optional<PictureFormat> named = FormatOfName(r.output);
        if (!format) format = named;
        if (!format) {
            error = QStringLiteral("Das Format von %1 ist unbekannt (.pdf, .svg, .png oder .wmf)")
                        .arg(r.output);
            return std::nullopt;
        }
    }
    if (!format) {
        error = QStringLiteral("--export-dir braucht --format pdf, svg, png oder wmf");
        return std::nullopt;
    }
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
    return QStringLiteral(
               "Aufruf: kastenplaner [DATEI.stg ...]\n"
               "        kastenplaner --export AUSGABE.pdf|svg|png|wmf [OPTIONEN] DATEI.stg\n"
               "        kastenplaner --export-dir ORDNER --format pdf|svg|png|wmf [OPTIONEN] "
               "DATEI.stg ...\n"
               "        kastenplaner --run HAUPT.stg [UNTERPROGRAMM.stg ...] [--max-steps N]\n"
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
               "  --export-dir ORDNER   schreibt je Struktogramm ein Bild gleichen Namens in "
               "ORDNER\n"
               "  --format FORMAT       pdf, svg, png oder wmf (für --export-dir nötig)\n"
               "  --scale PROZENT       PNG in 100, 200 oder 300 % der Bildschirmgröße (100)\n"
               "  --transparent         PNG mit durchsichtigem statt weißem Hintergrund\n"
               "  --one-page            PDF als eine Seite in der Größe des Struktogramms statt\n"
               "                        auf Druckseiten (A4) mit Kopf- und Fußzeile\n"
               "  --help                zeigt diese Hilfe\n"
               "\n") +
           RunMode::HelpText() +
           QStringLiteral(
               "\n"
               "Beispiele:\n"
               "  kastenplaner --export sortieren.pdf sortieren.stg\n"
               "  kastenplaner --export-dir bilder --format svg *.stg\n"
               "  kastenplaner --run summe.stg < zahlen.txt\n");
}

QString Converter::OutputFor(const Request& request, const QString& input) {
    if (!request.output.isEmpty()) return request.output;
    return QDir(request.directory)
        .filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') +
                  ExtensionOf(request.choice.format));
}

QString Converter::Convert(const QString& input, const QString& output,
                           const ExportChoice& choice) {
    return WithDocument(input, [&](TMDIChild& document) {
        return OutputCommands::ExportDocument(document, output, choice, StoredUserName(),
                                              QDateTime::currentDateTime());
    });
}

QString Converter::WithDocument(const QString& input,
                                const std::function<QString(TMDIChild&)>& use) {
    // The file is read as opening it does, by a document window that is never shown; what
    // it would tell the user becomes the file's message.
    QStringList said;
    QString error;
    {
        ConverterOwner owner;
        {
            TMDIChild document(&owner, input, 1, nullptr, TColorsDlg::BuiltInDefaults());
            if (owner.prompter.said.isEmpty()) error = use(document);
            document.SetModified(false);
            // What the document posted is handled while it is there.
            FlushPostQueue();
        }
        said = owner.prompter.said;
        // The window's frame goes now, not at a message loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!said.isEmpty()) return said.join(QLatin1Char(' '));
    if (!error.isEmpty()) return error + QLatin1Char('.');
    return QString();
}

int Converter::Run(const Request& request, QTextStream& errors) {
    int code = Success;
    // The folder is made when it is not there; if that fails, each file says so.
    if (!request.directory.isEmpty()) QDir().mkpath(request.directory);
    for (const QString& input : request.inputs) {
        const QString message = Convert(input, OutputFor(request, input), request.choice);
        if (message.isEmpty()) continue;
        errors << input << QStringLiteral(": ") << message << Qt::endl;
        code = FileFailed;
    }
    return code;
}

int Converter::Main(const QStringList& arguments, QTextStream& out, QTextStream& errors) {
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
