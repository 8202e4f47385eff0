/*
 * Ties the names the code export adds to a program to a kind and an argument count, and recognises
 * a source that carries the export's header. The import checks the header once per source and
 * consults the table only when it is there, because a program written by hand may well have a
 * `div` or `read_line` of its own. Adding a helper to the export means adding its row here, or the
 * import takes it for one of the diagram's routines.
 */
#include "codegen/programhelpers.h"

namespace kp::codegen {

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid.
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
        // C's printers of a whole array, one per kind of element.
        {QStringLiteral("int_array_text"), K::Text, 1, false},
        {QStringLiteral("real_array_text"), K::Text, 1, false},
        {QStringLiteral("bool_array_text"), K::Text, 1, false},
        {QStringLiteral("text_array_text"), K::Text, 1, false},
        {QStringLiteral("text_join"), K::Join, 2},
        {QStringLiteral("text_length"), K::Length, 1},
        {QStringLiteral("konstant"), K::Same, 1},
        {QStringLiteral("bedingung"), K::Stub, 0},
        {QStringLiteral("SetUp"), K::SetUp, 0},
        {QStringLiteral("Keep"), K::Keep, 1},
        // C++: an array made for a call, passed as a variable.
        {QStringLiteral("temporary_array"), K::Same, 1, false},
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

// The comparison respects case, which keeps `IN` and `In` apart. The result points into the shared
// table and is not the caller's to delete.
const ProgramHelper* ProgramHelperNamed(const QString& name) {
    for (const ProgramHelper& h : ProgramHelpers())
        if (h.name == name) return &h;
    return nullptr;
}

bool IsExportedProgram(const QByteArray& source) {
    // The title's line, then the line naming where the program comes from.
    const QString head = QString::fromUtf8(source.left(4096));
    const qsizetype mark = head.indexOf(QString::fromUtf8("Aus dem Struktogramm „"));
    // Three line breaks before the mark still pass, a fourth fails: the mark must begin within the
    // first four lines.
    if (mark < 0 || head.left(mark).count(QLatin1Char('\n')) > 3) return false;
    // Both halves of the header must stand on one line. Without a line break after the mark, `end`
    // is -1 and `mid` takes all the rest.
    const qsizetype end = head.indexOf(QLatin1Char('\n'), mark);
    return head.mid(mark, end < 0 ? -1 : end - mark).contains(QString::fromUtf8("“ erzeugt"));
}

}  // namespace kp::codegen
