#include "views/PrgView.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QKeyEvent>
#include <QThread>

#include <atomic>
#include <functional>
#include <chrono>
#include <memory>
#include <string_view>

#include "OffscreenApplication.hpp"
#include "ShippedCatalogue.hpp"
#include "TempDir.hpp"
#include "base/LockedLog.hpp"
#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/VlxDoc.hpp"
#include "framework/DocTemplate.hpp"
#include "framework/FileDialogs.hpp"
#include "framework/FrameDocument.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/MdiMainFrame.hpp"
#include "views/ViewHost.hpp"
#include "framework/Modal.hpp"
#include "serial/CommSetSimple.hpp"
#include "serial/sim/ModelInstrument.hpp"
#include "serial/sim/SimEngine.hpp"
#include "serial/sim/SimLink.hpp"
#include "values/ValueText.hpp"
#include "views/ViewFrame.hpp"

namespace Velmara::Test {
namespace {

using namespace std::chrono_literals;

// The document as the program wraps it: its views open program forms through it.
class HostDocument : public FrameDocument, public ViewHost {
 public:
  QString Title() const override { return QStringLiteral("Plant"); }
  CommandTarget& Commands() override { return commands_; }
  MdiChildFrame* OpenProgramForm(int address) override { return openForm_(address); }
  MdiChildFrame* OpenGraphicView(const GraphViewInfo&) override { return nullptr; }
  CommandMap commands_;
  std::function<MdiChildFrame*(int address)> openForm_;
};

// The program window on the shipped catalogue, against simulated instruments on a
// pseudo-terminal; the document runs its own communication threads.
class PrgViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Velmara::Test::StartOffscreenApplication(); }

  void SetUp() override {
    ASSERT_TRUE(UseShippedCatalogue());
    SetCurrentLanguage(0);
    SerCommLog().SetTap([](std::string_view) {});
    ActivityLog().SetTap([](std::string_view) {});
    host_.openForm_ = [this](int address) { return frame_.OpenView(tmpl_, host_, boost::any(address)); };
    ASSERT_TRUE(link_.ok());
    // Settings writes on the line: record type 81 after ":", length and address.
    engine_.SetTrace([this](const std::string& line) {
      if (!line.starts_with("RX ") || line.size() <= 12) return;
      if (line.substr(10, 2) == "81") ++writes_;
      if (line.substr(10, 4) == "8300") ++settingsReads_;
    });
    port_.SetPortName(link_.DevicePath());
    VlxDoc::Setup setup;
    setup.pause_ = PauseTimes{std::chrono::milliseconds(5000), std::chrono::milliseconds(1)};
    setup.comm_.timing.pass = 5ms;
    setup.comm_.timing.firstSleep = 1ms;
    setup.comm_.port = &port_;
    setup.comm_.ops.appendMasterLog = [](int, const ParList&, const InstrPars&, const std::filesystem::path&,
                                         MasterLogKind) { return false; };
    doc_ = std::make_unique<VlxDoc>(setup);
    ASSERT_TRUE(doc_->OnNewDocument());
    frame_.resize(1200, 800);
    frame_.show();
  }

  void TearDown() override {
    frame_.CloseViewsOf(host_);
    QApplication::processEvents();
    doc_.reset();
    link_.Stop();
    SerCommLog().SetTap({});
    ActivityLog().SetTap({});
  }

  // An instrument of the model on the line and in the document.
  void AddInstrument(int address, const std::wstring& code) {
    std::string error;
    const auto model = Sim::ModelInstrument::Build(code, address, 1, error);
    ASSERT_TRUE(model) << error;
    engine_.AddInstrument(address, model->Readings(), model->Settings());
    ASSERT_TRUE(doc_->AddInstrument(address, code));
  }

  PrgView* Open(int address) {
    MdiChildFrame* child = host_.OpenProgramForm(address);
    QApplication::processEvents();
    return child != nullptr ? dynamic_cast<PrgView*>(child->View()) : nullptr;
  }

  // The program window on show (the last opened).
  PrgView* Shown() const {
    const auto children = frame_.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (auto* view = dynamic_cast<PrgView*>((*it)->View()); view != nullptr && (*it)->isVisible()) return view;
    return nullptr;
  }

