#pragma once

class QMenu;

namespace kp {

/// Makes the items of `menu` the menu's own children for assistive technology. An item that
/// several menus show (the program's file items, the recent files) keeps the accessibility
/// interface of the menu it was first seen in, whose child it then claims to be, even after
/// that menu has gone; such an interface is dropped, so that the menu makes a fresh one.
void ClaimMenuItemsForAssistiveTechnology(QMenu* menu);

}  // namespace kp
