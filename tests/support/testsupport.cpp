/*
 * Builds a scene with a host panel, a root laid out in it and a view, and maps item points to
 * viewport points.
 */
#include "support/testsupport.h"

#include <QTest>

#include "elements/classregistry.h"

namespace kp::test {

DiagramFixture::DiagramFixture() {
    RegisterStandardElements();
    panel = new OT_EXPANEL(nullptr);
    scene.addItem(panel);
    panel->SetBounds(10, 10, 206, 106);
    root = new OT_STGRBASE(panel);
    panel->HostControl(root);
    root->LayoutRoot();
    view = std::make_unique<QGraphicsView>(&scene);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setSceneRect(0, 0, 800, 600);
    view->resize(820, 620);
}

DiagramFixture::~DiagramFixture() {
    // The view goes first, so it never shows the scene being emptied; clear() then deletes the
    // items, the panel among them.
    view.reset();
    scene.clear();
}

void DiagramFixture::Show() {
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
}

QPoint DiagramFixture::ViewPoint(const QGraphicsItem* item, QPoint local) const {
    return view->mapFromScene(item->mapToScene(QPointF(local)));
}

}  // namespace kp::test
