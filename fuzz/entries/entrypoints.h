#pragma once

#include <QByteArray>
#include <QString>

namespace kp::fuzz {

// The inputs of the fuzzers and of the regression test go through these. Each takes one input,
// runs it through the program's own code and returns what went wrong that the sanitizers
// cannot see (a broken round trip, a diagram that breaks its own rules), or an empty text.
// Crashes, hangs, leaks and undefined behaviour show as themselves.

/// The readers of both file formats into a diagram, as opening a file does, without a window,
/// and the diagram drawn onto a surface that paints nothing; then the round trip: a file that opens
/// without a message, once saved, opens again without one and saves to the same bytes.
QString CheckDiagramFile(const QByteArray& input);

/// The whole life of a document window on the file: open (read and lay out), paint into an
/// image, save, reopen the saved file, close.
QString CheckDocumentWindow(const QByteArray& input);

/// One element record as the internal clipboard reads it back for a copy: the element writes
/// a record that reads back into one that writes it again; pasted into a diagram and laid out,
/// a copy of it writes the same record as it does.
QString CheckClipboardRecord(const QByteArray& input);

/// A settings file as the main window reads it at start, and the settings file's values
/// written back and read again.
QString CheckSettingsFile(const QByteArray& input);

/// An `.nsd` file as opening it reads it: refused with the German message or read into a
/// diagram that keeps the diagram's rules (texts within the limit, case branches only in
/// multi-way branches); what the writer makes of that diagram reads again, and from the second
/// round trip on the written bytes stay the same.
QString CheckNsdFile(const QByteArray& input);

/// A program for the code import: the first byte picks the language (of the six, in the order of
/// SourceLanguages()), the rest is the source. Every diagram made keeps its texts within the
/// file's 255 bytes and gives each multi-way branch a branch; a syntax error makes none.
QString CheckCodeImport(const QByteArray& input);

/// Makes the application the entry points need (offscreen, with the fonts of the tests) when
/// there is none yet. For the fuzzers; a test has its own.
void EnsureApplication();

}  // namespace kp::fuzz
