/*
 * Keeps copies of documents with unsaved changes, so that a later run can bring back what an
 * abrupt end would lose. An edit marks its document as due and starts one shared timer, which
 * writes the copy into the recovery folder along with a note that names the document's file, the
 * copy and the writing process. Once the document is unmodified, closed or its changes are
 * dropped, the copy goes again. Notes left by a former run are offered for restoring, and a
 * restored window takes over the old copy's key, so the same rules clear it later.
 */
#include "shell/recoverykeeper.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>

#include "documents/documentwindow.h"
#include "shell/mainwindow.h"

namespace kp {

namespace {

// WriteNote writes these prefixes and FoundCopies looks for them; a changed one leaves that field
// unread in notes already on disk.
const QString kFileKey = QStringLiteral("Datei=");
const QString kCopyKey = QStringLiteral("Kopie=");
const QString kProcessKey = QStringLiteral("Prozess=");

// QSaveFile writes to a temporary file and replaces the old one only at commit, so a failed write
// leaves the earlier copy whole.
bool WriteWhole(const QString& name, const QByteArray& bytes) {
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

/// Whether the process `pid` of this computer runs, this one aside.
bool AnotherProcessRuns(qint64 pid) {
    // kill takes 0 and negative numbers as process groups, so they are sorted out first. The
    // program's own number counts as not running: a note may bear it from a former run that had
    // the same one, and FoundCopies tells this run's copies apart by their keys.
    if (pid <= 0 || pid == QCoreApplication::applicationPid()) return false;
    // Signal 0 sends nothing and only tests for the process; EPERM means it exists but may not be
    // signalled.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(TMainForm& main, const QString& folder)
    : main_(main), folder_(folder) {
    // Single shot: an edit starts it again, so no timer runs while nothing changes.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { WriteDueCopies(); });
    connect(&main_, &TMainForm::DocumentOpened, this, [this](TMDIChild* doc) { Watch(doc); });
    for (TMDIChild* doc : main_.Documents()) Watch(doc);
}

RecoveryKeeper::~RecoveryKeeper() {
    // A program that ends by its own close has asked about every change: nothing to recover.
    if (keepCopies_) return;
    for (Entry& entry : entries_) RemoveCopy(entry);
}

// An empty settings folder gives an empty recovery folder, which switches the timed copies and the
// notes off.
QString RecoveryKeeper::FolderIn(const QString& settings) {
    if (settings.isEmpty()) return QString();
    return QDir(settings).filePath(QStringLiteral("Wiederherstellung"));
}

QString RecoveryKeeper::EmergencyNameOf(const QString& fileName) {
    return fileName + QStringLiteral(".rettung");
}

// Holds from the next start of the timer; one that is running keeps its interval.
void RecoveryKeeper::SetInterval(int milliseconds) {
    interval_ = milliseconds;
}

QString RecoveryKeeper::PathOf(const QString& key, const char* suffix) const {
    return QDir(folder_).filePath(key + QString::fromLatin1(suffix));
}

// The result points into `entries_` and is good only until the list is changed.
RecoveryKeeper::Entry* RecoveryKeeper::EntryOf(TMDIChild* document) {
    for (Entry& entry : entries_)
        if (entry.object == document) return &entry;
    return nullptr;
}

void RecoveryKeeper::Watch(TMDIChild* document, const QString& key) {
    if (!document || EntryOf(document)) return;
    Entry entry;
    entry.document = document;
    entry.object = document;
    // The key names both the copy and its note. Being random, it also serves documents without a
    // file name and keeps files of equal name in different folders apart.
    entry.key = key.isEmpty() ? QString::number(QRandomGenerator::global()->generate64(), 16) : key;
    entries_ << entry;
    connect(document, &TMDIChild::Edited, this, [this, document] { Edited(document); });
    connect(document, &TMDIChild::ModifiedChanged, this, [this, document](bool modified) {
        if (!modified) Clean(document);
    });
    // By the time destroyed is sent the TMDIChild part is gone, so the entry is found by comparing
    // addresses alone.
    QObject* raw = document;
    connect(document, &QObject::destroyed, this, [this, raw] {
        for (qsizetype i = 0; i < entries_.size(); ++i) {
            if (entries_[i].object != raw) continue;
            if (!keepCopies_) RemoveCopy(entries_[i]);
            // Steps back because the next entry moves into the freed place: after removing index
            // 0, `i` becomes -1 and the loop goes on at 0.
            entries_.removeAt(i--);
        }
    });
}

void RecoveryKeeper::Edited(TMDIChild* document) {
    Entry* entry = EntryOf(document);
    if (!entry) return;
    // A new edit takes back an earlier ChangesDropped. This comes before the folder test because
    // emergency copies beside the file work without a folder.
    entry->dropped = false;
    if (folder_.isEmpty()) return;
    entry->due = true;
    Schedule();
}

void RecoveryKeeper::Clean(TMDIChild* document) {
    Entry* entry = EntryOf(document);
    if (!entry) return;
    entry->due = false;
    RemoveCopy(*entry);
}

void RecoveryKeeper::Schedule() {
    // Each document is copied at most once an interval: all that became due meanwhile is
    // written when the timer ends.
    if (!timer_.isActive()) timer_.start(interval_);
}

void RecoveryKeeper::WriteDueCopies() {
    for (Entry& entry : entries_) {
        if (!entry.due || !entry.document) continue;
        if (!entry.document->Modified()) {
            entry.due = false;
            continue;
        }
        // A copy that could not be written stays due and is tried again when the timer next ends,
        // which takes another edit to start it.
        if (WriteCopy(entry, PathOf(entry.key, ".stg"))) entry.due = false;
    }
}

void RecoveryKeeper::ChangesDropped(TMDIChild* document) {
    Entry* entry = EntryOf(document);
    if (!entry) return;
    // The document may still count as modified, so this mark keeps WriteEmergencyCopies from
    // saving what was given up.
    entry->dropped = true;
    entry->due = false;
    RemoveCopy(*entry);
}

void RecoveryKeeper::WriteEmergencyCopies(bool keep) {
    // From here on neither the destructor nor a destroyed window removes a copy; Clean and
    // ChangesDropped still do.
    if (keep) keepCopies_ = true;
    for (TMDIChild* doc : main_.Documents()) {
        if (!doc->Modified()) continue;
        // Does nothing for a known document; for another it makes the entry that the next line
        // relies on.
        Watch(doc);
        Entry* entry = EntryOf(doc);
        if (entry->dropped) continue;
        entry->due = false;
        const QString beside =
            doc->FileName().isEmpty() ? QString() : EmergencyNameOf(doc->FileName());
        // The place beside the document's own file comes first; the folder serves documents
        // without a name and those whose copy failed there.
        if (!beside.isEmpty() && WriteCopy(*entry, beside)) continue;
        WriteCopy(*entry, PathOf(entry->key, ".stg"));
    }
}

bool RecoveryKeeper::WriteCopy(Entry& entry, const QString& copyName) {
    const bool inFolder = copyName == PathOf(entry.key, ".stg");
    if (folder_.isEmpty() && inFolder) return false;
    // Needed for a copy beside the document too, since its note lies in the folder.
    if (!folder_.isEmpty() && !QDir().mkpath(folder_)) return false;
    // The copy first, then the note that makes it known: a note always names a whole copy.
    if (!WriteWhole(copyName, entry.document->DiagramBytes())) return false;
    if (!folder_.isEmpty()) WriteNote(entry, copyName);
    // One copy of each document: the newer one takes the place of the other.
    if (inFolder && !entry.emergency.isEmpty()) {
        QFile::remove(entry.emergency);
        entry.emergency.clear();
    } else if (!inFolder) {
        // The older copy goes only after the new one is on disk, so a failed write never costs the
        // last good copy.
        if (entry.written) QFile::remove(PathOf(entry.key, ".stg"));
        entry.emergency = copyName;
    }
    entry.written = true;
    return true;
}

// A document plan.stg copied into the folder by process 4711 gives the lines "Datei=plan.stg",
// "Kopie=" and "Prozess=4711". An empty "Kopie=" stands for the copy in the folder, whose path
// FoundCopies forms from the key.
void RecoveryKeeper::WriteNote(const Entry& entry, const QString& copyName) const {
    const bool inFolder = copyName == PathOf(entry.key, ".stg");
    const QString note = kFileKey + entry.document->FileName() + QLatin1Char('\n') + kCopyKey +
                         (inFolder ? QString() : copyName) + QLatin1Char('\n') + kProcessKey +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('\n');
    WriteWhole(PathOf(entry.key, ".ort"), note.toUtf8());
}

void RecoveryKeeper::RemoveCopy(Entry& entry) {
    // Set by a written or taken-over copy; without one there is nothing to delete, so repeated
    // calls do no harm.
    if (!entry.written) return;
    QFile::remove(PathOf(entry.key, ".ort"));
    QFile::remove(PathOf(entry.key, ".stg"));
    if (!entry.emergency.isEmpty()) QFile::remove(entry.emergency);
    entry.emergency.clear();
    entry.written = false;
}

QList<RecoveryKeeper::Found> RecoveryKeeper::FoundCopies() const {
    QList<Found> found;
    if (folder_.isEmpty()) return found;
    const QDir folder(folder_);
    const QStringList notes = folder.entryList({QStringLiteral("*.ort")}, QDir::Files, QDir::Name);
    for (const QString& noteName : notes) {
        QFile file(folder.filePath(noteName));
        if (!file.open(QIODevice::ReadOnly)) continue;
        Found f;
        f.key = QFileInfo(noteName).completeBaseName();
        // Stays 0 when the note has no readable process number; 0 counts as not running, so the
        // copy is still offered.
        qint64 process = 0;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (line.startsWith(kFileKey)) f.fileName = line.mid(kFileKey.size());
            if (line.startsWith(kCopyKey)) f.copy = line.mid(kCopyKey.size());
            if (line.startsWith(kProcessKey)) process = line.mid(kProcessKey.size()).toLongLong();
        }
        // Another window of the program keeps this copy now.
        if (AnotherProcessRuns(process)) continue;
        // A copy that was written for this very window is no former run's.
        bool ours = false;
        // Restored windows carry the old key, so a copy already taken over is not offered a second
        // time.
        for (const Entry& entry : entries_) ours = ours || entry.key == f.key;
        if (ours) continue;
        if (f.copy.isEmpty()) f.copy = PathOf(f.key, ".stg");
        if (!QFileInfo(f.copy).isFile()) continue;
        found << f;
    }
    return found;
}

QList<TMDIChild*> RecoveryKeeper::OfferRestore() {
    QList<TMDIChild*> opened;
    const QList<Found> found = FoundCopies();
    if (found.isEmpty()) return opened;
    QStringList names;
    for (const Found& f : found)
        names << (f.fileName.isEmpty() ? QStringLiteral("Neues Struktogramm ohne Namen")
                                       : QDir::toNativeSeparators(f.fileName));
    const QString text =
        QStringLiteral(
            "Der Kastenplaner wurde beendet, ohne dass diese Änderungen gespeichert waren:\n\n"
            "%1\n\nDie geretteten Fassungen wiederherstellen?")
            .arg(names.join(QLatin1Char('\n')));
    const QMessageBox::StandardButton answer = main_.Ask().Message(
        &main_, QMessageBox::Question, QStringLiteral("Bestätigen"), text,
        QMessageBox::RestoreDefaults | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Discard) {
        for (const Found& f : found) {
            // The copy may be the folder's own; removing it again below then merely fails.
            QFile::remove(f.copy);
            QFile::remove(PathOf(f.key, ".ort"));
            QFile::remove(PathOf(f.key, ".stg"));
        }
        return opened;
    }
    // Any other answer leaves copies and notes in place, so they can be offered again.
    if (answer != QMessageBox::RestoreDefaults) return opened;
    for (const Found& f : found) {
        TMDIChild* doc = main_.OpenDocument(QString());
        if (!doc) continue;
        // The window keeps the copy it came from until it is saved, closed or copied anew.
        Entry* entry = EntryOf(doc);
        if (entry) {
            // With the old key the next timed copy overwrites the old one, and `written` lets
            // RemoveCopy delete it once the document is saved.
            entry->key = f.key;
            entry->written = true;
            if (f.copy != PathOf(f.key, ".stg")) entry->emergency = f.copy;
        }
        doc->LoadRecoveredCopy(f.copy, f.fileName);
        opened << doc;
    }
    return opened;
}

}  // namespace kp
