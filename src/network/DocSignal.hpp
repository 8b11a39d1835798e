#pragma once
// What the document's change signal says happened; it travels with an instrument address
// (0 for the whole document). Defined here, where the communication results and the tick
// emit it first; the document and the windows use the same type.

namespace Velmara {

enum class DocSignal : int {
  Tick = 0,               // redraw thread's tick (address 0)
  RxOk = 1,               // readings received
  RxKo = 2,               // reception of readings failed
  RyOk = 3,               // settings received
  RyKo = 4,               // reception of settings failed
  TyOk = 5,               // settings sent
  TyKo = 6,               // sending settings failed
  RgOk = 7,               // readings registered
  RgKo = 8,               // registration of readings failed
  RhOk = 9,               // settings registered
  RhKo = 10,              // registration of settings failed
  PlotPrinted = 11,
  PlotUpdate = 12,        // address 0: every periodic graphic view reacts
  Edited = 13,            // instrument edited
  Language = 14,          // language changed (address 0)
  Added = 15,             // instrument added
  Removed = 16,           // instrument removed
  RxSwitched = 17,        // periodic reception switched (address 0)
  UserLogin = 18,
  SupervisorLogin = 19,
  FontOptions = 20,
  FontStatus = 21,
  FontProgram = 22,
  GraphicOption = 23,
  RowsPerColumn = 24,     // rows per column or interval display changed
  IntervalDisplay = 25,   // interval display changed (sent after 24)
  SerialTextGrew = 26,    // a troubleshooting text was appended, nothing dropped
  SerialTextWrapped = 27, // a troubleshooting text was appended, old lines dropped
};

}  // namespace Velmara