  // Runs the GUI loop and the document's jobs until done() holds; false after the time-out.
  template <class Done>
  bool RunUntil(Done done, std::chrono::milliseconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      QApplication::processEvents();
      doc_->RunPending();
      QApplication::processEvents();
      if (done()) return true;
      QThread::msleep(2);
    }
    return false;
  }

  // Runs the loop and the document's jobs until the line has nothing left to do and every
  // result has come back: what a click set going has happened, and nothing more will.
  bool Drain() {
    int quiet = 0;
    return RunUntil([&] {
      quiet = doc_->Busy() ? 0 : quiet + 1;
      return quiet >= 3;
    });
  }

  // The K631B5 parameter of that key, as the form counts them.
  static std::size_t ParamOf(const std::wstring& key) { return IndexOf(InstrByCode(L"K631B5")->Params(), key); }

  // The value of a setting the simulated instrument holds, as text.
  std::wstring SimSetting(int address, const std::wstring& key) {
    const ParList list = ModelSettings(L"K631B5");
    InstrPars values;
    FromVUC(list, values, engine_.Settings(address));
    const std::size_t k = IndexOf(list, key);
    return ValueToText(*list[k]->Range(), values[k], false);
  }

  QLineEdit* Edit(const PrgView& view, std::size_t param) { return qobject_cast<QLineEdit*>(view.ValueControl(param)); }

  // Types the text into the field as a person would (the field's text replaced).
  static void Type(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    edit.selectAll();
    for (const QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(&edit, &press);
    }
  }

  // Receives the settings of the window's instrument and waits for them to show.
  bool ReceiveSettings(PrgView& view) {
    view.Button(FormButton::ReceiveSettings)->click();
    return RunUntil([&] { return view.ValidSettings(); });
  }

  std::atomic<int> writes_{0};
  std::atomic<int> settingsReads_{0};  // first blocks of settings receptions
  Sim::SimEngine engine_;
  Sim::SimLink link_{engine_};
  SerComm::CommSetSimple port_;
  std::unique_ptr<VlxDoc> doc_;
  HostDocument host_;
  DocTemplate tmpl_{132, nullptr, [this](FrameDocument&, const boost::any& context) -> QWidget* {
                      return new PrgView(*doc_, context);
                    }};
  MdiMainFrame frame_;
};

// Every row of the rules has its label where the placement says, and every value control
// its kind, place and editability; the ten buttons come first in their order.
TEST_F(PrgViewTest, PlacesWhatTheFormRulesSayForEachShippedModel) {
  for (const std::wstring& code : InstrCodes()) {
    SCOPED_TRACE(ToUtf8(code));
    const int address = static_cast<int>(&code - InstrCodes().data()) + 1;
    ASSERT_TRUE(doc_->AddInstrument(address, code));
    PrgView* view = Open(address);
    ASSERT_NE(view, nullptr);
    const FormGrid& grid = view->Grid();
    const FormPlacement& place = view->Placement();

    const QStringList buttons = {"Refresh", "Receive", "Receive", "Send", "Save", "Load", "|<", "<", ">", ">|"};
    for (int b = 0; b < 10; ++b) {
      QAbstractButton* button = view->Button(static_cast<FormButton>(kFormFirstButton + b));
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->text().startsWith(buttons[b], Qt::CaseInsensitive)) << button->text().toStdString();
      EXPECT_EQ(button->geometry(), QRect(place.buttons_[b].x_, place.buttons_[b].y_, place.buttons_[b].w_,
                                          place.buttons_[b].h_));
    }
    const auto labels = view->Body()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), static_cast<qsizetype>(grid.rows_.size()));
    for (std::size_t k = 0; k < grid.rows_.size(); ++k) {
      EXPECT_EQ(labels[k]->text().toStdWString(), grid.rows_[k].text_);
      EXPECT_EQ(labels[k]->geometry().topLeft(), QPoint(place.labels_[k].x_, place.labels_[k].y_));
      for (std::size_t c = 0; c < grid.rows_[k].controls_.size(); ++c) {
        const FormValueControl& fc = grid.rows_[k].controls_[c];
        QWidget* control = view->ValueControl(fc.param_);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), QRect(place.controls_[k][c].x_, place.controls_[k][c].y_,
                                             place.controls_[k][c].w_, place.controls_[k][c].h_));
        if (fc.kind_ == FormControlKind::CheckBox) {
          auto* box = qobject_cast<QCheckBox*>(control);
          ASSERT_NE(box, nullptr);
          EXPECT_TRUE(box->isTristate());
          EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);  // nothing received yet
          EXPECT_EQ(!box->testAttribute(Qt::WA_TransparentForMouseEvents), fc.editable_);
        } else {
          auto* edit = qobject_cast<QLineEdit*>(control);
          ASSERT_NE(edit, nullptr);
          EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
          EXPECT_EQ(edit->isReadOnly(), !fc.editable_);
          EXPECT_EQ(edit->text(), QStringLiteral("***"));
        }
      }
    }
    EXPECT_EQ(view->Body()->size(), QSize(place.width_, place.height_));
    EXPECT_FALSE(view->ValidSettings());
  }
}

