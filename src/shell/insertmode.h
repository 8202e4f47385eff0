#pragma once

#include <QByteArray>
#include <QCursor>

namespace kp {

/// The application-wide insert mode is the number of the mouse cursor the whole program shows:
/// 0 none (select and edit), 100 paste the copy/paste list, 101..107 one element kind each.
/// The mode numbers order the kinds differently from the element kind numbers; both orders
/// are fixed.
namespace InsertMode {
constexpr int None = 0;
constexpr int Paste = 100;
constexpr int Sequence = 101;
constexpr int Subroutine = 102;
constexpr int IfBranch = 103;
constexpr int CaseBranch = 104;
constexpr int WhileLoop = 105;
constexpr int RepeatLoop = 106;
constexpr int CaseTag = 107;
}  // namespace InsertMode

/// The mode in force.
int CurrentInsertMode();
/// Makes `mode` the mode in force and shows its cursor over every window of the program;
/// 0 (or any number without a cursor) brings back the normal pointer.
void SetInsertMode(int mode);

/// The mode that inserts an element of `kind` (1..7), or 0.
int ModeForKind(int kind);
/// The element kind a mode inserts (1..7), or 0 for 0, 100 and unknown numbers.
int KindForMode(int mode);
/// The class name of the element an element mode inserts, or empty.
QByteArray ClassForMode(int mode);

/// The cursor of a mode 100..107 (the normal arrow for any other number). Each is a 32 x 32
/// two-colour cursor with its hot spot at (1, 14), the tip of a bent arrow at the left edge,
/// and a small picture of what the mode inserts at the lower right.
QCursor InsertCursor(int mode);

}  // namespace kp
