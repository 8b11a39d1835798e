#pragma once
// Which axis labels a strip shows so that none overlaps another: a short strip (a small
// tiled window) labels fewer values, a narrow one fewer times.

#include <vector>

namespace Velmara {

// The value labels shown, one flag per tick. pixels: the ticks' heights on the device
// (y grows downwards), lowest value first; each label is labelPixels high and centred on
// its tick. A label is shown when it lies wholly inside [bandTop, bandBottom] (the strip's
// own rows, so it never reaches into the strip above or below) and stands at least 1.2
// label heights from the last shown one, going up from the lowest value.
std::vector<bool> ShownValueLabels(const std::vector<double>& pixels, double labelPixels, double bandTop,
                                   double bandBottom);

// The room above and below a strip's plotting area: half a value label and a pixel, so
// the numbers at its ends stay in its own rows, while the rows are at least three labels
// high; in lower rows the curve takes the room and the end numbers go (kThinStripMargin).
inline constexpr int kThinStripMargin = 2;
int StripMargin(int rowPixels, int labelPixels);

// The least plotting height of the bottom strip, whose rows also hold the time axis: the
// strips' plotting heights shared equally, and never below a label. heights: every
// strip's plotting height as laid out.
int BottomStripHeight(const std::vector<int>& heights, int labelPixels);

// How far apart, along the axis, two equal labels width x height turned by angle degrees
// must be anchored so they do not touch: apart along the text by half a line, or apart
// across it by a fifth of a line, whichever needs less.
double LabelSpacing(double width, double height, double angleDegrees);

// Every how many time ticks, stepPixels apart, a label fits (1 when every one does).
int TimeLabelEvery(double stepPixels, double width, double height, double angleDegrees);

}  // namespace Velmara

namespace Velmara {

// How far to move a time label, widthPixels wide and turned by rotationDegrees (the plot's
// sense: negative turns it counterclockwise), from where the chart places it by itself (a
// level label centred under its tick, a counterclockwise one ending at it, a clockwise one
// starting at it): right-aligned labels end at their tick, the others are centred on it.
double TimeLabelShift(double widthPixels, double rotationDegrees, bool rightAligned);

}  // namespace Velmara
