#include "entries/barediagram.h"

#include <QBuffer>

#include "core/oldfilereader.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "elements/diagramroot.h"
#include "fileformat/diagramfont.h"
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
    const LoadOutcome outcome = LoadDiagramFrom(buffer, *this);
    // As the window does: lay out, deliver what the elements posted meanwhile, and lay out
    // again before the first paint.
    root_->LayoutRoot();
    FlushPostQueue();
    root_->LayoutRoot();
    return outcome;
}

QByteArray BareDiagram::Save(bool earlierFormat, qint16 formatVersion) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteDiagramTo(buffer, earlierFormat, formatVersion, *this);
    return buffer.data();
}

// As the document window reads its record: negative places become 0, the font is read field
// by field (a reader error keeps what was read), the panel takes its place and inner size.
void BareDiagram::ReadDocument(ValueReader& reader, qint16 formatVersion) {
    RecordRect bounds;
    bounds.Read(reader);
    window_ = RecordRect{std::max(0, bounds.left), std::max(0, bounds.top),
                         std::max(0, bounds.width), std::max(0, bounds.height)};
    FontRecord record = FontRecordOf(font_, fontColor_);
    record.name.clear();
    auto apply = [&] {
        QFont font = font_;
        ApplyFontRecord(record, font);
        SetFont(font, record.color);
    };
    try {
        record.Read(reader);
    } catch (const StreamError&) {
        apply();
        throw;
    }
    apply();
    RecordRect placement;
    placement.Read(reader);
    panelPlace_ = QPoint(std::max(0, placement.left), std::max(0, placement.top));
    host_->SetInnerWidth(std::max(0, placement.width));
    host_->SetInnerHeight(std::max(0, placement.height));
    DiagramSettings settings = initial_;
    settings.Text = fontColor_;
    root_->ApplySettings(settings);
    root_->ReadData(reader, formatVersion);
}

void BareDiagram::WriteDocument(ValueWriter& writer, qint16 formatVersion) {
    window_.Write(writer);
    FontRecordOf(font_, fontColor_).Write(writer);
    RecordRect{panelPlace_.x(), panelPlace_.y(), host_->Width(), host_->Height()}.Write(writer);
    root_->WriteData(writer, formatVersion);
}

// As the document window reads an old file: the root, then the diagram font; old files keep
// no colours, so the font keeps its colour.
bool BareDiagram::ReadOldDocument(QIODevice& file) {
    file.seek(2);
    OT_OLDFREADER reader(&file);
    reader.Skip(7);
    root_->ReadOldData(reader);
    window_ = RecordRect{0, 0, host_->Width() + 20, host_->Height() + 20};
    SetFont(ReadOldFont(reader, font_), fontColor_);
    return reader.ErrorFlag;
}

}  // namespace kp::fuzz
