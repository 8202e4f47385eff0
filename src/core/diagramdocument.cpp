/*
 * Picks the version for writing, using formatVersion only for earlier formats.
 */
#include "core/diagramdocument.h"

#include "core/formatversions.h"

namespace kp {

qint16 DiagramDocument::WrittenVersion() const {
    return earlierFormat ? formatVersion : FormatVersions::Current;
}

}  // namespace kp
