#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "codegen/codelanguage.h"
#include "language/routinelibrary.h"

namespace kp {

class OT_STGROBJ;
class TMDIChild;

/// A document's diagram as a program, as the command line's code export writes it: the
/// document is the main program, its calls find their routines among the open documents (by
/// title) and else as `<name>.stg` beside it, read by the loader. A program of diagrams with
/// findings is refused unless it is the skeleton.
class ProgramCode {
public:
    using Loader = lang::RoutineLibrary::Loader;

    enum class Mode {
        Strict,    ///< refused when the check finds anything
        Skeleton,  ///< always written, every text as a comment
        Shown,     ///< strict when it can be, else the skeleton (the code view)
    };

    struct Result {
        /// The code was written; `code` is empty when it was refused.
        bool ok = false;
        bool skeleton = false;
        QString code;
        /// What the check and the generator say, each as "file, element: message".
        QStringList findings;
        /// The element of every line of `code` (null for the file's own lines); only when
        /// asked for.
        std::vector<QPointer<OT_STGROBJ>> lineElements;
        /// The lines of an element and of what it encloses, counted from 0, in order.
        QList<int> LinesOf(const OT_STGROBJ* element) const;
        /// The lines of the elements `marked` says yes to and of what they enclose, in order;
        /// only those inside `within` when given.
        QList<int> MarkedLines(const std::function<bool(const OT_STGROBJ*)>& marked,
                               const OT_STGROBJ* within = nullptr) const;
        /// Each element's own lines, the elements each one encloses, and the outermost ones.
        QHash<const OT_STGROBJ*, QList<int>> ownLines;
        QHash<const OT_STGROBJ*, QList<QPointer<OT_STGROBJ>>> enclosed;
        QList<QPointer<OT_STGROBJ>> outermost;
        /// The message of a refused export.
        QString RefusalText() const;
    };

    /// `syntax` keeps the readings of the texts from one call to the next (the code view's).
    static Result Make(TMDIChild& main, const QList<TMDIChild*>& open, const Loader& loader,
                       codegen::CodeLanguage language, Mode mode, const QString& programName,
                       bool withLines = false, std::shared_ptr<lang::SyntaxCache> syntax = nullptr);

    /// The name a program of `document` gets when it is written beside it: its file's base
    /// name ("Programm" for a document never saved), made valid for the language.
    static QString ProgramNameOf(const TMDIChild& document, codegen::CodeLanguage language);
    /// The name of the file a program of `document` is proposed under.
    static QString ProposedFileName(const TMDIChild& document, codegen::CodeLanguage language);
};

}  // namespace kp
