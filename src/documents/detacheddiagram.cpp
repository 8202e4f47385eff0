#include "documents/detacheddiagram.h"

#include <QGraphicsScene>

#include "codeimport/nsdfile.h"
#include "core/diagramcodec.h"
#include "documents/hostpanel.h"
#include "elements/diagramroot.h"
#include "elements/documenttarget.h"
#include "platform/diagramfont.h"

namespace kp {

DetachedDiagram::DetachedDiagram(const DiagramSettings& settings)
    : initial_(settings),
      scene_(std::make_unique<QGraphicsScene>()),
      font_(NewDiagramFont()),
      headerFont_(NewHeaderFont()) {
    // A rectangle of its own: a scene without one measures its items after every change.
    scene_->setSceneRect(0, 0, 1, 1);
    // As a document window builds its diagram: the panel in the font, the root inside it.
    panel_ = new OT_EXPANEL(nullptr);
    scene_->addItem(panel_);
    panel_->SetFont(font_, fontColor_);
    root_ = new OT_STGRBASE(panel_);
    root_->ApplySettings(initial_);
    panel_->HostControl(root_);
    root_->LayoutRoot();
}

DetachedDiagram::~DetachedDiagram() {
    // The items go before the scene does.
    scene_->clear();
}

QString DetachedDiagram::Read(const QString& fileName, QStringList* warnings) {
    fileName_ = fileName;
    if (NsdFile::IsNsd(fileName)) return ReadNsd(fileName, warnings);
    DiagramDocument document;
    const LoadOutcome outcome = DiagramCodec::ReadFile(fileName, document);
    Take(document);
    return outcome.Message();
}

QString DetachedDiagram::ReadNsd(const QString& fileName, QStringList* warnings) {
    QString error;
    std::optional<NsdImport> read = NsdFile::Read(fileName, error);
    if (!read) return error;
    if (warnings) *warnings = read->warnings;
    DiagramDocument document = NsdFile::DocumentOf(std::move(read->tree));
    // The diagram keeps the font and colours a new document has.
    document.record.font = FontRecordOf(font_, fontColor_);
    document.settingsRead = false;
    Take(document);
    return QString();
}

void DetachedDiagram::Take(const DiagramDocument& document) {
    DocumentTarget target{*root_,
                          *panel_,
                          [this](QPoint place) {
                              panel_->SetBounds(place.x(), place.y(), panel_->Width(),
                                                panel_->Height());
                          },
                          font_,
                          fontColor_,
                          [this](const QFont& font, ColorValue color) {
                              font_ = font;
                              fontColor_ = color;
                              panel_->SetFont(font_, fontColor_);
                          },
                          initial_};
    TakeDocument(document, target);
    initial_ = target.initial;
    root_->LayoutRoot();
}

}  // namespace kp
