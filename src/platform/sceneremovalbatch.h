#pragma once

#include <QGraphicsItem>
#include <QGraphicsScene>

namespace kp {

/// Taking many items out of a scene that keeps no index of its items. Such a scene still
/// lists all its items, sorted by address, and every removal closes its gap in that list:
/// removing k of n items one by one moves about k × n pointers (a cut of a third of a big
/// diagram, in one subtree or as thousands of siblings). While a batch is open the scene keeps
/// a tree index of one level instead, where a removal only frees a slot; closing the batch
/// gives the scene back its list, sorted once. Hit tests, painting and additions work as
/// before meanwhile.
///
/// Opening costs a pass over the scene's items and closing a sort of them, so a batch pays
/// off only where many items go (`Worthwhile`).
class SceneRemovalBatch {
public:
    /// Below this many items a batch costs more than the removals it saves: each removal
    /// moves the items after it in the scene's list, a batch passes over and sorts them all.
    static constexpr qsizetype kWorthwhileItems = 1500;

    /// Whether removing `items` items from `scene` one by one costs more than a batch.
    static bool Worthwhile(const QGraphicsScene* scene, qsizetype items);
    /// How many items `item` is with all its descendants, counting no further than `limit`.
    static qsizetype CountItems(const QGraphicsItem* item, qsizetype limit);

    /// Opens a batch in `scene`; false (and nothing changed) unless it keeps no index.
    static bool Open(QGraphicsScene* scene);
    /// Closes the batch `Open` opened: the scene keeps no index again.
    static void Close(QGraphicsScene* scene);
    /// Closes it from the event loop, after everything posted so far: the removals an edit
    /// posted run inside the batch.
    static void CloseWhenPosted(QGraphicsScene* scene);
    /// Whether a batch is open in `scene`.
    static bool IsOpen(const QGraphicsScene* scene);
};

}  // namespace kp
