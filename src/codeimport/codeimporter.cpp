/*
 * Turns source text into diagrams: tree-sitter parses it, a walk over the syntax tree sorts it
 * into routines and main code, and a statement reader fills one diagram for the main program and
 * one for each other routine. A syntax error ends the import before anything is collected. The
 * order in `Run` matters: all routines must be known before the first diagram is read, since each
 * diagram is given the result types of them all, and the main routine must be chosen by then,
 * since its closing `return 0` is dropped. In a source with the code export's header, the export's
 * helpers are filtered out on the way.
 */
#include <algorithm>

#include "codeimport/codeimporter.h"

#include <memory>
#include <utility>

#include "codegen/programhelpers.h"
#include "codeimport/grammars.h"
#include "codeimport/statementreader.h"

namespace kp {

namespace {

/// C++'s `extern "C" { ... }`: its functions are routines like any other. (The grammar names
/// the node "linkage_" followed by what it is; it has no other node of that beginning.)
bool IsExternBlock(const QByteArray& type) {
    return type.startsWith("linkage_");
}

// Tree-sitter is a C library whose objects are released by its own functions; with these deleters
// that happens on every return from `Run`.
struct TreeDeleter {
    void operator()(TSTree* t) const { ts_tree_delete(t); }
};
struct ParserDeleter {
    void operator()(TSParser* p) const { ts_parser_delete(p); }
};

/// The first error or missing token, in source order.
bool FirstError(TSNode node, TSNode* found, int depth = 0) {
    if (ts_node_is_error(node) || ts_node_is_missing(node)) {
        *found = node;
        return true;
    }
    // Subtrees without an error are skipped, and the depth limit bounds the recursion. If a node
    // contains an error but no child reports one, the node itself is reported, so `found` is set
    // whenever the root has an error.
    if (!ts_node_has_error(node) || depth > 10000) return false;
    const uint32_t n = ts_node_child_count(node);
    for (uint32_t i = 0; i < n; ++i)
        if (FirstError(ts_node_child(node, i), found, depth + 1)) return true;
    *found = node;
    return true;
}

/// The name, the parameters and the body of a routine node, however the grammar holds them.
struct Routine {
    SyntaxNode node;
    QString name;
    // Without the `void` of C's empty list `(void)`, so that its size is the true number of
    // parameters.
    std::vector<SyntaxNode> parameters;
    SyntaxNode body;
    // As written in the source; `Diagram` turns it into a type.
    QString resultType;
};

/// The declarator a C or C++ declarator wraps: its `declarator` field, or, where the grammar
/// holds it as a plain child (a reference declarator `T& f(...)`, a parameter's pattern), its
/// first named child.
SyntaxNode InnerDeclarator(const SyntaxNode& d) {
    if (SyntaxNode inner = d.Field("declarator")) return inner;
    const auto named = d.NamedChildren();
    return named.empty() ? SyntaxNode() : named[0];
}

Routine RoutineOf(const SyntaxNode& node) {
    Routine r{node, {}, {}, node.Field("body"), {}};
    SyntaxNode params = node.Field("parameters");
    // Python's routine node has the same type name but holds a `name` field, so the missing name
    // is what marks C and C++.
    if (node.Is("function_definition") && !node.Field("name")) {
        // C and C++: the name and parameters sit in the declarator.
        SyntaxNode d = node.Field("declarator");
        while (d && !d.Is("function_declarator")) d = InnerDeclarator(d);
        // For `int* f(int a)` the loop steps through the pointer declarator to `f(int a)`. The
        // name is then `f` and the result type `int`: the star belongs to the declarator and is
        // not in the type.
        r.name = d.Field("declarator").Text();
        params = d.Field("parameters");
        r.resultType = node.Field("type").Text();
    } else {
        r.name = node.Field("name").Text();
        r.resultType = node.Field("type").Text();
        if (r.resultType.isEmpty()) r.resultType = node.Field("returns").Text();
    }
    for (const SyntaxNode& p : params.NamedChildren()) {
        // C's `f(void)` has no parameters, yet the grammar lists one. Counting it would break the
        // comparison with a helper's argument count. `void* p` has a declarator and stays.
        if (p.Is("parameter_declaration") && p.Field("type").Text() == u"void" &&
            !p.Field("declarator"))
            continue;
        r.parameters.push_back(p);
    }
    return r;
}

QString ParameterName(const SyntaxNode& p) {
    if (p.Is("identifier")) return p.Text();
    SyntaxNode name = p.Field("name");
    if (!name) name = p.Field("declarator");
    if (!name) name = p.Field("pattern");
    // Unwraps declarators down to the identifier: `double *a[]` goes through the pointer and the
    // array to `a`. If it ends at something else, that node's text serves as the name.
    while (name && !name.Is("identifier")) {
        const SyntaxNode inner = InnerDeclarator(name);
        if (!inner) break;
        name = inner;
    }
    return name ? name.Text() : p.Text();
}

/// A routine the code export writes around the diagram's own: known by its name and its
/// number of parameters.
bool IsExportHelper(const Routine& r, bool fromExport) {
    if (!fromExport) return false;
    using K = codegen::HelperKind;
    const codegen::ProgramHelper* h = codegen::ProgramHelperNamed(r.name);
    // These kinds name variables and types, so a routine that bears such a name is the diagram's
    // own and is kept.
    if (!h || h->kind == K::State || h->kind == K::Item || h->kind == K::ArrayType) return false;
    // The count tells a helper from a routine that shares its name: `div(a, b)` is left out, a
    // `div` with three parameters stays. A count of -1, as for `array_text`, accepts any number.
    return h->parameters < 0 || h->parameters == int(r.parameters.size());
}

/// A top-level declaration of the export's own: C's array types, JavaScript's lines of input.
bool IsExportDeclaration(const SyntaxNode& s, bool fromExport) {
    if (!fromExport) return false;
    if (s.Is("type_definition"))
        return codegen::ProgramHelperNamed(s.Field("declarator").Text()) != nullptr;
    if (s.Is("lexical_declaration") || s.Is("variable_declaration")) {
        // Every variable declared must be one of the helpers' state. A single other name keeps the
        // whole declaration, so no variable of the program is lost with it.
        for (const SyntaxNode& d : s.NamedChildren()) {
            const codegen::ProgramHelper* h = codegen::ProgramHelperNamed(d.Field("name").Text());
            if (!d.Is("variable_declarator") || !h || h->kind != codegen::HelperKind::State)
                return false;
        }
        return true;
    }
    return false;
}

/// Whether the main code only calls `main()`: the main program is that routine (Python's
/// `main()` under `if __name__ == "__main__":`, and JavaScript's).
bool CallsMainOnly(const std::vector<SyntaxNode>& code, const LanguageTable& table,
                   bool fromExport) {
    int calls = 0;
    for (const SyntaxNode& s : code) {
        // Statement types the table does not list default to `Block` here and so count as code.
        if (s.Type().contains("comment") || IsExportDeclaration(s, fromExport) ||
            table.statements.value(s.Type(), StatementKind::Block) == StatementKind::Skip)
            continue;
        const auto named = s.NamedChildren();
        // Only a call without arguments qualifies; `main(3)` is ordinary main code, since its
        // argument would be lost with the call.
        const bool main = s.Is("expression_statement") && named.size() == 1 &&
                          named[0].Field("function").Text() == u"main" &&
                          named[0].Field("arguments").NamedChildren().empty();
        // JavaScript's "use strict";
        const bool directive =
            s.Is("expression_statement") && named.size() == 1 && named[0].Is("string");
        if (main)
            ++calls;
        else if (!directive)
            return false;
    }
    // With two calls the program runs `main` twice, which only the main code itself can show; with
    // none, `main` is a routine like the others.
    return calls == 1;
}

// Serves one import. It holds references to the source and the result, so both must outlive it,
// and its lists are filled by a single `Run`.
class Importer {
public:
    Importer(const QByteArray& source, SourceLanguage language, ImportResult& result)
        : mSource(source),
          mTable(TableOf(language)),
          mResult(result),
          mFromExport(codegen::IsExportedProgram(source)) {}

