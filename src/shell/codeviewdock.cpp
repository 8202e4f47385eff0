#include "shell/codeviewdock.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QUndoStack>
#include <QVBoxLayout>
#include <utility>

#include "documents/diagramview.h"
#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "documents/widgets/diagramkeyboard.h"
#include "elements/diagramroot.h"
#include "elements/element.h"
#include "platform/messages.h"
#include "shell/codehighlighter.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"

namespace kp {

using codegen::CodeLanguage;

namespace {

constexpr CodeLanguage kLanguages[] = {
    CodeLanguage::Python, CodeLanguage::Java,   CodeLanguage::C,          CodeLanguage::Cpp,
    CodeLanguage::CSharp, CodeLanguage::Pascal, CodeLanguage::JavaScript, CodeLanguage::Latex};

}  // namespace

CodeViewDock* CodeViewDock::AttachTo(TMainForm& main, ProgramCode::Loader loader) {
    if (CodeViewDock* dock = Of(main)) return dock;
    auto* dock = new CodeViewDock(main, std::move(loader));
    main.addDockWidget(Qt::RightDockWidgetArea, dock);
    // Shown again if it was shown when the program last ended.
    dock->setVisible(main.CodeViewShown().value_or(false));
    return dock;
}

CodeViewDock* CodeViewDock::Of(const TMainForm& main) {
    return main.findChild<CodeViewDock*>(QString(), Qt::FindDirectChildrenOnly);
}

CodeViewDock::CodeViewDock(TMainForm& main, ProgramCode::Loader loader)
    : QDockWidget(QStringLiteral("Programmcode"), &main), main_(main), loader_(std::move(loader)) {
    setObjectName(QStringLiteral("CodeViewDock"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    language_ = new QComboBox(body);
    language_->setAccessibleName(QStringLiteral("Sprache"));
    for (CodeLanguage l : kLanguages)
        language_->addItem(codegen::DisplayName(l), codegen::FormatName(l));
    copy_ = new QPushButton(QStringLiteral("&Kopieren"), body);
    copy_->setToolTip(QStringLiteral("Den Programmcode in die Zwischenablage kopieren"));
    row->addWidget(language_, 1);
    row->addWidget(copy_);
    column->addLayout(row);
    // The findings scroll within a few lines: thousands of them must not make the dock, and
    // with it the main window, as tall as they are.
    findingsArea_ = new QScrollArea(body);
    findingsArea_->setWidgetResizable(true);
    findingsArea_->setFrameShape(QFrame::NoFrame);
    findingsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    findings_ = new QLabel(findingsArea_);
    findings_->setWordWrap(true);
    findings_->setTextFormat(Qt::PlainText);
    findings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    findings_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    findingsArea_->setWidget(findings_);
    findingsArea_->setMaximumHeight(findings_->fontMetrics().lineSpacing() * kFindingLines + 4);
    ShowFindings(false);
    column->addWidget(findingsArea_);
    code_ = new QPlainTextEdit(body);
    code_->setReadOnly(true);
    // The program is replaced piece by piece on each refresh; nothing of it is to be undone.
    code_->setUndoRedoEnabled(false);
    code_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    if (!QFontInfo(mono).fixedPitch())
        mono.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                          QStringLiteral("monospace")});
    code_->setFont(mono);
    code_->setAccessibleName(QStringLiteral("Programmcode"));
    code_->viewport()->installEventFilter(this);
    column->addWidget(code_, 1);
    setWidget(body);
    highlighter_ = new CodeHighlighter(code_->document(), Language());

    const int chosen = language_->findData(main.CodeViewFormat());
    if (chosen >= 0) language_->setCurrentIndex(chosen);

    showItem_ = toggleViewAction();
    showItem_->setText(QStringLiteral("&Programmcode"));
    showItem_->setStatusTip(QStringLiteral("Programmcode des aktiven Struktogramms zeigen"));
    // Below "&Element-Toolbox".
    const QList<QAction*> items = main.Ansicht1()->actions();
    const qsizetype at = items.indexOf(main.ElementToolbox());
    main.Ansicht1()->insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr,
                                  showItem_);

