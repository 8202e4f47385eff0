#include "documents/internalclipboard.h"

#include <QGraphicsView>
#include <QVBoxLayout>
#include <array>

#include "core/codepage1252.h"
#include "core/diagramcodec.h"
#include "core/elementkinds.h"
#include "core/valuereader.h"
#include "documents/hostpanel.h"
#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/elementchain.h"
#include "elements/elementrecord.h"
#include "elements/insertmodes.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/statements.h"
#include "elements/twowaybranch.h"
#include "platform/postqueue.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

TSTGRCLIPBOARD* gClipboard = nullptr;

/// Shows the two clipboard diagrams; the roots are laid out before every paint, so painting
/// never changes the geometry it paints.
class ClipboardView final : public QGraphicsView {
public:
    using QGraphicsView::QGraphicsView;

protected:
    void paintEvent(QPaintEvent* event) override {
        LayoutRootsOf(scene());
        QGraphicsView::paintEvent(event);
    }
};

OT_STGRBASE* MakeDiagram(MessageReceiver* window, OT_EXPANEL*& panel, int left,
                         const QString& title) {
    panel = new OT_EXPANEL(window);
    panel->SetLeft(left);
    auto* root = new OT_STGRBASE(panel);
    panel->HostControl(root);
    root->TextWindow->SetText(cp1252::FromUnicode(title));
    return root;
}

}  // namespace

TSTGRCLIPBOARD* Clipboard() {
    return gClipboard;
}

TSTGRCLIPBOARD::TSTGRCLIPBOARD() : QWidget(nullptr) {
    setWindowTitle(QStringLiteral("Vodo-Clipboard"));
    // Shown or not, this window never keeps the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(435, 300);
    // Both panels start at the top of the window with a panel's initial size; the copy/paste
    // diagram stands beside the template so that the window shows both lists.
    TempRoot = MakeDiagram(this, tempPanel_, 0, QStringLiteral("Temporär-Clipboard"));
    PasteRoot = MakeDiagram(this, pastePanel_, tempPanel_->Width() + 10,
                            QStringLiteral("Copy/Paste-Clipboard"));
    view_ = new ClipboardView(&scene_, this);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    gClipboard = this;
    SetTheClipboard(this);
}

TSTGRCLIPBOARD::~TSTGRCLIPBOARD() {
    if (TheClipboard() == this) SetTheClipboard(nullptr);
    if (gClipboard == this) gClipboard = nullptr;
    // The view goes before the scene it shows; then both diagrams go, in the scene or not.
    delete view_;
    view_ = nullptr;
    delete tempPanel_;
    delete pastePanel_;
}

void TSTGRCLIPBOARD::showEvent(QShowEvent* event) {
    // The diagrams are in the scene only while the window shows them: a cut and a paste move
    // their elements between a document's scene and none, and no second scene keeps track of
    // thousands of items nobody sees.
    for (OT_EXPANEL* panel : {tempPanel_, pastePanel_})
        if (!panel->scene()) scene_.addItem(panel);
    QWidget::showEvent(event);
}

void TSTGRCLIPBOARD::hideEvent(QHideEvent* event) {
    for (OT_EXPANEL* panel : {tempPanel_, pastePanel_})
        if (panel->scene() == &scene_) scene_.removeItem(panel);
    QWidget::hideEvent(event);
}

QList<OT_STGRELEM*> TSTGRCLIPBOARD::TemplateList() const {
    return TempRoot->Block->Children();
}

QList<OT_STGRELEM*> TSTGRCLIPBOARD::PasteList() const {
    return PasteRoot->Block->Children();
}

OT_STGRGRP* TSTGRCLIPBOARD::SourceBlock() const {
    return CurrentInsertMode() == InsertMode::Paste ? PasteRoot->Block : TempRoot->Block;
}

void TSTGRCLIPBOARD::SetInsertTemplate(QByteArrayView className) {
    OT_STGRGRP* block = TempRoot->Block;
    block->Clear();
    if (OT_STGRELEM* e = CreateElementByName(className, block, 0, 0, 100, 20))
        block->AppendChild(e);
}

