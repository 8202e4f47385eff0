// The file side of the document window: loading, the document and font records, saving with
// the backup, and the question before closing.

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QStyle>
#include <QTimer>

#include "codeimport/nsdfile.h"
#include "core/diagramcodec.h"
#include "core/documentfile.h"
#include "core/documentrecord.h"
#include "core/fileoperations.h"
#include "core/filestamp.h"
#include "core/oldfilereader.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "documents/diagramview.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "documents/loadingprogress.h"
#include "documents/widgets/prompter.h"
#include "documents/widgets/savedialog.h"
#include "documents/widgets/windowplacement.h"
#include "elements/block.h"
#include "elements/diagramroot.h"
#include "elements/documenttarget.h"
#include "elements/nestinglimit.h"
#include "platform/diagramfont.h"

namespace kp {

// --- loading ------------------------------------------------------------------------------

void TMDIChild::LoadVodo(const QString& fileName) {
    if (NsdFile::IsNsd(fileName)) {
        LoadNsd(fileName);
        return;
    }
    // The window carries the name even when the file turns out to be bad.
    SetFileName(fileName);
    // What the file is as it is read, so that a change by another program shows.
    diskStamp_ = FileStamp::Of(fileName);
    offeredStamp_ = FileStamp();
    // A long read shows its progress and can be cancelled; the window is then closed by
    // whoever opened it, without a message. The file is read into a document of its own and
    // the diagram is built from it once, complete: whatever the progress lets run meanwhile
    // never sees a half-read diagram.
    DiagramDocument document;
    LoadOutcome outcome;
    {
        LoadingProgress progress(owner_ ? owner_.data() : this);
        outcome = DiagramCodec::ReadFile(
            fileName, document,
            [&progress](qint64 done, qint64 total) { return progress.Report(done, total); });
    }
    if (outcome.cancelled) {
        loadCancelled_ = true;
        return;
    }
    ApplyDocument(document);
    // The window takes the place its file keeps, as far as the file was read.
    if (boundsFromFile_ || clientSizeFromOldFile_) PlaceInArea();
    SetFileFormat(oldFormat_ || outcome.oldFormat, outcome.formatVersion);
    root_->LayoutRoot();
    view_->SyncScrollArea();
    switch (outcome.status) {
        case LoadOutcome::Status::Loaded:
        case LoadOutcome::Status::LoadedOld:
            break;
        case LoadOutcome::Status::BadFormat:
            Ask().Message(this, QMessageBox::Critical, QStringLiteral("Fehler"), outcome.Message(),
                          QMessageBox::Ok);
            break;
        case LoadOutcome::Status::CannotOpen:
        case LoadOutcome::Status::ReadError:
            // Errors of the value reader and of file creation end with their full stop.
            Ask().ShowError(this, outcome.Message());
            break;
    }
}

void TMDIChild::ApplyDocument(const DiagramDocument& document) {
    DocumentTarget target{
        *root_, *panel_,
        // The panel goes to these coordinates of the scrollable area, whatever is scrolled.
        [this](QPoint place) {
            panel_->SetBounds(place.x(), place.y(), panel_->Width(), panel_->Height());
        },
        WindowFont(), WindowFontColor(),
        [this](const QFont& font, ColorValue color) { SetWindowFont(font, color); },
        initialSettings_};
    const TakenDocument taken = TakeDocument(document, target);
    initialSettings_ = target.initial;
    view_->SyncScrollArea();
    if (document.origin == DiagramDocument::Origin::Old) {
        clientSizeFromOldFile_ = QSize(panel_->InnerWidth() + 20, panel_->InnerHeight() + 20);
        return;
    }
    if (taken.window) {
        const RecordRect& b = *taken.window;
        // A window without a size is no place to show the diagram: it is placed as a new one.
        if (b.width > 0 && b.height > 0)
            boundsFromFile_ = QRect(std::max(0, b.left), std::max(0, b.top), b.width, b.height);
    }
    if (taken.fontAsRead) fontAsRead_ = *taken.fontAsRead;
}

void TMDIChild::PlaceInArea() {
    DocumentFrame* frame = Frame();
    // Bounds from a file stay inside the area with the title bar and its buttons in reach,
    // whatever size of window the file was saved from.
    auto inArea = [frame](const QRect& bounds) {
        const QWidget* area = frame ? frame->parentWidget() : nullptr;
        if (!area || area->width() <= 0 || area->height() <= 0) return bounds;
        const StoredBounds saved{bounds.left(), bounds.top(), bounds.width(), bounds.height()};
        const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        return ReachableTitleBar(saved, area->rect(), title);
    };
    if (clientSizeFromOldFile_) {
        SetClientSize(clientSizeFromOldFile_->width(), clientSizeFromOldFile_->height());
        if (frame) frame->setGeometry(inArea(QRect(QPoint(0, 0), frame->size())));
        return;
    }
    if (!boundsFromFile_) {
        SetClientSize(200, 200);
        return;
    }
    if (frame) frame->setGeometry(inArea(*boundsFromFile_));
}

// --- saving -------------------------------------------------------------------------------

DiagramDocument TMDIChild::ToDocument() {
    DiagramDocument document;
    document.formatVersion = formatVersion_;
    document.earlierFormat = oldFormat_;
    if (DocumentFrame* frame = Frame()) {
        // An enlarged window keeps the bounds it goes back to: the file never asks for a
        // window as large as this main window's area.
        const QRect g = enlarged_ ? savedBounds_ : frame->geometry();
        document.record.window = RecordRect{g.left(), g.top(), g.width(), g.height()};
    }
    // A height the file gave goes back as it came while the font keeps its size.
    document.record.font = FontRecordOf(WindowFont(), WindowFontColor(), fontAsRead_);
    // Scene coordinates are those of the whole scrollable area, so the numbers do not depend
    // on the scrolling.
    document.record.panel =
        RecordRect{panel_->Left(), panel_->Top(), panel_->InnerWidth(), panel_->InnerHeight()};
    document.recordValues = DiagramDocument::RecordValueCount;
    document.tree = root_->ToTree();
    document.settings = root_->Settings;
    return document;
}

void TMDIChild::WriteFont(ValueWriter& writer) {
    // A height the file gave goes back as it came while the font keeps its size.
    FontRecordOf(WindowFont(), WindowFontColor(), fontAsRead_).Write(writer);
}

QString TMDIChild::WriteVodoFile(const QString& name) {
    return WriteVodoFileWarning(name).errorText;
}

SaveOutcome TMDIChild::WriteVodoFileWarning(const QString& name) {
    if (!oldFormat_) formatVersion_ = FormatVersions::Current;
    FileOperations disk;
    return DiagramCodec::SaveFile(name, ToDocument(), disk);
}

QByteArray TMDIChild::DiagramBytes() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DiagramDocument document = ToDocument();
    document.earlierFormat = false;
    DiagramCodec::Write(buffer, document);
    return bytes;
}

