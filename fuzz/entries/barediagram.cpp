#include "entries/barediagram.h"

#include <QBuffer>

#include "core/diagramcodec.h"
#include "elements/diagramroot.h"
#include "elements/documenttarget.h"
#include "platform/diagramfont.h"
#include "platform/postqueue.h"

namespace kp::fuzz {

// A host panel's initial size less its frame.
BareHost::BareHost() : ControlItem(nullptr) {
    SetBounds(0, 0, 179, 35);
}

BareDiagram::BareDiagram(const DiagramSettings& settings)
    : initial_(settings), host_(std::make_unique<BareHost>()) {
    font_ = NewDiagramFont();
    host_->SetFont(font_, fontColor_);
    root_ = new OT_STGRBASE(host_.get());
    root_->SetAlignment(ControlItem::Align::Client);
    root_->ApplySettings(initial_);
    host_->RealignChildren();
    root_->LayoutRoot();
}

BareDiagram::~BareDiagram() = default;

void BareDiagram::SetFont(const QFont& font, ColorValue color) {
    font_ = font;
    fontColor_ = color;
    host_->SetFont(font_, fontColor_);
}

LoadOutcome BareDiagram::Load(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // As the window does: the whole file into a document first, then the diagram from it.
    DiagramDocument document;
    const LoadOutcome outcome = DiagramCodec::Read(buffer, document);
    ApplyDocument(document);
    // Lay out, deliver what the elements posted meanwhile, and lay out again before the first
    // paint.
    root_->LayoutRoot();
    FlushPostQueue();
    root_->LayoutRoot();
    return outcome;
}

QByteArray BareDiagram::Save(bool earlierFormat, qint16 formatVersion) {
    DiagramDocument document;
    document.earlierFormat = earlierFormat;
    document.formatVersion = formatVersion;
    document.record.window = window_;
    document.record.font = FontRecordOf(font_, fontColor_);
    document.record.panel =
        RecordRect{panelPlace_.x(), panelPlace_.y(), host_->Width(), host_->Height()};
    document.tree = root_->ToTree();
    document.settings = root_->Settings;
    return DiagramCodec::Bytes(document);
}

// As the document window takes a document; the window's bounds are kept as read, less what
// lies left of or above the screen, and an old file's window holds the diagram and a margin.
void BareDiagram::ApplyDocument(const DiagramDocument& document) {
    DocumentTarget target{
        *root_,  *host_,     [this](QPoint place) { panelPlace_ = place; },
        font_,   fontColor_, [this](const QFont& font, ColorValue color) { SetFont(font, color); },
        initial_};
    const TakenDocument taken = TakeDocument(document, target);
    if (document.origin == DiagramDocument::Origin::Old) {
        window_ = RecordRect{0, 0, host_->Width() + 20, host_->Height() + 20};
        return;
    }
    if (taken.window) {
        const RecordRect& r = *taken.window;
        window_ = RecordRect{std::max(0, r.left), std::max(0, r.top), std::max(0, r.width),
                             std::max(0, r.height)};
    }
}

}  // namespace kp::fuzz
