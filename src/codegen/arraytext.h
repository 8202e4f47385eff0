#pragma once

#include <QString>

#include "codegen/codelanguage.h"
#include "codegen/lowering.h"

namespace kp::codegen {

/// A whole array written as the diagram prints it (`{1, 2.5, "a", wahr}`) in the typed
/// languages: one small function per kind of element, which the file holds only when the
/// program prints such an array.
class ArrayText {
public:
    /// The kinds of element as bits of one set (an array of unknown elements counts as one
    /// of whole numbers, as its declaration has it).
    static quint8 Bit(BaseType element);
    /// The function's name: `array_text` (overloaded by the element type), in C one name per
    /// type (`int_array_text`, `real_array_text`, `bool_array_text`, `text_array_text`).
    static QString Function(CodeLanguage l, BaseType element);
    /// The functions of the kinds in `elements`, for C, C++, Java, C# and Pascal; they call
    /// the file's `real_text`, `bool_text` and (C) `int_text`/`text_join`, which must stand
    /// above them.
    static QString Helpers(CodeLanguage l, quint8 elements);
};

}  // namespace kp::codegen
