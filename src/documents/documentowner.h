#pragma once

namespace kp {

class ProgramFileItems;
class Prompter;

/// What a document window asks of the window that holds it (the main window). A document
/// whose owner is none makes what it needs itself.
class DocumentOwner {
public:
    virtual ~DocumentOwner() = default;
    /// The File menu items that every document's File menu shows with the owner's.
    virtual const ProgramFileItems& SharedFileItems() const = 0;
    /// Asks the user: every dialog and message box of the document goes through it.
    virtual Prompter& Ask() const = 0;
};

}  // namespace kp
