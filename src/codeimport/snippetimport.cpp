/*
 * Guesses the language of pasted code and turns the code into diagram nodes. GuessLanguage adds up
 * the weights of the marks found in the text and names a language when one score leads.
 * ImportSnippet hands the code to ImportCode as it stands and, for the brace languages, a second
 * time wrapped in a routine when the first reading failed or found no main code. The first
 * diagram's nodes with the warnings, or the error, end up in the SnippetResult.
 */
#include "codeimport/snippetimport.h"

#include <QRegularExpression>
#include <array>

namespace kp {

namespace {

struct Mark {
    SourceLanguage language;
    const char* pattern;
    int weight;
};

// A mark of one language counts for it; the language with the most wins if it leads clearly.
const Mark kMarks[] = {
    {SourceLanguage::Python, R"(^\s*def \w+\(.*\):\s*$)", 3},
    {SourceLanguage::Python, R"(^\s*(if|elif|while|for)\b[^{;]*:\s*$)", 2},
    {SourceLanguage::Python, R"(^\s*else:\s*$)", 2},
    {SourceLanguage::Python, R"(\bprint\()", 1},
    {SourceLanguage::Python, R"(\binput\()", 1},
    {SourceLanguage::Python, R"(\brange\()", 1},
    {SourceLanguage::Python, R"(^\s*(import|from) \w+)", 1},
    {SourceLanguage::C, R"(#include\s*<(stdio|stdlib|string|math)\.h>)", 3},
    {SourceLanguage::C, R"(\b(printf|scanf|puts)\s*\()", 2},
    {SourceLanguage::Cpp, R"(#include\s*<(iostream|vector|string|cmath)>)", 3},
    {SourceLanguage::Cpp, R"(\bstd::|\bcout\s*<<|\bcin\s*>>|using namespace std)", 3},
    {SourceLanguage::Java, R"(\bSystem\.out\.print)", 3},
    {SourceLanguage::Java, R"(\bnew Scanner\b|\bpublic static void main\b|\bString\[\])", 3},
    {SourceLanguage::Java, R"(\bimport java\.)", 3},
    {SourceLanguage::CSharp, R"(\bConsole\.(Write|ReadLine))", 3},
    {SourceLanguage::CSharp, R"(\busing System\b|\bstatic void Main\b|\bforeach\s*\()", 3},
    {SourceLanguage::JavaScript, R"(\bconsole\.log\()", 3},
    {SourceLanguage::JavaScript, R"(\b(let|const|var) \w+\s*=|\bfunction \w+\(|===|!==)", 2},
    {SourceLanguage::JavaScript, R"(\bprompt\()", 2},
};

// The position in SourceLanguages() is also the index into GuessLanguage's score array, which has
// six places, one per language. A language added to that list needs a place there too.
int IndexOf(SourceLanguage l) {
    const auto& all = SourceLanguages();
    return int(std::find(all.begin(), all.end(), l) - all.begin());
}

// Python and JavaScript allow statements at the top level, so their code needs no routine around
// it.
bool IsBraceLanguage(SourceLanguage l) {
    return l != SourceLanguage::Python && l != SourceLanguage::JavaScript;
}

}  // namespace

bool GuessLanguage(const QString& code, SourceLanguage* language) {
    std::array<int, 6> score{};
    for (const Mark& m : kMarks) {
        const QRegularExpression re(QString::fromUtf8(m.pattern),
                                    QRegularExpression::MultilineOption);
        if (re.match(code).hasMatch()) score[size_t(IndexOf(m.language))] += m.weight;
    }
    // C++ reads C's headers and calls as well.
    if (score[size_t(IndexOf(SourceLanguage::Cpp))] > 0)
        score[size_t(IndexOf(SourceLanguage::C))] = 0;
    int best = -1;
    int second = 0;
    // Keeps the highest score and the runner-up in one pass. `System.out.printf("a")` scores 3 for
    // Java and 2 for C, whose mark `printf(` fits as well, so Java wins; a tie leaves best equal
    // to second and gives no answer.
    for (size_t i = 0; i < score.size(); ++i) {
        if (best < 0 || score[i] > score[size_t(best)]) {
            if (best >= 0) second = std::max(second, score[size_t(best)]);
            best = int(i);
        } else {
            second = std::max(second, score[i]);
        }
    }
    // A lone `print(` scores 1, stays below the minimum of 2 and leaves `language` untouched.
    if (score[size_t(best)] < 2 || score[size_t(best)] <= second) return false;
    *language = SourceLanguages()[size_t(best)];
    return true;
}

SnippetResult ImportSnippet(const QString& code, SourceLanguage language) {
    const QByteArray source = code.toUtf8();
    auto take = [](ImportResult& r, SnippetResult& out) {
        out.warnings = std::move(r.warnings);
        if (r.diagrams.empty()) return;
        out.nodes = std::move(r.diagrams.front().diagram.block);
    };
    SnippetResult out;
    ImportResult whole = ImportCode(source, language, QStringLiteral("Ausschnitt"));
    const bool hasMain = !whole.diagrams.empty() && whole.diagrams.front().isMain;
    if (!IsBraceLanguage(language) || (!whole.error && hasMain)) {
        if (whole.error)
            out.error = whole.error;
        else
            take(whole, out);
        return out;
    }
    // Statements alone: the body of a routine (inside a class for Java and C#), opened on the
    // first line so that every line keeps its number.
    const bool inClass = language == SourceLanguage::Java || language == SourceLanguage::CSharp;
    const QByteArray head =
        inClass ? "class Ausschnitt { void ausschnitt() { " : "void ausschnitt() { ";
    const QByteArray tail = inClass ? "\n} }\n" : "\n}\n";
    // Exactly one diagram has to come back. Any other count, as when the code brings routines of
    // its own, falls back to the first reading.
    ImportResult body = ImportCode(head + source + tail, language, QStringLiteral("Ausschnitt"));
    if (body.error || body.diagrams.size() != 1) {
        // Routines without main code, or code that reads in no way: as it was pasted.
        if (whole.error)
            out.error = whole.error;
        else
            take(whole, out);
        return out;
    }
    take(body, out);
    return out;
}

}  // namespace kp
