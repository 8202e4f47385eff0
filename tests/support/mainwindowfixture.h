#pragma once

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <memory>

#include "support/scriptedprompter.h"

namespace kp {
class TMDIChild;
class TMainForm;
class TSTGRCLIPBOARD;
}  // namespace kp

namespace kp::test {

/// The main window as the GUI tests use it: shown and active, asking `ask` instead of the
/// user, with a folder of its own for the test's files. The internal clipboard lives as long
/// as the fixture unless told otherwise.
class MainWindowFixture {
public:
    struct Options {
        /// The window keeps its settings file (VODO.INI) in the fixture's folder (the
        /// fixture sets TMainForm::SettingsDirectory; else it is empty).
        bool settings = false;
        /// The document windows get their print and export commands.
        bool outputCommands = false;
        /// The fixture keeps an internal clipboard (for a test that makes its own: false).
        bool clipboard = true;
        /// The window is opened at once (else by Open, for a test that prepares the settings
        /// first).
        bool open = true;
    };

    MainWindowFixture() : MainWindowFixture(Options{}) {}
    explicit MainWindowFixture(Options options);
    ~MainWindowFixture();

    ScriptedPrompter ask;
    QTemporaryDir dir;

    TMainForm& Main() const { return *main_; }
    TSTGRCLIPBOARD& Clipboard() const { return *clipboard_; }
    bool IsOpen() const { return main_ != nullptr; }
    /// Creates, shows and activates the main window.
    TMainForm& Open();
    /// Destroys the main window; its documents' unsaved changes are dropped first unless
    /// `keepChanges`.
    void Close(bool keepChanges = false);

    /// A path in the fixture's folder.
    QString Path(const QString& name) const;
    QString Path(const char* name) const { return Path(QString::fromLatin1(name)); }
    /// A new document of the main window with a statement for each text, laid out.
    TMDIChild* NewDocumentWithStatements(const QList<QByteArray>& texts);

private:
    Options options_;
    std::unique_ptr<TSTGRCLIPBOARD> clipboard_;
    std::unique_ptr<TMainForm> main_;
};

}  // namespace kp::test
