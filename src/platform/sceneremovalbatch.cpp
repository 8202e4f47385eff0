#include "platform/sceneremovalbatch.h"

#include <QMetaObject>
#include <QPointer>

#include "platform/postqueue.h"

namespace kp {

namespace {

/// Set on a scene while its batch is open.
constexpr char kOpenProperty[] = "kpRemovalBatch";

/// The tree index files an item only once it has been indexed, which it does from a timer;
/// until then removing the item searches the list of items it has not indexed yet. Indexing
/// at once makes every removal of the batch take only its slot.
bool IndexNow(QGraphicsScene* scene) {
    for (QObject* child : scene->children())
        if (child->inherits("QGraphicsSceneIndex"))
            return QMetaObject::invokeMethod(child, "_q_updateIndex", Qt::DirectConnection);
    return false;
}

}  // namespace

bool SceneRemovalBatch::Worthwhile(const QGraphicsScene* scene, qsizetype items) {
    return scene && scene->itemIndexMethod() == QGraphicsScene::NoIndex &&
           items >= kWorthwhileItems;
}

qsizetype SceneRemovalBatch::CountItems(const QGraphicsItem* item, qsizetype limit) {
    if (!item) return 0;
    qsizetype n = 1;
    for (const QGraphicsItem* child : item->childItems()) {
        if (n >= limit) break;
        n += CountItems(child, limit - n);
    }
    return n;
}

bool SceneRemovalBatch::IsOpen(const QGraphicsScene* scene) {
    return scene && scene->property(kOpenProperty).toBool();
}

bool SceneRemovalBatch::Open(QGraphicsScene* scene) {
    if (!scene || IsOpen(scene) || scene->itemIndexMethod() != QGraphicsScene::NoIndex)
        return false;
    scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    // One level: the items of a diagram lie within their panel, the tree files only that.
    scene->setBspTreeDepth(1);
    if (!IndexNow(scene)) {
        // Without an index made at once, removals would search: no batch.
        scene->setItemIndexMethod(QGraphicsScene::NoIndex);
        return false;
    }
    scene->setProperty(kOpenProperty, true);
    return true;
}

void SceneRemovalBatch::Close(QGraphicsScene* scene) {
    if (!IsOpen(scene)) return;
    scene->setProperty(kOpenProperty, QVariant());
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
}

void SceneRemovalBatch::CloseWhenPosted(QGraphicsScene* scene) {
    if (!IsOpen(scene)) return;
    PostToQueue(scene, [](QObject* target) { Close(static_cast<QGraphicsScene*>(target)); });
}

}  // namespace kp