    refresh_.setSingleShot(true);
    refresh_.setInterval(kUpdateDelayMs);
    connect(&refresh_, &QTimer::timeout, this, [this] { Refresh(); });
    marks_.setSingleShot(true);
    marks_.setInterval(0);
    connect(&marks_, &QTimer::timeout, this, [this] { UpdateMarks(); });

    connect(language_, &QComboBox::currentIndexChanged, this, [this] {
        main_.SetCodeViewFormat(codegen::FormatName(Language()));
        highlighter_->SetLanguage(Language());
        Refresh();
    });
    connect(copy_, &QPushButton::clicked, this, [this] { CopyCode(); });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        WatchScene(visible);
        if (visible)
            Refresh();
        else
            DropProgram();
    });
    connect(main.Area(), &QMdiArea::subWindowActivated, this,
            [this] { Follow(main_.ActiveDocument()); });
    connect(&main, &TMainForm::DocumentOpened, this, [this](TMDIChild* d) { Watch(d); });
    for (TMDIChild* d : main.Documents()) Watch(d);
    Follow(main.ActiveDocument());
}

CodeLanguage CodeViewDock::Language() const {
    return codegen::LanguageOfFormat(language_->currentData().toString())
        .value_or(CodeLanguage::Python);
}

void CodeViewDock::SetLanguage(CodeLanguage language) {
    language_->setCurrentIndex(language_->findData(codegen::FormatName(language)));
}

void CodeViewDock::Watch(TMDIChild* document) {
    // An edit of any document can change the program: it may hold a routine.
    connect(document, &TMDIChild::Edited, this, [this] { ScheduleRefresh(); });
    connect(document->History().Stack(), &QUndoStack::indexChanged, this,
            [this] { ScheduleRefresh(); });
    connect(document, &QObject::destroyed, this, [this] { ScheduleRefresh(); });
}

void CodeViewDock::Follow(TMDIChild* document) {
    if (document == document_) return;
    document_ = document;
    // The readings of the texts are kept while one document is followed (an edit reads only
    // its new texts); another document starts afresh, so the cache does not grow for ever.
    syntax_ = std::make_shared<lang::SyntaxCache>();
    WatchScene(isVisible());
    ScheduleRefresh();
}

void CodeViewDock::WatchScene(bool watch) {
    disconnect(sceneChanged_);
    // A scene whose changes are listened to reports every repaint as a list of rectangles,
    // which costs each edit of a big diagram: listened to only while the view shows.
    if (watch && document_ && document_->Scene())
        sceneChanged_ = connect(document_->Scene(), &QGraphicsScene::changed, this,
                                [this] { ScheduleMarks(); });
}

void CodeViewDock::ShowFindings(bool shown) {
    findings_->setVisible(shown);
    findingsArea_->setVisible(shown);
}

void CodeViewDock::ScheduleRefresh() {
    if (isVisible()) refresh_.start();
}

void CodeViewDock::ScheduleMarks() {
    if (isVisible() && !marks_.isActive()) marks_.start();
}

void CodeViewDock::Refresh() {
    refresh_.stop();
    if (!document_) document_ = main_.ActiveDocument();
    if (!document_) {
        shown_ = {};
        findings_->setText(QStringLiteral("Kein Struktogramm geöffnet."));
        ShowFindings(true);
        code_->clear();
        text_.clear();
        keptScroll_ = -1;
        UpdateMarks();
        return;
    }
    shown_ = ProgramCode::Make(*document_, main_.Documents(), loader_, Language(),
                               ProgramCode::Mode::Shown,
                               ProgramCode::ProgramNameOf(*document_, Language()), true, syntax_);
    if (shown_.findings.isEmpty()) {
        ShowFindings(false);
    } else {
        findings_->setText(QStringLiteral("Nur Gerüst, die Prüfung meldet:\n") +
                           shown_.findings.join(QLatin1Char('\n')));
        ShowFindings(true);
    }
    ShowText(shown_.code);
    UpdateMarks();
    if (keptScroll_ >= 0) {
        // Shown again after it dropped its program, the view keeps its place, unless the
        // marks brought other lines into view.
        if (marked_ == keptMarks_) code_->verticalScrollBar()->setValue(keptScroll_);
        keptScroll_ = -1;
        keptMarks_.clear();
    }
}

