#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace kp {

class Prompter;
class TMDIChild;

/// What the printing and export commands need of the program's main window: its documents,
/// the user name of the printed footer, the one who asks the user, the item of the printer
/// set-up, the language of the last code export, and news of each document opened.
class OutputHost {
public:
    virtual ~OutputHost() = default;

    /// The window the printer set-up's dialog belongs to.
    virtual QWidget* HostWindow() = 0;
    virtual QList<TMDIChild*> Documents() const = 0;
    virtual QString UserName() const = 0;
    virtual Prompter& Ask() const = 0;
    /// "Drucker&installation...".
    virtual QAction* PrintSetupItem() const = 0;
    /// The `--format` name of the last code export's language; empty before the first.
    virtual QString CodeExportFormat() const = 0;
    virtual void SetCodeExportFormat(const QString& format) = 0;
    /// Calls `opened` with every document window created and placed from now on.
    virtual void WhenDocumentOpened(std::function<void(TMDIChild*)> opened) = 0;
};

}  // namespace kp
