#pragma once

#include <QList>
#include <QString>

namespace kp {

class OT_STGROBJ;
class OT_STGRELEM;

/// How deep blocks may stand inside each other: as deep as a file can be read back (the
/// reader's limit of block levels), so that the editor never makes a diagram that it could
/// not open again. Inserting, pasting, dropping and importing refuse to go deeper, and a save
/// checks it.
namespace NestingLimit {

/// The most block levels a diagram may have, its top block included.
int MaxLevels();
/// The block levels from the top block down to `container`: the blocks that enclose it, itself
/// included when it is one.
int LevelOf(const OT_STGROBJ* container);
/// The block levels inside `element`: 0 for a statement, 1 for a loop with an empty body.
int LevelsInside(const OT_STGROBJ* element);
/// Whether `elements` fit into `container` within the limit.
bool Fits(const OT_STGROBJ* container, const QList<OT_STGRELEM*>& elements);
/// Tells the document of `container` that an insertion was refused (it shows TooDeepText).
void Refused(OT_STGROBJ* container);
/// "Tiefer als 1000 Ebenen kann nicht geschachtelt werden!"
QString TooDeepText();

}  // namespace NestingLimit

}  // namespace kp
