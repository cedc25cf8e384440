// Paints the program's pictures into the folder given as the argument (by
// default the current folder): the seven toolbar pictures in the XP and the
// classic look, the application icon, the two splash banners and the About
// box picture in both looks. The PNG
// files it writes are kept in the repository; run it again only to change
// the artwork. Not part of the build:
//
//   g++ -std=c++20 -fPIC make_artwork.cpp $(pkg-config --cflags --libs Qt6Gui) -o make_artwork
//   QT_QPA_PLATFORM=offscreen ./make_artwork .
//
// Toolbar pictures are 40 x 38 on silver (192, 192, 192), the colour the
// image lists mask out, so no picture may use exact silver for its subject.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <cstdio>
#include <functional>

namespace {

const QColor kSilver(192, 192, 192);
constexpr int kW = 40;
constexpr int kH = 38;

enum class Look { XP, Classic };

// The two looks: soft gradients with dark-tinted outlines, or flat fills
// from the 16-colour palette with black outlines and no smoothing.
struct Style {
    Look look;
    bool xp() const { return look == Look::XP; }

    QBrush fill(const QColor& base, const QRectF& area) const {
        if (!xp())
            return QBrush(base);
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        gradient.setColorAt(0, base.lighter(145));
        gradient.setColorAt(1, base.darker(118));
        return QBrush(gradient);
    }
    QPen outline(const QColor& base) const {
        if (!xp())
            return QPen(Qt::black, 1);
        return QPen(base.darker(210), 1.2);
    }
    void prepare(QPainter& p) const {
        p.setRenderHint(QPainter::Antialiasing, xp());
        if (!xp())
            p.translate(0.5, 0.5);
    }
    // A soft drop shadow under the subject in the XP look.
    void shadow(QPainter& p, const QPainterPath& path) const {
        if (!xp())
            return;
        p.save();
        p.translate(1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 90, 110));
        p.drawPath(path);
        p.restore();
    }
};

// Classic palette (the 16 colours) and the XP tints of the same subjects.
QColor Paper(const Style& s) {
    return s.xp() ? QColor(250, 250, 246) : QColor(255, 255, 255);
}
QColor Blue(const Style& s) {
    return s.xp() ? QColor(49, 106, 197) : QColor(0, 0, 128);
}
QColor Green(const Style& s) {
    return s.xp() ? QColor(58, 160, 58) : QColor(0, 128, 0);
}
QColor Red(const Style& s) {
    return s.xp() ? QColor(214, 64, 52) : QColor(128, 0, 0);
}
QColor Yellow(const Style& s) {
    return s.xp() ? QColor(246, 196, 62) : QColor(255, 255, 0);
}
QColor Brown(const Style& s) {
    return s.xp() ? QColor(196, 144, 82) : QColor(128, 128, 0);
}
QColor Teal(const Style& s) {
    return s.xp() ? QColor(40, 150, 170) : QColor(0, 128, 128);
}
QColor Ink(const Style& s) {
    return s.xp() ? QColor(110, 120, 140) : QColor(0, 0, 0);
}

// A sheet of paper with a folded top-right corner.
QPainterPath Sheet(const QRectF& r, qreal fold) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    return path;
}

void DrawSheet(QPainter& p, const Style& s, const QRectF& r, qreal fold) {
    const QPainterPath sheet = Sheet(r, fold);
    s.shadow(p, sheet);
    p.setPen(s.outline(QColor(120, 120, 120)));
    p.setBrush(s.fill(Paper(s), r));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.setBrush(s.xp() ? QColor(214, 214, 206) : QColor(128, 128, 128));
    p.drawPath(corner);
}

void DrawTextLines(QPainter& p, const Style& s, qreal left, qreal right, qreal top, int count,
                   qreal step) {
    p.setPen(QPen(Ink(s), s.xp() ? 1.4 : 1));
    for (int i = 0; i < count; ++i) {
        const qreal y = top + i * step;
        const qreal end = (i % 3 == 2) ? left + (right - left) * 0.6 : right;
        p.drawLine(QPointF(left, y), QPointF(end, y));
    }
}

