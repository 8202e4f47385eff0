// How long the code import takes for a long program: a C file of 5,000 lines (routines with
// loops, branches, a switch, input and output) read into diagrams, against the target of 2 s.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "codeimport/codeimporter.h"

namespace {

// Generates a C source text and imports it three times, reporting the fastest run. The text is a
// row of routines alike but for their numbered names, closed by a main that calls the first one.
// It is made once before the timing, so the figure covers the import alone.
QByteArray LongProgram(int lines) {
    QByteArray out = "#include <stdio.h>\n\n";
    int n = 0;
    // Leaves room for main and counts real line ends, not the escaped ones inside the printf
    // texts. A routine adds 27 lines: for 5,000, the loop stops at 2 + 185 * 27 = 4,997, and
    // main's 6 make 5,003. With lines at 14 or less no routine is made, and main would call a
    // missing rechne0.
    while (out.count('\n') < lines - 12) {
        out += "int rechne" + QByteArray::number(n++) +
               "(int a, int b) {\n"
               "    int s = 0;\n"
               "    for (int i = a; i < b; i++) {\n"
               "        if (i % 3 == 0 && s < 1000) {\n"
               "            s += i;\n"
               "        } else if (i % 5 == 0) {\n"
               "            s = s - i / 2;\n"
               "        } else {\n"
               "            printf(\"%d %d\\n\", i, s);\n"
               "        }\n"
               "    }\n"
               "    switch (s % 4) {\n"
               "    case 0:\n"
               "    case 1:\n"
               "        s = s * 2;\n"
               "        break;\n"
               "    default:\n"
               "        s = s + 1;\n"
               "    }\n"
               "    while (b != 0) {\n"
               "        int r = a % b;\n"
               "        a = b;\n"
               "        b = r;\n"
               "    }\n"
               "    return s + a;\n"
               "}\n\n";
    }
    out += "int main(void) {\n    int n;\n    scanf(\"%d\", &n);\n";
    out += "    printf(\"%d\\n\", rechne0(1, n));\n    return 0;\n}\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray source = LongProgram(5000);
    double best = 1e9;
    size_t diagrams = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const kp::ImportResult r =
            kp::ImportCode(source, kp::SourceLanguage::C, QStringLiteral("lang"));
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
        // Every run reads the same source, so the last count stands for all three.
        diagrams = r.diagrams.size();
    }
    // Prints the counted lines, not the 5,000 asked for; a time of exactly 2,000 ms still meets
    // the target.
    std::printf(
        "import of a C file of %lld lines into %zu diagrams: %.1f ms (target 2000 ms: %s)\n",
        qlonglong(source.count('\n')), diagrams, best, best <= 2000 ? "met" : "missed");
    return 0;
}
