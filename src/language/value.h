#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace kp::lang {

struct Value;
/// The elements of an array; arrays are held by reference, like Java's and Python's.
using ArrayData = std::vector<Value>;
using ArrayRef = std::shared_ptr<ArrayData>;

/// A value of the diagram language: nothing yet, an integer (64 bits), a real, a boolean, a
/// text or an array. Arithmetic on numbers allocates nothing.
struct Value {
    enum class Kind : quint8 { None, Integer, Real, Boolean, Text, Array };

    Kind kind = Kind::None;
    union {
        qint64 integer = 0;
        double real;
        bool boolean;
    };
    QString text;
    ArrayRef array;

    static Value Integer(qint64 v) {
        Value x;
        x.kind = Kind::Integer;
        x.integer = v;
        return x;
    }
    static Value Real(double v) {
        Value x;
        x.kind = Kind::Real;
        x.real = v;
        return x;
    }
    static Value Boolean(bool v) {
        Value x;
        x.kind = Kind::Boolean;
        x.boolean = v;
        return x;
    }
    static Value Text(QString v) {
        Value x;
        x.kind = Kind::Text;
        x.text = std::move(v);
        return x;
    }
    static Value Array(ArrayRef v) {
        Value x;
        x.kind = Kind::Array;
        x.array = std::move(v);
        return x;
    }

    bool IsNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
    double AsReal() const { return kind == Kind::Integer ? double(integer) : real; }
};

/// How `Ausgabe` writes a value: integers in digits, reals in the shortest form that reads back
/// (with `.0` when whole: `2.5`, `4.0`), booleans as `wahr`/`falsch`, texts as they are,
/// arrays as `{1, 2, "a"}`.
QString OutputText(const Value& v);
/// How a value is shown among the variables and in messages: like OutputText, but a text in
/// quotes.
QString ShownText(const Value& v);
/// The German name of a value's kind with its article ("eine Zahl", "ein Text", ...).
QString KindName(Value::Kind kind);
/// The reading of an input line: an integer or a real literal (with an optional sign and
/// blanks around it) becomes that number, any other line a text.
Value InputValue(const QString& line);

}  // namespace kp::lang
