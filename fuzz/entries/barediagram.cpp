#include "entries/barediagram.h"

#include <QBuffer>

#include "core/diagramcodec.h"
#include "elements/diagramroot.h"
#include "platform/diagramfont.h"
#include "platform/postqueue.h"

namespace kp::fuzz {

QFont NewDocumentFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

// A host panel's initial size less its frame.
BareHost::BareHost() : ControlItem(nullptr) {
    SetBounds(0, 0, 179, 35);
}

BareDiagram::BareDiagram(const DiagramSettings& settings)
    : initial_(settings), host_(std::make_unique<BareHost>()) {
    font_ = NewDocumentFont();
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
    if (document.origin == DiagramDocument::Origin::Old)
        ApplyOldDocument(document);
    else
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

// As the document window takes a document: negative places become 0, the font takes the
// fields read (the others keep the font's), the panel takes its place and inner size.
void BareDiagram::ApplyDocument(const DiagramDocument& document) {
    const int values = document.recordValues;
    const DocumentRecord& r = document.record;
    if (values >= 4) {
        window_ = RecordRect{std::max(0, r.window.left), std::max(0, r.window.top),
                             std::max(0, r.window.width), std::max(0, r.window.height)};
        FontRecord record = FontRecordOf(font_, fontColor_);
        record.name.clear();
        const int fontValues = std::min(values - 4, 5);
        if (fontValues > 0) record.name = r.font.name;
        if (fontValues > 1) record.height = r.font.height;
        if (fontValues > 2) record.color = r.font.color;
        if (fontValues > 3) record.pitch = r.font.pitch;
        if (fontValues > 4) record.style = r.font.style;
        QFont font = font_;
        ApplyFontRecord(record, font);
        SetFont(font, record.color);
    }
    if (values < DiagramDocument::RecordValueCount) return;
    panelPlace_ = QPoint(std::max(0, r.panel.left), std::max(0, r.panel.top));
    host_->SetInnerWidth(std::max(0, r.panel.width));
    host_->SetInnerHeight(std::max(0, r.panel.height));
    DiagramSettings settings = initial_;
    settings.Text = fontColor_;
    root_->ApplySettings(settings);
    root_->FromTree(document.tree);
    root_->HoldReadWidths();
    if (document.settingsRead) {
        settings = root_->Settings;
        settings.Transparent = document.settings.Transparent;
        settings.Titelrahmen = document.settings.Titelrahmen;
        settings.Hintergrund = document.settings.Hintergrund;
        settings.Stift = document.settings.Stift;
        settings.SelStift = document.settings.SelStift;
        settings.SelHintergrund = document.settings.SelHintergrund;
        root_->ApplySettings(settings);
    }
}

// As the document window takes an old file: the root with its size, then the diagram font;
// old files keep no colours, so the font keeps its colour.
void BareDiagram::ApplyOldDocument(const DiagramDocument& document) {
    root_->FromTree(document.tree);
    host_->SetInnerWidth(std::max(document.oldWidth, 0));
    host_->SetInnerHeight(std::max(document.oldHeight, 0));
    root_->HoldReadWidths();
    window_ = RecordRect{0, 0, host_->Width() + 20, host_->Height() + 20};
    SetFont(OldFontOf(document.oldFont, font_), fontColor_);
}

}  // namespace kp::fuzz
