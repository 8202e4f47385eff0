/*
 * Reads a diagram file of either format into a DiagramDocument and writes it out again in the
 * format asked for. Convert joins the two halves: Read picks the reader by IsNsdFile, Write picks
 * the writer by the requested format, and an error from reading ends the conversion before the
 * output is touched. Errors are returned as text, with an empty string for success.
 */
#include "app/diagramconversion.h"

#include <QFileInfo>

#include "codeimport/nsdfile.h"
#include "core/diagramcodec.h"
#include "core/documentfile.h"
#include "core/fileoperations.h"

namespace kp {

std::optional<DiagramFormat> DiagramConversion::FormatOfName(const QString& name) {
    // Only the last ending counts, so `a.stg.nsd` is NSD; a name without one gives an empty value
    // and no format.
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
    return NsdFile::IsNsd(fileName);
}

DiagramDocument DiagramConversion::DocumentOf(DiagramTree tree) {
    return NsdFile::DocumentOf(std::move(tree));
}

QString DiagramConversion::Read(const QString& fileName, DiagramDocument& document,
                                QStringList& warnings) {
    if (!IsNsdFile(fileName)) {
        const LoadOutcome outcome = DiagramCodec::ReadFile(fileName, document);
        return outcome.Message();
    }
    QString error;
    std::optional<NsdImport> read = NsdFile::Read(fileName, error);
    if (!read) return error;
    // Replaces what the caller's list held. It is reached only after a successful read; a failed
    // one leaves both `warnings` and `document` as they were.
    warnings = read->warnings;
    document = DocumentOf(std::move(read->tree));
    return QString();
}

// Takes the document by value, so the change to `earlierFormat` stays out of the caller's copy.
QString DiagramConversion::Write(DiagramDocument document, const QString& fileName,
                                 DiagramFormat format) {
    if (format == DiagramFormat::Stg) {
        FileOperations disk;
        // Written in the current format, whatever the file read was.
        document.earlierFormat = false;
        const SaveOutcome saved = DiagramCodec::SaveFile(fileName, document, disk);
        return saved.errorText.isEmpty() ? QString() : saved.errorText + QLatin1Char('.');
    }
    return NsdFile::Write(document.tree, fileName);
}

QString DiagramConversion::Convert(const QString& input, const QString& output,
                                   DiagramFormat format, QStringList& warnings) {
    DiagramDocument document;
    const QString error = Read(input, document, warnings);
    if (!error.isEmpty()) return error;
    return Write(std::move(document), output, format);
}

}  // namespace kp
