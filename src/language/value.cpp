/*
 * Turns values of the diagram language into text and input lines into values. OutputText and
 * ShownText both run the recursive Written and differ only in the quotes around an outermost text;
 * reals pass through RealText. InputValue goes the other way by matching the line against two
 * number patterns, with text as the fallback.
 */
#include "language/value.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace kp::lang {

namespace {

QString RealText(double r) {
    if (std::isnan(r)) return QStringLiteral("nan");
    if (std::isinf(r)) return r > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Fixed notation between 1e-4 and 1e16, as the common scripting languages print reals;
    // scientific notation outside.
    const double magnitude = std::fabs(r);
    // Zero needs its own test: its magnitude lies below 1e-4, so it would otherwise come out in
    // scientific notation.
    if (r == 0 || (magnitude >= 1e-4 && magnitude < 1e16)) {
        QString s = QString::number(r, 'f', QLocale::FloatingPointShortest);
        // The shortest form of 4.0 is "4"; the added ".0" tells it from the integer 4, and
        // InputValue reads it as a real again.
        if (!s.contains(QLatin1Char('.'))) s += QStringLiteral(".0");
        return s;
    }
    return QString::number(r, 'e', QLocale::FloatingPointShortest);
}

QString Written(const Value& v, bool quoteTexts, int depth) {
    switch (v.kind) {
        case Value::Kind::None:
            return QStringLiteral("(kein Wert)");
        case Value::Kind::Integer:
            return QString::number(v.integer);
        case Value::Kind::Real:
            return RealText(v.real);
        case Value::Kind::Boolean:
            return v.boolean ? QStringLiteral("wahr") : QStringLiteral("falsch");
        case Value::Kind::Text:
            return quoteTexts ? QLatin1Char('"') + v.text + QLatin1Char('"') : v.text;
        case Value::Kind::Array: {
            // An array that holds itself is written once.
            if (depth > 20) return QStringLiteral("{...}");
            QString s = QStringLiteral("{");
            // An array value must hold a non-null `array` here.
            for (size_t i = 0; i < v.array->size(); ++i) {
                if (i) s += QStringLiteral(", ");
                // Elements are quoted whatever the caller asked for, so `{1, "1"}` shows which one
                // is the text.
                s += Written((*v.array)[i], true, depth + 1);
            }
            return s + QLatin1Char('}');
        }
    }
    // Reached only when `kind` holds none of the enumerators.
    return QString();
}

}  // namespace

QString OutputText(const Value& v) {
    return Written(v, false, 0);
}

QString ShownText(const Value& v) {
    return Written(v, true, 0);
}

QString KindName(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::None:
            return QStringLiteral("kein Wert");
        case Value::Kind::Integer:
            return QStringLiteral("eine ganze Zahl");
        case Value::Kind::Real:
            return QStringLiteral("eine Zahl");
        case Value::Kind::Boolean:
            return QStringLiteral("ein Wahrheitswert");
        case Value::Kind::Text:
            return QStringLiteral("ein Text");
        case Value::Kind::Array:
            return QStringLiteral("ein Feld");
    }
    return QString();
}

Value InputValue(const QString& line) {
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    // Digits are required on both sides of the point, so `.5`, `5.` and `1e3` stay texts.
    static const QRegularExpression real(QStringLiteral("^\\s*[+-]?[0-9]+\\.[0-9]+\\s*$"));
    const QString trimmed = line.trimmed();
    if (integer.match(line).hasMatch()) {
        bool ok = false;
        const qint64 v = trimmed.toLongLong(&ok);
        // Digits beyond 64 bits, such as 9223372036854775808, fail here and become a real, which
        // may lose low digits.
        if (ok) return Value::Integer(v);
        return Value::Real(trimmed.toDouble());
    }
    if (real.match(line).hasMatch()) return Value::Real(trimmed.toDouble());
    // A text keeps the blanks around it; only numbers are read from the trimmed line.
    return Value::Text(line);
}

}  // namespace kp::lang
