#include "language/routinelibrary.h"

#include <QDir>
#include <QFileInfo>

namespace kp::lang {

const RoutineLibrary::Routine& RoutineLibrary::Add(std::shared_ptr<const DiagramTree> tree,
                                                   const QString& fileName) {
    auto r = std::make_unique<Routine>();
    r->title = syntax_.OfTitle(tree->title);
    r->tree = std::move(tree);
    r->fileName = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    routines_.push_back(std::move(r));
    return *routines_.back();
}

const RoutineLibrary::Routine* RoutineLibrary::Find(const QString& name, const QString& callerFile,
                                                    QString& error) {
    for (const auto& r : routines_)
        if (r->Name() == name) return r.get();
    if (!callerFile.isEmpty() && loader_) {
        const QDir folder = QFileInfo(callerFile).absoluteDir();
        const QString wanted = name + QStringLiteral(".stg");
        const QStringList entries = folder.entryList(QDir::Files);
        for (const QString& entry : entries) {
            if (entry.compare(wanted, Qt::CaseInsensitive) != 0) continue;
            const QString path = folder.absoluteFilePath(entry);
            for (const auto& r : routines_)
                if (r->fileName == path) return r.get();
            QString why;
            auto tree = loader_(path, why);
            if (!tree) {
                error = QStringLiteral("Das Unterprogramm »%1« lässt sich nicht aus %2 lesen: %3")
                            .arg(name, entry, why);
                return nullptr;
            }
            return &Add(std::move(tree), path);
        }
    }
    error = QStringLiteral("Das Unterprogramm »%1« gibt es nicht").arg(name);
    return nullptr;
}

}  // namespace kp::lang
