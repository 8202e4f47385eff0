#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "codegen/codelanguage.h"
#include "codegen/lowering.h"

/// The spelling of each target language: its names, literals, declarations, the helpers it
/// needs and the frame of a whole file. The writer (codewriter.cpp) walks the diagram once and
/// asks these tables how each language writes what it meets.
namespace kp::codegen {

/// The helpers a program has called while it was written; only those go into the file.
struct UsedHelpers {
    bool div = false;
    bool real = false;
    bool text = false;
    bool input = false;
    bool readInteger = false;  ///< C, C++: an input read as a whole number
    bool readReal = false;     ///< C, C++: an input read as a real
    bool length = false;
    bool stub = false;
    bool constant = false;  ///< Java, C#, Pascal: a condition without a variable
    bool keep = false;
    bool intText = false;    ///< C: a whole number as a text
    bool join = false;       ///< C: two texts joined
    bool arrays = false;     ///< Pascal: the array types
    bool temporary = false;  ///< C++: an array made for a call passed by reference
    quint8 arrayTexts = 0;   ///< the kinds of arrays printed whole (ArrayText::Bit)
};

/// The words a name of the diagram must not be in a language (its keywords and the names the
/// generated file uses itself); Pascal's in lower case.
QSet<QString> Names(CodeLanguage l);
/// The helpers' names, which a diagram's names give way to in every language.
const QSet<QString>& HelperNames();
/// Umlauts and ß written out (ä → ae, ß → ss), other letters beyond ASCII as `_`.
QString Transliterated(const QString& name);

QString TypeName(CodeLanguage l, ValueType t);
QString IntegerLiteral(CodeLanguage l, qint64 v);
QString RealLiteral(double v);
QString BoolLiteral(CodeLanguage l, bool v);
QString TextLiteral(CodeLanguage l, const QString& text);
QString ArrayLiteral(CodeLanguage l, ValueType t, const QStringList& items);
QString DefaultValue(CodeLanguage l, ValueType t);
QString LengthOfArray(CodeLanguage l, const QString& array);
QString LengthOfText(CodeLanguage l, const QString& text, UsedHelpers& helpers);
QString AbsCall(CodeLanguage l, ValueType t, const QString& value);
QString SqrtCall(CodeLanguage l, const QString& value);
QString CommentLine(CodeLanguage l, const QString& text);
/// One output line of parts that are texts already.
QString PrintLine(CodeLanguage l, const QStringList& parts);
QString LocalDeclaration(CodeLanguage l, const QString& name, ValueType t);
QString Parameter(CodeLanguage l, const QString& name, ValueType t);
QString RoutineSignature(CodeLanguage l, const QString& name, const QStringList& parameters,
                         std::optional<ValueType> result);
QString RoutineHeaderComment(CodeLanguage l, const QString& title);
/// A name that the language takes for a program or class name.
QString ProgramName(CodeLanguage l, const QString& name);

struct AssembleParts {
    QString title;
    QString programName;
    QStringList prototypes;
    QString routines;
    QString main;
    UsedHelpers helpers;
    bool skeleton = false;
};

/// The whole file around the routines and the main program's body.
QString Assemble(CodeLanguage l, const AssembleParts& parts);

}  // namespace kp::codegen
