#include "app/diagramconversion.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "codegen/nsdwriter.h"
#include "codeimport/nsdreader.h"
#include "core/diagramcodec.h"
#include "core/documentfile.h"
#include "core/fileoperations.h"

namespace kp {

std::optional<DiagramFormat> DiagramConversion::FormatOfName(const QString& name) {
    return FormatOfValue(QFileInfo(name).suffix());
}

std::optional<DiagramFormat> DiagramConversion::FormatOfValue(const QString& value) {
    if (value.compare(QStringLiteral("stg"), Qt::CaseInsensitive) == 0) return DiagramFormat::Stg;
    if (value.compare(QStringLiteral("nsd"), Qt::CaseInsensitive) == 0) return DiagramFormat::Nsd;
    return std::nullopt;
}

QString DiagramConversion::ExtensionOf(DiagramFormat format) {
    return format == DiagramFormat::Nsd ? QStringLiteral("nsd") : QStringLiteral("stg");
}

bool DiagramConversion::IsNsdFile(const QString& fileName) {
    if (FormatOfName(fileName) == DiagramFormat::Nsd) return true;
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    // A diagram file of ours begins with a tag byte or the old format's first word, never with
    // a blank or "<"; an XML file may begin with a byte order mark and blanks.
    QByteArray head = file.read(64);
    if (head.startsWith("\xEF\xBB\xBF")) head = head.mid(3);
    return head.trimmed().startsWith('<');
}

DiagramDocument DiagramConversion::DocumentOf(DiagramTree tree) {
    DiagramDocument document;
    document.tree = std::move(tree);
    document.record.window = RecordRect{0, 0, 600, 400};
    document.recordValues = DiagramDocument::RecordValueCount;
    document.settingsRead = true;
    return document;
}

QString DiagramConversion::Read(const QString& fileName, DiagramDocument& document,
                                QStringList& warnings) {
    if (!IsNsdFile(fileName)) {
        const LoadOutcome outcome = DiagramCodec::ReadFile(fileName, document);
        return outcome.Message();
    }
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return CannotOpenText(fileName) + QLatin1Char('.');
    QString error;
    std::optional<NsdImport> read = NsdReader::Read(file.readAll(), error);
    if (!read) return error;
    warnings = read->warnings;
    document = DocumentOf(std::move(read->tree));
    return QString();
}

QString DiagramConversion::Write(DiagramDocument document, const QString& fileName,
                                 DiagramFormat format) {
    if (format == DiagramFormat::Stg) {
        FileOperations disk;
        // Written in the current format, whatever the file read was.
        document.earlierFormat = false;
        const SaveOutcome saved = DiagramCodec::SaveFile(fileName, document, disk);
        return saved.errorText.isEmpty() ? QString() : saved.errorText + QLatin1Char('.');
    }
    QSaveFile file(fileName);
    const QByteArray bytes = NsdWriter::Write(document.tree);
    if (!file.open(QIODevice::WriteOnly)) return CannotCreateText(fileName) + QLatin1Char('.');
    if (file.write(bytes) != bytes.size() || !file.commit())
        return WriteErrorText().trimmed() + QLatin1Char('.');
    return QString();
}

QString DiagramConversion::Convert(const QString& input, const QString& output,
                                   DiagramFormat format, QStringList& warnings) {
    DiagramDocument document;
    const QString error = Read(input, document, warnings);
    if (!error.isEmpty()) return error;
    return Write(std::move(document), output, format);
}

}  // namespace kp
