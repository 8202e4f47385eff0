#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;

namespace kp {

class ProfileFile;

/// The files last closed, the most recent first, at most Maximum of them. The list shows
/// them as numbered items ("&1 name") behind a separator at the end of the menu it is
/// attached to, and opens a file through OnOpen when its item is chosen. The items it
/// appends are its own: it makes them, takes them out again and frees them.
class THistoryList : public QObject {
    Q_OBJECT

public:
    explicit THistoryList(QObject* parent = nullptr);
    ~THistoryList() override;

    int Maximum() const { return maximum_; }
    int Count() const { return int(entries_.size()); }
    QString Entry(int index) const { return entries_.at(index); }
    QStringList Entries() const { return entries_; }

    /// Replaces the list by the keys History0 .. History<Maximum - 1> of the section; missing
    /// and empty keys are skipped, so the others close up.
    void Load(const ProfileFile& file, const QString& section);
    /// Erases the section and writes the entries as History0, History1, ...; false as soon
    /// as a write fails (the file's ErrorText tells which file).
    bool Save(ProfileFile& file, const QString& section) const;

    /// Moves the items from the menu the list shows them in now (if any) to the end of
    /// `menu`.
    void Attach(QMenu* menu);
    QMenu* Menu() const;
    /// How many items the menu had before the list appended its own.
    int BaseCount() const { return baseCount_; }

    /// Puts the name at the front; an entry that differs only in the case of the letters
    /// A to Z is taken out first, and the oldest falls off beyond the maximum.
    void AddFile(const QString& name);
    /// Empties the list; the menu keeps only the separator.
    void Clear();

    /// Called with the menu and the entry's file name when an entry is chosen.
    std::function<void(QObject* sender, const QString& fileName)> OnOpen;

    /// The handler of the entries' items: the number behind "&" in the caption chooses the
    /// entry.
    void ItemClick(QAction* item);

private:
    void RemoveItems();
    void Rebuild();

    int maximum_ = 10;
    QStringList entries_;
    QPointer<QMenu> menu_;
    int baseCount_ = 0;
    QList<QPointer<QAction>> items_;
};

}  // namespace kp
