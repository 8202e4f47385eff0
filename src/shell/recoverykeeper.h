#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace kp {

class TMainForm;
class TMDIChild;

/// Keeps recovery copies of the main window's documents with unsaved changes, so that a
/// program that ends without its close questions (killed, crashed, logged out) loses at most
/// a minute of work; and offers, at the next start, what such an end left.
///
/// The copies live in a folder of their own (`Wiederherstellung` in the settings folder):
/// for each document `<key>.stg`, the diagram in the current format, written whole and
/// renamed into place, at most once an interval (60 s) while the document has changes that
/// are not in the copy yet, and `<key>.ort`, which names the document's file (empty for an
/// untitled one), the copy when it lies elsewhere, and the process that wrote it. A copy goes
/// when its document is saved, undone to its saved state or closed.
///
/// At the end by a signal (`WriteEmergencyCopies`) each changed document is copied at once:
/// beside its file as `PLAN.stg.rettung` (in the folder when that cannot be written, and for
/// an untitled document), and the copies stay when the windows go.
class RecoveryKeeper : public QObject {
    Q_OBJECT

public:
    /// Copies into `folder` (none when empty) the documents of `main`, those open now and
    /// those it opens later.
    RecoveryKeeper(TMainForm& main, const QString& folder);
    ~RecoveryKeeper() override;

    /// The folder of the copies: `Wiederherstellung` in the settings folder `settings`.
    static QString FolderIn(const QString& settings);
    /// The name of an emergency copy beside the file `fileName`.
    static QString EmergencyNameOf(const QString& fileName);

    /// The time between two copies of one document (60 s).
    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }

    /// Writes the copy of every document whose changes are not in its copy yet.
    void WriteDueCopies();
    /// Copies every changed document now, beside its file where it has one; with `keep`, every
    /// copy stays from now on (the program is about to end without its close questions).
    void WriteEmergencyCopies(bool keep);
    /// The user dropped the document's changes (the desktop's log-out asked): it has nothing to
    /// recover until it is edited again.
    void ChangesDropped(TMDIChild* document);

    /// One copy a former run left.
    struct Found {
        QString key;
        QString fileName;  ///< the document's file; empty for an untitled document
        QString copy;      ///< the diagram's bytes
    };
    /// The copies in the folder that no running program keeps.
    QList<Found> FoundCopies() const;
    /// Asks what to do with the copies a former run left ("Wiederherstellen", "Verwerfen",
    /// "Abbrechen", which asks again at the next start); restored copies open as modified
    /// documents under their own names. Returns the documents opened.
    QList<TMDIChild*> OfferRestore();

private:
    struct Entry {
        QPointer<TMDIChild> document;
        const QObject* object = nullptr;  ///< the same, to know it while it is destroyed
        QString key;
        bool due = false;      ///< changes that the copy does not hold yet
        bool written = false;  ///< a copy of this document is in the folder
        bool dropped = false;  ///< its changes are not to be recovered
        QString emergency;     ///< the copy beside the file, when one was written
        QElapsedTimer lastWrite;
    };

    void Watch(TMDIChild* document, const QString& key = QString());
    void Edited(TMDIChild* document);
    void Clean(TMDIChild* document);
    void Gone(TMDIChild* document);
    Entry* EntryOf(TMDIChild* document);
    bool WriteCopy(Entry& entry, const QString& copyName);
    void WriteNote(const Entry& entry, const QString& copyName) const;
    void RemoveCopy(Entry& entry);
    void Schedule();
    QString PathOf(const QString& key, const char* suffix) const;

    TMainForm& main_;
    QString folder_;
    int interval_ = 60 * 1000;
    bool keepCopies_ = false;
    QList<Entry> entries_;
    QTimer timer_;
};

}  // namespace kp