    void Run(const QString& mainName);

private:
    void Collect(const SyntaxNode& node, int depth);
    /// Keeps the routine `node` unless it is one of the export's helpers.
    void AddRoutine(const SyntaxNode& node);
    DiagramTree Diagram(const QString& title, const std::vector<SyntaxNode>& statements,
                        const Routine* routine);

    const QByteArray& mSource;
    const LanguageTable& mTable;
    ImportResult& mResult;
    const bool mFromExport;
    std::vector<Routine> mRoutines;
    // Statements outside any routine, in source order, including those unwrapped from C#'s global
    // statements and Python's `__name__` block.
    std::vector<SyntaxNode> mMainCode;
    // Null while no routine is the main program. Routines are compared with it by node, so another
    // one of the same name still gets its own diagram.
    SyntaxNode mMainRoutine;
};

void Importer::AddRoutine(const SyntaxNode& node) {
    Routine r = RoutineOf(node);
    if (!IsExportHelper(r, mFromExport)) mRoutines.push_back(std::move(r));
}

// Looks at the children of `node` only, never at `node` itself. `depth` is 0 for the file's top
// level, the one place where leftover statements count as main code.
void Importer::Collect(const SyntaxNode& node, int depth) {
    for (const SyntaxNode& c : node.NamedChildren()) {
        const QByteArray type = c.Type();
        if (type == mTable.routineType) {
            AddRoutine(c);
            continue;
        }
        if (depth < 20 &&
            (type == "class_declaration" || type == "class_body" || type == "declaration_list" ||
             type == "namespace_declaration" || type == "file_scoped_namespace_declaration" ||
             type == "namespace_definition" || type == "decorated_definition" ||
             type == "export_statement" || IsExternBlock(type))) {
            // Containers are searched through their body. JavaScript's `export function f() {}`
            // has no body field, so the export node's own children are searched and `f` turns up
            // among them.
            SyntaxNode inner = c.Field("body");
            if (type == "decorated_definition") inner = c.Field("definition");
            // A decorated routine must be added here: passing it on to `Collect` would search its
            // children and miss the routine itself.
            if (inner && inner.Type() == mTable.routineType) {
                AddRoutine(inner);
            } else
                Collect(inner ? inner : c, depth + 1);
            continue;
        }
        // C++'s template of a routine: the routine.
        if (type == "template_declaration") {
            const auto inner = c.NamedChildren();
            const auto routine = std::find_if(inner.begin(), inner.end(), [&](const SyntaxNode& n) {
                return n.Type() == mTable.routineType;
            });
            // A template of anything but a routine falls through to the checks below.
            if (routine != inner.end()) {
                AddRoutine(*routine);
                continue;
            }
        }
        if (type == "global_statement") {
            // The wrapper is removed so that the later checks see the type of the statement
            // itself.
            for (const SyntaxNode& s : c.NamedChildren()) mMainCode.push_back(s);
            continue;
        }
        // Python's if __name__ == "__main__": is the main code.
        if (type == "if_statement" &&
            c.Field("condition").Text().contains(QStringLiteral("__name__"))) {
            // The statements take the place of the `if`, which lets `CallsMainOnly` recognise a
            // block that holds just `main()`.
            for (const SyntaxNode& s : c.Field("consequence").NamedChildren())
                mMainCode.push_back(s);
            continue;
        }
        // Deeper down, leftovers such as the fields of a class are passed over without a warning.
        if (depth == 0 && !IsExportDeclaration(c, mFromExport)) {
            mMainCode.push_back(c);
            continue;
        }
    }
}

DiagramTree Importer::Diagram(const QString& title, const std::vector<SyntaxNode>& statements,
                              const Routine* routine) {
    // Each diagram gets a context and readers of its own, so what one routine declares does not
    // reach the next; the list of warnings is shared.
    ImportContext context(mTable, &mResult.warnings, mFromExport);
    ExpressionReader expressions(context);
    StatementReader reader(context, expressions);
    // Includes routines defined further down in the source, so a call's result type is known
    // whatever the order of definitions.
    for (const Routine& r : mRoutines)
        context.results.insert(r.name, ImportContext::TypeNamed(r.resultType).type);
    DiagramTree tree;
    std::vector<SyntaxNode> body = statements;
    if (routine) {
        // Parameters are declared before the body is read, because the statements refer to them.
        for (const SyntaxNode& p : routine->parameters) reader.DeclareParameter(p);
        body = routine->body.NamedChildren();
        // A bare `return` closing a routine, and `return 0` closing main, are left out.
        if (!body.empty() && body.back().Is("return_statement")) {
            const auto value = body.back().NamedChildren();
            const bool isMain = routine->node == mMainRoutine;
            // `return 0` is dropped only in the main routine, where it is an exit code; elsewhere
            // the 0 is a result and stays. Only the last statement is looked at, so an early
            // `return` remains.
            if (value.empty() || (isMain && value[0].Text() == u"0")) body.pop_back();
        }
    }
    std::vector<SyntaxNode> kept;
    for (const SyntaxNode& s : body) {
        // Top-level code of C-family files outside any routine (globals, prototypes).
        if (!routine && (s.Is("declaration") || s.Is("function_declaration")) &&
            mTable.language != SourceLanguage::JavaScript &&
            mTable.language != SourceLanguage::Python) {
            if (s.Field("declarator").Is("function_declarator")) continue;
        }
        kept.push_back(s);
    }
    reader.ReadRoutineBody(kept, tree.block, 1);
    tree.SetTitle(title);
    return tree;
}

void Importer::Run(const QString& wantedMainName) {
    // A copy, because a clash with a routine's name may lengthen it below.
    QString mainName = wantedMainName;
    const std::unique_ptr<TSParser, ParserDeleter> parser(ts_parser_new());
    ts_parser_set_language(parser.get(), GrammarOf(mTable.language));
    // The collected nodes point into this tree, which is freed when `Run` returns; they must not
    // be used after that.
    const std::unique_ptr<TSTree, TreeDeleter> tree(ts_parser_parse_string(
        parser.get(), nullptr, mSource.constData(), uint32_t(mSource.size())));
    if (!tree) {
        mResult.error = ImportMessage{1, 1, QStringLiteral("Der Text konnte nicht gelesen werden")};
        return;
    }
    const TSNode root = ts_tree_root_node(tree.get());
    // Tree-sitter recovers from errors and still delivers a tree, so errors have to be asked for.
    // One is enough to reject the whole source.
    if (ts_node_has_error(root)) {
        TSNode bad{};
        FirstError(root, &bad);
        const TSPoint at = ts_node_start_point(bad);
        // The column in characters, not bytes.
        const QByteArray line = mSource.split('\n').value(qsizetype(at.row));
        // Tree-sitter counts rows and columns from 0, and columns in bytes. An error right behind
        // `äb` is at byte 3 but two characters in, hence column 3.
        const int column = int(QString::fromUtf8(line.left(qsizetype(at.column))).size()) + 1;
        QString text = QStringLiteral("Syntaxfehler");
        // The type of a missing token is the token itself, so the message can name it, as in »;«
        // fehlt.
        if (ts_node_is_missing(bad))
            text = QStringLiteral("Syntaxfehler: »%1« fehlt")
                       .arg(QString::fromUtf8(ts_node_type(bad)));
        mResult.error = ImportMessage{int(at.row) + 1, column, text};
        return;
    }
    Collect(SyntaxNode(root, &mSource), 0);
    if ((mTable.language == SourceLanguage::Python ||
         mTable.language == SourceLanguage::JavaScript) &&
        CallsMainOnly(mMainCode, mTable, mFromExport)) {
        for (const Routine& r : mRoutines)
            if (r.name == u"main" && r.parameters.empty()) mMainRoutine = r.node;
        // The lone call is dropped, or the main diagram would consist of nothing but that call. If
        // no `main` without parameters was collected, the main code stays and becomes the main
        // diagram.
        if (mMainRoutine) mMainCode.clear();
    }
    // The main routine: main in C and C++, Main/main in Java and C#.
    if (mTable.language != SourceLanguage::Python &&
        mTable.language != SourceLanguage::JavaScript) {
        // Parameters play no part here, and among several matches the last one wins.
        for (const Routine& r : mRoutines)
            if (r.name == u"main" || r.name == u"Main") mMainRoutine = r.node;
        // Code outside the routines gets no diagram in C, C++ and Java, so a warning tells the
        // user what was left out. Prototypes, using lines and statements the table skips are
        // passed over silently.
        for (const SyntaxNode& s : mMainCode) {
            const auto kind = mTable.statements.constFind(s.Type());
            if (kind != mTable.statements.constEnd() && *kind == StatementKind::Skip) continue;
            if (s.Is("declaration") && s.Field("declarator").Is("function_declarator")) continue;
            if (s.Is("using_declaration") || s.Is("using_directive") || s.Is("global_statement"))
                continue;
            // C#'s top-level statements are its main code (below).
            if (mTable.language == SourceLanguage::CSharp && mTable.statements.contains(s.Type()))
                continue;
            // Column 0 stands for the whole line; `ToString` then names the line alone.
            mResult.warnings.push_back(
                {s.Line(), 0,
                 QStringLiteral("»%1« außerhalb einer Routine wurde weggelassen")
                     .arg(s.Text().simplified().left(60))});
        }
    }
    // A routine is found by its name (and as a file of that name): the main diagram must not
    // take it, as in fib.py, whose main code calls fib.
    for (const Routine& r : mRoutines) {
        // Case is ignored, so a main name `Fib` clashes with a routine `fib` and becomes
        // `Fib_haupt`. The main routine takes the main name itself and is therefore no clash.
        if (r.node != mMainRoutine && r.name.compare(mainName, Qt::CaseInsensitive) == 0) {
            mainName += QStringLiteral("_haupt");
            break;
        }
    }
    std::vector<SyntaxNode> mainCode;
    if (mTable.language == SourceLanguage::Python ||
        mTable.language == SourceLanguage::JavaScript ||
        mTable.language == SourceLanguage::CSharp) {
        for (const SyntaxNode& s : mMainCode) {
            // Top-level C# nodes the reader has no entry for, such as type declarations, are left
            // out here; they were warned about above.
            if (mTable.language == SourceLanguage::CSharp && !s.Is("expression_statement") &&
                !s.Is("local_declaration_statement") && !mTable.statements.contains(s.Type()))
                continue;
            if (mTable.language == SourceLanguage::CSharp && s.Is("using_directive")) continue;
            mainCode.push_back(s);
        }
    }
    // Comments and skipped statements alone do not make a main diagram.
    const bool hasMainCode =
        std::any_of(mainCode.begin(), mainCode.end(), [this](const SyntaxNode& s) {
            const auto kind = mTable.statements.constFind(s.Type());
            return !s.Type().contains("comment") &&
                   (kind == mTable.statements.constEnd() || *kind != StatementKind::Skip);
        });
    if (mMainRoutine) {
        // The main diagram is added before all others. Its statements come from the routine's
        // body, hence the empty list.
        for (const Routine& r : mRoutines)
            if (r.node == mMainRoutine)
                mResult.diagrams.push_back(
                    {mainName, true, r.node.Line(), Diagram(mainName, {}, &r)});
    } else if (hasMainCode) {
        // `hasMainCode` implies at least one statement, so `front()` exists.
        mResult.diagrams.push_back(
            {mainName, true, mainCode.front().Line(), Diagram(mainName, mainCode, nullptr)});
    }
    for (const Routine& r : mRoutines) {
        if (r.node == mMainRoutine) continue;
        QStringList params;
        for (const SyntaxNode& p : r.parameters) {
            const QString name = ParameterName(p);
            // Python's `self` is not an argument the caller writes: `def area(self, r)` gets the
            // title `area(r)`, while the diagram's name is `area` alone.
            if (name != u"self") params << name;
        }
        const QString title = r.name + u'(' + params.join(QStringLiteral(", ")) + u')';
        mResult.diagrams.push_back({r.name, false, r.node.Line(), Diagram(title, {}, &r)});
    }
}

}  // namespace

QString ImportMessage::ToString() const {
    if (column > 0)
        return QStringLiteral("Zeile %1, Spalte %2: %3").arg(line).arg(column).arg(text);
    return QStringLiteral("Zeile %1: %2").arg(line).arg(text);
}

ImportResult ImportCode(const QByteArray& source, SourceLanguage language,
                        const QString& mainName) {
    ImportResult result;
    Importer(source, language, result).Run(mainName);
    if (result.error) result.diagrams.clear();
    // Warnings arrive in the order the diagrams were read, with the main program first even if it
    // stands last in the source. The stable sort puts them in line order and keeps the sequence
    // within a line.
    std::stable_sort(
        result.warnings.begin(), result.warnings.end(),
        [](const ImportMessage& a, const ImportMessage& b) { return a.line < b.line; });
    return result;
}

}  // namespace kp