void NewInvoice(QPainter& p, const Style& s) {
    DrawSheet(p, s, QRectF(7, 3, 22, 30), 7);
    DrawTextLines(p, s, 11, 25, 13, 5, 3.5);
    // The "new" badge: a plus on a green disc.
    const QRectF disc(21, 20, 15, 15);
    QPainterPath badge;
    badge.addEllipse(disc);
    s.shadow(p, badge);
    p.setPen(s.outline(Green(s)));
    p.setBrush(s.fill(Green(s), disc));
    p.drawEllipse(disc);
    p.setPen(QPen(Qt::white, s.xp() ? 2.4 : 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(28.5, 23), QPointF(28.5, 32));
    p.drawLine(QPointF(24, 27.5), QPointF(33, 27.5));
}

void InvoiceList(QPainter& p, const Style& s) {
    // Three invoices stacked, the front one listing its rows.
    DrawSheet(p, s, QRectF(13, 2, 20, 25), 5);
    DrawSheet(p, s, QRectF(10, 5, 20, 26), 5);
    DrawSheet(p, s, QRectF(6, 9, 21, 26), 6);
    for (int i = 0; i < 4; ++i) {
        const qreal y = 18 + i * 4;
        p.setPen(Qt::NoPen);
        p.setBrush(Blue(s));
        p.drawRect(QRectF(9, y - 1, 2.5, 2.5));
        p.setPen(QPen(Ink(s), s.xp() ? 1.3 : 1));
        p.drawLine(QPointF(13, y), QPointF(i == 3 ? 19 : 24, y));
    }
}

void Inventory(QPainter& p, const Style& s) {
    // A closed carton seen from above at an angle.
    const QPointF top[] = {{20, 5}, {35, 11}, {20, 17}, {5, 11}};
    const QPointF left[] = {{5, 11}, {20, 17}, {20, 34}, {5, 27}};
    const QPointF right[] = {{20, 17}, {35, 11}, {35, 27}, {20, 34}};
    QPainterPath outline;
    outline.addPolygon(QPolygonF({QPointF(20, 5), QPointF(35, 11), QPointF(35, 27), QPointF(20, 34),
                                  QPointF(5, 27), QPointF(5, 11)}));
    outline.closeSubpath();
    s.shadow(p, outline);
    const QColor brown = Brown(s);
    p.setPen(s.outline(brown));
    p.setBrush(s.fill(brown.lighter(125), QRectF(5, 5, 30, 12)));
    p.drawPolygon(top, 4);
    p.setBrush(s.fill(brown, QRectF(5, 11, 15, 23)));
    p.drawPolygon(left, 4);
    p.setBrush(s.fill(brown.darker(s.xp() ? 125 : 100), QRectF(20, 11, 15, 23)));
    if (!s.xp())
        p.setBrush(QColor(128, 64, 0));
    p.drawPolygon(right, 4);
    // Packing tape across the lid and down the front edge.
    p.setPen(QPen(s.xp() ? QColor(238, 222, 170) : QColor(255, 255, 255), 2.2, Qt::SolidLine,
                  Qt::FlatCap));
    p.drawLine(QPointF(12.5, 8), QPointF(27.5, 14));
    p.drawLine(QPointF(12.5, 14), QPointF(12.5, 30.5));
}

void Person(QPainter& p, const Style& s, const QPointF& at, qreal scale, const QColor& shirt) {
    const QRectF head(at.x() - 4.5 * scale, at.y(), 9 * scale, 9 * scale);
    const QRectF body(at.x() - 8 * scale, at.y() + 9.5 * scale, 16 * scale, 14 * scale);
    QPainterPath shape;
    shape.addEllipse(head);
    shape.addRoundedRect(body, 6 * scale, 6 * scale);
    s.shadow(p, shape);
    p.setPen(s.outline(shirt));
    p.setBrush(s.fill(shirt, body));
    p.drawRoundedRect(body, 6 * scale, 6 * scale);
    const QColor skin = s.xp() ? QColor(244, 200, 160) : QColor(255, 255, 0);
    p.setPen(s.outline(QColor(160, 110, 70)));
    if (!s.xp())
        p.setPen(QPen(Qt::black, 1));
    p.setBrush(s.fill(skin, head));
    p.drawEllipse(head);
}

void Customers(QPainter& p, const Style& s) {
    Person(p, s, QPointF(26, 4), 0.95, Green(s));
    Person(p, s, QPointF(14, 9), 1.1, Blue(s));
}

void Reports(QPainter& p, const Style& s) {
    // Axes and four bars.
    const QColor colours[] = {Blue(s), Green(s), Red(s), Yellow(s)};
    const qreal heights[] = {12, 20, 9, 26};
    for (int i = 0; i < 4; ++i) {
        const QRectF bar(9 + i * 7, 33 - heights[i], 5.5, heights[i]);
        QPainterPath path;
        path.addRect(bar);
        s.shadow(p, path);
        p.setPen(s.outline(colours[i]));
        p.setBrush(s.fill(colours[i], bar));
        p.drawRect(bar);
    }
    p.setPen(QPen(s.xp() ? QColor(70, 70, 80) : Qt::black, s.xp() ? 1.6 : 1));
    p.drawLine(QPointF(6, 4), QPointF(6, 34));
    p.drawLine(QPointF(6, 34), QPointF(37, 34));
}

void Find(QPainter& p, const Style& s) {
    // A magnifying glass over a sheet.
    DrawSheet(p, s, QRectF(4, 3, 20, 26), 5);
    DrawTextLines(p, s, 8, 20, 10, 5, 3.5);
    const QRectF lens(13, 10, 16, 16);
    p.setPen(QPen(s.xp() ? QColor(60, 60, 70) : Qt::black, s.xp() ? 4.5 : 4, Qt::SolidLine,
                  Qt::RoundCap));
    p.drawLine(QPointF(27, 24), QPointF(35, 33));
    p.setPen(QPen(s.xp() ? QColor(70, 80, 100) : Qt::black, 2.2));
    if (s.xp()) {
        QRadialGradient glass(lens.center() - QPointF(3, 3), 10);
        glass.setColorAt(0, QColor(235, 245, 255, 235));
        glass.setColorAt(1, QColor(120, 170, 230, 220));
        p.setBrush(glass);
    } else {
        p.setBrush(QColor(0, 255, 255));
    }
    p.drawEllipse(lens);
}

void WebOrders(QPainter& p, const Style& s) {
    // A globe with its meridians and a small order sheet in front.
    const QRectF globe(4, 3, 28, 28);
    QPainterPath path;
    path.addEllipse(globe);
    s.shadow(p, path);
    p.setPen(s.outline(Teal(s)));
    if (s.xp()) {
        QRadialGradient sea(globe.center() - QPointF(5, 6), 20);
        sea.setColorAt(0, QColor(150, 210, 245));
        sea.setColorAt(1, QColor(30, 100, 190));
        p.setBrush(sea);
    } else {
        p.setBrush(Teal(s));
    }
    p.drawEllipse(globe);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s.xp() ? QColor(255, 255, 255, 170) : Qt::black, 1));
    p.drawEllipse(QRectF(12, 3, 12, 28));
    p.drawLine(QPointF(18, 3), QPointF(18, 31));
    p.drawLine(QPointF(4, 17), QPointF(32, 17));
    p.drawLine(QPointF(6, 10), QPointF(30, 10));
    p.drawLine(QPointF(6, 24), QPointF(30, 24));
    DrawSheet(p, s, QRectF(24, 17, 13, 18), 4);
    DrawTextLines(p, s, 26.5, 34, 24, 3, 3.2);
}

