/*
 * Sets up a main window for a GUI test, fills documents with statements and takes everything down
 * again. The static settings directory is set before the window is built and cleared after it is
 * gone, so fixtures must not overlap in time.
 */
#include "support/mainwindowfixture.h"

#include <QApplication>
#include <QTest>

#include "documents/documentwindow.h"
#include "documents/internalclipboard.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "output/outputcommands.h"
#include "platform/postqueue.h"
#include "shell/mainwindow.h"
#include "support/testelements.h"
#include "texts/textwindow.h"

namespace kp::test {

MainWindowFixture::MainWindowFixture(Options options) : options_(options) {
    RegisterStandardElements();
    TMainForm::SettingsDirectory = options_.settings ? dir.path() : QString();
    if (options_.clipboard) clipboard_ = std::make_unique<TSTGRCLIPBOARD>();
    if (options_.open) Open();
}

MainWindowFixture::~MainWindowFixture() {
    Close();
    clipboard_.reset();
    TMainForm::SettingsDirectory.clear();
}

TMainForm& MainWindowFixture::Open() {
    // Calling this with a window still open replaces that window without the steps of Close.
    main_ = std::make_unique<TMainForm>(nullptr, ask.Handle());
    if (options_.outputCommands) OutputCommands::AttachTo(*main_);
    main_->show();
    // Only a warning: the test goes on with an unexposed window.
    if (!QTest::qWaitForWindowExposed(main_.get())) qWarning("main window not exposed");
    QApplication::setActiveWindow(main_.get());
    return *main_;
}

void MainWindowFixture::Close(bool keepChanges) {
    if (!main_) return;
    // Nothing is asked while the test's own windows go.
    if (!keepChanges)
        for (TMDIChild* doc : main_->Documents()) doc->SetModified(false);
    // Delivers what is still posted while the window exists; the second flush handles what its
    // destruction posts.
    FlushPostQueue();
    main_.reset();
    FlushPostQueue();
}

QString MainWindowFixture::Path(const QString& name) const {
    return dir.filePath(name);
}

TMDIChild* MainWindowFixture::NewDocumentWithStatements(const QList<QByteArray>& texts) {
    TMDIChild* doc = main_->OpenDocument(QString());
    for (const QByteArray& text : texts) {
        OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", doc->Root()->Block, 0, 0, 100, 20);
        e->TextWindow->SetText(text);
        Append(doc->Root()->Block, e);
    }
    // Laid out once, after all statements have their texts.
    doc->Root()->LayoutRoot();
    return doc;
}

}  // namespace kp::test