struct MoveCase {
  std::vector<int> network;
  int from;
  FormButton move;
  int to;
};

class Moves : public PrgViewTest, public ::testing::WithParamInterface<MoveCase> {};

// A move closes this window and opens the target's through the document's jobs.
TEST_P(Moves, OpenTheTargetInstrumentsWindowAndCloseThisOne) {
  const MoveCase c = GetParam();
  for (int a : c.network) ASSERT_TRUE(doc_->AddInstrument(a, L"K631B5"));
  PrgView* view = Open(c.from);
  ASSERT_NE(view, nullptr);

  view->Button(c.move)->click();

  ASSERT_TRUE(RunUntil([&] { return frame_.Children().size() == 1 && Shown() != nullptr && Shown() != view; }))
      << frame_.Children().size();
  EXPECT_EQ(Shown()->Address(), c.to);
  EXPECT_EQ(frame_.Children().front()->windowTitle().toStdWString(),
            L"Plant" + Translate(CTW_Program_Title) + doc_->FindNode(c.to)->Opt().nm_);
}

// The window is made for an instrument's address and nothing else.
TEST_F(PrgViewTest, ContextWithoutAnAddressIsABadCast) {
  EXPECT_THROW(PrgView(*doc_, boost::any(std::wstring(L"007"))), boost::bad_any_cast);
  EXPECT_THROW(PrgView(*doc_, boost::any()), boost::bad_any_cast);
}

INSTANTIATE_TEST_SUITE_P(
    PrgView, Moves,
    ::testing::Values(MoveCase{{3, 7, 12}, 7, FormButton::First, 3}, MoveCase{{3, 7, 12}, 7, FormButton::Previous, 3},
                      MoveCase{{3, 7, 12}, 7, FormButton::Next, 12}, MoveCase{{3, 7, 12}, 7, FormButton::Last, 12},
                      MoveCase{{3, 7, 12}, 12, FormButton::Next, 12}, MoveCase{{3, 7, 12}, 3, FormButton::Previous, 3},
                      MoveCase{{5}, 5, FormButton::First, 5}, MoveCase{{5}, 5, FormButton::Last, 5}));

struct MendCase {
  const wchar_t* typed;
  const char* says;  // a part of the message
};

class Mends : public PrgViewTest, public ::testing::WithParamInterface<MendCase> {};

