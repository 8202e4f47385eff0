#include "elements/classregistry.h"

namespace kp {

void RegisterStandardElements() {
    // The element kinds register here as they are added.
}

}  // namespace kp
