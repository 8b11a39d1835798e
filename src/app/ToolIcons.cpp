/*
 * Paints the tool bar's pictures with QPainter. Each ToolArt routine draws on a 16-unit grid,
 * using shared colours and helpers for paths, sheets, the instrument body, badges and arrow heads.
 * ToolPixmap makes a transparent square pixmap, scales the painter to it and runs the routine;
 * ToolIcon gathers four sizes of one routine into a QIcon. Helpers leave their pen and brush set
 * on the painter, so routines set their own before drawing more.
 */
#include "app/ToolIcons.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace Velmara {

namespace {

// Side of the drawing grid in units: 24 pixels gives a scale of 1.5, so the grid centre (8, 8)
// lands at (12, 12).
constexpr int kGrid = 16;

// Colours shared by the pictures, so the bar reads as one set.
const QColor kInk(0x3c, 0x3c, 0x3c);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kPaperLine(0x9a, 0xa4, 0xae);
const QColor kFolder(0xf0, 0xc4, 0x4c);
const QColor kFolderBack(0xd4, 0xa0, 0x28);
const QColor kFolderInk(0x86, 0x62, 0x10);
const QColor kBlue(0x2f, 0x64, 0xb0);
const QColor kBlueInk(0x1a, 0x3c, 0x70);
const QColor kMetal(0xc4, 0xc9, 0xcf);
const QColor kMetalInk(0x56, 0x60, 0x6a);
const QColor kDisplay(0x1f, 0x5e, 0x44);
const QColor kDigits(0x9c, 0xf0, 0xb4);
const QColor kGreen(0x2e, 0x9a, 0x3e);
const QColor kRed(0xcc, 0x30, 0x2c);
const QColor kGold(0xe2, 0xb0, 0x2a);
const QColor kGoldInk(0x7a, 0x5a, 0x0a);

// Round joins and caps keep corners and line ends rounded at every scale.
QPen Stroke(const QColor& colour, double width = 1.0) {
  QPen pen(colour, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// Fills and outlines in one step; the pen and brush stay set on the painter afterwards.
void Shape(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& ink, double width = 1.0) {
  p.setPen(Stroke(ink, width));
  p.setBrush(fill);
  p.drawPath(path);
}

// Joins the points in order and closes back to the first; an empty list gives an empty path.
QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& point : points) {
    if (first) path.moveTo(point); else path.lineTo(point);
    first = false;
  }
  path.closeSubpath();
  return path;
}

QPainterPath Box(const QRectF& rect) {
  QPainterPath path;
  path.addRect(rect);
  return path;
}

QPainterPath Rounded(const QRectF& rect, double radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

// A sheet with its top right corner folded down, and `lines` lines of text.
void Sheet(QPainter& p, const QRectF& r, int lines) {
  // The outline cuts this corner off and a metal triangle fills it; text lines start 2 units below
  // it, 2 units apart.
  const double fold = 3.0;
  Shape(p, Polygon({r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold}, r.bottomRight(),
                    r.bottomLeft()}),
        kPaper, kInk);
  Shape(p, Polygon({{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}}),
        kMetal, kInk);
  p.setPen(Stroke(kPaperLine));
  for (int i = 0; i < lines; ++i) {
    const double y = r.top() + fold + 2.0 + 2.0 * i;
    // Lines stop a unit above the bottom. Copy's second sheet (top 4.5, bottom 14.5) asks for
    // three lines but gets only 9.5 and 11.5, because 13.5 reaches the limit.
    if (y >= r.bottom() - 1.0) break;
    p.drawLine(QPointF(r.left() + 2.0, y), QPointF(r.right() - 2.0, y));
  }
}

// A room controller seen from the front: a grey box with its green display and two keys.
void Instrument(QPainter& p) {
  // The body spans x 1.5 to 11.5, leaving the lower right free for a badge or the pencil.
  Shape(p, Rounded(QRectF(1.5, 1.5, 10.0, 13.0), 1.5), kMetal, kMetalInk);
  Shape(p, Rounded(QRectF(3.5, 3.5, 6.0, 4.0), 0.5), kDisplay, kDisplay);
  p.setPen(Stroke(kDigits));
  p.drawLine(QPointF(4.8, 5.5), QPointF(6.0, 5.5));
  p.drawLine(QPointF(7.0, 5.5), QPointF(8.2, 5.5));
  p.setPen(Stroke(kMetalInk));
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(4.5, 11.0), 1.0, 1.0);
  p.drawEllipse(QPointF(8.5, 11.0), 1.0, 1.0);
}

