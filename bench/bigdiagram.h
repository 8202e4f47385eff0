#pragma once

// Builds the big diagrams the benchmarks measure, and writes them as files.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>

#include "core/documentfile.h"
#include "core/documentrecord.h"
#include "core/valuewriter.h"
#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/diagramroot.h"
#include "elements/elementrecord.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/statements.h"
#include "elements/twowaybranch.h"
#include "texts/textwindow.h"

namespace kp::bench {

inline OT_STGRSEQ* AddStatement(OT_STGRGRP* block) {
    auto* s = new OT_STGRSEQ(block, 0, 0, 100, 20);
    s->TextWindow->SetText(QByteArrayLiteral("x := x + 1; eine Anweisung mit Text"));
    block->AppendChild(s);
    return s;
}

/// Fills `block` with `n` elements: statements, every tenth a loop and every twenty-fifth a
/// two-way branch holding a few more, down to a depth of four. Returns the elements made.
inline int FillNested(OT_STGRGRP* block, int n, int depth) {
    int made = 0;
    while (made < n) {
        if (depth < 4 && made % 25 == 24 && n - made > 4) {
            auto* branch = new OT_STGRIF(block, 0, 0, 100, 20);
            block->AppendChild(branch);
            made += 1;
            const int inner = std::min(6, n - made);
            made += FillNested(branch->LeftBranch, inner / 2, depth + 1);
            made += FillNested(branch->RightBranch, inner - inner / 2, depth + 1);
        } else if (depth < 4 && made % 10 == 9) {
            auto* loop = new OT_STGRWHILE(block, 0, 0, 100, 20);
            block->AppendChild(loop);
            made += 1 + FillNested(loop->Body, std::min(8, n - made - 1), depth + 1);
        } else {
            AddStatement(block);
            ++made;
        }
    }
    return made;
}

/// The nested diagram: three loops side by side in the top block, each holding a third of
/// the `n` elements nested as FillNested makes them.
inline int BuildNested(OT_STGRBASE* root, int n) {
    int made = 0;
    for (int part = 0; part < 3; ++part) {
        auto* loop = new OT_STGRWHILE(root->Block, 0, 0, 100, 20);
        root->Block->AppendChild(loop);
        const int share = part < 2 ? (n - 3) / 3 : n - 3 - made + part;
        made += 1 + FillNested(loop->Body, share, 1);
    }
    return made;
}

/// The flat diagram: `n` statements one under the other.
inline int BuildFlat(OT_STGRBASE* root, int n) {
    for (int i = 0; i < n; ++i) AddStatement(root->Block);
    return n;
}

/// `depth` loops, each in the body of the one before, around one statement.
inline int BuildDeep(OT_STGRBASE* root, int depth) {
    OT_STGRGRP* block = root->Block;
    for (int i = 0; i < depth; ++i) {
        auto* loop = new OT_STGRWHILE(block, 0, 0, 100, 20);
        block->AppendChild(loop);
        block = loop->Body;
    }
    AddStatement(block);
    return depth + 1;
}

/// One multi-way branch with `branches` case branches, each holding one statement.
inline int BuildWide(OT_STGRBASE* root, int branches) {
    auto* branch = new OT_STGRCASE(root->Block, 0, 0, 100, 20);
    root->Block->AppendChild(branch);
    branch->DeleteBranches();
    for (int i = 0; i < branches; ++i) {
        OT_STGRTAG* tag = branch->NewBranch(40);
        branch->AppendBranch(tag);
        AddStatement(tag->Body);
    }
    return 1 + 2 * branches;
}

/// Writes the diagram of `root` as a document file with a window of `window` size.
inline bool WriteDiagramFile(OT_STGRBASE* root, const QString& name, QSize window) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    ValueWriter w(&file);
    w.PutString(CurrentFormatTag());
    DocumentRecord record;
    record.window = RecordRect{0, 0, window.width(), window.height()};
    record.panel = RecordRect{10, 10, root->Width(), root->Height()};
    record.Write(w);
    w.PutEncoded(ElementRecord::WriteWhole(root));
    return true;
}

}  // namespace kp::bench
