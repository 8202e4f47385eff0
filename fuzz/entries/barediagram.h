#pragma once

#include <QByteArray>
#include <QFont>
#include <memory>

#include "core/diagramdocument.h"
#include "core/diagramsettings.h"
#include "core/documentfile.h"
#include "core/documentrecord.h"
#include "elements/roothost.h"
#include "platform/controlitem.h"

namespace kp {

class OT_STGRBASE;

namespace fuzz {

/// The room of a diagram outside any window: it gives the root the size it asks for, as a
/// document's host panel does, without the panel's frame.
class BareHost final : public ControlItem, public RootHost {
    Q_OBJECT

public:
    BareHost();
    void SetInnerWidth(int width) override { SetWidth(width); }
    void SetInnerHeight(int height) override { SetHeight(height); }
};

/// A diagram as a document window loads and saves it, without the window: the file is read
/// through the codec into a document, whose record's bounds are kept as the window would take
/// them, the font goes to the diagram, the panel's place and size to the host, and the root
/// is built from the tree; a save writes the tree of the items through the codec. Nothing
/// here is shown; there is no scene.
class BareDiagram final {
public:
    /// `settings` are the colours a new document starts with (the main window's defaults).
    explicit BareDiagram(const DiagramSettings& settings = DiagramSettings());
    ~BareDiagram();

    OT_STGRBASE* Root() const { return root_; }
    BareHost* Host() const { return host_.get(); }

    /// Reads `bytes` as a file of either format, then lays the diagram out, as opening does.
    LoadOutcome Load(const QByteArray& bytes);
    /// The bytes a save would write: the current format, or with `earlierFormat` the format of
    /// `formatVersion`.
    QByteArray Save(bool earlierFormat, qint16 formatVersion);

private:
    void ApplyDocument(const DiagramDocument& document);
    void SetFont(const QFont& font, ColorValue color);

    DiagramSettings initial_;
    std::unique_ptr<BareHost> host_;
    OT_STGRBASE* root_ = nullptr;
    RecordRect window_;
    QPoint panelPlace_;
    QFont font_;
    ColorValue fontColor_ = clBlack;
};

}  // namespace fuzz
}  // namespace kp