// A typed set point the instrument cannot hold stops Send and Save with a message naming the
// parameter; nothing goes on the line or into a file, and the text stays.
TEST_P(Mends, RefuseSendAndSaveNamingTheParameterAndKeepTheText) {
  const MendCase c = GetParam();
  AddInstrument(7, L"K631B5");
  PrgView* view = Open(7);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ReceiveSettings(*view));
  const std::size_t sp = ParamOf(L"TEMP_SP");
  Type(*Edit(*view, sp), QString::fromWCharArray(c.typed));
  std::vector<QString> messages;
  ScopedModalResponder answer([&](QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) messages.push_back(box->text());
    return static_cast<int>(QMessageBox::Ok);
  });
  int asked = 0;
  ScopedFileResponder files([&](const FileRequest&) {
    ++asked;
    return QString();
  });
  const std::wstring held = SimSetting(7, L"TEMP_SP");

  view->Button(FormButton::SendSettings)->click();
  view->Button(FormButton::SaveSettings)->click();
  ASSERT_TRUE(Drain());

  ASSERT_EQ(messages.size(), 2u);
  const QString label = QString::fromStdWString(doc_->FindNode(7)->VIPOFrm()[sp].frmTextOpt_);
  for (const QString& m : messages) {
    EXPECT_TRUE(m.contains(label)) << m.toStdString();
    EXPECT_TRUE(m.contains(QString::fromWCharArray(c.typed))) << m.toStdString();
    EXPECT_TRUE(m.contains(QString::fromUtf8(c.says))) << m.toStdString();
  }
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Edit(*view, sp)->text(), QString::fromWCharArray(c.typed));
  EXPECT_EQ(SimSetting(7, L"TEMP_SP"), held);
  EXPECT_EQ(writes_.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(PrgView, Mends,
                         ::testing::Values(MendCase{L"5,5", "is not a value of this parameter"},
                                           MendCase{L"abc", "is not a value of this parameter"},
                                           MendCase{L"45", "outside the range -40 to 40"},
                                           MendCase{L"-40.1", "outside the range -40 to 40"}));

// The whole road: a set point typed in the form and sent reaches the simulated instrument;
// the field stays marked until the one reception that follows the acknowledgement shows the
// instrument holds it.
TEST_F(PrgViewTest, SentSetPointReachesTheInstrumentAndItsMarkClearsAfterTheReadBack) {
  AddInstrument(7, L"K631B5");
  PrgView* view = Open(7);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ReceiveSettings(*view));
  const std::size_t sp = ParamOf(L"TEMP_SP");
  const QString typed = SimSetting(7, L"TEMP_SP") == L"3.5" ? QStringLiteral("4.5") : QStringLiteral("3.5");
  Type(*Edit(*view, sp), typed);
  ASSERT_TRUE(view->Highlighted()[sp]);
  EXPECT_EQ(Edit(*view, sp)->palette().color(QPalette::Base), QColor(255, 240, 200));
  const int readsBefore = settingsReads_.load();

  view->Button(FormButton::SendSettings)->click();

  ASSERT_TRUE(RunUntil([&] { return SimSetting(7, L"TEMP_SP") == typed.toStdWString(); }));
  ASSERT_TRUE(RunUntil([&] { return !view->Highlighted()[sp]; }));
  ASSERT_TRUE(Drain());
  EXPECT_EQ(settingsReads_.load() - readsBefore, 1);
  EXPECT_EQ(Edit(*view, sp)->text(), typed);
  EXPECT_NE(Edit(*view, sp)->palette().color(QPalette::Base), QColor(255, 240, 200));
}

// A file saved from instrument 12 loads into instrument 7's form with 7's own address; the
// form shows it, marked, and nothing is sent.
TEST_F(PrgViewTest, LoadOfAnotherInstrumentsFileKeepsTheOwnAddressAndSendsNothing) {
  AddInstrument(7, L"K631B5");
  AddInstrument(12, L"K631B5");
  TempDir dir;
  const QString file = QString::fromStdString((dir / "room12.vlxs").string());
  ScopedFileResponder files([&](const FileRequest& request) {
    EXPECT_EQ(request.filters_, QStringLiteral("Settings files (*.vlxs)"));
    return file;
  });
  PrgView* from = Open(12);
  ASSERT_NE(from, nullptr);
  ASSERT_TRUE(ReceiveSettings(*from));
  const std::size_t sp = ParamOf(L"TEMP_SP");
  const std::size_t addr = ParamOf(L"ADDR");
  Type(*Edit(*from, sp), QStringLiteral("6.5"));
  from->Button(FormButton::SaveSettings)->click();
  PrgView* own = Open(7);
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(ReceiveSettings(*own));

  own->Button(FormButton::LoadSettings)->click();
  ASSERT_TRUE(Drain());

  EXPECT_EQ(Edit(*own, sp)->text(), QStringLiteral("6.5"));
  EXPECT_EQ(Edit(*own, addr)->text(), QStringLiteral("7"));
  EXPECT_TRUE(own->Highlighted()[sp]);
  EXPECT_FALSE(own->Highlighted()[addr]);
  EXPECT_EQ(writes_.load(), 0);
}

struct BadFileCase {
  const char* name;
  const char* says;
};

class BadFiles : public PrgViewTest, public ::testing::WithParamInterface<BadFileCase> {};

// A damaged file or one of another model is refused with a message; the form keeps its texts.
TEST_P(BadFiles, AreRefusedAndTheFormStaysAsItWas) {
  const BadFileCase c = GetParam();
  AddInstrument(7, L"K631B5");
  TempDir dir;
  const std::filesystem::path path = dir / "bad.vlxs";
  if (std::string_view(c.name) == "damaged") {
    dir.Write("bad.vlxs", "<?xml version=\"1.0\"?><boost_serialization>broken");
  } else {
    Node other(L"K632B1");
    InstrParValues values;
    for (std::size_t pos : other.SettingPositions()) values.push_back(other.Params()[pos]->DefaultValue());
    SaveSettings(other, 3, values, SettingsUi{[&](const std::wstring&, bool) { return path.wstring(); }, {}});
  }
  ScopedFileResponder files([&](const FileRequest&) { return QString::fromStdString(path.string()); });
  std::vector<QString> messages;
  ScopedModalResponder answer([&](QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) messages.push_back(box->text());
    return static_cast<int>(QMessageBox::Ok);
  });
  ErrorLog().SetTap([](std::string_view) {});
  PrgView* view = Open(7);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ReceiveSettings(*view));
  const std::size_t sp = ParamOf(L"TEMP_SP");
  Type(*Edit(*view, sp), QStringLiteral("1.5"));

  view->Button(FormButton::LoadSettings)->click();
  ErrorLog().SetTap({});

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.says))) << messages[0].toStdString();
  EXPECT_EQ(Edit(*view, sp)->text(), QStringLiteral("1.5"));
}

