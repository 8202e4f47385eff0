#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

namespace kp {

class ControlItem;
class OT_STGRELEM;

/// Creates an element of one class with the CreateAt signature (owner, left, top, width,
/// height).
using ElementFactory = std::function<OT_STGRELEM*(ControlItem*, int, int, int, int)>;

/// Element classes that files and clipboard copies name, found by their class name without
/// regard to letter case.
/// `standsInBlocks` false: a class that a block's list in a file may not name (the case
/// branch, which lives only inside a multi-way branch).
void RegisterElementClass(const QByteArray& name, ElementFactory factory,
                          bool standsInBlocks = true);
bool IsElementClassRegistered(QByteArrayView name);
bool StandsInBlocks(QByteArrayView name);
/// None when no class is registered under the name.
OT_STGRELEM* CreateElementByName(QByteArrayView name, ControlItem* owner, int left, int top,
                                 int width, int height);

/// Registers every element class of the program (idempotent).
void RegisterStandardElements();

}  // namespace kp