// A round badge at the lower right with a white plus or minus.
void Badge(QPainter& p, const QColor& fill, bool plus) {
  // A white outline sets the badge off from the instrument it overlaps; radius 4 about (11.5,
  // 11.5) stays inside the grid.
  p.setPen(Stroke(kPaper, 1.0));
  p.setBrush(fill);
  p.drawEllipse(QPointF(11.5, 11.5), 4.0, 4.0);
  p.setPen(Stroke(kPaper, 1.6));
  p.drawLine(QPointF(9.5, 11.5), QPointF(13.5, 11.5));
  if (plus) p.drawLine(QPointF(11.5, 9.5), QPointF(11.5, 13.5));
}

// An arrow head at `tip`, pointing along `angle` degrees (0: right, 90: down).
void ArrowHead(QPainter& p, const QPointF& tip, double angle, const QColor& colour) {
  // save and restore keep the turn from reaching later drawing. The point sits at the origin with
  // the base 3.2 units back along -x, so after rotating, the point faces `angle`.
  p.save();
  p.translate(tip);
  p.rotate(angle);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(Polygon({{0.0, 0.0}, {-3.2, -2.4}, {-3.2, 2.4}}));
  p.restore();
}

}  // namespace

QPixmap ToolPixmap(ToolDrawing draw, int pixels) {
  QPixmap pixmap(pixels, pixels);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(pixels / double(kGrid), pixels / double(kGrid));
  draw(painter);
  return pixmap;
}

QIcon ToolIcon(ToolDrawing draw) {
  QIcon icon;
  // Several drawn sizes let QIcon pick a close one instead of scaling a single pixmap.
  for (int pixels : {16, 24, 32, 48}) icon.addPixmap(ToolPixmap(draw, pixels));
  return icon;
}

