#pragma once

#include <QByteArrayView>
#include <QGraphicsScene>
#include <QList>
#include <QWidget>

#include "elements/elementclipboard.h"
#include "platform/messages.h"

class QGraphicsView;

namespace kp {

class OT_STGRBASE;
class OT_STGROBJ;
class OT_EXPANEL;

/// The internal element clipboard, one for the whole run (see Clipboard()). Both of its lists
/// are real diagrams in a window of their own, normally hidden (they enter the window's scene
/// only while it shows):
/// - the template list, the top block of TempRoot: the one new element that waits to be
///   inserted while an element insert mode lasts;
/// - the copy/paste list, the top block of PasteRoot: what cut and copy put aside, in the
///   order it was added.
/// The elements in them are ordinary elements owned by those blocks, so a cut element is the
/// same object when it is pasted, in whatever document, and outlives the document it came
/// from. Copies are built from the element's node, so a copy is deep and starts fresh.
///
/// Which list the take operations hand out follows the application's insert mode: the
/// copy/paste list in the paste mode, the template list in every other.
///
/// After the changes of the copy/paste list one action makes, the main window gets
/// SGM_CLIPBOARDKIND (posted) once, with the kind of the list's first element.
class TSTGRCLIPBOARD final : public QWidget, public ElementClipboard, public MessageReceiver {
    Q_OBJECT

public:
    /// Becomes the clipboard the elements use (TheClipboard) and Clipboard().
    TSTGRCLIPBOARD();
    ~TSTGRCLIPBOARD() override;

    OT_STGRBASE* TempRoot = nullptr;   ///< title "Temporär-Clipboard"
    OT_STGRBASE* PasteRoot = nullptr;  ///< title "Copy/Paste-Clipboard"

    /// Replaces the template list by one new element of the class named `className`.
    void SetInsertTemplate(QByteArrayView className);
    bool HasContent() const;
    /// Frees everything in the copy/paste list.
    void ClearPasteList();

    // --- what the elements use ---
    bool FirstIsBranch() const override;
    OT_STGRELEM* TakeElement(ControlItem* newOwner) override;
    OT_STGRELEM* TakeBranch(ControlItem* newOwner) override;
    void AddElement(OT_STGRELEM* element) override;
    void AddCopy(const DiagramNode& node) override;
    /// Builds a new element at the end of the copy/paste list from an element record (read
    /// by the codec); a record that does not read adds nothing.
    void AddFromStream(QIODevice* stream);
    QList<OT_STGRELEM*> Pending() const override;

    /// The elements of the two lists, in order.
    QList<OT_STGRELEM*> TemplateList() const;
    QList<OT_STGRELEM*> PasteList() const;

    /// The element kind number (1..7) of `element`, descendants counting as their ancestor's
    /// kind after their own (a subroutine call is 2, not 1); 0 for none of the kinds.
    static int KindOf(const OT_STGROBJ* element);

    void WndProc(Message& m) override;
    QObject* ReceiverObject() override { return this; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    OT_STGRGRP* SourceBlock() const;
    OT_STGRELEM* TakeFirst(ControlItem* newOwner);
    void AppendElement(OT_STGRELEM* element);
    void NotifyClipboardKind();

    QGraphicsScene scene_;
    QGraphicsView* view_ = nullptr;
    OT_EXPANEL* tempPanel_ = nullptr;
    OT_EXPANEL* pastePanel_ = nullptr;
    bool kindPosted_ = false;
};

/// The clipboard of the run; none before it is created and after it is gone.
TSTGRCLIPBOARD* Clipboard();

}  // namespace kp
