#include <QBuffer>
#include <QCoreApplication>

#include "core/diagramcodec.h"
#include "core/valuewriter.h"
#include "documents/internalclipboard.h"
#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/elementrecord.h"
#include "elements/insertmodes.h"
#include "elements/multiwaybranch.h"
#include "entries/barediagram.h"
#include "entries/entrypoints.h"
#include "entries/faults.h"
#include "platform/postqueue.h"

namespace kp::fuzz {

namespace {

/// Delivers what the event loop would between two user actions: the elements' posted
/// messages, deletions, and the clipboard scene's own queued work (without which the scene's
/// list of items waiting to be polished grows with every paste).
void Settle() {
    FlushPostQueue();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// The record a copy of `element` carries: its class name and its data, as for the clipboard.
QByteArray RecordOf(OT_STGRELEM* element) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (const auto node = ElementRecord::NodeOf(element)) {
        ValueWriter writer(&buffer);
        DiagramCodec::WriteElement(writer, *node);
    }
    return buffer.data();
}

/// Pastes the copy/paste list into `diagram` as a click at an insert position does: at the top
/// of the diagram's block, or, for a case branch, into a multi-way branch there.
void Paste(TSTGRCLIPBOARD& clipboard, BareDiagram& diagram) {
    OT_STGRGRP* block = diagram.Root()->Block;
    StoreInsertMode(InsertMode::Paste);
    if (clipboard.FirstIsBranch()) {
        OT_STGRELEM* e = CreateElementByName("OT_STGRCASE", block, 0, 0, 100, 20);
        block->AppendChild(e);
        auto* branch = static_cast<OT_STGRCASE*>(e);
        Perform(branch, SGM_INSERTHERE, InsertWhere::After, ObjectRef(branch->FirstBranch));
    } else {
        Perform(block, SGM_INSERTHERE, InsertWhere::After, ObjectRef(block));
    }
    StoreInsertMode(InsertMode::None);
    Settle();
}

/// Adds a copy from `record` as an element's "&Kopieren" does.
void AddRecord(TSTGRCLIPBOARD& clipboard, const QByteArray& record) {
    QBuffer buffer;
    buffer.setData(record);
    buffer.open(QIODevice::ReadOnly);
    clipboard.AddFromStream(&buffer);
    Settle();
}

}  // namespace

QString CheckClipboardRecord(const QByteArray& input) {
    RegisterStandardElements();
    // One clipboard for the whole run, as in the program.
    static TSTGRCLIPBOARD* clipboard = new TSTGRCLIPBOARD;
    clipboard->ClearPasteList();
    AddRecord(*clipboard, input);
    const QList<OT_STGRELEM*> read = clipboard->PasteList();
    if (read.isEmpty()) return QString();
    if (read.size() != 1) return QStringLiteral("one record gives %1 elements").arg(read.size());
    OT_STGRELEM* element = read.first();

    // The record the element writes reads back into an element that writes it again.
    const QByteArray record = RecordOf(element);
    AddRecord(*clipboard, record);
    const QList<OT_STGRELEM*> both = clipboard->PasteList();
    QString fault;
    if (both.size() != 2)
        fault = QStringLiteral("the element's own record does not read back");
    else
        fault = DifferenceBetween(record, RecordOf(both.last()), QStringLiteral("read back"));

    // Both pasted into a diagram and laid out; a copy of a pasted element is the same.
    BareDiagram diagram;
    Paste(*clipboard, diagram);
    if (fault.isEmpty() && !clipboard->PasteList().isEmpty())
        fault = QStringLiteral("pasting leaves elements on the clipboard");
    diagram.Root()->LayoutRoot();
    Settle();
    element->CopyToClipboard();
    Settle();
    const QList<OT_STGRELEM*> copied = clipboard->PasteList();
    if (fault.isEmpty() && copied.size() != 1)
        fault = QStringLiteral("copying the pasted element gives %1 elements").arg(copied.size());
    if (fault.isEmpty())
        fault = DifferenceBetween(RecordOf(element), RecordOf(copied.first()),
                                  QStringLiteral("copied after pasting"));
    clipboard->ClearPasteList();
    Settle();
    return fault;
}

}  // namespace kp::fuzz
