// Times what opening an .nsd file costs: the reader on files of 2,000 and 20,000 elements (and
// the writer beside it), each figure the best of a few runs. Run it by hand:
//   ./build-release/bench_nsd [elements ...]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "codegen/nsdwriter.h"
#include "codeimport/nsdreader.h"

using namespace kp;

namespace {

/// Fills `block` with `n` elements as a teacher's big diagram holds them: statements of two
/// lines, every tenth a counting loop and every twenty-fifth a two-way branch holding a few more,
/// down to a depth of four. Returns the elements made.
int Fill(NodeList& block, int n, int depth) {
    int made = 0;
    while (made < n) {
        if (depth < 4 && made % 25 == 24 && n - made > 4) {
            auto branch = MakeNode(NodeKind::TwoWayBranch, QStringLiteral("x mod 3 = 0"));
            made += 1;
            const int inner = std::min(6, n - made);
            made += Fill(branch->yes, inner / 2, depth + 1);
            made += Fill(branch->no, inner - inner / 2, depth + 1);
            block.push_back(std::move(branch));
        } else if (depth < 4 && made % 10 == 9) {
            auto loop = MakeNode(NodeKind::WhileLoop, QStringLiteral("für i := 1 bis 10"));
            made += 1 + Fill(loop->body, std::min(8, n - made - 1), depth + 1);
            block.push_back(std::move(loop));
        } else {
            block.push_back(MakeNode(NodeKind::Statement,
                                     QStringLiteral("x := x + 1\r\nAusgabe \"eine Zeile\", x")));
            ++made;
        }
    }
    return made;
}

template <class Run>
double BestMs(int times, Run run) {
    double best = -1;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (std::atoi(argv[i]) > 0) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {2000, 20000};

    std::printf("%-36s %10s %10s %10s\n", ".nsd file", "KB", "read ms", "write ms");
    for (int n : sizes) {
        DiagramTree tree;
        Fill(tree.block, n, 0);
        QByteArray file;
        const double writeMs = BestMs(5, [&] { file = NsdWriter::Write(tree); });
        QString error;
        std::optional<NsdImport> read;
        const double readMs = BestMs(5, [&] { read = NsdReader::Read(file, error); });
        if (!read) {
            std::printf("%d elements: %s\n", n, qPrintable(error));
            return 1;
        }
        std::printf("%-36s %10.0f %10.1f %10.1f\n",
                    qPrintable(QStringLiteral("%1 elements").arg(n)), double(file.size()) / 1024,
                    readMs, writeMs);
    }
    std::printf("target: a 20,000-element file read in well under a second (the window's "
                "opening adds building and laying out its items)\n");
    return 0;
}
