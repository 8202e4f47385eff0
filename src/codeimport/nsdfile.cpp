/*
 * Recognises, opens and writes NSD diagrams on the disk, leaving the parsing to NsdReader and the
 * output bytes to NsdWriter. IsNsd can settle beforehand whether Read applies, DocumentOf wraps a
 * tree in a document, and Write goes the other way. Failures to read or write come back as text
 * for the user.
 */
#include "codeimport/nsdfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "codegen/nsdwriter.h"
#include "core/documentfile.h"

namespace kp {

bool NsdFile::HasNsdName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".nsd"), Qt::CaseInsensitive);
}

bool NsdFile::IsNsd(const QString& fileName) {
    if (HasNsdName(fileName)) return true;
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    QByteArray head = file.read(64);
    // A UTF-8 byte order mark would hide the `<`, as trimmed() strips only white space.
    if (head.startsWith("\xEF\xBB\xBF")) head = head.mid(3);
    return head.trimmed().startsWith('<');
}

std::optional<NsdImport> NsdFile::Read(const QString& fileName, QString& error) {
    QFile file(fileName);
    // Only regular files: a pipe or a device could block or never end.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        error = CannotOpenText(fileName) + QLatin1Char('.');
        return std::nullopt;
    }
    return NsdReader::Read(file.readAll(), error);
}

DiagramDocument NsdFile::DocumentOf(DiagramTree tree) {
    DiagramDocument document;
    document.tree = std::move(tree);
    document.record.window = RecordRect{0, 0, 600, 400};
    document.recordValues = DiagramDocument::RecordValueCount;
    document.settingsRead = true;
    return document;
}

QString NsdFile::Write(const DiagramTree& tree, const QString& fileName) {
    const QByteArray bytes = NsdWriter::Write(tree);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return CannotCreateText(fileName) + QLatin1Char('.');
    // QSaveFile writes to a temporary file; only commit() replaces the target, so a short write
    // leaves an old file untouched.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return WriteErrorText().trimmed() + QLatin1Char('.');
    return QString();
}

}  // namespace kp
