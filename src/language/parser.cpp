/*
 * Turns the text of one diagram element, or a routine's title, into a syntax tree or a single
 * error. Tokenize cuts the text into tokens, CheckBrackets pairs the brackets, and a Reader then
 * walks the tokens by recursive descent, with ParseElement choosing the entry method from the
 * node's kind. The first problem throws a Failure, which Read catches and stores in the result, so
 * callers see an error value instead of that exception. SyntaxCache sits on top and keeps finished
 * readings, failed ones included, keyed by kind and raw bytes.
 */
#include "language/parser.h"

#include "core/codepage1252.h"

namespace kp::lang {

namespace {

// Token kinds after spelling variants are merged: `:=`, `<-` and the arrow are all Assign, `<>`
// and `!=` are both NotEqual. The Reader therefore never looks at the spelling of an operator.
enum class Tok : quint8 {
    Integer,
    Real,
    Text,
    Word,  // a name or a keyword; keywords are told by the parser from their place
    Assign,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    LParen,
    RParen,
    LBracket,
    RBracket,
    LBrace,
    RBrace,
    Comma,
    Question,
    Colon,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    AndAnd,
    OrOr,
    Bang,
    Separator,  // a line end or `;`
    // Closes the token list. Tokenize also uses it as its mark for "no token recognised", so it
    // must not be given to a real character.
    End,
};

// Which fields count depends on `kind`: `text` for Word and Text, `lower` for Word, `integer` and
// `real` for their own kinds. Numbers are held without a sign, since a minus is a token of its
// own.
struct Token {
    Tok kind = Tok::End;
    TextPosition position;
    QString text;   // a word as written, a text literal's characters
    QString lower;  // a word in lower case
    qint64 integer = 0;
    double real = 0;
};

QString Quoted(const QString& s) {
    return QStringLiteral("»") + s + QStringLiteral("«");
}

SyntaxError MakeError(SyntaxErrorKind kind, TextPosition p, const QString& message) {
    SyntaxError e;
    e.kind = kind;
    e.position = p;
    e.message = message;
    return e;
}

// Thrown by the tokenizer, the bracket check and the Reader, and caught in Read. It lets a deeply
// nested reading method give up without passing an error back through its callers.
struct Failure {
    SyntaxError error;
};

// Accepts letters beyond ASCII, so `länge` or `größe` is one word. Digits are left out, which
// keeps `3x` from starting a name.
bool IsNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
// Only the ASCII digits count here, in step with the number branch of Tokenize.
bool IsNameChar(QChar c) {
    return c.isLetter() || c == u'_' || (c >= u'0' && c <= u'9');
}

/// Cuts a text into tokens; a character the language has no use for ends it with prose, an
/// unclosed text with an unbalanced quote.
std::vector<Token> Tokenize(const QString& text) {
    std::vector<Token> out;
    // Lines count from 0, and columns are offsets from `lineStart`, also from 0. Both change at a
    // line end only.
    int line = 0;
    int lineStart = 0;
    const int n = int(text.size());
    int i = 0;
    // Captures `line` and `lineStart` by reference, so a position has to be taken before these two
    // move on.
    auto pos = [&](int at) { return TextPosition{line, at - lineStart}; };
    auto push = [&](Tok k, int at) {
        Token t;
        t.kind = k;
        t.position = pos(at);
        out.push_back(std::move(t));
    };
    while (i < n) {
        const QChar c = text[i];
        // Line ends are tested before isSpace, which is true for them as well; the other way round
        // they would be skipped and statements would run together. The separator is pushed first
        // so that it belongs to the line it ends. `\r\n` counts as one line end, not two.
        if (c == u'\r' || c == u'\n') {
            push(Tok::Separator, i);
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            ++i;
            ++line;
            lineStart = i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        if (c >= u'0' && c <= u'9') {
            while (i < n && text[i] >= u'0' && text[i] <= u'9') ++i;
            bool real = false;
            // A point belongs to the number only with a digit on both sides: `1.5` is one Real,
            // while `1.` leaves the point behind, which then fails as a character outside the
            // language.
            if (i + 1 < n && text[i] == u'.' && text[i + 1] >= u'0' && text[i + 1] <= u'9') {
                real = true;
                ++i;
                while (i < n && text[i] >= u'0' && text[i] <= u'9') ++i;
            }
            // Refuses `3x` instead of reading it as a number followed by a name. The quoted piece
            // is the number and the first letter after it: for `12abc` it is `12a`.
            if (i < n && IsNameStart(text[i]))
                throw Failure{MakeError(SyntaxErrorKind::Prose, pos(start),
                                        QStringLiteral("%1 ist weder eine Zahl noch ein Name")
                                            .arg(Quoted(text.mid(start, i - start + 1))))};
            Token t;
            t.position = pos(start);
            const QString digits = text.mid(start, i - start);
            bool ok = false;
            if (real) {
                t.kind = Tok::Real;
                t.real = digits.toDouble(&ok);
            } else {
                t.kind = Tok::Integer;
                t.integer = digits.toLongLong(&ok);
            }
            // Digits alone cannot be malformed, so for an integer this means out of range:
            // 9223372036854775807 is the largest that passes.
            if (!ok)
                throw Failure{MakeError(SyntaxErrorKind::Prose, pos(start),
                                        QStringLiteral("Die Zahl %1 ist zu groß").arg(digits))};
            out.push_back(std::move(t));
            continue;
        }
        if (IsNameStart(c)) {
            while (i < n && IsNameChar(text[i])) ++i;
            Token t;
            t.kind = Tok::Word;
            t.position = pos(start);
            t.text = text.mid(start, i - start);
            // Keywords and built-in names are compared in lower case, so `WENN` and `wenn` are the
            // same. `text` keeps the user's spelling for names.
            t.lower = t.text.toLower();
            out.push_back(std::move(t));
            continue;
        }
        // Either quote opens a text, and only the same one closes it, so `"it's"` needs no
        // doubling. The loop stops at a line end, so a text cannot run on into the next line.
        if (c == u'"' || c == u'\'') {
            // A doubled quote inside stands for the quote itself.
            QString value;
            ++i;
            bool closed = false;
            while (i < n && text[i] != u'\r' && text[i] != u'\n') {
                if (text[i] == c) {
                    // The look at the next character must come before closing: in `"a""b"` the
                    // second quote is followed by another, both are consumed, one is kept, and the
                    // value becomes `a"b`.
                    if (i + 1 < n && text[i + 1] == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                value += text[i++];
            }
            if (!closed)
                throw Failure{MakeError(
                    SyntaxErrorKind::UnbalancedBracket, pos(start),
                    QStringLiteral("Der Text ab %1 wird nicht mit %1 geschlossen").arg(c))};
            Token t;
            t.kind = Tok::Text;
            t.position = pos(start);
            t.text = value;
            out.push_back(std::move(t));
            continue;
        }
        // Looks one character ahead without running past the end. The cases below use it to take
        // the longest operator.
        auto next = [&](char16_t d) { return i + 1 < n && text[i + 1] == QChar(d); };
        // Stays End when no case matches, which covers a lone `&` or `|` too; the check after the
        // switch turns that into an error.
        Tok k = Tok::End;
        int length = 1;
        switch (c.unicode()) {
            case u':':
                if (next(u'='))
                    k = Tok::Assign, length = 2;
                else
                    k = Tok::Colon;
                break;
            case u'\x2190':  // a left arrow, as the mini editor shows `<-`
                k = Tok::Assign;
                break;
            case u'<':
                // Tested before the plain `<`, so `a<-1` is an assignment of 1 to `a`. A
                // comparison with a negative number needs a space, as in `a < -1`.
                if (next(u'-'))
                    k = Tok::Assign, length = 2;
                else if (next(u'='))
                    k = Tok::LessEqual, length = 2;
                else if (next(u'>'))
                    k = Tok::NotEqual, length = 2;
                else
                    k = Tok::Less;
                break;
            case u'>':
                if (next(u'='))
                    k = Tok::GreaterEqual, length = 2;
                else
                    k = Tok::Greater;
                break;
            case u'=':
                // `=` and `==` are the same token and mean comparison. An assignment statement
                // needs one of the Assign spellings.
                k = Tok::Equal;
                if (next(u'=')) length = 2;
                break;
            case u'!':
                if (next(u'='))
                    k = Tok::NotEqual, length = 2;
                else
                    k = Tok::Bang;
                break;
            case u'&':
                if (next(u'&')) k = Tok::AndAnd, length = 2;
                break;
            case u'|':
                if (next(u'|')) k = Tok::OrOr, length = 2;
                break;
            case u'+':
                k = Tok::Plus;
                break;
            case u'-':
                k = Tok::Minus;
                break;
            case u'*':
                k = Tok::Star;
                break;
            case u'/':
                k = Tok::Slash;
                break;
            case u'%':
                k = Tok::Percent;
                break;
            case u'(':
                k = Tok::LParen;
                break;
            case u')':
                k = Tok::RParen;
                break;
            case u'[':
                k = Tok::LBracket;
                break;
            case u']':
                k = Tok::RBracket;
                break;
            case u'{':
                k = Tok::LBrace;
                break;
            case u'}':
                k = Tok::RBrace;
                break;
            case u',':
                k = Tok::Comma;
                break;
            case u'?':
                k = Tok::Question;
                break;
            case u';':
                k = Tok::Separator;
                break;
            default:
                break;
        }
        if (k == Tok::End)
            throw Failure{MakeError(
                SyntaxErrorKind::Prose, pos(start),
                QStringLiteral("Das Zeichen %1 gehört nicht zur Sprache").arg(Quoted(QString(c))))};
        push(k, start);
        i += length;
    }
    // The Reader relies on this last token: Peek and Take stop at it, so the list is never empty.
    // Its position lies just behind the last character, where an error about a missing rest is
    // reported.
    Token end;
    end.kind = Tok::End;
    end.position = pos(n);
    out.push_back(std::move(end));
    return out;
}

/// Every bracket must be closed by its partner on the same line.
void CheckBrackets(const std::vector<Token>& tokens) {
    // A stack of the brackets still open, innermost last. It points into `tokens`, which must stay
    // unchanged during the loop.
    std::vector<const Token*> open;
    // Meant for opening kinds only; whatever is neither `(` nor `[` is taken for `{`.
    auto closing = [](Tok k) {
        return k == Tok::LParen ? Tok::RParen : k == Tok::LBracket ? Tok::RBracket : Tok::RBrace;
    };
    auto spelled = [](Tok k) {
        switch (k) {
            case Tok::LParen:
                return QStringLiteral("(");
            case Tok::RParen:
                return QStringLiteral(")");
            case Tok::LBracket:
                return QStringLiteral("[");
            case Tok::RBracket:
                return QStringLiteral("]");
            case Tok::LBrace:
                return QStringLiteral("{");
            default:
                return QStringLiteral("}");
        }
    };
    for (const Token& t : tokens) {
        if (t.kind == Tok::LParen || t.kind == Tok::LBracket || t.kind == Tok::LBrace) {
            open.push_back(&t);
        } else if (t.kind == Tok::RParen || t.kind == Tok::RBracket || t.kind == Tok::RBrace) {
            // With nothing open, a closing bracket has no partner. This test also guards the
            // `open.back()` calls that follow.
            if (open.empty())
                throw Failure{MakeError(SyntaxErrorKind::UnbalancedBracket, t.position,
                                        QStringLiteral("Zur Klammer %1 fehlt die öffnende")
                                            .arg(Quoted(spelled(t.kind))))};
            // Only the innermost open bracket may be closed: in `f(a]` the stack ends with `(`,
            // which wants `)`, so the error is placed at `]`.
            if (closing(open.back()->kind) != t.kind)
                throw Failure{MakeError(
                    SyntaxErrorKind::UnbalancedBracket, t.position,
                    QStringLiteral("Die Klammer %1 schließt nicht %2")
                        .arg(Quoted(spelled(t.kind)), Quoted(spelled(open.back()->kind))))};
            // Popped only after both tests passed, so the stack holds just the brackets that still
            // wait for a partner.
            open.pop_back();
        } else if (t.kind == Tok::Separator || t.kind == Tok::End) {
            // A `;` is a separator too, so `f(a; b)` fails here just as a line break inside the
            // brackets would. The innermost open bracket is the one reported. End takes the same
            // branch, so a list that passes has nothing left open.
            if (!open.empty())
                throw Failure{MakeError(SyntaxErrorKind::UnbalancedBracket, open.back()->position,
                                        QStringLiteral("Die Klammer %1 wird nicht geschlossen")
                                            .arg(Quoted(spelled(open.back()->kind))))};
        }
    }
}

// Compares with the lowered spelling, so `words` must be given in lower case. A text literal such
// as `"oder"` is not a Word and never matches.
bool IsOneOf(const Token& t, std::initializer_list<const char16_t*> words) {
    if (t.kind != Tok::Word) return false;
    for (const char16_t* w : words)
        if (t.lower == QStringView(w)) return true;
    return false;
}

// Words that can never be a name. Others such as `bis`, `tue` or `Ausgabe` are missing on purpose
// of the grammar: they act as keywords only where a method asks for them, and are ordinary names
// elsewhere. Adding one here makes it unusable as a variable, parameter or routine name.
const std::initializer_list<const char16_t*> kReserved = {u"oder",  u"or",     u"und",  u"and",
                                                          u"nicht", u"not",    u"div",  u"mod",
                                                          u"wahr",  u"falsch", u"true", u"false"};

// Expects the lowered word. None means the call goes to a routine of the user's.
Builtin BuiltinOf(const QString& lower) {
    if (lower == u"länge" || lower == u"laenge" || lower == u"length") return Builtin::Length;
    if (lower == u"abs") return Builtin::Abs;
    if (lower == u"sqrt" || lower == u"wurzel") return Builtin::Sqrt;
    return Builtin::None;
}

/// A recursive-descent reader over the tokens of one text.
class Reader {
public:
    // Keeps a reference to `text`, which must outlive the Reader, but owns the tokens. The list
    // has to end with End, as Tokenize leaves it.
    Reader(const QString& text, std::vector<Token> tokens)
        : text_(text), tokens_(std::move(tokens)) {}

    // Looking past the last token gives End again, so callers may ask for `Peek(1)` without
    // checking how many tokens are left.
    const Token& Peek(int ahead = 0) const {
        const size_t at = std::min(pos_ + size_t(ahead), tokens_.size() - 1);
        return tokens_[at];
    }
    bool At(Tok k) const { return Peek().kind == k; }
    bool AtWord(std::initializer_list<const char16_t*> words) const {
        return IsOneOf(Peek(), words);
    }
    // Never moves beyond End, so a loop that takes too much cannot leave the list. The returned
    // reference stays valid after later calls, because `tokens_` is not changed once the Reader is
    // built; Primary and Title rely on that.
    const Token& Take() {
        const Token& t = tokens_[pos_];
        if (pos_ + 1 < tokens_.size()) ++pos_;
        return t;
    }
    bool Accept(Tok k) {
        if (!At(k)) return false;
        Take();
        return true;
    }
    bool AcceptWord(std::initializer_list<const char16_t*> words) {
        if (!AtWord(words)) return false;
        Take();
        return true;
    }
    // Tests without consuming. The separator is left for Statements or SubroutineCall to skip.
    bool AtStatementEnd() const { return At(Tok::Separator) || At(Tok::End); }

    /// The prose error at the current token: the whole line is quoted.
    [[noreturn]] void Fail(const QString& why = QString()) const { FailAt(Peek().position, why); }
    // Ends the reading by throwing. `p` sets the position of the error and also picks the line
    // that is quoted, so it may point to an earlier token than the current one.
    [[noreturn]] void FailAt(TextPosition p, const QString& why = QString()) const {
        const QStringList lines = text_.split(QStringLiteral("\r\n"));
        QString line = p.line < lines.size() ? lines[p.line].trimmed() : text_.trimmed();
        QString message = QStringLiteral("Nicht verstanden: %1").arg(Quoted(line));
        if (!why.isEmpty()) message += QStringLiteral(" (") + why + QStringLiteral(")");
        throw Failure{MakeError(SyntaxErrorKind::Prose, p, message)};
    }
    void Expect(Tok k, const QString& what) {
        if (!Accept(k)) Fail(QStringLiteral("%1 erwartet").arg(what));
    }
    void ExpectStatementEnd() {
        if (!AtStatementEnd()) Fail();
    }

    // --- expressions, from the weakest binding

    ExprPtr Expression() { return OrExpr(); }

    // Each level reads its operands with the next stronger one and loops over its own operators,
    // which groups to the left. From weakest to strongest: or, and, not, comparison, sum, product,
    // sign, index. So `a oder b und c` becomes `a oder (b und c)`.
    ExprPtr OrExpr() {
        ExprPtr left = AndExpr();
        while (At(Tok::OrOr) || AtWord({u"oder", u"or"})) {
            Take();
            left = Binary(BinaryOp::Or, std::move(left), AndExpr());
        }
        return left;
    }
    ExprPtr AndExpr() {
        ExprPtr left = NotExpr();
        while (At(Tok::AndAnd) || AtWord({u"und", u"and"})) {
            Take();
            left = Binary(BinaryOp::And, std::move(left), NotExpr());
        }
        return left;
    }
    // Sits above Comparison, so `nicht a = b` negates the whole comparison. To the right of a
    // comparison it needs brackets: `a = nicht b` reaches Primary, where the reserved word is
    // refused. The recursion allows `nicht nicht a`.
    ExprPtr NotExpr() {
        if (At(Tok::Bang) || AtWord({u"nicht", u"not"})) {
            const TextPosition p = Take().position;
            auto e = std::make_unique<Expr>(ExprKind::Unary, p);
            e->unary = UnaryOp::Not;
            e->operands.push_back(NotExpr());
            return e;
        }
        return Comparison();
    }
    // Reads at most one comparison. In `a < b < c` the second `<` is left over, and the caller
    // fails on it when it expects the end.
    ExprPtr Comparison() {
        ExprPtr left = Additive();
        std::optional<BinaryOp> op;
        switch (Peek().kind) {
            case Tok::Equal:
                op = BinaryOp::Equal;
                break;
            case Tok::NotEqual:
                op = BinaryOp::NotEqual;
                break;
            case Tok::Less:
                op = BinaryOp::Less;
                break;
            case Tok::LessEqual:
                op = BinaryOp::LessEqual;
                break;
            case Tok::Greater:
                op = BinaryOp::Greater;
                break;
            case Tok::GreaterEqual:
                op = BinaryOp::GreaterEqual;
                break;
            default:
                break;
        }
        if (!op) return left;
        Take();
        return Binary(*op, std::move(left), Additive());
    }
    // The loop makes equal operators group to the left: `10 - 3 - 2` is built as `(10 - 3) - 2`,
    // giving 5 and not 9.
    ExprPtr Additive() {
        ExprPtr left = Multiplicative();
        for (;;) {
            if (Accept(Tok::Plus)) {
                left = Binary(BinaryOp::Add, std::move(left), Multiplicative());
            } else if (Accept(Tok::Minus)) {
                left = Binary(BinaryOp::Subtract, std::move(left), Multiplicative());
            } else {
                return left;
            }
        }
    }
    // `/` and `div` stay separate operators in the tree, while `%` and `mod` become the same one.
    // The operands are read by UnaryExpr, so `2 * -3` needs no brackets.
    ExprPtr Multiplicative() {
        ExprPtr left = UnaryExpr();
        for (;;) {
            BinaryOp op;
            if (At(Tok::Star))
                op = BinaryOp::Multiply;
            else if (At(Tok::Slash))
                op = BinaryOp::Divide;
            else if (At(Tok::Percent) || AtWord({u"mod"}))
                op = BinaryOp::Mod;
            else if (AtWord({u"div"}))
                op = BinaryOp::Div;
            else
                return left;
            Take();
            left = Binary(op, std::move(left), UnaryExpr());
        }
    }
    // A sign binds tighter than the product but weaker than an index: `-a[1]` negates the element,
    // and `-2 * 3` is `(-2) * 3`. A plus sign leaves no node behind.
    ExprPtr UnaryExpr() {
        if (At(Tok::Minus)) {
            const TextPosition p = Take().position;
            auto e = std::make_unique<Expr>(ExprKind::Unary, p);
            e->unary = UnaryOp::Negate;
            e->operands.push_back(UnaryExpr());
            return e;
        }
        if (Accept(Tok::Plus)) return UnaryExpr();
        return Postfix();
    }
    ExprPtr Postfix() {
        ExprPtr e = Primary();
        // Wraps what was read so far in a new node for each index, so `a[1][2]` is the element 2
        // of `a[1]`. Operand 0 is the indexed value and operand 1 the index. The base may be any
        // Primary, so `f(x)[1]` works too.
        for (;;) {
            if (At(Tok::LBracket)) {
                Take();
                auto index = std::make_unique<Expr>(ExprKind::Index, e->position);
                index->operands.push_back(std::move(e));
                index->operands.push_back(Expression());
                Expect(Tok::RBracket, QStringLiteral("»]«"));
                e = std::move(index);
            } else {
                return e;
            }
        }
    }
    ExprPtr Primary() {
        const Token& t = Peek();
        switch (t.kind) {
            case Tok::Integer: {
                auto e = std::make_unique<Expr>(ExprKind::Integer, t.position);
                e->integer = t.integer;
                Take();
                return e;
            }
            case Tok::Real: {
                auto e = std::make_unique<Expr>(ExprKind::Real, t.position);
                e->real = t.real;
                Take();
                return e;
            }
            case Tok::Text: {
                auto e = std::make_unique<Expr>(ExprKind::Text, t.position);
                e->text = t.text;
                Take();
                return e;
            }
            // Brackets only steer the grouping and leave no node: `(x)` gives the same tree as
            // `x`.
            case Tok::LParen: {
                Take();
                ExprPtr inner = Expression();
                Expect(Tok::RParen, QStringLiteral("»)«"));
                return inner;
            }
            case Tok::LBrace:
            case Tok::LBracket: {
                // An array may be written with either pair of brackets. The closing kind has to be
                // picked from `t` before the opening token is taken as read, and `{}` gives an
                // array without operands. A trailing comma fails, since Expression is asked for
                // one more value.
                const Tok close = t.kind == Tok::LBrace ? Tok::RBrace : Tok::RBracket;
                auto e = std::make_unique<Expr>(ExprKind::Array, t.position);
                Take();
                if (!Accept(close)) {
                    do {
                        e->operands.push_back(Expression());
                    } while (Accept(Tok::Comma));
                    Expect(close,
                           close == Tok::RBrace ? QStringLiteral("»}«") : QStringLiteral("»]«"));
                }
                return e;
            }
            case Tok::Word: {
                // Has to come before the test for reserved words, because these four are in that
                // list as well.
                if (IsOneOf(t, {u"wahr", u"true"}) || IsOneOf(t, {u"falsch", u"false"})) {
                    auto e = std::make_unique<Expr>(ExprKind::Boolean, t.position);
                    e->boolean = IsOneOf(t, {u"wahr", u"true"});
                    Take();
                    return e;
                }
                // Stops a stray operator word, as in `x := und`, from turning into a variable.
                if (IsOneOf(t, kReserved)) Fail();
                const Token& name = Take();
                // A `(` after the name is what makes a call; otherwise it is a variable. The name
                // is kept as written, and `builtin` is decided here once from the lower-case form.
                if (At(Tok::LParen)) {
                    Take();
                    auto e = std::make_unique<Expr>(ExprKind::Call, name.position);
                    e->text = name.text;
                    e->builtin = BuiltinOf(name.lower);
                    if (!Accept(Tok::RParen)) {
                        do {
                            e->operands.push_back(Expression());
                        } while (Accept(Tok::Comma));
                        Expect(Tok::RParen, QStringLiteral("»)«"));
                    }
                    // The count for built-ins is known now, so `sqrt(a, b)` fails while reading.
                    // Calls to other routines are passed on with whatever count they have.
                    if (e->builtin != Builtin::None && e->operands.size() != 1)
                        FailAt(name.position,
                               QStringLiteral("%1 nimmt genau einen Wert").arg(Quoted(name.text)));
                    return e;
                }
                auto e = std::make_unique<Expr>(ExprKind::Name, name.position);
                e->text = name.text;
                return e;
            }
            default:
                Fail();
        }
    }

    // The new node takes the position of its left operand, read before `left` is moved away. An
    // error for `a + b` can thus point to where the expression begins.
    static ExprPtr Binary(BinaryOp op, ExprPtr left, ExprPtr right) {
        auto e = std::make_unique<Expr>(ExprKind::Binary, left->position);
        e->binary = op;
        e->operands.push_back(std::move(left));
        e->operands.push_back(std::move(right));
        return e;
    }

    // --- statements

    static bool IsAssignable(const Expr& e) {
        return e.kind == ExprKind::Name || e.kind == ExprKind::Index;
    }

    /// One statement up to the next separator.
    Statement OneStatement() {
        Statement s;
        s.position = Peek().position;
        // A keyword directly followed by an assignment sign is a variable: `ausgabe := 3` assigns,
        // `ausgabe 3` prints.
        const bool keywordPlace = Peek(1).kind != Tok::Assign;
        if (keywordPlace && AtWord({u"eingabe", u"lies", u"input", u"read"})) {
            Take();
            s.kind = StatementKind::Input;
            // A text is the prompt only with a comma behind it. `Eingabe "n?"` alone falls through
            // to the targets below and fails there, because a text cannot receive a value.
            if (At(Tok::Text) && Peek(1).kind == Tok::Comma) {
                s.prompt = Primary();
                Take();
            }
            do {
                const TextPosition p = Peek().position;
                // Postfix rather than Expression: a target is a name or an indexed element such as
                // `a[i]`, so operators need not be read. At least one target is required.
                ExprPtr target = Postfix();
                if (!IsAssignable(*target))
                    FailAt(p,
                           QStringLiteral("nach »Eingabe« steht der Name, der den Wert bekommt"));
                s.values.push_back(std::move(target));
            } while (Accept(Tok::Comma));
            ExpectStatementEnd();
            return s;
        }
        if (keywordPlace && AtWord({u"ausgabe", u"schreibe", u"output", u"print"})) {
            Take();
            s.kind = StatementKind::Output;
            // Output without values is allowed and leaves `values` empty; so is a return without a
            // value further down, which leaves `value` null.
            if (!AtStatementEnd()) {
                do {
                    s.values.push_back(Expression());
                } while (Accept(Tok::Comma));
            }
            ExpectStatementEnd();
            return s;
        }
        if (keywordPlace && AtWord({u"zurück", u"zurueck", u"rückgabe", u"rueckgabe", u"return"})) {
            Take();
            s.kind = StatementKind::Return;
            if (!AtStatementEnd()) s.value = Expression();
            ExpectStatementEnd();
            return s;
        }
        // Whether this is an assignment or a call shows only after the first expression. For `a[i]
        // := 2` that expression is `a[i]`, and the assignment sign then decides.
        ExprPtr first = Expression();
        if (At(Tok::Assign)) {
            if (!IsAssignable(*first))
                FailAt(first->position, QStringLiteral("links von »:=« steht ein Name"));
            Take();
            s.kind = StatementKind::Assign;
            s.target = std::move(first);
            s.value = Expression();
            ExpectStatementEnd();
            return s;
        }
        // Of the plain expressions only a call may stand alone. `x + 1` or `x = 5`, which is a
        // comparison, ends in the failure below.
        if (first->kind == ExprKind::Call) {
            s.kind = StatementKind::Call;
            s.value = std::move(first);
            ExpectStatementEnd();
            return s;
        }
        Fail();
    }

    // Runs of separators are skipped, so empty lines and a trailing `;` do no harm, and an empty
    // text gives an empty list. OneStatement stops in front of its separator, which the next round
    // takes.
    std::vector<Statement> Statements() {
        std::vector<Statement> out;
        for (;;) {
            while (Accept(Tok::Separator)) {
            }
            if (At(Tok::End)) return out;
            out.push_back(OneStatement());
        }
    }

    /// The statements of a subroutine element: one call, with or without an assignment of
    /// its value; a bare name calls a routine without arguments.
    std::vector<Statement> SubroutineCall() {
        while (Accept(Tok::Separator)) {
        }
        if (At(Tok::End)) Fail(QStringLiteral("ein Aufruf wie f(a, b) wird erwartet"));
        Statement s;
        // The bare name is tested before OneStatement, which would refuse it for lacking brackets.
        // Since only reserved words are excluded, a lone `ausgabe` is read here as a call of a
        // routine of that name.
        if (Peek().kind == Tok::Word && !IsOneOf(Peek(), kReserved) &&
            (Peek(1).kind == Tok::Separator || Peek(1).kind == Tok::End)) {
            const Token& name = Take();
            s.kind = StatementKind::Call;
            s.position = name.position;
            s.value = std::make_unique<Expr>(ExprKind::Call, name.position);
            s.value->text = name.text;
            s.value->builtin = BuiltinOf(name.lower);
            // A built-in needs a value, so it cannot be called by its bare name.
            if (s.value->builtin != Builtin::None) FailAt(name.position);
        } else {
            s = OneStatement();
            // Both forms keep the call in `value`: `f(a)` as the statement itself, `x := f(a)` as
            // what is assigned. For `x := f(a) + 1` the value is a Binary node and is refused, as
            // is a call of a built-in.
            const Expr* call = s.kind == StatementKind::Call     ? s.value.get()
                               : s.kind == StatementKind::Assign ? s.value.get()
                                                                 : nullptr;
            if (!call || call->kind != ExprKind::Call || call->builtin != Builtin::None)
                FailAt(s.position, QStringLiteral("ein Aufruf wie f(a, b) wird erwartet"));
        }
        while (Accept(Tok::Separator)) {
        }
        if (!At(Tok::End)) Fail(QStringLiteral("ein Unterprogramm ruft nur eine Routine auf"));
        std::vector<Statement> out;
        out.push_back(std::move(s));
        return out;
    }

    /// The whole rest is one expression, optionally followed by one of `tail` (e.g. `?`).
    ExprPtr OnlyExpression(bool questionMark, std::initializer_list<const char16_t*> tailWords) {
        // The order is fixed: expression, then `?` if allowed, then one tail word, then the end.
        // `x > 0 ? dann` passes and `x > 0 dann ?` fails. An empty text fails too, since Primary
        // finds no value.
        SkipSeparators();
        ExprPtr e = Expression();
        if (questionMark) Accept(Tok::Question);
        if (tailWords.size()) AcceptWord(tailWords);
        SkipSeparators();
        if (!At(Tok::End)) Fail();
        return e;
    }

    void SkipSeparators() {
        while (Accept(Tok::Separator)) {
        }
    }

    void ExpectEnd() {
        SkipSeparators();
        if (!At(Tok::End)) Fail();
    }

    // Reads three forms: `für i := 1 bis 10 schritt 2`, `für jedes x in a`, and a plain condition
    // with `solange` in front or without it.
    LoopHeader WhileHeader() {
        LoopHeader h;
        SkipSeparators();
        if (AtWord({u"für", u"fuer", u"for"})) {
            Take();
            const bool each = AcceptWord({u"jedes", u"jede", u"jeden", u"each"});
            const Token& var = Peek();
            if (var.kind != Tok::Word || IsOneOf(var, kReserved))
                Fail(QStringLiteral("der Name der Schleifenvariablen fehlt"));
            Take();
            h.variable = var.text;
            h.variablePosition = var.position;
            if (each) {
                h.kind = LoopHeader::Kind::ForEach;
                if (!AcceptWord({u"in", u"aus", u"of"})) Fail(QStringLiteral("»in« erwartet"));
                h.collection = Expression();
            } else {
                h.kind = LoopHeader::Kind::Counting;
                // A plain `=` is accepted as well. It cannot be mistaken for a comparison, because
                // the variable was taken as a single token and not as an expression.
                if (!Accept(Tok::Assign) && !Accept(Tok::Equal))
                    Fail(QStringLiteral("»:=« erwartet"));
                // Expression stops at `bis` by itself, since that word is no operator; the same
                // holds for `schritt` and `tue` after the upper bound.
                h.from = Expression();
                if (!AcceptWord({u"bis", u"to"})) Fail(QStringLiteral("»bis« erwartet"));
                h.to = Expression();
                if (AcceptWord({u"schritt", u"step"})) {
                    const TextPosition p = Peek().position;
                    const bool negative = Accept(Tok::Minus);
                    if (!negative) Accept(Tok::Plus);
                    // The step must be an integer literal, so that 0 can be refused while reading
                    // and the direction is known from the sign. For `schritt -2` the minus is
                    // taken first, the token holds 2, and `step` becomes -2. Without the word,
                    // `step` keeps its initial value.
                    if (!At(Tok::Integer) || (Peek().integer == 0))
                        FailAt(p,
                               QStringLiteral("die Schrittweite ist eine ganze Zahl ungleich 0"));
                    h.step = negative ? -Take().integer : Take().integer;
                }
            }
            AcceptWord({u"tue", u"do"});
            ExpectEnd();
            return h;
        }
        AcceptWord({u"solange", u"while"});
        h.kind = LoopHeader::Kind::While;
        h.condition = OnlyExpression(false, {u"tue", u"do"});
        return h;
    }

    RepeatTest RepeatHeader() {
        RepeatTest r;
        SkipSeparators();
        // `solange` goes on while the condition holds, so the sense of the test is turned round.
        // With `bis`, or no word at all, `endsWhenTrue` keeps its initial value.
        if (AcceptWord({u"solange", u"while"}))
            r.endsWhenTrue = false;
        else
            AcceptWord({u"bis", u"until"});
        r.condition = OnlyExpression(false, {});
        return r;
    }

    CaseLabels Labels() {
        CaseLabels l;
        SkipSeparators();
        // Names are not valid as case constants, so these words cannot clash with a label. Nothing
        // but a colon may follow them.
        if (AtWord({u"sonst", u"andernfalls", u"default", u"else"})) {
            Take();
            Accept(Tok::Colon);
            ExpectEnd();
            l.isDefault = true;
            return l;
        }
        do {
            const TextPosition p = Peek().position;
            // Primary reads no sign, so it is taken here and folded into the constant: `-5`
            // becomes an Integer node holding -5, not a Unary node. A sign before a text or a
            // truth value is an error.
            const bool negative = Accept(Tok::Minus);
            ExprPtr c = Primary();
            if (negative && c->kind == ExprKind::Integer)
                c->integer = -c->integer;
            else if (negative && c->kind == ExprKind::Real)
                c->real = -c->real;
            else if (negative)
                FailAt(p, QStringLiteral("nur Zahlen haben ein Vorzeichen"));
            if (c->kind != ExprKind::Integer && c->kind != ExprKind::Real &&
                c->kind != ExprKind::Text && c->kind != ExprKind::Boolean)
                FailAt(p, QStringLiteral("ein Fall nennt Konstanten"));
            // Moves the position back to the sign, if there was one.
            c->position = p;
            l.constants.push_back(std::move(c));
        } while (Accept(Tok::Comma));
        Accept(Tok::Colon);
        // Primary leaves operators unread, so a label like `1 + 2` fails here at the `+`.
        ExpectEnd();
        return l;
    }

    RoutineHeader Title() {
        RoutineHeader r;
        SkipSeparators();
        const Token& name = Peek();
        if (name.kind != Tok::Word || IsOneOf(name, kReserved)) Fail();
        Take();
        r.name = name.text;
        // The brackets are optional: `summe` and `summe()` both give a routine without parameters.
        if (Accept(Tok::LParen)) {
            if (!Accept(Tok::RParen)) {
                do {
                    const Token& p = Peek();
                    if (p.kind != Tok::Word || IsOneOf(p, kReserved))
                        Fail(QStringLiteral("Parameter sind Namen"));
                    Take();
                    // Refused because two parameters of one name could not be told apart in the
                    // routine. The position is that of the second one.
                    if (r.parameters.contains(p.text))
                        FailAt(
                            p.position,
                            QStringLiteral("der Parameter %1 steht zweimal").arg(Quoted(p.text)));
                    r.parameters << p.text;
                    // Kept in step with `parameters`: entry i is the position of parameter i.
                    r.parameterPositions.push_back(p.position);
                } while (Accept(Tok::Comma));
                Expect(Tok::RParen, QStringLiteral("»)«"));
            }
        }
        ExpectEnd();
        return r;
    }

private:
    const QString& text_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

// Brackets are checked before the Reader starts, so `f(a` is reported as an unbalanced bracket and
// not as a line that was not understood. The callbacks store a part only when its method has
// returned, so after a failure no half-read tree is left in the result. Exceptions other than
// Failure pass through.
template <typename F>
void Read(const QString& text, ElementSyntax& out, F&& read) {
    try {
        std::vector<Token> tokens = Tokenize(text);
        CheckBrackets(tokens);
        Reader reader(text, std::move(tokens));
        read(reader);
    } catch (const Failure& f) {
        out.error = f.error;
    }
}

}  // namespace

// `kind` is set before reading, so it is there even when `error` is. Callers should look at
// `error` first, because the part for the kind is filled only on success.
ElementSyntax Parser::ParseElement(NodeKind kind, const QString& text) {
    ElementSyntax out;
    out.kind = kind;
    Read(text, out, [&](Reader& r) {
        switch (kind) {
            case NodeKind::Statement:
                out.statements = r.Statements();
                break;
            case NodeKind::Subroutine:
                out.statements = r.SubroutineCall();
                break;
            case NodeKind::WhileLoop:
                out.loop = r.WhileHeader();
                break;
            case NodeKind::RepeatLoop:
                out.repeat = r.RepeatHeader();
                break;
            case NodeKind::TwoWayBranch:
                // OnlyExpression skips leading separators itself, but the optional `wenn` is
                // looked for earlier, so they have to go first here.
                r.SkipSeparators();
                r.AcceptWord({u"wenn", u"falls", u"if"});
                out.condition = r.OnlyExpression(true, {u"dann", u"then"});
                break;
            case NodeKind::MultiWayBranch:
                out.condition = r.OnlyExpression(true, {});
                break;
            case NodeKind::CaseBranch:
                out.labels = r.Labels();
                break;
        }
    });
    return out;
}

// `isTitle` is what marks this result; `kind` is not set and says nothing about a title.
ElementSyntax Parser::ParseTitle(const QString& text) {
    ElementSyntax out;
    out.isTitle = true;
    Read(text, out, [&](Reader& r) { out.routine = r.Title(); });
    return out;
}

// For an expression on its own, without `?` or tail words. Returns null on failure and fills
// `error` if the caller passed one; on success `*error` is left untouched.
ExprPtr Parser::ParseExpression(const QString& text, SyntaxError* error) {
    ElementSyntax out;
    ExprPtr e;
    Read(text, out, [&](Reader& r) { e = r.OnlyExpression(false, {}); });
    if (out.error) {
        if (error) *error = *out.error;
        return nullptr;
    }
    return e;
}

bool Parser::IsReservedWord(const QString& word) {
    // Wraps the word in a token so that the same list and the same comparison serve here and in
    // the Reader.
    Token t;
    t.kind = Tok::Word;
    t.lower = word.toLower();
    return IsOneOf(t, kReserved);
}

// Follows the tokenizer's rules, so a word that passes is read as one name. Words with a meaning
// only in some places, such as `bis`, count as names; the empty word does not.
bool Parser::IsName(const QString& word) {
    if (word.isEmpty() || !IsNameStart(word[0])) return false;
    for (QChar c : word)
        if (!IsNameChar(c)) return false;
    return !IsReservedWord(word);
}

std::shared_ptr<const ElementSyntax> SyntaxCache::Of(const DiagramNode& node) {
    return Of(node.kind, node.text);
}

// The kind is part of the key because the same text reads differently by kind: `x > 0` is a
// condition in a branch but an error in a statement. The key uses the undecoded bytes, so a hit
// costs no conversion. Nothing here locks `readings_`, so threads sharing a cache have to take
// turns.
std::shared_ptr<const ElementSyntax> SyntaxCache::Of(NodeKind kind, const QByteArray& text) {
    QByteArray key = text;
    key.prepend(char(kind));
    auto it = readings_.constFind(key);
    if (it != readings_.constEnd()) return *it;
    auto reading =
        std::make_shared<const ElementSyntax>(Parser::ParseElement(kind, cp1252::ToUnicode(text)));
    // Readings with an error are stored as well, so a faulty text is not parsed again on the next
    // call. The caller shares ownership, and the const pointee keeps a reading from being altered
    // for the others.
    readings_.insert(key, reading);
    return reading;
}

std::shared_ptr<const ElementSyntax> SyntaxCache::OfTitle(const QByteArray& title) {
    QByteArray key = title;
    // Titles share the map with elements, and a 0 byte stands where the kind would be. This keeps
    // them apart only as long as no NodeKind has the value 0.
    key.prepend('\0');
    auto it = readings_.constFind(key);
    if (it != readings_.constEnd()) return *it;
    auto reading =
        std::make_shared<const ElementSyntax>(Parser::ParseTitle(cp1252::ToUnicode(title)));
    readings_.insert(key, reading);
    return reading;
}

}  // namespace kp::lang
