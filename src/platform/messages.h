#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <variant>

#include "platform/diagramsettings.h"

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

/// Key state bits of a pointer message.
namespace KeyState {
constexpr quint16 LeftButton = 0x0001;
constexpr quint16 RightButton = 0x0002;
constexpr quint16 Shift = 0x0004;
constexpr quint16 Control = 0x0008;
constexpr quint16 MiddleButton = 0x0010;
}  // namespace KeyState

/// Element kinds as the tool box and the clipboard indicator number them.
namespace ElementKind {
constexpr int None = 0;
constexpr int Statement = 1;
constexpr int Subroutine = 2;
constexpr int IfBranch = 3;
constexpr int MultiWayBranch = 4;
constexpr int CaseBranch = 5;
constexpr int RepeatLoop = 6;
constexpr int WhileLoop = 7;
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

/// The main window as the receiver of SGM_ENDINSERT, SGM_CLIPBOARDKIND and friends; none
/// while there is no main window (then such messages are dropped).
MessageReceiver* MainWindowReceiver();
void SetMainWindowReceiver(MessageReceiver* receiver);

/// The receiver behind an object, if it is one.
MessageReceiver* AsReceiver(QObject* object);

}  // namespace kp
