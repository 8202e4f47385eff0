#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <type_traits>
#include <variant>

#include "core/diagramnode.h"
#include "core/diagramsettings.h"

namespace kp {

/// The program's own messages. Elements, text windows, host panels, document windows, the
/// internal clipboard, the tool box and the main window talk to each other only through these.
enum MessageNumber : quint16 {
    SGM_SELECT = 0x5400,
    SGM_SETSTATE = 0x5401,
    SGM_STARTINSERT = 0x5402,
    SGM_ENDINSERT = 0x5403,
    SGM_INSERTHERE = 0x5404,
    SGM_REMOVECHILD = 0x5405,
    SGM_RELAYOUT = 0x5406,
    SGM_REATTACH = 0x5407,
    SGM_FORWARDMOUSE = 0x5408,
    SGM_QUERYINSERT = 0x5409,
    SGM_CLIPBOARDKIND = 0x540A,
    SGM_TOOLSELECTED = 0x540B,
    SGM_EDITSEL = 0x5414,
    SGM_SAVE = 0x0500,
    SGM_DOCCLOSING = 0x0600,
    SGM_NOTIFYDOC = 0x0700,
    SGM_NOTIFYMAIN = 0x0800,

    // Pointer messages as the elements see them: wParam is the key state, lParam the point
    // in the receiver's coordinates.
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    /// The pointer went from this control to another one (lParam: the point, own coordinates).
    CM_MOUSELEAVE = 0x7F01,
};

/// Element states.
namespace ElementState {
constexpr quint8 Normal = 0;
constexpr quint8 Selected = 1;
constexpr quint8 InsertBefore = 2;
constexpr quint8 InsertAfter = 3;
constexpr quint8 InsertInto = 4;
constexpr quint8 Neutral = 5;   ///< nothing can be inserted here while inserting
constexpr quint8 Recolour = 6;  ///< transient: leaving it reapplies the colours
}  // namespace ElementState

// The wParam codes of the messages, by name. The numbers are the protocol's and never change;
// a handler ignores a code it does not know.

/// `SGM_SELECT`: deselect or select.
enum class SelectCode : quint16 { Deselect = 0, Select = 1 };
/// `SGM_INSERTHERE`: where the pending elements go, relative to the reference element.
enum class InsertWhere : quint16 { Before = 0, After = 1, Nowhere = 2 };
/// `SGM_REMOVECHILD`: what becomes of the child.
enum class RemoveCode : quint16 { Delete = 0, Cut = 1 };
/// `SGM_RELAYOUT`: who asks (handlers treat both alike).
enum class RelayoutCode : quint16 {
    /// The element's own request (a width handle, the redraw command, a text window).
    Request = 0,
    /// A child that does not fit, or the element itself after an insertion or removal.
    Changed = 1,
};
/// `SGM_QUERYINSERT`: what the parent is asked.
enum class QueryInsert : quint16 {
    /// Track the insert position at this point (result 1 when taken).
    DecideHere = 1,
    /// Nothing goes here: be neutral, and every ancestor too.
    NeutralUpwards = 2,
};
/// `SGM_EDITSEL`: the edit command applied to each selected element.
enum class EditSel : quint16 { Delete = 1, Cut = 2, Copy = 3 };
/// `SGM_SAVE`: only Save does anything.
enum class SaveCode : quint16 { Save = 1 };
/// `SGM_NOTIFYDOC`: what the document window is told.
enum class NotifyDoc : quint16 {
    /// The diagram changed: the document is modified and laid out.
    Modified = 1,
    /// Enable the edit commands anew.
    UpdateMenus = 2,
    /// Pass the `NotifyMain` code in lParam on to the main window.
    RelayToMain = 3,
    /// New diagram settings (lParam: the record).
    NewSettings = 6,
    /// An insertion was refused: the blocks would stand deeper inside each other than a file
    /// can hold.
    TooDeep = 7,
};
/// `SGM_NOTIFYMAIN`: what the main window is told.
enum class NotifyMain : quint16 {
    UpdateMenus = 2,
    /// A document window became active (lParam: the window).
    DocumentActivated = 4,
    DocumentDeactivated = 5,
    /// New default settings (lParam: the record).
    NewDefaults = 6,
};

/// A named wParam code: a scoped enumeration of the ones above.
template <class T>
concept MessageCode = std::is_enum_v<T> && !std::is_convertible_v<T, int>;

/// The number a code stands for, where a plain wParam or lParam is expected.
template <MessageCode Code>
constexpr quint16 WParam(Code code) {
    return static_cast<quint16>(code);
}

/// Key state bits of a pointer message.
namespace KeyState {
constexpr quint16 LeftButton = 0x0001;
constexpr quint16 RightButton = 0x0002;
constexpr quint16 Shift = 0x0004;
constexpr quint16 Control = 0x0008;
constexpr quint16 MiddleButton = 0x0010;
}  // namespace KeyState

/// Element kinds as the tool box and the clipboard indicator number them: the kind numbers of
/// the table of element kinds (`NodeKind`), and 0 for none.
namespace ElementKind {
constexpr int None = 0;
constexpr int Statement = int(NodeKind::Statement);
constexpr int Subroutine = int(NodeKind::Subroutine);
constexpr int IfBranch = int(NodeKind::TwoWayBranch);
constexpr int MultiWayBranch = int(NodeKind::MultiWayBranch);
constexpr int CaseBranch = int(NodeKind::CaseBranch);
constexpr int RepeatLoop = int(NodeKind::RepeatLoop);
constexpr int WhileLoop = int(NodeKind::WhileLoop);
}  // namespace ElementKind

/// A guarded reference: it reads as null once the object is gone, so a queued message never
/// reaches a freed element.
using ObjectRef = QPointer<QObject>;

/// The typed second parameter of a message.
using LParam = std::variant<std::monostate, qint32, QPoint, ObjectRef, DiagramSettings>;

struct Message {
    quint16 msg = 0;
    quint16 wParam = 0;
    LParam lParam;
    qint32 result = 0;

