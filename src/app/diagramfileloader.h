#pragma once

#include "language/routinelibrary.h"

namespace kp {

/// Reads a diagram file as plain nodes, through a document window that is never shown (as
/// the command line reads its files): the routines a program calls from files beside it.
lang::RoutineLibrary::Loader DiagramFileLoader();

}  // namespace kp
