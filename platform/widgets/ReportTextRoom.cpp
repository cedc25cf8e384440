#include "platform/widgets/ReportTextRoom.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace {

// Where a text's letters lie across the page (twips), as its box and
// alignment place them.
struct Span {
    double left = 0;
    double right = 0;
};

double Widest(const PageItem& item, const TextAdvance& advance) {
    double widest = 0;
    for (const QString& line : item.text.split(u'\n'))
        widest = std::max(widest, advance(item, line));
    return item.clip ? std::min(widest, item.rect.width()) : widest;
}

Span Drawn(const PageItem& item, const TextAdvance& advance) {
    const double width = Widest(item, advance);
    if (item.alignment & Qt::AlignRight)
        return {item.rect.right() - width, item.rect.right()};
    if (item.alignment & Qt::AlignHCenter)
        return {item.rect.center().x() - width / 2, item.rect.center().x() + width / 2};
    return {item.rect.left(), item.rect.left() + width};
}

bool Arranged(const PageItem& item) {
    return item.kind == PageItem::Text && !item.wrap && !item.text.isEmpty();
}

bool SameLine(const PageItem& a, const PageItem& b) {
    return a.rect.top() < b.rect.bottom() && b.rect.top() < a.rect.bottom();
}

// Which way a text pushes its neighbours: out of its box (or pushed itself).
enum Push { None = 0, ToLeft = 1, ToRight = 2 };

int Pushes(const PageItem& item, const Span& span, int pushed) {
    int push = pushed;
    if (span.left < item.rect.left() - 0.5)
        push |= ToLeft;
    if (span.right > item.rect.right() + 0.5)
        push |= ToRight;
    return push;
}

// Moves `item` (never cut) so that its text ends at `edge` going left, or
// starts there going right; where the page's left edge stops it, its font
// shrinks to what is left.
void MoveAside(PageItem& item, const TextAdvance& advance, double edge, bool left) {
    const Span span = Drawn(item, advance);
    if (!left) {
        item.rect.translate(edge - span.left, 0);
        return;
    }
    item.rect.translate(edge - span.right, 0);
    const double room = edge; // the section's left edge is 0
    const double width = span.right - span.left;
    if (width > room && room > 0 && item.font.pointSizeF() > 0) {
        item.font.setPointSizeF(item.font.pointSizeF() * room / width);
        item.rect.translate(edge - Drawn(item, advance).right, 0);
    }
}

} // namespace

void MakeRoomForRunningTexts(QList<PageItem>& items, const TextAdvance& advance) {
    std::vector<int> pushed(items.size(), None);
    // Each pass settles at least one text for good; a moved text may push the next.
    for (qsizetype pass = 0; pass <= items.size(); ++pass) {
        bool moved = false;
        for (qsizetype i = 0; i < items.size(); ++i) {
            // A text cut at its box never runs out of it.
            if (!Arranged(items[i]) || items[i].clip)
                continue;
            const Span runner = Drawn(items[i], advance);
            const int push = Pushes(items[i], runner, pushed[i]);
            if (push == None)
                continue;
            for (qsizetype j = 0; j < items.size(); ++j) {
                PageItem& other = items[j];
                if (j == i || !Arranged(other) || !SameLine(items[i], other))
                    continue;
                // Which side it stands on is the design's: a wide text may run past its start.
                const bool onLeft = other.rect.center().x() < items[i].rect.center().x();
                const int side = onLeft ? ToLeft : ToRight;
                const double edge =
                    onLeft ? runner.left - kPrintedTextGap : runner.right + kPrintedTextGap;
                const Span span = Drawn(other, advance);
                if (!(push & side) || (onLeft ? span.right <= edge : span.left >= edge))
                    continue;
                if (!other.clip) {
                    MoveAside(other, advance, edge, onLeft);
                    pushed[j] |= side;
                } else if (onLeft) {
                    other.rect.setRight(std::max(other.rect.left(), edge));
                } else {
                    other.rect.setLeft(std::min(other.rect.right(), edge));
                }
                moved = true;
            }
        }
        if (!moved)
            break;
    }
}

namespace {

// `line` as it fits in `width` twips: whole, or the longest run of its whole
// characters that fits with kCutTextMark after it (nothing when not even the
// mark fits).
QString FitLine(const PageItem& item, const QString& line, double width,
                const TextAdvance& advance) {
    if (advance(item, line) <= width)
        return line;
    const QString mark = QString::fromUtf16(kCutTextMark);
    // Where a character ends: a letter with its accents, a pair of surrogates.
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.append(at);
    const auto shown = [&](qsizetype end) {
        while (end > 0 && line[end - 1].isSpace())
            --end;
        return line.left(end) + mark;
    };
    // The longest start that fits; lengths grow with the characters they hold.
    qsizetype low = 0, high = ends.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (advance(item, shown(ends[mid - 1])) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0)
        return shown(ends[low - 1]);
    return advance(item, mark) <= width ? mark : QString();
}

} // namespace

void FitTextsToTheirRoom(QList<PageItem>& items, const TextAdvance& advance) {
    std::vector<qsizetype> fitted;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (Arranged(items[i]) && items[i].clip)
            fitted.push_back(i);
    // Right to left: each yields to what the texts on its right finally draw.
    std::sort(fitted.begin(), fitted.end(), [&](qsizetype a, qsizetype b) {
        return items[a].rect.left() > items[b].rect.left();
    });
    for (const qsizetype i : fitted) {
        PageItem& item = items[i];
        double right = item.rect.right();
        for (qsizetype j = 0; j < items.size(); ++j) {
            const PageItem& other = items[j];
            if (j == i || !Arranged(other) || !SameLine(item, other) ||
                other.rect.left() <= item.rect.left())
                continue;
            right = std::min(right, Drawn(other, advance).left - kPrintedTextGap);
        }
        item.rect.setRight(std::max(item.rect.left(), right));
        QStringList lines = item.text.split(u'\n');
        for (QString& line : lines)
            line = FitLine(item, line, item.rect.width(), advance);
        item.text = lines.join(u'\n');
    }
}
