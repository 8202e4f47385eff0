#include "elements/documenttarget.h"

#include <algorithm>

#include "elements/diagramroot.h"
#include "elements/elementrecord.h"
#include "elements/roothost.h"
#include "elements/statements.h"
#include "platform/diagramfont.h"

namespace kp {

namespace {

void SetFont(DocumentTarget& target, const QFont& font, ColorValue color) {
    target.font = font;
    target.fontColor = color;
    target.setFont(font, color);
}

/// Gives `e` and everything it holds their colours from the diagram's settings, in the order
/// and with the effect of a recolouring (`OT_STGRBASE::ApplySettings`) of elements just built.
void TakeColours(OT_STGROBJ* e) {
    e->ApplyColors(false);
    // Statements, the most, hold nothing: the quick test first.
    if (qobject_cast<OT_STGRSEQ*>(e)) return;
    ElementRecord::ForEachPart(e, TakeColours);
}

TakenDocument TakeOldDocument(const DiagramDocument& document, DocumentTarget& target) {
    // The root's size in the file is the host's inner size; the widths read are held inside
    // it once it is set.
    target.root.FromTree(document.tree);
    target.host.SetInnerWidth(std::max(document.oldWidth, 0));
    target.host.SetInnerHeight(std::max(document.oldHeight, 0));
    target.root.HoldReadWidths();
    SetFont(target, OldFontOf(document.oldFont, target.font), target.fontColor);
    return TakenDocument{};
}

}  // namespace

TakenDocument TakeDocument(const DiagramDocument& document, DocumentTarget& target) {
    if (document.origin == DiagramDocument::Origin::Old) return TakeOldDocument(document, target);
    TakenDocument taken;
    // A document read only in part gives what was read, as far as it was read.
    const int values = document.recordValues;
    const DocumentRecord& record = document.record;
    if (values >= 4) {
        taken.window = record.window;
        // The font fields not reached keep the font's present values.
        FontRecord font = FontRecordOf(target.font, target.fontColor);
        font.name.clear();
        const int fontValues = std::min(values - 4, 5);
        if (fontValues > 0) font.name = record.font.name;
        if (fontValues > 1) font.height = record.font.height;
        if (fontValues > 2) font.color = record.font.color;
        if (fontValues > 3) font.pitch = record.font.pitch;
        if (fontValues > 4) font.style = record.font.style;
        QFont applied = target.font;
        ApplyFontRecord(font, applied);
        SetFont(target, applied, font.color);
        taken.fontAsRead = font;
    }
    if (values < DiagramDocument::RecordValueCount) return taken;
    const RecordRect& placement = record.panel;
    target.placeHost(QPoint(std::max(0, placement.left), std::max(0, placement.top)));
    // A host without a size keeps the one a new diagram has: the diagram's widths are held
    // within it as they are read, and must not shrink to nothing.
    if (placement.width > 0) target.host.SetInnerWidth(placement.width);
    if (placement.height > 0) target.host.SetInnerHeight(placement.height);
    target.initial.Text = target.fontColor;
    target.root.ApplySettings(target.initial);
    // The read settings go to the diagram before its elements are read: the elements then
    // take their colours in one walk, where recolouring them all would walk twice.
    if (document.settingsRead)
        target.root.ApplySettings(target.root.Settings.WithStored(document.settings));
    target.root.FromTree(document.tree);
    target.root.HoldReadWidths();
    if (document.settingsRead)
        for (OT_STGROBJ* e : target.root.ChildElements()) TakeColours(e);
    return taken;
}

}  // namespace kp
