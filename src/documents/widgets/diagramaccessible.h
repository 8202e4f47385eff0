#pragma once

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>

class QGraphicsView;

namespace kp {

class OT_STGRBASE;
class OT_STGROBJ;

/// The diagram view as assistive technology sees it: a tree whose one top item is the
/// diagram's root; the keyboard's element is its focused child while the view has the focus.
class DiagramViewAccessible : public QAccessibleWidget {
public:
    explicit DiagramViewAccessible(QGraphicsView* view);

    OT_STGRBASE* Root() const;
    QGraphicsView* View() const;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;
};

/// One element of a diagram: a tree item named by its kind and text ("Schleife: solange
/// i < n"), with the elements it encloses as children in display order (ElementTree), and
/// selected and focused as the diagram's selection and the keyboard's element say (of a
/// selected loop only the loop itself, not what it encloses).
class ElementAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ElementAccessible(OT_STGROBJ* element);

    OT_STGROBJ* Element() const;

    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    QWindow* window() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    /// The one action, and the default: "bearbeiten" opens the element's text in the mini
    /// editor, as Return does.
    static QString EditActionName();
    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

private:
    /// The view that shows the element: the one with the focus, else the first.
    QGraphicsView* View() const;
};

/// Creates the interfaces above for the diagram views and their elements.
QAccessibleInterface* DiagramAccessibleFactory(const QString& key, QObject* object);
/// Installs the factory once.
void InstallDiagramAccessibility();

}  // namespace kp
