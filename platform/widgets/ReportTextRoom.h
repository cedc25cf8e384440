#pragma once

#include "platform/widgets/ReportPages.h"

#include <QList>
#include <QString>
#include <functional>

// The room, in twips, kept between a printed text that runs out of its box
// (an amount, a whole invoice number) and the text beside it on its line.
inline constexpr double kPrintedTextGap = 90;

// The width, in twips, `line` takes when `item`'s font draws it.
using TextAdvance = std::function<double(const PageItem& item, const QString& line)>;

// Makes way for the texts of one laid-out section that run out of their
// boxes: a text on the same line that would come within kPrintedTextGap of
// one moves aside (a caption or another whole value) or is cut shorter (a
// text cut at its box); a caption with no room left to move to is drawn
// smaller. The running text itself is never moved, shrunk nor cut.
void MakeRoomForRunningTexts(QList<PageItem>& items, const TextAdvance& advance);

// What a text cut at its box shows when it is too long: the whole characters
// that fit, then this.
inline constexpr char16_t kCutTextMark[] = u"...";

// Fits each text cut at its box to the room its line leaves it, once the
// running texts have made their way: it ends kPrintedTextGap before whatever
// the next text on its line draws (the text on the left yields), and a line
// too long for its room shows the whole characters that fit followed by
// kCutTextMark, never part of a letter. Its box narrows to that room.
void FitTextsToTheirRoom(QList<PageItem>& items, const TextAdvance& advance);
