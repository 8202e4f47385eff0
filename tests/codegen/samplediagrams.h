/*
 * Builds diagram trees in memory and pairs them with input and expected output. Small helpers
 * named after the node kinds nest like the diagram itself, and their bodies are moved into the
 * parent node. Samples collects the trees of one sample in a vector, the main diagram first and
 * its routines after it, and hands them to a local helper that stores the finished entry. The
 * expected texts fix the rules of the diagram language, such as rounding, loop bounds and number
 * format, for the exports that are compared with them.
 */
#pragma once

#include <QString>
#include <vector>

#include "core/diagramtree.h"

/// The sample diagrams every export is built and run with: each with the input it reads and
/// what it prints, as the interpreter runs it.
namespace kp::samples {

// Line breaks become CR LF, so the texts here must use a plain \n; one already written as \r\n
// would get a second \r.
inline std::unique_ptr<DiagramNode> Node(NodeKind kind, const char* text) {
    return MakeNode(kind,
                    QString::fromUtf8(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// Pushes the nodes one by one from left to right, which keeps their order. The nodes are move-only
// pointers, and an initializer list couldn't hand them over. Without arguments it gives an empty
// list, used for empty bodies.
template <class... T>
NodeList Block(T&&... nodes) {
    NodeList list;
    (list.push_back(std::forward<T>(nodes)), ...);
    return list;
}

inline std::unique_ptr<DiagramNode> S(const char* text) {
    return Node(NodeKind::Statement, text);
}
inline std::unique_ptr<DiagramNode> Sub(const char* text) {
    return Node(NodeKind::Subroutine, text);
}
// Serves counting loops as well: "für i := 1 bis 5" is told from a condition by its text alone.
inline std::unique_ptr<DiagramNode> While(const char* text, NodeList body) {
    auto n = Node(NodeKind::WhileLoop, text);
    n->body = std::move(body);
    return n;
}
// The text says how the loop ends, with "bis" for an exit condition and "solange" for one that
// keeps it going.
inline std::unique_ptr<DiagramNode> Repeat(const char* text, NodeList body) {
    auto n = Node(NodeKind::RepeatLoop, text);
    n->body = std::move(body);
    return n;
}
// Without a third argument the else side is empty.
inline std::unique_ptr<DiagramNode> If(const char* text, NodeList yes, NodeList no = {}) {
    auto n = Node(NodeKind::TwoWayBranch, text);
    n->yes = std::move(yes);
    n->no = std::move(no);
    return n;
}
// The labels are one text, separated by commas as in "3, 4"; "sonst" marks the branch for
// everything else.
inline std::unique_ptr<DiagramNode> Branch(const char* labels, NodeList body) {
    auto n = Node(NodeKind::CaseBranch, labels);
    n->body = std::move(body);
    return n;
}
// Takes the results of Branch and keeps their order; "sonst" need not come last, as Fallauswahl
// shows.
template <class... T>
std::unique_ptr<DiagramNode> Case(const char* selector, T&&... branches) {
    auto n = Node(NodeKind::MultiWayBranch, selector);
    n->branches = Block(std::forward<T>(branches)...);
    return n;
}

// A routine's title carries its parameters, as in "ggt(a, b)"; a main program has a bare name.
inline DiagramTree Diagram(const char* title, NodeList block) {
    DiagramTree d;
    d.SetTitle(QString::fromUtf8(title));
    d.block = std::move(block);
    return d;
}

// Filled by position in more than one place, so a new field belongs at the end with a default.
struct Sample {
    // Becomes the file's base name and the Java class, so it must be a valid identifier and unique
    // among the samples, which share one directory.
    QString name;
    std::vector<DiagramTree> diagrams;
    QString input;
    // Compared exactly, so each printed line needs its \n, the last one too.
    QString output;
    /// Uses arrays.
    bool arrays = false;
    /// Prints a real of 17 digits, which Free Pascal's conversions do not write exactly.
    bool seventeenDigits = false;
};

inline std::vector<Sample> Samples() {
    std::vector<Sample> out;
    // Takes the trees by value, so the caller's vector is moved from. The name is read as Latin-1
    // and should stay plain ASCII, while input and output are UTF-8.
    auto add = [&](const char* name, std::vector<DiagramTree> diagrams, const char* input,
                   const char* output, bool arrays = false, bool seventeen = false) {
        out.push_back(Sample{QString::fromLatin1(name), std::move(diagrams),
                             QString::fromUtf8(input), QString::fromUtf8(output), arrays,
                             seventeen});
    };
    // Shared by the samples: moving it into `add` leaves it empty for the next one. A diagram
    // pushed after its `add` would land in the following sample.
    std::vector<DiagramTree> d;

    // Values are printed without separators, hence "wahrfalsch"; a bare Ausgabe gives an empty
    // line, and 4.0 keeps its decimal.
    d.push_back(Diagram("Ausgabe", Block(S("Ausgabe \"Hallo, Welt\"\nAusgabe \"x = \", 3, \" \", "
                                           "2.5, \" \", 4.0, \" \", wahr, falsch\nAusgabe"))));
    add("Ausgabe", std::move(d), "", "Hallo, Welt\nx = 3 2.5 4.0 wahrfalsch\n\n");

    // Integer division cuts toward zero and the remainder takes the sign of the dividend: -7 gives
    // -3 and -1, while 7 by -2 gives -3 and 1. The slash always yields a real, so 7 / 2 is 3.5.
    // The last value, 9000000000, doesn't fit in 32 bits.
    d.push_back(Diagram(
        "Arithmetik",
        Block(
            S("Ausgabe -7 div 2, \" \", -7 mod 2, \" \", 7 div -2, \" \", 7 mod -2, \" \", 7 % 3"),
            S("a := 7; b := 2\nAusgabe a / b, \" \", 1 / 4, \" \", a * b - a div b + -a"),
            S("x := 0.25\nx := x + 0.5\nAusgabe x, \" \", 2.0 * 3, \" \", sqrt(16), \" \", "
              "abs(-3), \" \", "
              "abs(-2.5)"),
            S("groß := 3000000000 * 3\nAusgabe groß"))));
    add("Arithmetik", std::move(d), "",
        "-3 -1 -3 1 1\n3.5 0.25 4\n0.75 6.0 4.0 3 2.5\n9000000000\n");

    // Reads three kinds of value: n is used as a number, name is joined to texts, and r already
    // holds a real.
    d.push_back(Diagram(
        "Eingabe", Block(S("r := 0.5\nEingabe n\nEingabe name\nEingabe r"),
                         S("Ausgabe n * 2\nAusgabe \"Hallo \" + name + \"!\"\nAusgabe r * 2"))));
    add("Eingabe", std::move(d), "21\nJürgen\n1.25\n", "42\nHallo Jürgen!\n2.5\n");

    // Both bounds are included: 1 to 5 sums to 15, and 10 down to 1 by -3 gives 10, 7, 4, 1. A
    // loop from 3 to 1 without a step doesn't run.
    d.push_back(Diagram(
        "Zaehlen", Block(S("s := 0"), While("für i := 1 bis 5", Block(S("s := s + i"))),
                         S("Ausgabe s"), While("for k <- 10 to 1 step -3", Block(S("Ausgabe k"))),
                         While("für j := 3 bis 1", Block()),
                         While("für m := 0 bis 8 Schritt 4", Block(S("Ausgabe \"m\", m"))))));
    add("Zaehlen", std::move(d), "", "15\n10\n7\n4\n1\nm0\nm4\nm8\n");

    // Loops whose bounds are constants and whose bodies are empty, in the main program and in
    // a routine; and comparisons of a name with itself.
    d.push_back(Diagram(
        "Gleich",
        Block(S("x := 3"), While("für j := 3 bis 1", Block()), While("für j := 1 bis 3", Block()),
              While("für k := 5 bis 1 Schritt 2", Block()),
              While("für k := 1 bis 5 Schritt 2", Block()),
              While("für k := 1 bis 3 Schritt -1", Block()), Sub("leer()"),
              If("x = x", Block(S("Ausgabe \"gleich\"")), Block(S("Ausgabe \"nie\""))),
              S("Ausgabe x <= x, \" \", x <> x, \" \", x < x, \" \", (x + 1) > (x + 1)"),
              While("solange x < x", Block(S("Ausgabe \"nie\""))),
              Repeat("bis x >= x", Block(S("Ausgabe \"einmal\""))),
              S("t := \"a\"\nAusgabe t = t, \" \", t < t"))));
    d.push_back(Diagram(
        "leer()", Block(While("für i := 2 bis 1", Block()), While("für i := 0 bis 0", Block()))));
    // x >= x holds after the first pass, so the repeat loop prints "einmal" once.
    add("Gleich", std::move(d), "", "gleich\nwahr falsch falsch falsch\neinmal\nwahr falsch\n");

    // x goes 1, 3, 9, 27, 81, 243 and stops above 100. The repeat loops take n to 3 and then to 5.
    // The last one has a bare condition, n > 0, which is true at 5 and has to end the loop, so
    // without a keyword it is an exit condition.
    d.push_back(Diagram(
        "Schleifen",
        Block(S("x := 1"), While("solange x < 100", Block(S("x := x * 3"))), S("Ausgabe x\nn := 0"),
              Repeat("bis n >= 3", Block(S("n := n + 1\nAusgabe \"n=\", n"))),
              Repeat("solange n < 5", Block(S("n := n + 1"))), S("Ausgabe n"),
              While("x < 0", Block()), Repeat("n > 0", Block()))));
    add("Schleifen", std::move(d), "", "243\nn=1\nn=2\nn=3\n5\n");

    // Conditions may carry "wenn" and a question mark. With x = 3 the first prints "klein" from
    // its else side, and "nicht" binds tighter than "und", which binds tighter than "oder".
    d.push_back(Diagram(
        "Verzweigung", Block(S("x := 3"), If("wenn x > 5?", Block(), Block(S("Ausgabe \"klein\""))),
                             If("x = 3 und nicht (x > 4) oder falsch", Block(S("Ausgabe \"drei\"")),
                                Block(S("Ausgabe \"nicht drei\""))),
                             If("x <> 3", Block(S("Ausgabe \"nie\""))),
                             S("b := 3 > 2 und 2 > 1\nAusgabe b, \" \", 1 = 2, \" \", nicht b"))));
    add("Verzweigung", std::move(d), "", "klein\ndrei\nwahr falsch falsch\n");

    // The "sonst" branch stands before 5, yet 5 must reach its own empty branch and print nothing.
    // The choice by z has neither a match nor a "sonst" and is silent too.
    d.push_back(Diagram(
        "Fallauswahl", Block(While("für tag := 1 bis 6",
                                   Block(Case("tag", Branch("1", Block(S("Ausgabe \"Montag\""))),
                                              Branch("3, 4", Block(S("Ausgabe \"Mitte\""))),
                                              Branch("sonst", Block(S("Ausgabe \"anders \", tag"))),
                                              Branch("5", Block())))),
                             S("t := \"b\""),
                             Case("t", Branch("\"a\"", Block(S("Ausgabe \"A\""))),
                                  Branch("\"b\", \"c\"", Block(S("Ausgabe \"B oder C\"")))),
                             S("z := 7"), Case("z", Branch("1", Block(S("Ausgabe \"nie\"")))))));
    add("Fallauswahl", std::move(d), "", "Montag\nanders 2\nMitte\nMitte\nanders 6\nB oder C\n");

    // A routine is used as a value, as a call of its own and nested in an assignment:
    // quadrat(quadrat(2)) is 16.
    d.push_back(Diagram("Hauptprogramm", Block(S("Ausgabe quadrat(7)"), Sub("zeige(\"Wert\", 5)"),
                                               Sub("q := quadrat(quadrat(2))"), S("Ausgabe q"))));
    d.push_back(Diagram("quadrat(x)", Block(S("zurück x * x"))));
    d.push_back(Diagram("zeige(name, n)",
                        Block(S("Ausgabe name, \": \", n"),
                              If("n > 3", Block(S("zurück")), Block()), S("Ausgabe \"klein\""))));
    add("Unterprogramme", std::move(d), "", "49\nWert: 5\n16\n");

    // Inputs used only as arguments are numbers when the routine computes with them.
    d.push_back(
        Diagram("Teiler", Block(S("Eingabe x\nEingabe y"), S("Ausgabe \"ggT = \", ggt(x, y)"))));
    d.push_back(Diagram(
        "ggt(a, b)",
        Block(While("solange b <> 0", Block(S("r := a mod b\na := b\nb := r"))), S("zurück a"))));
    // 12 and 18 become 18 and 12, then 12 and 6, then 6 and 0, which returns 6.
    add("Teiler", std::move(d), "12\n18\n", "ggT = 6\n");

    // tief(5000) nests 5000 calls, beyond Python's default recursion limit of 1000.
    d.push_back(Diagram("Rekursion",
                        Block(S("Ausgabe fakultaet(10)\nAusgabe fib(15)\nAusgabe tief(5000)"))));
    d.push_back(Diagram("fakultaet(n)", Block(If("n <= 1", Block(S("zurück 1")),
                                                 Block(S("zurück n * fakultaet(n - 1)"))))));
    d.push_back(Diagram(
        "fib(n)", Block(If("n < 2", Block(S("zurück n"))), S("zurück fib(n - 1) + fib(n - 2)"))));
    d.push_back(Diagram(
        "tief(n)", Block(If("n = 0", Block(S("zurück 0")), Block(S("zurück 1 + tief(n - 1)"))))));
    add("Rekursion", std::move(d), "", "3628800\n610\n5000\n");

    // The length counts characters, not UTF-8 bytes: 19 here. Adding to a text turns numbers and
    // truth values into text, and a backslash or a format mark such as %d must come out unchanged.
    d.push_back(Diagram(
        "Texte",
        Block(S("t := \"Größe: 5 €, „Zitat“\"\nAusgabe t, \" \", länge(t)"),
              S("u := 'Ä' + 1 + wahr + 2.5\nAusgabe u\nAusgabe \"a\" < \"b\", \" \", t = \"x\", \" "
                "\", t <> \"x\""),
              S("Ausgabe \"Zeichen: \\ \\\\ \" + '%d %s {} $x ?? \\u0041 #{x} \"q\" ${y}'"))));
    add("Texte", std::move(d), "",
        "Größe: 5 €, „Zitat“ 19\nÄ1wahr2.5\nwahr falsch wahr\nZeichen: \\ \\\\ %d %s {} $x ?? "
        "\\u0041 #{x} \"q\" ${y}\n");

    // 255 bytes of text in one element (the file's limit).
    {
        QByteArray text = "Ausgabe \"";
        while (text.size() < 254) text += 'x';
        // The opening takes 9 bytes and the loop fills up to 254, so this quote is byte 255. That
        // leaves 254 - 9 = 245 letters to print.
        text += '"';
        DiagramTree t = Diagram("Lang", Block());
        t.block.push_back(std::make_unique<DiagramNode>(NodeKind::Statement, text));
        d.push_back(std::move(t));
        add("Lang", std::move(d), "", (QByteArray(254 - 9, 'x') + "\n").constData());
    }

    // Uses names that are reserved or already taken in target languages, and names with umlauts;
    // the export must keep them apart: 1 + 2 = 3, doubled 6; 3 doubled 6; 4 + 5 = 9.
    d.push_back(Diagram(
        "Namen",
        Block(S("class := 1; end := 2; int := class + end; begin := int * 2\nAusgabe begin"),
              S("größe := 3; Maß := größe * 2\nAusgabe Maß"),
              S("print := 4; div_ := 5; main := print + div_\nAusgabe main"))));
    add("Namen", std::move(d), "", "6\n6\n9\n");

    // The sum 6 is taken before a[1] becomes 10. Indexes start at 0, and verdopple changes the
    // caller's array, which ends as 6, 20, 4.
    d.push_back(Diagram(
        "Reihungen",
        Block(S("a := {3, 1, 2}\ns := 0"), While("für jedes x in a", Block(S("s := s + x"))),
              S("a[1] := 10\nAusgabe s, \" \", länge(a), \" \", a[1]"), Sub("verdopple(a)"),
              S("Ausgabe a[0], \" \", a[1], \" \", a[2]"))));
    d.push_back(Diagram("verdopple(r)",
                        Block(While("für i := 0 bis länge(r) - 1", Block(S("r[i] := r[i] * 2"))))));
    add("Reihungen", std::move(d), "", "6 3 10\n6 20 4\n", true);

    // 0.1 + 0.2 needs all 17 digits to read back as the same double, while 1 / 3 needs 16.
    d.push_back(Diagram("Genau", Block(S("x := 0.1\ny := x + 0.2\nAusgabe y, \" \", 1 / 3"))));
    add("Genau", std::move(d), "", "0.30000000000000004 0.3333333333333333\n", false, true);

    // Reals from 1e16 and below 1e-4 are written with an exponent of at least two digits.
    d.push_back(Diagram("Exponent",
                        Block(S("g := 1.5 * 10000000000000000\nk := 1 / 40000\nAusgabe g, \" \", "
                                "k, \" \", 1000000000000000.0, \" \", 0.0001, \" \", -g * 1000"))));
    // The two plain numbers sit just inside the limits: 1000000000000000.0 is below 1e16, and
    // 0.0001 is not below 1e-4.
    add("Exponent", std::move(d), "", "1.5e+16 2.5e-05 1000000000000000.0 0.0001 -1.5e+19\n");

    // Conditions without a variable: the loop ends by `zurück` alone.
    d.push_back(
        Diagram("Konstant",
                Block(S("Ausgabe erste(7)"), If("falsch", Block(S("Ausgabe \"nie\""))),
                      While("solange wahr und 1 < 2", Block(S("Ausgabe \"einmal\""), S("zurück"))),
                      S("Ausgabe \"nie\""))));
    // For 7 the squares run 1, 4, 9, and 9 is the first above it, so 3 is returned.
    d.push_back(Diagram(
        "erste(n)",
        Block(S("i := 0"), While("solange wahr",
                                 Block(S("i := i + 1"), If("i * i > n", Block(S("zurück i"))))))));
    // The `zurück` in the main diagram ends the program after one "einmal", so the final "nie"
    // isn't printed.
    add("Konstant", std::move(d), "", "3\neinmal\n");

    // Whole arrays printed as the diagram prints them: elements of every kind, texts quoted,
    // an empty one, one changed, one passed to a routine.
    d.push_back(Diagram(
        "ReihungAusgeben",
        Block(S("a := {1, 2}\nt := {\"x\", \"ä €\"}\nr := {2.5, 4.0}\nAusgabe a, \" \", t, \" \", "
                "r"),
              S("w := {wahr, falsch}\na[0] := -3\nAusgabe w, a\nleer := {}\nAusgabe leer, \" \", "
                "länge(leer)"),
              Sub("zeige(r)"), Sub("zeige({0.5})"))));
    // Joining a text and an array writes the whole array into the text; it must work for a
    // variable and for the literal {0.5}.
    d.push_back(Diagram("zeige(f)", Block(S("Ausgabe \"f = \" + f"))));
    add("ReihungAusgeben", std::move(d), "",
        "{1, 2} {\"x\", \"ä €\"} {2.5, 4.0}\n{wahr, falsch}{-3, 2}\n{} 0\nf = {2.5, 4.0}\nf = "
        "{0.5}\n",
        true);

    return out;
}

}  // namespace kp::samples
