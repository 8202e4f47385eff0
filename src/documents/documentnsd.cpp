// The document window's side of `.nsd` files: opening one as a converted diagram, saving it
// as an `.stg` file beside it (the `.nsd` file is never overwritten by a save), and "Export
// als NSD...".

#include <QDir>
#include <QFileInfo>

#include "codeimport/nsdfile.h"
#include "core/documentfile.h"
#include "core/formatversions.h"
#include "documents/diagramview.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "documents/widgets/prompter.h"
#include "elements/diagramroot.h"
#include "platform/diagramfont.h"

namespace kp {

namespace {

/// The window opened for a diagram read from an `.nsd` file shows this much of it at most.
constexpr QSize kLargestFirstClientSize(800, 600);

bool SameFile(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

QString WithExtension(const QString& fileName, const QString& extension) {
    const QFileInfo info(fileName);
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + extension);
}

}  // namespace

void TMDIChild::LoadNsd(const QString& fileName) {
    SetFileName(fileName);
    QString error;
    std::optional<NsdImport> read = NsdFile::Read(fileName, error);
    if (!read) {
        // A file that does not read gives its message and no window.
        Ask().Message(this, QMessageBox::Critical, QStringLiteral("Fehler"), error,
                      QMessageBox::Ok);
        loadCancelled_ = true;
        return;
    }
    fromNsd_ = true;
    nsdWarnings_ = read->warnings;
    DiagramDocument document = NsdFile::DocumentOf(std::move(read->tree));
    // The window keeps its font and colours, as a new document has them.
    document.record.font = FontRecordOf(WindowFont(), WindowFontColor());
    document.settingsRead = false;
    ApplyDocument(document);
    SetFileFormat(false, FormatVersions::Current);
    root_->LayoutRoot();
    view_->SyncScrollArea();
    // Like a file of the old format, the window takes the size of its diagram.
    boundsFromFile_.reset();
    clientSizeFromOldFile_ =
        QSize(std::min(panel_->InnerWidth() + 20, kLargestFirstClientSize.width()),
              std::min(panel_->InnerHeight() + 20, kLargestFirstClientSize.height()));
    PlaceInArea();
    if (!read->warnings.isEmpty())
        Ask().Message(
            this, QMessageBox::Warning, QStringLiteral("Warnung"),
            QStringLiteral("%1 wurde umgewandelt; dabei wurde angepasst:\n\n%2")
                .arg(QFileInfo(fileName).fileName(), read->warnings.join(QLatin1Char('\n'))),
            QMessageBox::Ok);
}

QString TMDIChild::StgNameBeside() const {
    return WithExtension(FileName(), QStringLiteral("stg"));
}

void TMDIChild::SaveBesideNsd() {
    const QString target = StgNameBeside();
    QString question =
        QStringLiteral(
            "%1 ist eine NSD-Datei und wird nicht überschrieben. Als Struktogramm %2 "
            "daneben speichern?")
            .arg(QFileInfo(FileName()).fileName(), QFileInfo(target).fileName());
    if (QFileInfo::exists(target))
        question +=
            QStringLiteral("\n\nDie vorhandene Datei %1 wird dabei zu %2.")
                .arg(QFileInfo(target).fileName(), QFileInfo(BackupFileName(target)).fileName());
    if (Ask().Message(this, QMessageBox::Question, QStringLiteral("Bestätigen"), question,
                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    formatVersion_ = FormatVersions::Current;
    oldFormat_ = false;
    if (!SaveToFile(target)) return;
    fromNsd_ = false;
    SetFileName(target);
}

bool TMDIChild::RefusesNsdOverwrite(const QString& name) {
    if (!fromNsd_ || !SameFile(name, FileName())) return false;
    Ask().Message(this, QMessageBox::Information, QStringLiteral("Information"),
                  QStringLiteral("Die NSD-Datei wird nicht als Struktogramm überschrieben; "
                                 "\u201EExport als NSD...\u201C schreibt sie."),
                  QMessageBox::Ok);
    return true;
}

void TMDIChild::FileExportNsdItemClick() {
    const PictureDialog dialog{
        QStringLiteral("Als NSD-Datei exportieren"),
        {QStringLiteral("Struktogramme im NSD-Format (*.nsd)"), QStringLiteral("Alle Dateien (*)")},
        QStringLiteral("nsd"),
        {}};
    QString name = FileName().isEmpty() ? Caption() + QStringLiteral(".nsd")
                                        : WithExtension(FileName(), QStringLiteral("nsd"));
    int filter = 0;
    if (!Ask().SavePictureAs(this, dialog, name, filter)) return;
    // The diagram's own file stays what it is.
    if (!fromNsd_ && !FileName().isEmpty() && SameFile(name, FileName())) {
        Ask().Message(this, QMessageBox::Information, QStringLiteral("Information"),
                      QStringLiteral("Das Struktogramm kann nicht über seine eigene Datei "
                                     "exportiert werden."),
                      QMessageBox::Ok);
        return;
    }
    const QString error = NsdFile::Write(root_->ToTree(), name);
    if (!error.isEmpty()) Ask().ShowError(this, error);
}

}  // namespace kp
