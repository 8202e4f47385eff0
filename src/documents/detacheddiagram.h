#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/colorvalue.h"
#include "core/diagramdocument.h"
#include "core/diagramsettings.h"

class QGraphicsScene;

namespace kp {

class OT_EXPANEL;
class OT_STGRBASE;

/// A diagram read from a file as a document window reads it, without the window: the host
/// panel with its root in a scene of its own, which no view shows. The panel, the font and the
/// colours are a new document's, until the file gives others. The command line's pictures are
/// drawn from it.
class DetachedDiagram final {
public:
    /// `settings` are the colours a new document starts with.
    explicit DetachedDiagram(const DiagramSettings& settings);
    ~DetachedDiagram();
    DetachedDiagram(const DetachedDiagram&) = delete;
    DetachedDiagram& operator=(const DetachedDiagram&) = delete;

    /// Reads `fileName` (either generation of the program's files, or an `.nsd` file) as
    /// opening it does, and lays the diagram out. Returns what opening it would tell the user,
    /// empty when it reads; what reading an `.nsd` file changed goes into `warnings`.
    QString Read(const QString& fileName, QStringList* warnings = nullptr);

    OT_STGRBASE* Root() const { return root_; }
    OT_EXPANEL* Panel() const { return panel_; }
    QString FileName() const { return fileName_; }
    QFont Font() const { return font_; }
    ColorValue FontColor() const { return fontColor_; }
    /// The header and footer of printed pages: a new document's.
    QFont HeaderFont() const { return headerFont_; }
    ColorValue HeaderFontColor() const { return clBlack; }

private:
    QString ReadNsd(const QString& fileName, QStringList* warnings);
    void Take(const DiagramDocument& document);

    DiagramSettings initial_;
    std::unique_ptr<QGraphicsScene> scene_;
    OT_EXPANEL* panel_ = nullptr;
    OT_STGRBASE* root_ = nullptr;
    QString fileName_;
    QFont font_;
    ColorValue fontColor_ = clBlack;
    QFont headerFont_;
};

}  // namespace kp