void TMDIChild::LoadRecoveredCopy(const QString& copy, const QString& fileName) {
    const QString untitled = caption_;
    LoadVodo(copy);
    // The copy stands in for the file: saving goes to the file, in the current format.
    fileName_.clear();
    caption_ = untitled;
    if (!fileName.isEmpty()) SetFileName(fileName);
    diskStamp_ = FileStamp::Of(fileName);
    offeredStamp_ = FileStamp();
    SetFileFormat(false, FormatVersions::Current);
    history_->Reset();
    SetModified(true);
}

bool TMDIChild::SaveToFile(const QString& name) {
    // A file that could not be read back is not written.
    if (NestingLimit::LevelsInside(root_) > NestingLimit::MaxLevels()) {
        Ask().Message(this, QMessageBox::Warning, QStringLiteral("Warnung"),
                      QStringLiteral("%1 Das Struktogramm wurde nicht gespeichert.")
                          .arg(NestingLimit::TooDeepText()),
                      QMessageBox::Ok);
        return false;
    }
    if (!MayWriteOver(name)) return false;
    const SaveOutcome outcome = WriteVodoFileWarning(name);
    if (!outcome.errorText.isEmpty()) {
        UpdateCaption();
        Ask().ShowError(this, outcome.ErrorMessage());
        return false;
    }
    diskStamp_ = FileStamp::Of(name);
    offeredStamp_ = FileStamp();
    SetModified(false);
    // The diagram is saved; that it has no backup is said afterwards.
    if (!outcome.warningText.isEmpty())
        Ask().Message(this, QMessageBox::Warning, QStringLiteral("Warnung"), outcome.warningText,
                      QMessageBox::Ok);
    return true;
}

