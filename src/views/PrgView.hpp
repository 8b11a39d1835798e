#pragma once
// The program window: one instrument's readings and settings in a form laid out from its
// form options, with the ten buttons (refresh, receive, send, save, load, the four moves).
// Instrument operations are only queued for the communication thread; the form learns
// their outcome from the document's change signal. Widgets go where ProgramForm says.

#include <QScrollArea>

#include <array>
#include <optional>
#include <string>
#include <vector>

#ifndef Q_MOC_RUN
#include <boost/any.hpp>
#include <boost/signals2/connection.hpp>
#endif

#include "network/DocSignal.hpp"
#include "base/Result.hpp"
#include "network/InstrParOpt.hpp"
#include "views/FormEntry.hpp"
#include "views/ProgramCommands.hpp"
#include "views/ProgramForm.hpp"

class QAbstractButton;
class QLabel;

namespace Velmara {

class VlxDoc;

class PrgView : public QScrollArea {
  Q_OBJECT

 public:
  // The context holds the instrument's address (an int); anything else is
  // boost::bad_any_cast. An address the document does not hold gives the buttons only.
  PrgView(VlxDoc& doc, const boost::any& context, QWidget* parent = nullptr);
  ~PrgView() override;

  int Address() const { return address_; }
  const FormGrid& Grid() const { return grid_; }
  const FormPlacement& Placement() const { return placement_; }
  QWidget* Body() const { return body_; }
  QAbstractButton* Button(FormButton button) const;
  // The edit field or check box of a model parameter; null when it has none.
  QWidget* ValueControl(std::size_t param) const;
  // Whether known settings are on show (Send and Save act only then).
  bool ValidSettings() const { return validSettings_; }
  // Per model parameter: whether its field is marked as differing from the instrument.
  const std::vector<bool>& Highlighted() const { return highlighted_; }

  void OnSignal(int address, DocSignal signal);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void ShowKnown();
  // After a login, a language change or an edit: the form laid out anew in this window,
  // keeping every typed text.
  void RebuildInPlace();
  // The value control of a form control number; null when none.
  QWidget* ControlById(int controlId) const;
  void Press(FormButton button);
  void ShowReadings();
  void ShowSettings(const InstrPars& settings, bool known);
  void ShowText(const FormControlText& text);
  // One text per model parameter: the control's text, none without a control.
  std::vector<std::optional<std::wstring>> Texts() const;
  void UpdateHighlights();
  void Status(const std::wstring& message);
  // The frame's title names the document, the program and the instrument.
  void Retitle();
  void Refuse(const std::wstring& message, int controlId);
  // Beeps and says why when the document did not queue an instrument operation.
  void Queued(const Result& queued);
  void Send();
  void Save();
  void Load();
  // Closes this window and, through the document's job queue, opens the program window of
  // the instrument at `address`.
  void Reopen(int address);
  void CloseWindow();

  VlxDoc& doc_;
  int address_;
  bool dayForm_ = false;
  ParList params_;
  std::vector<InstrParOptFrm> frm_;
  FormGrid grid_;
  FormPlacement placement_;
  QWidget* body_ = nullptr;
  std::array<QAbstractButton*, 10> buttons_{};
  std::vector<QWidget*> controls_;  // per model parameter
  bool validSettings_ = false;
  InstrPars shown_;  // the settings on show, settings order
  SettingsAwareness awareness_;
  std::vector<bool> highlighted_;
  // What this window sent last, shown once the instrument acknowledges it; then one
  // settings reception is asked for.
  std::optional<InstrPars> sent_;
  bool closing_ = false;
  boost::signals2::scoped_connection connection_;
};

}  // namespace Velmara
