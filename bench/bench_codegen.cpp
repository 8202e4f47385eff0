// Times the code export of a diagram of 20,000 statements (in loops, branches and multi-way
// branches, as a long program has them) to every language, against the target of one second
// per language; each the best of three. Run it by hand from the release build:
//   ./build-release/bench_codegen [STATEMENTS]      (default: 20000)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "codegen/codegenerator.h"

using namespace kp;
using codegen::CodeLanguage;

namespace {

// Builds one synthetic diagram in memory and generates code from it three times for each language,
// keeping the fastest run. The diagram repeats a round of one loop, one two-way branch and one
// three-way branch until enough statements exist. It is built once, outside the timing, and each
// run gets a pointer to the same constant tree, so the languages are compared on equal input.
DiagramTree BigDiagram(int statements) {
    DiagramTree d;
    d.SetTitle(QStringLiteral("Gross"));
    int made = 0;
    while (made < statements) {
        auto loop = MakeNode(NodeKind::WhileLoop, QStringLiteral("für i := 1 bis 3"));
        // Checks the limit as well, so the last loop may get fewer than four statements. The
        // branches after it are added whole: for 20,000, 2,222 rounds of 9 make 19,998, the last
        // loop adds 2, and the branches bring the count to 20,005.
        for (int k = 0; k < 4 && made < statements; ++k, ++made)
            loop->body.push_back(
                MakeNode(NodeKind::Statement, QStringLiteral("s := s + i * %1 mod 7").arg(k)));
        d.block.push_back(std::move(loop));
        // Varies the condition from round to round: made is 4 here in the first round and 13 in
        // the second.
        auto branch = MakeNode(NodeKind::TwoWayBranch, QStringLiteral("s > %1").arg(made % 100));
        branch->yes.push_back(
            MakeNode(NodeKind::Statement, QStringLiteral("Ausgabe \"groß \", s")));
        branch->no.push_back(MakeNode(NodeKind::Statement, QStringLiteral("t := t + 1.5")));
        made += 2;
        d.block.push_back(std::move(branch));
        auto multi = MakeNode(NodeKind::MultiWayBranch, QStringLiteral("s mod 3"));
        for (const char* label : {"0", "1, 2", "sonst"}) {
            auto b = MakeNode(NodeKind::CaseBranch, QString::fromLatin1(label));
            b->body.push_back(MakeNode(NodeKind::Statement, QStringLiteral("s := s div 2")));
            ++made;
            multi->branches.push_back(std::move(b));
        }
        d.block.push_back(std::move(multi));
    }
    // Added last but placed first, so that s and t have values before the loops and branches use
    // them. One node holds both lines, and made does not count it.
    d.block.insert(d.block.begin(),
                   MakeNode(NodeKind::Statement, QStringLiteral("s := 0\r\nt := 0.0")));
    return d;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int statements = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    const DiagramTree diagram = BigDiagram(statements);
    std::printf("Export von %d Anweisungen (Ziel: unter 1000 ms je Sprache)\n", statements);
    for (CodeLanguage l : {CodeLanguage::Python, CodeLanguage::Java, CodeLanguage::C,
                           CodeLanguage::Cpp, CodeLanguage::CSharp, CodeLanguage::Pascal,
                           CodeLanguage::JavaScript, CodeLanguage::Latex}) {
        // Starts far above a real figure, so the first run replaces it.
        double best = 1e9;
        qsizetype size = 0;
        for (int i = 0; i < 3; ++i) {
            codegen::CodeRequest request;
            request.language = l;
            QElapsedTimer t;
            // Started after the request is set up, so only the generation is timed; the result is
            // freed after the time is taken.
            t.start();
            const codegen::CodeResult r = codegen::GenerateCode({&diagram}, request);
            best = std::min(best, t.nsecsElapsed() / 1e6);
            size = r.code.size();
            if (!r.ok) {
                std::printf("%-11s abgelehnt\n", qPrintable(codegen::DisplayName(l)));
                break;
            }
        }
        std::printf("%-11s %8.1f ms  %8lld Zeichen  %s\n", qPrintable(codegen::DisplayName(l)),
                    best, static_cast<long long>(size), best < 1000 ? "erreicht" : "verfehlt");
    }
    return 0;
}
