/*
 * Builds the elements that consist of little more than a text window, which also decides their
 * minimal height. The subroutine adds its two bars on top of the statement.
 */
#include "elements/statements.h"

#include "texts/textwindow.h"

namespace kp {

OT_STGRRTXT::OT_STGRRTXT(ControlItem* owner, int left, int top, int width, int height)
    : OT_STGRELEM(owner, left, top, width, height) {
    TextWindow = new OT_TEXTWIND(this);
    TextWindow->SetAlignment(Align::Client);
    TextWindow->SetMargins(2);
    TextWindow->SetText(KindInfo(NodeKind::Statement).DefaultText());
}

int OT_STGRRTXT::ComputeMinHeight(int width) {
    return TextWindow->HeightForWidth(width);
}

OT_STGRSEQ::OT_STGRSEQ(ControlItem* owner, int left, int top, int width, int height)
    : OT_STGRRTXT(owner, left, top, width, height) {}

OT_STGRSUB::OT_STGRSUB(ControlItem* owner, int left, int top, int width, int height)
    : OT_STGRSEQ(owner, left, top, width, height) {
    TextWindow->SideMargin = 5;
    // Replaces the text that the base constructor has already set.
    TextWindow->SetText(KindInfo(NodeKind::Subroutine).DefaultText());
}

void OT_STGRSUB::DrawShape(DrawSurface& surface, QPoint origin) {
    // The bars start on the block's separator row above the element and reach its bottom edge.
    const int x = origin.x();
    const int y = origin.y();
    const int w = Width();
    const int h = Height();
    // The bars mirror each other: at a width of 100 they stand in columns 2 and 97, two pixels
    // free outside each, within the side margin of 5.
    surface.Line(x + 2, y - 1, x + 2, y + h);
    surface.Line(x + w - 3, y - 1, x + w - 3, y + h);
}

}  // namespace kp
