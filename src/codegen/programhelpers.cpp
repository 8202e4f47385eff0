#include "codegen/programhelpers.h"

namespace kp::codegen {

const std::vector<ProgramHelper>& ProgramHelpers() {
    using K = HelperKind;
    static const std::vector<ProgramHelper> helpers = {
        {QStringLiteral("read_text"), K::ReadText, 0},
        {QStringLiteral("read_line"), K::ReadText, 0},
        {QStringLiteral("read_integer"), K::ReadInteger, 0},
        {QStringLiteral("read_real"), K::ReadReal, 0},
        {QStringLiteral("div"), K::Div, 2},
        {QStringLiteral("mod"), K::Mod, 2},
        {QStringLiteral("real_text"), K::Text, 1},
        {QStringLiteral("bool_text"), K::Text, 1},
        {QStringLiteral("int_text"), K::Text, 1},
        // JavaScript passes whether the items are reals.
        {QStringLiteral("array_text"), K::Text, -1},
        {QStringLiteral("text_join"), K::Join, 2},
        {QStringLiteral("text_length"), K::Length, 1},
        {QStringLiteral("konstant"), K::Same, 1},
        {QStringLiteral("bedingung"), K::Stub, 0},
        {QStringLiteral("SetUp"), K::SetUp, 0},
        {QStringLiteral("Keep"), K::Keep, 1},
        {QStringLiteral("int_array"), K::ArrayMaker, 2, false},
        {QStringLiteral("real_array"), K::ArrayMaker, 2, false},
        {QStringLiteral("bool_array"), K::ArrayMaker, 2, false},
        {QStringLiteral("text_array"), K::ArrayMaker, 2, false},
        {QStringLiteral("IntArray"), K::ArrayType, -1, false},
        {QStringLiteral("RealArray"), K::ArrayType, -1, false},
        {QStringLiteral("BoolArray"), K::ArrayType, -1, false},
        {QStringLiteral("TextArray"), K::ArrayType, -1, false},
        {QStringLiteral("OUT"), K::State, -1},
        {QStringLiteral("IN"), K::State, -1},
        {QStringLiteral("In"), K::State, -1, false},
        {QStringLiteral("input_lines"), K::State, -1},
        {QStringLiteral("input_next"), K::State, -1},
        {QStringLiteral("item"), K::Item, -1},
        {QStringLiteral("position"), K::Item, -1, false},
    };
    return helpers;
}

const ProgramHelper* ProgramHelperNamed(const QString& name) {
    for (const ProgramHelper& h : ProgramHelpers())
        if (h.name == name) return &h;
    return nullptr;
}

}  // namespace kp::codegen