bool SaveToolbarPicture(const QString& folder, Look look, const char* subject,
                        const std::function<void(QPainter&, const Style&)>& draw) {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(kSilver);
    {
        QPainter p(&image);
        const Style style{look};
        style.prepare(p);
        draw(p, style);
    }
    const QString name =
        QStringLiteral("%1/%2_%3.png").arg(folder, look == Look::XP ? "xp" : "classic", subject);
    return image.save(name);
}

// The application's emblem: a carton with an invoice leaning on it, on a
// rounded blue tile.
void Emblem(QPainter& p, const QRectF& area) {
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = area.width() / 32.0;
    QLinearGradient tile(area.topLeft(), area.bottomLeft());
    tile.setColorAt(0, QColor(74, 140, 222));
    tile.setColorAt(1, QColor(24, 70, 160));
    p.setPen(QPen(QColor(18, 50, 120), u * 0.8));
    p.setBrush(tile);
    p.drawRoundedRect(area.adjusted(u * 0.5, u * 0.5, -u * 0.5, -u * 0.5), u * 6, u * 6);
    p.save();
    p.translate(area.topLeft());
    p.scale(u * 32.0 / 40.0, u * 32.0 / 40.0);
    p.translate(0, 1);
    const Style xp{Look::XP};
    Inventory(p, xp);
    p.translate(12, 8);
    p.scale(0.62, 0.62);
    DrawSheet(p, xp, QRectF(14, 6, 22, 30), 7);
    DrawTextLines(p, xp, 18, 32, 16, 5, 3.5);
    p.restore();
}

