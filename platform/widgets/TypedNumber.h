#pragma once

#include <QString>

class QLineEdit;

// For a box that reads text which is no number as 0 (or its default): a
// number typed with its points and commas misplaced for the user's locale
// (MisplacedSeparatorRefusal) is refused instead. Shows the message naming
// `name` with the critical icon and gives the box the focus with its text
// selected; true when refused, and the caller then stores nothing.
bool RefuseMisplacedNumber(QLineEdit& box, const QString& name);
