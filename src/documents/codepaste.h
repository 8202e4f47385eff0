#pragma once

namespace kp {

class TMDIChild;

/// "Bearbeiten › Code ein&fügen": the code on the system clipboard read into diagram elements
/// and put in after the selected element (or into the empty diagram), as one step of the
/// undo history. The language is guessed from the code, or asked.
class CodePaste {
public:
    /// Carries it out for `document`; messages and the question go through its prompter.
    static void Run(TMDIChild& document);
};

}  // namespace kp