INSTANTIATE_TEST_SUITE_P(PrgView, BadFiles,
                         ::testing::Values(BadFileCase{"damaged", "could not be read or written"},
                                           BadFileCase{"other model", "for model K632B1; this instrument is model K631B5"}));

// A supervisor login changes what may be edited in the same window; the typed text stays.
TEST_F(PrgViewTest, SupervisorLoginMakesTheFormEditableInPlace) {
  AddInstrument(7, L"K631B5");
  ASSERT_TRUE(doc_->ChangePassword(Role::Supervisor, L"", L"pw", L"pw"));
  PrgView* view = Open(7);
  ASSERT_NE(view, nullptr);
  const std::size_t sp = ParamOf(L"TEMP_SP");
  ASSERT_NE(Edit(*view, sp), nullptr);
  ASSERT_TRUE(Edit(*view, sp)->isReadOnly());  // not a free field, no supervisor yet
  Edit(*view, sp)->setText(QStringLiteral("4.5"));
  const QPointer<PrgView> same(view);

  ASSERT_TRUE(doc_->LogIn(Role::Supervisor, L"pw"));
  RunUntil([] { return false; }, 100ms);

  ASSERT_TRUE(same);
  EXPECT_FALSE(Edit(*view, sp)->isReadOnly());
  EXPECT_EQ(Edit(*view, sp)->text(), QStringLiteral("4.5"));

  doc_->LogOut(Role::Supervisor);
  RunUntil([] { return false; }, 100ms);

  ASSERT_TRUE(same);
  EXPECT_TRUE(Edit(*view, sp)->isReadOnly());
}

struct InPlaceCase {
  const char* what;
  DocSignal signal;
};

class RebuildInPlace : public PrgViewTest, public ::testing::WithParamInterface<InPlaceCase> {};

// A login, a language change or an edit lays the form out again in the same window: the
// frame keeps its size and place, the typed (unsent) set point stays, the title is renewed.
TEST_P(RebuildInPlace, KeepsTheWindowAndTheTypedValues) {
  AddInstrument(7, L"K631B5");
  PrgView* view = Open(7);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ReceiveSettings(*view));
  MdiChildFrame* frame = FrameOf(view);
  ASSERT_NE(frame, nullptr);
  frame->setGeometry(30, 40, 640, 420);
  const QRect placed = frame->geometry();
  const std::size_t sp = ParamOf(L"TEMP_SP");
  QLineEdit* before = Edit(*view, sp);
  Type(*before, QStringLiteral("12.5"));
  const QPointer<PrgView> same(view);
  const QPointer<QLineEdit> oldField(before);

  doc_->Emit(0, GetParam().signal);
  RunUntil([] { return false; }, 100ms);

  ASSERT_TRUE(same) << "the window was closed";
  EXPECT_EQ(frame_.Children().size(), 1u);
  ASSERT_NE(Edit(*view, sp), nullptr);
  EXPECT_NE(Edit(*view, sp), oldField.data()) << "the form was not laid out again";
  EXPECT_EQ(Edit(*view, sp)->text(), QStringLiteral("12.5"));
  EXPECT_TRUE(view->ValidSettings());
  EXPECT_EQ(frame->geometry(), placed);
  EXPECT_TRUE(frame->windowTitle().contains(QString::fromStdWString(Translate(CTW_Program_Title))))
      << frame->windowTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(PrgView, RebuildInPlace,
                         ::testing::Values(InPlaceCase{"language", DocSignal::Language},
                                           InPlaceCase{"user login", DocSignal::UserLogin},
                                           InPlaceCase{"supervisor login", DocSignal::SupervisorLogin},
                                           InPlaceCase{"edited", DocSignal::Edited},
                                           InPlaceCase{"rows per column", DocSignal::RowsPerColumn}));

}  // namespace
}  // namespace Velmara::Test
