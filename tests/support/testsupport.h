#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <memory>

#include "documents/hostpanel.h"
#include "elements/diagramroot.h"

namespace kp::test {

/// A diagram in a scene shown by a view: a host panel with a root, as a document holds it.
struct DiagramFixture {
    DiagramFixture();
    ~DiagramFixture();
    QGraphicsScene scene;
    std::unique_ptr<QGraphicsView> view;
    OT_EXPANEL* panel = nullptr;
    OT_STGRBASE* root = nullptr;
    /// Shows the view (for tests that drive real mouse events).
    void Show();
    /// Viewport coordinates of a point in `item`'s coordinates.
    QPoint ViewPoint(const QGraphicsItem* item, QPoint local) const;
};

}  // namespace kp::test