namespace ToolArt {

void New(QPainter& p) {
  Sheet(p, QRectF(3.5, 1.5, 9.0, 13.0), 0);
  // A spark: this one is new.
  p.setPen(Stroke(kGold, 1.2));
  p.drawLine(QPointF(5.5, 9.5), QPointF(10.5, 9.5));
  p.drawLine(QPointF(8.0, 7.0), QPointF(8.0, 12.0));
}

void Open(QPainter& p) {
  Shape(p, Polygon({{1.5, 3.5}, {5.5, 3.5}, {6.5, 4.5}, {12.5, 4.5}, {12.5, 13.5}, {1.5, 13.5}}), kFolderBack,
        kFolderInk);
  Shape(p, Polygon({{4.0, 7.5}, {15.0, 7.5}, {12.5, 13.5}, {1.5, 13.5}}), kFolder, kFolderInk);
}

void Save(QPainter& p) {
  Shape(p, Polygon({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}), kBlue, kBlueInk);
  Shape(p, Rounded(QRectF(4.5, 1.5, 7.0, 4.5), 0.3), kMetal, kMetalInk);
  p.fillRect(QRectF(8.5, 2.5, 1.5, 2.5), kMetalInk);
  Shape(p, Rounded(QRectF(3.5, 8.5, 9.0, 6.0), 0.3), kPaper, kBlueInk);
  p.setPen(Stroke(kPaperLine));
  p.drawLine(QPointF(5.0, 10.5), QPointF(11.0, 10.5));
  p.drawLine(QPointF(5.0, 12.5), QPointF(11.0, 12.5));
}

void Cut(QPainter& p) {
  // The blades cross at (8, 6.6), where the ink dot goes; the red rings are drawn after them, on
  // top.
  p.setPen(Stroke(kMetalInk, 1.4));
  p.drawLine(QPointF(6.0, 10.0), QPointF(11.0, 1.5));
  p.drawLine(QPointF(10.0, 10.0), QPointF(5.0, 1.5));
  p.setPen(Stroke(kRed, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(4.5, 12.0), 2.3, 2.3);
  p.drawEllipse(QPointF(11.5, 12.0), 2.3, 2.3);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(8.0, 6.6), 0.8, 0.8);
}

void Copy(QPainter& p) {
  Sheet(p, QRectF(1.5, 1.5, 8.0, 10.0), 2);
  Sheet(p, QRectF(6.5, 4.5, 8.0, 10.0), 3);
}

void Paste(QPainter& p) {
  Shape(p, Rounded(QRectF(1.5, 2.5, 10.0, 12.0), 1.0), QColor(0xc0, 0x86, 0x40), QColor(0x6a, 0x45, 0x18));
  Shape(p, Rounded(QRectF(4.0, 1.0, 5.0, 3.0), 0.8), kMetal, kMetalInk);
  Sheet(p, QRectF(6.5, 5.5, 8.0, 9.5), 3);
}

void Print(QPainter& p) {
  // Order gives the overlap: tray paper, then the body over it, then the printout in front.
  Shape(p, Box(QRectF(4.5, 1.5, 7.0, 5.0)), kPaper, kInk);
  Shape(p, Rounded(QRectF(1.5, 5.5, 13.0, 6.0), 1.0), kMetal, kMetalInk);
  Shape(p, Box(QRectF(4.5, 9.5, 7.0, 5.0)), kPaper, kInk);
  p.setPen(Stroke(kPaperLine));
  p.drawLine(QPointF(6.0, 11.5), QPointF(10.0, 11.5));
  p.drawLine(QPointF(6.0, 13.0), QPointF(10.0, 13.0));
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(12.5, 7.5), 0.8, 0.8);
}

void EditInstrument(QPainter& p) {
  Instrument(p);
  // A pencil across the lower right corner, its point down to the left.
  p.save();
  // The origin moves to the pivot and the painter turns 40° clockwise. Locally the body spans y
  // -6.5 to 2.5, the eraser is above and the point below, so after the turn the point faces down
  // to the left.
  p.translate(11.8, 7.8);
  p.rotate(40.0);
  Shape(p, Box(QRectF(-1.5, -6.5, 3.0, 9.0)), kGold, kGoldInk);
  Shape(p, Box(QRectF(-1.5, -7.5, 3.0, 1.5)), QColor(0xe8, 0x8a, 0x9a), kGoldInk);
  Shape(p, Polygon({{-1.5, 2.5}, {1.5, 2.5}, {0.0, 6.0}}), QColor(0xf2, 0xd8, 0xb0), kGoldInk);
  p.restore();
}

void AddInstrument(QPainter& p) {
  Instrument(p);
  Badge(p, kGreen, true);
}

void RemoveInstrument(QPainter& p) {
  Instrument(p);
  Badge(p, kRed, false);
}

void ReceiveStatus(QPainter& p) {
  // Two arrows chasing each other round a reading: reception over and over.
  p.setBrush(Qt::NoBrush);
  p.setPen(Stroke(kGreen, 1.6));
  const QRectF ring(2.0, 2.0, 12.0, 12.0);
  // Arc angles are sixteenths of a degree, counter-clockwise from three o'clock: the arcs span 20°
  // to 150° and 200° to 330°, leaving two gaps.
  p.drawArc(ring, 20 * 16, 130 * 16);
  p.drawArc(ring, 200 * 16, 130 * 16);
  const double r = 6.0;
  // Point on the ring; y is subtracted because screen y grows downward, so at(150) is about (2.8,
  // 5.0).
  const auto at = [r](double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return QPointF(8.0 + r * std::cos(a), 8.0 - r * std::sin(a));
  };
  // The heads sit near the arc ends, nudged off the ring, and point opposite ways (100° and 280°).
  ArrowHead(p, at(150.0) + QPointF(-0.4, 1.2), 100.0, kGreen);
  ArrowHead(p, at(330.0) + QPointF(0.4, -1.2), 280.0, kGreen);
  Shape(p, Rounded(QRectF(5.0, 6.0, 6.0, 4.0), 0.5), kDisplay, kDisplay);
  p.setPen(Stroke(kDigits));
  p.drawLine(QPointF(6.3, 8.0), QPointF(9.7, 8.0));
}

