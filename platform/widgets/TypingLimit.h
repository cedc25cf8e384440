#pragma once

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A limit on how long the user may make a box's text by typing, pasting or
// dropping. QLineEdit::setMaxLength also cuts text set from code, so a stored
// value longer than the limit would be shown cut and saved cut; this limit
// leaves text from code whole:
// - setText / setPlainText show the whole value, which reads back unchanged;
// - an edit that would leave the text longer than the limit is cut to what
//   fits (a paste keeps its beginning); a key typed into a full box is refused;
// - a text already over the limit may be shortened, never lengthened: each
//   edit may make it at most as long as it was before;
// - undo and redo return to texts the box has held and are never cut.
// Setting a limit again replaces the earlier one.
void SetTypingLimit(QLineEdit* box, int limit);
void SetTypingLimit(QPlainTextEdit* box, int limit);

// The limit set on a box by SetTypingLimit; 0 when it has none.
int TypingLimit(const QWidget* box);