void TMDIChild::FileSaveItemClick() {
    if (FileName().isEmpty()) {
        FileSaveAsItemClick();
        return;
    }
    if (fromNsd_) {
        SaveBesideNsd();
        return;
    }
    bool go = true;
    if (oldFormat_) {
        switch (Ask().Message(
            this, QMessageBox::Question, QStringLiteral("Bestätigen"),
            QStringLiteral("Wollen Sie die alte Datei mit dem neuen Format überschreiben?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
            case QMessageBox::Yes:
                formatVersion_ = FormatVersions::Current;
                oldFormat_ = false;
                break;
            case QMessageBox::No:
                // Kept in its earlier format, unless that is the old one, which is never
                // written.
                if (formatVersion_ < 0) {
                    Ask().Message(
                        this, QMessageBox::Information, QStringLiteral("Information"),
                        QStringLiteral("In diesem alten Format kann nicht gespeichert werden!"),
                        QMessageBox::Ok);
                    go = false;
                }
                break;
            default:
                go = false;
                break;
        }
    }
    if (go) SaveToFile(FileName());
}

void TMDIChild::FileSaveAsItemClick() {
    OT_SAVEDLG dialog(this);
    dialog.Title = QStringLiteral("Struktogramm speichern");
    dialog.Filter = QStringLiteral(
        "Struktogramme (*.stg)|*.stg|Struktogr. V00..02 (*.stg)|*.stg|Alle Dateien (*.*)|*.*");
    dialog.DefaultExt = QStringLiteral("stg");
    dialog.OverwritePrompt = true;
    dialog.HideReadOnly = true;
    dialog.PathMustExist = true;
    // Paths here are not bounded to the short names of the file dialogs of old, so the name is
    // handed over whole.
    dialog.FileName = fromNsd_ ? StgNameBeside() : FileName();
    dialog.FilterIndex = 1;
    if (!Ask().SaveDiagramAs(dialog)) return;
    if (RefusesNsdOverwrite(dialog.FileName)) return;
    // The window takes the new name and format only when the file is written: a failed save
    // leaves the name, the format and the recent files as they were.
    const bool oldFormatBefore = oldFormat_;
    const qint16 versionBefore = formatVersion_;
    if (dialog.FilterIndex == 2) {
        oldFormat_ = true;
        formatVersion_ = FormatVersions::NoSettings;
    } else {
        oldFormat_ = false;
        formatVersion_ = FormatVersions::Current;
    }
    if (!SaveToFile(dialog.FileName)) {
        oldFormat_ = oldFormatBefore;
        formatVersion_ = versionBefore;
        UpdateCaption();
        return;
    }
    fromNsd_ = false;
    SetFileName(dialog.FileName);
}

bool TMDIChild::MayWriteOver(const QString& name) {
    auto ask = [this](const QString& text) {
        return Ask().Message(this, QMessageBox::Question, QStringLiteral("Bestätigen"), text,
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    const QString shown = QDir::toNativeSeparators(name);
    // Another program (or another window) wrote the file since it was read or saved here.
    if (ChangedOnDisk(name) &&
        !ask(QStringLiteral("Die Datei %1 wurde außerhalb des Kastenplaners geändert. Trotzdem "
                            "speichern?")
                 .arg(shown)))
        return false;
    if (IsReadOnlyFile(name) &&
        !ask(QStringLiteral("Die Datei %1 ist schreibgeschützt. Trotzdem speichern?").arg(shown)))
        return false;
    return true;
}

bool TMDIChild::ChangedOnDisk(const QString& name) const {
    if (!diskStamp_.exists || fileName_.isEmpty()) return false;
    if (QFileInfo(name).absoluteFilePath() != QFileInfo(fileName_).absoluteFilePath()) return false;
    const FileStamp now = FileStamp::Of(name);
    return now.exists && now != diskStamp_;
}

void TMDIChild::WatchFileOnDisk() {
    // Coming back from another program is when a change there shows.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive) return;
                DocumentFrame* frame = Frame();
                if (frame && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame)
                    OfferReloadSoon();
            });
}

void TMDIChild::OfferReloadSoon() {
    // Not inside the activation itself: the question opens a dialog of its own.
    QTimer::singleShot(0, this, [this] { OfferReload(); });
}

void TMDIChild::OfferReload() {
    if (offeringReload_ || closing_ || Modified() || !ChangedOnDisk(fileName_)) return;
    const FileStamp now = FileStamp::Of(fileName_);
    // Each version of the file is offered once.
    if (now == offeredStamp_) return;
    offeredStamp_ = now;
    offeringReload_ = true;
    const bool reload =
        Ask().Message(this, QMessageBox::Question, QStringLiteral("Bestätigen"),
                      QStringLiteral("Die Datei %1 wurde außerhalb des Kastenplaners geändert. "
                                     "Neu laden?")
                          .arg(QDir::toNativeSeparators(fileName_)),
                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    offeringReload_ = false;
    // Changed while the question was open: it is asked again when it comes to that.
    if (reload && !Modified()) Reload();
}

void TMDIChild::Reload() {
    root_->DeselectAll();
    root_->Block->Clear();
    boundsFromFile_.reset();
    clientSizeFromOldFile_.reset();
    LoadVodo(fileName_);
    if (loadCancelled_) {
        // Half a diagram is no version of the file: the window goes, as a cancelled open does.
        loadCancelled_ = false;
        if (DocumentFrame* frame = Frame()) frame->close();
        return;
    }
    history_->Reset();
    ShowModified(false);
    UpdateEditCommands();
    root_->LayoutRoot();
    view_->SyncScrollArea();
}

// --- closing ------------------------------------------------------------------------------

bool TMDIChild::CanClose() {
    bool mayClose = true;
    if (Modified()) {
        switch (Ask().Message(this, QMessageBox::Question, QStringLiteral("Bestätigen"),
                              QStringLiteral("Aenderungen von %1 speichern ?").arg(MarkedTitle()),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
            case QMessageBox::Yes:
                FileSaveItemClick();
                // A cancelled save dialog, a refused or a failed save keep the window open.
                mayClose = !Modified();
                break;
            case QMessageBox::No:
                break;
            default:
                mayClose = false;
                break;
        }
    }
    return mayClose;
}

}  // namespace kp
