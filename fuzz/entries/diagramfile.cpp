#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "entries/barediagram.h"
#include "entries/countingsurface.h"
#include "entries/entrypoints.h"
#include "entries/faults.h"

namespace kp::fuzz {

namespace {

/// Opens `saved` (what a save of the first diagram wrote) and saves it again the same way.
QString Reopen(const QByteArray& saved, bool earlierFormat, qint16 formatVersion) {
    BareDiagram again;
    const LoadOutcome outcome = again.Load(saved);
    if (!outcome.Message().isEmpty())
        return QStringLiteral("the saved file opens with the message \"%1\"")
            .arg(outcome.Message());
    if (earlierFormat && outcome.formatVersion != formatVersion)
        return QStringLiteral("saved in format %1, the file reopens as format %2")
            .arg(formatVersion)
            .arg(outcome.formatVersion);
    return DifferenceBetween(saved, again.Save(earlierFormat, formatVersion),
                             QStringLiteral("saved again"));
}

}  // namespace

QString CheckDiagramFile(const QByteArray& input) {
    RegisterStandardElements();
    BareDiagram diagram;
    const LoadOutcome opened = diagram.Load(input);
    // Drawn as printing and export draw it, whatever was read.
    CountingSurface surface;
    diagram.Root()->DrawTo(surface, QPoint(0, 0));
    if (!opened.Message().isEmpty()) return QString();
    // "Save" converting to the current format, as every opened file can be saved.
    QString fault = Reopen(diagram.Save(false, 0), false, 0);
    if (!fault.isEmpty()) return QStringLiteral("current format: ") + fault;
    // A file of an earlier tagged version can also be kept in its format.
    if (opened.status == LoadOutcome::Status::Loaded && opened.oldFormat &&
        opened.formatVersion >= 0) {
        fault = Reopen(diagram.Save(true, opened.formatVersion), true, opened.formatVersion);
        if (!fault.isEmpty()) return QStringLiteral("earlier format: ") + fault;
    }
    return QString();
}

}  // namespace kp::fuzz