bool SaveIcon(const QString& folder, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        Emblem(p, QRectF(0, 0, size, size));
    }
    return image.save(QStringLiteral("%1/app_icon_%2.png").arg(folder).arg(size));
}

// The About box's picture of the inventory, painted at twice the 95 x 108
// pixels of its box (so it stays sharp on a screen of double density too) on a
// clear background: the box shows the dialog's own colour around it.
bool SaveAboutPicture(const QString& folder, Look look) {
    constexpr int kAboutW = 190;
    constexpr int kAboutH = 216;
    QImage image(kAboutW, kAboutH, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        const Style style{look};
        const qreal scale = std::min(kAboutW / qreal(kW), kAboutH / qreal(kH));
        p.translate((kAboutW - kW * scale) / 2, (kAboutH - kH * scale) / 2);
        p.scale(scale, scale);
        style.prepare(p);
        Inventory(p, style);
    }
    return image.save(
        QStringLiteral("%1/about_%2.png").arg(folder, look == Look::XP ? "xp" : "classic"));
}

// Splash banners, 480 x 300: a sky of the look's colours with the emblem at
// the left; the splash window's labels carry all the text.
bool SaveSplash(const QString& folder, Look look) {
    QImage image(480, 300, QImage::Format_RGB32);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, look == Look::XP);
        if (look == Look::XP) {
            QLinearGradient sky(0, 0, 0, 300);
            sky.setColorAt(0, QColor(90, 126, 220));
            sky.setColorAt(0.55, QColor(40, 82, 190));
            sky.setColorAt(1, QColor(14, 44, 140));
            p.fillRect(image.rect(), sky);
            // Soft light bands across the banner.
            for (int i = 0; i < 3; ++i) {
                QPainterPath band;
                band.moveTo(0, 210 + i * 22);
                band.cubicTo(160, 150 + i * 25, 320, 270 + i * 12, 480, 190 + i * 20);
                band.lineTo(480, 300);
                band.lineTo(0, 300);
                band.closeSubpath();
                p.fillPath(band, QColor(255, 255, 255, 22 + i * 6));
            }
            p.fillRect(QRectF(0, 0, 480, 4), QColor(255, 160, 40));
            p.fillRect(QRectF(0, 296, 480, 4), QColor(255, 160, 40));
        } else {
            p.fillRect(image.rect(), QColor(0, 128, 128));
            p.fillRect(QRect(12, 12, 456, 276), QColor(192, 192, 192).darker(102));
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(12, 12, 467, 12);
            p.drawLine(12, 12, 12, 287);
            p.setPen(QPen(QColor(64, 64, 64), 2));
            p.drawLine(13, 287, 467, 287);
            p.drawLine(467, 13, 467, 287);
            p.fillRect(QRect(24, 24, 432, 36), QColor(0, 0, 128));
        }
        Emblem(p, QRectF(36, 90, 128, 128));
    }
    return image.save(
        QStringLiteral("%1/splash_%2.png").arg(folder, look == Look::XP ? "xp" : "classic"));
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const std::pair<const char*, void (*)(QPainter&, const Style&)> subjects[] = {
        {"new_invoice", NewInvoice}, {"invoice_list", InvoiceList}, {"inventory", Inventory},
        {"customers", Customers},    {"reports", Reports},          {"find", Find},
        {"web_orders", WebOrders},
    };
    bool ok = true;
    for (const Look look : {Look::XP, Look::Classic})
        for (const auto& [subject, draw] : subjects)
            ok = SaveToolbarPicture(folder, look, subject, draw) && ok;
    ok = SaveIcon(folder, 32) && ok;
    ok = SaveIcon(folder, 256) && ok;
    ok = SaveSplash(folder, Look::XP) && ok;
    ok = SaveSplash(folder, Look::Classic) && ok;
    ok = SaveAboutPicture(folder, Look::XP) && ok;
    ok = SaveAboutPicture(folder, Look::Classic) && ok;
    if (!ok)
        std::fprintf(stderr, "could not write every picture into %s\n", qPrintable(folder));
    return ok ? 0 : 1;
}