void SerialTroubleshooting(QPainter& p) {
  // A nine-pin plug under a magnifying glass.
  Shape(p, Polygon({{0.5, 1.5}, {13.5, 1.5}, {11.5, 8.5}, {2.5, 8.5}}), kMetal, kMetalInk);
  p.setPen(Qt::NoPen);
  p.setBrush(kMetalInk);
  for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(3.0 + 2.0 * i, 4.0), 0.7, 0.7);
  for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(4.0 + 2.0 * i, 6.5), 0.7, 0.7);
  p.setPen(Stroke(kInk, 2.0));
  // The handle comes first so the lens covers its inner end; the lens fill has alpha 0xd0 so the
  // pins show through.
  p.drawLine(QPointF(12.6, 12.6), QPointF(15.0, 15.0));
  p.setPen(Stroke(kInk, 1.2));
  p.setBrush(QColor(0xb8, 0xdc, 0xf4, 0xd0));
  p.drawEllipse(QPointF(10.0, 10.0), 3.6, 3.6);
}

void Login(QPainter& p) {
  // Each line is drawn wide and dark, then narrow and gold on top, which outlines the shaft and
  // teeth.
  p.setPen(Stroke(kGoldInk, 2.6));
  p.drawLine(QPointF(7.0, 7.0), QPointF(14.5, 14.5));
  p.drawLine(QPointF(11.5, 11.5), QPointF(13.3, 9.7));
  p.drawLine(QPointF(13.5, 13.5), QPointF(15.0, 12.0));
  p.setPen(Stroke(kGold, 1.2));
  p.drawLine(QPointF(7.0, 7.0), QPointF(14.5, 14.5));
  p.drawLine(QPointF(11.5, 11.5), QPointF(13.3, 9.7));
  p.drawLine(QPointF(13.5, 13.5), QPointF(15.0, 12.0));
  p.setPen(Stroke(kGoldInk));
  p.setBrush(kGold);
  // The bow is drawn last, over the shaft's end; the white dot is its hole.
  p.drawEllipse(QPointF(5.0, 5.0), 4.0, 4.0);
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(4.2, 4.2), 1.2, 1.2);
}

void Language(QPainter& p) {
  const QPointF centre(8.0, 8.0);
  p.setPen(Stroke(kBlueInk));
  p.setBrush(QColor(0x6c, 0xb0, 0xe8));
  p.drawEllipse(centre, 6.5, 6.5);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, 3.0, 6.5);
  p.drawLine(QPointF(8.0, 1.5), QPointF(8.0, 14.5));
  p.drawLine(QPointF(1.5, 8.0), QPointF(14.5, 8.0));
  p.drawLine(QPointF(2.6, 4.8), QPointF(13.4, 4.8));
  p.drawLine(QPointF(2.6, 11.2), QPointF(13.4, 11.2));
}

void About(QPainter& p) {
  p.setPen(Stroke(kBlueInk));
  p.setBrush(kBlue);
  p.drawEllipse(QPointF(8.0, 8.0), 6.5, 6.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(8.0, 4.6), 1.2, 1.2);
  p.drawRoundedRect(QRectF(6.9, 6.8, 2.2, 6.0), 0.4, 0.4);
}

}  // namespace ToolArt

}  // namespace Velmara
