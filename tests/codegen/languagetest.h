/*
 * Drives one language through export, build, run and comparison. CheckLanguage generates code for
 * the samples and for the prose skeletons, collects it as programs and has the harness build and
 * run them together. Only after that are the outputs compared, so one run reports every program
 * that differs. The macro at the end wraps this in a test class for one language.
 */
#pragma once

#include <QTest>

#include "exportharness.h"
#include "samplediagrams.h"

/// The test every language's export passes: every sample diagram exported, built with the
/// language's own compiler and warnings as errors, run with its input, and its output
/// compared with what the diagram prints; and skeletons of prose diagrams that build and end.
namespace kp::harness {

// The pointers lead into the given vector, which must stay alive and unchanged while they are
// used.
inline std::vector<const DiagramTree*> Pointers(const std::vector<DiagramTree>& diagrams) {
    std::vector<const DiagramTree*> out;
    for (const DiagramTree& d : diagrams) out.push_back(&d);
    return out;
}

/// Diagrams in prose, with a little real code among it, and what their skeleton prints.
inline std::vector<samples::Sample> SkeletonSamples() {
    using namespace samples;
    // The expected text shows how prose runs: the while body is skipped, "Milch gewünscht?" takes
    // its else branch and prints 4, and the repeat bodies run once. The incomplete output of
    // "fertig" prints nothing.
    std::vector<Sample> out;
    std::vector<DiagramTree> d;
    d.push_back(Diagram(
        "Kaffee kochen",
        Block(S("Wasser einfüllen\nAusgabe \"an\""),
              While("solange das Wasser nicht kocht", Block(S("warten"))),
              Repeat("bis die Kanne voll ist", Block(S("Ausgabe \"gießen\""))),
              If("Milch gewünscht?", Block(S("Milch dazu")), Block(S("x := 2\nAusgabe x * 2"))),
              Case("Sorte", Branch("stark", Block(S("Ausgabe 1"))), Branch("mild", Block())),
              Case("x", Branch("2", Block(S("Ausgabe \"zwei\""))), Branch("sonst", Block())),
              Sub("umrühren(Löffel)"), S("Ausgabe \"fertig\" + "),
              If("Milch?", Block(S("Ausgabe \"mit Milch\""))),
              Repeat("bis Zucker", Block(S("Ausgabe \"süß\""))))));
    out.push_back(Sample{QStringLiteral("Geruest"), std::move(d), QString(),
                         QString::fromUtf8("an\ngießen\n4\nzwei\nsüß\n"), false, false});
    return out;
}

// Fails at the first sample that can't be exported, before anything is built, because QVERIFY2
// returns from this function.
inline void CheckLanguage(CodeLanguage l) {
    std::vector<Program> programs;
    for (const samples::Sample& s : samples::Samples()) {
        // Leaves out just the sample Genau, the one that sets this flag.
        if (s.seventeenDigits && l == CodeLanguage::Pascal) continue;
        codegen::CodeRequest request;
        request.language = l;
        request.programName = s.name;
        const codegen::CodeResult r = codegen::GenerateCode(Pointers(s.diagrams), request);
        QStringList findings;
        for (const auto& f : r.findings) findings << f.Describe();
        QVERIFY2(r.ok,
                 qPrintable(s.name + QStringLiteral(": ") + findings.join(QStringLiteral("; "))));
        // Positional, so the order must match the fields of Program; the last three are results
        // that BuildAndRun fills in.
        programs.push_back(Program{s.name, r.code, s.input, s.output, {}, {}, false});
    }
    for (const samples::Sample& s : SkeletonSamples()) {
        codegen::CodeRequest request;
        request.language = l;
        request.programName = s.name;
        request.skeleton = true;
        const codegen::CodeResult r = codegen::GenerateCode(Pointers(s.diagrams), request);
        QVERIFY(r.ok);
        programs.push_back(Program{s.name, r.code, s.input, s.output, {}, {}, false});
    }
    BuildAndRun(l, programs);
    QStringList failed;
    for (const Program& p : programs) {
        // Both tests are needed: a clean exit may come with wrong text, and the right text with a
        // failed exit or a message. The comparison is exact, final line break included.
        if (p.ok && p.printed == p.output) continue;
        failed << p.name;
        qWarning().noquote() << "----" << p.name << "\n"
                             << p.code << "\n---- build:\n"
                             << p.built << "\n---- printed:\n"
                             << p.printed << "\n---- expected:\n"
                             << p.output;
    }
    // Fails once at the end with the names of the failed programs; the details are in the warnings
    // above.
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral(", "))));
}

}  // namespace kp::harness

// Defines a QTest class whose single slot checks the given language, so each language can have a
// test of its own.
#define KP_LANGUAGE_TEST(Class, language)                                                      \
    class Class : public QObject {                                                             \
        Q_OBJECT                                                                               \
    private Q_SLOTS:                                                                           \
        void everySamplePrintsWhatTheDiagramPrints() { kp::harness::CheckLanguage(language); } \
    };
