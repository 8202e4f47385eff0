#pragma once

#include <QByteArray>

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
constexpr int MultiWayBranch = 104;
constexpr int WhileLoop = 105;
constexpr int RepeatLoop = 106;
constexpr int CaseBranch = 107;
}  // namespace InsertMode

/// The mode in force.
int CurrentInsertMode();
/// Records `mode` as the mode in force (the shell's SetInsertMode also shows its cursor).
void StoreInsertMode(int mode);
/// Whether `mode` is one of 100..107.
bool IsInsertMode(int mode);

/// The mode that inserts an element of `kind` (1..7), or 0.
int ModeForKind(int kind);
/// The element kind a mode inserts (1..7), or 0 for 0, 100 and unknown numbers.
int KindForMode(int mode);
/// The class name of the element an element mode inserts, or empty.
QByteArray ClassForMode(int mode);

}  // namespace kp