void CodeViewDock::DropProgram() {
    // A hidden view keeps nothing of the program: the readings of the texts, the text with
    // its layout and the line map hold several hundred bytes per element. Shown again, it
    // makes the program anew anyway.
    refresh_.stop();
    marks_.stop();
    syntax_ = std::make_shared<lang::SyntaxCache>();
    if (text_.isEmpty()) return;
    keptScroll_ = code_->verticalScrollBar()->value();
    keptMarks_ = std::exchange(marked_, {});
    shown_ = {};
    text_.clear();
    code_->setExtraSelections({});
    code_->clear();
}

void CodeViewDock::ShowText(const QString& code) {
    const QString& before = text_;
    if (before == code) return;
    if (before.isEmpty() || code.isEmpty()) {
        code_->setPlainText(code);
        text_ = code;
        return;
    }
    // Only what changed is replaced: the highlighter then reads only the changed lines again,
    // and the view keeps its place.
    const qsizetype shorter = std::min(before.size(), code.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == code[head]) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == code[code.size() - 1 - tail])
        ++tail;
    QTextCursor cursor(code_->document());
    cursor.beginEditBlock();
    cursor.setPosition(int(head));
    cursor.setPosition(int(before.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(code.mid(head, code.size() - tail - head));
    cursor.endEditBlock();
    text_ = code;
}

void CodeViewDock::UpdateMarks() {
    QList<int> lines =
        shown_.MarkedLines([](const OT_STGROBJ* e) { return e->State == ElementState::Selected; });
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    if (lines == marked_ && code_->extraSelections().size() == lines.size()) return;
    marked_ = lines;
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat format;
    format.setBackground(palette().color(QPalette::Highlight).lighter(170));
    format.setProperty(QTextFormat::FullWidthSelection, true);
    for (int line : lines) {
        const QTextBlock block = code_->document()->findBlockByNumber(line);
        if (!block.isValid()) continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format = format;
        marks << mark;
    }
    code_->setExtraSelections(marks);
    if (!lines.isEmpty()) {
        // The first marked line is brought into view (the scroll bar counts lines).
        QScrollBar* bar = code_->verticalScrollBar();
        const int shown = std::max(
            1, code_->viewport()->height() / std::max(1, code_->fontMetrics().lineSpacing()));
        const int first = lines.front();
        if (first < bar->value() || first >= bar->value() + shown)
            bar->setValue(std::max(0, first - 2));
    }
}

void CodeViewDock::CopyCode() {
    auto* data = new QMimeData;
    data->setText(code_->toPlainText());
    main_.Ask().PlaceOnClipboard(data);
}

void CodeViewDock::SelectLine(int line) {
    if (line < 0 || size_t(line) >= shown_.lineElements.size()) return;
    OT_STGROBJ* element = shown_.lineElements[size_t(line)];
    if (!element) return;
    // A routine's line belongs to the document that holds the routine.
    TMDIChild* document = nullptr;
    for (TMDIChild* d : main_.Documents())
        if (d->Root() == element->Root) document = d;
    if (!document) return;
    if (document != main_.ActiveDocument() && document->Frame())
        main_.Area()->setActiveSubWindow(document->Frame());
    DiagramKeyboard::SelectAndShow(document->Root(), element, document->View());
}

bool CodeViewDock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == code_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            SelectLine(code_->cursorForPosition(mouse->position().toPoint()).blockNumber());
    }
    return QDockWidget::eventFilter(watched, event);
}

}  // namespace kp
