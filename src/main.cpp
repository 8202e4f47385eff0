/*
 * Starts the Qt application, puts a panel hosting a diagram root into a scene, lays the root out
 * and shows the scene until the event loop ends.
 */
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>

#include "documents/hostpanel.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kp::RegisterStandardElements();
    QGraphicsScene scene;
    auto* panel = new kp::OT_EXPANEL(nullptr);
    // The scene owns the panel from here on.
    scene.addItem(panel);
    panel->SetBounds(10, 10, 206, 106);
    auto* root = new kp::OT_STGRBASE(panel);
    panel->HostControl(root);
    root->LayoutRoot();
    QGraphicsView view(&scene);
    view.setWindowTitle(QStringLiteral("Ovra Kastenplaner"));
    view.resize(600, 400);
    view.show();
    return app.exec();
}