    QPoint Point() const;
    qint32 Int() const;
    QObject* Object() const;
    template <class T>
    T* ObjectAs() const {
        return qobject_cast<T*>(Object());
    }
    const DiagramSettings* Settings() const { return std::get_if<DiagramSettings>(&lParam); }
    /// wParam read as the named code of this message.
    template <MessageCode Code>
    Code As() const {
        return static_cast<Code>(wParam);
    }
    template <MessageCode Code>
    bool Is(Code code) const {
        return wParam == WParam(code);
    }
};

/// Anything that handles messages: its handler is called at once by Send and Perform, and
/// from the event queue by Post.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    /// The handler of every message; numbers and wParam values it does not know are ignored.
    virtual void WndProc(Message& m) = 0;
    /// The object whose lifetime guards posted messages.
    virtual QObject* ReceiverObject() = 0;
};

/// Synchronous delivery to a window.
qint32 Send(MessageReceiver* to, quint16 msg, quint16 wParam = 0, LParam lParam = {});
/// Synchronous delivery straight to an object's handler (the same effect as Send).
qint32 Perform(MessageReceiver* to, quint16 msg, quint16 wParam = 0, LParam lParam = {});
qint32 Perform(MessageReceiver* to, Message& m);
/// Queued delivery, after the current event and everything posted before; dropped when the
/// receiver is gone by then.
void Post(MessageReceiver* to, quint16 msg, quint16 wParam = 0, LParam lParam = {});

/// The same, with a named code as wParam.
template <MessageCode Code>
qint32 Send(MessageReceiver* to, quint16 msg, Code code, LParam lParam = {}) {
    return Send(to, msg, WParam(code), std::move(lParam));
}
template <MessageCode Code>
qint32 Perform(MessageReceiver* to, quint16 msg, Code code, LParam lParam = {}) {
    return Perform(to, msg, WParam(code), std::move(lParam));
}
template <MessageCode Code>
void Post(MessageReceiver* to, quint16 msg, Code code, LParam lParam = {}) {
    Post(to, msg, WParam(code), std::move(lParam));
}

/// The main window as the receiver of SGM_ENDINSERT, SGM_CLIPBOARDKIND and friends; none
/// while there is no main window (then such messages are dropped).
MessageReceiver* MainWindowReceiver();
void SetMainWindowReceiver(MessageReceiver* receiver);

/// The receiver behind an object, if it is one.
MessageReceiver* AsReceiver(QObject* object);

}  // namespace kp