bool TSTGRCLIPBOARD::HasContent() const {
    return PasteRoot->Block->First() != nullptr;
}

bool TSTGRCLIPBOARD::FirstIsBranch() const {
    return qobject_cast<const OT_STGRTAG*>(SourceBlock()->First()) != nullptr;
}

OT_STGRELEM* TSTGRCLIPBOARD::TakeFirst(ControlItem* newOwner) {
    OT_STGRGRP* src = SourceBlock();
    OT_STGRELEM* e = src->First();
    if (!e || !newOwner) return nullptr;
    ElementChain::Unlink(src, e, src);
    e->SetOwner(newOwner);  // the taker links it into its own chain
    NotifyClipboardKind();
    return e;
}

QList<OT_STGRELEM*> TSTGRCLIPBOARD::Pending() const {
    QList<OT_STGRELEM*> out;
    for (OT_STGRELEM* e = SourceBlock()->First(); e; e = e->Next) out << e;
    return out;
}

OT_STGRELEM* TSTGRCLIPBOARD::TakeElement(ControlItem* newOwner) {
    return FirstIsBranch() ? nullptr : TakeFirst(newOwner);
}

OT_STGRELEM* TSTGRCLIPBOARD::TakeBranch(ControlItem* newOwner) {
    return FirstIsBranch() ? TakeFirst(newOwner) : nullptr;
}

void TSTGRCLIPBOARD::AddElement(OT_STGRELEM* element) {
    if (!element) return;
    // An empty list takes the font of the diagram the first element comes from: its texts
    // keep their measures here and when they are pasted back there.
    if (!HasContent() && element->Root && element->Root->Font() != PasteRoot->Font())
        PasteRoot->SetFont(element->Root->Font(), PasteRoot->FontColor());
    element->SetOwner(PasteRoot->Block);
    AppendElement(element);
}

void TSTGRCLIPBOARD::AppendElement(OT_STGRELEM* element) {
    PasteRoot->Block->AppendChild(element);
    Perform(element, SGM_REATTACH, 0, 0);
    NotifyClipboardKind();
}

void TSTGRCLIPBOARD::AddCopy(const DiagramNode& node) {
    if (OT_STGRELEM* e = ElementRecord::Build(node, PasteRoot->Block)) AppendElement(e);
}

void TSTGRCLIPBOARD::AddFromStream(QIODevice* stream) {
    if (!stream || !stream->seek(0)) return;
    std::unique_ptr<DiagramNode> node;
    try {
        ValueReader reader(stream);
        node = DiagramCodec::ReadAnyElement(reader);
    } catch (const StreamError&) {
        // A record that could not be read back adds nothing.
        return;
    }
    if (node) AddCopy(*node);
}

void TSTGRCLIPBOARD::ClearPasteList() {
    PasteRoot->Block->Clear();
    NotifyClipboardKind();
}

int TSTGRCLIPBOARD::KindOf(const OT_STGROBJ* element) {
    const ElementKindInfo* kind = element ? KindOfClassName(element->ClassName()) : nullptr;
    return kind ? int(kind->kind) : ElementKind::None;
}

void TSTGRCLIPBOARD::NotifyClipboardKind() {
    // One report for every change the messages posted so far make (a cut of thousands of
    // elements is one action): it tells the kind the list has once they have run.
    if (kindPosted_) return;
    kindPosted_ = true;
    PostToQueue(this, [](QObject* target) {
        auto* clipboard = static_cast<TSTGRCLIPBOARD*>(target);
        clipboard->kindPosted_ = false;
        Post(MainWindowReceiver(), SGM_CLIPBOARDKIND,
             quint16(KindOf(clipboard->PasteRoot->Block->First())), qint32(0));
    });
}

void TSTGRCLIPBOARD::WndProc(Message& m) {
    // A panel dragged or a diagram changed in the window: show it anew (the view lays the
    // roots out before it paints).
    if (m.msg == SGM_NOTIFYDOC && m.Is(NotifyDoc::Modified) && view_) view_->viewport()->update();
}

}  // namespace kp
