#pragma once
// The tool bar's pictures, painted by the program itself: each routine draws on a grid of
// 16 × 16 units, so one routine serves every size the bar asks for.

#include <QIcon>

class QPainter;

namespace Velmara {

using ToolDrawing = void (*)(QPainter& painter);

// The drawing at 16, 24, 32 and 48 pixels.
QIcon ToolIcon(ToolDrawing draw);
// One size of it, on a transparent ground.
QPixmap ToolPixmap(ToolDrawing draw, int pixels);

namespace ToolArt {
void New(QPainter& p);
void Open(QPainter& p);
void Save(QPainter& p);
void Cut(QPainter& p);
void Copy(QPainter& p);
void Paste(QPainter& p);
void Print(QPainter& p);
void EditInstrument(QPainter& p);
void AddInstrument(QPainter& p);
void RemoveInstrument(QPainter& p);
void ReceiveStatus(QPainter& p);
void SerialTroubleshooting(QPainter& p);
void Login(QPainter& p);
void Language(QPainter& p);
void About(QPainter& p);
}  // namespace ToolArt

}  // namespace Velmara
