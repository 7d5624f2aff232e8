#pragma once
// The one window: every control under its own name, the start-up sequence and the
// button handlers. The behaviour lives in selection/ and the core; this class wires it.
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/layout_scale.h"
#include "app/number_box.h"
#include "app/pane_debug_log.h"
#include "diagnostics/diagnostics.h"
#include "generation/season_settings.h"

class QFileDialog;

namespace quorvane {

class Anchors;
class Form1;
struct Message;

// Whatever way a handler or the start-up sequence ends, what it wrote reaches the pane
// and standard output.
class ActionEnd {
 public:
  explicit ActionEnd(Form1& form) : form_(form) {}
  ~ActionEnd();
  ActionEnd(const ActionEnd&) = delete;
  ActionEnd& operator=(const ActionEnd&) = delete;

 private:
  Form1& form_;
};

class Form1 : public QWidget {
  Q_OBJECT

 public:
  // The console trace goes to standard output, the layout follows the default font.
  Form1();
  explicit Form1(std::ostream& console);
  Form1(std::ostream& console, LayoutScale scale);
  ~Form1() override;

  void InitializeComponent();
  void ordreLokke();
  void initValues();
  std::optional<std::string> readRegistry();
  std::optional<std::vector<std::string>> getTracks();
  // The ticked car files as paths, and the race order; both also write to the debug log.
  std::vector<std::string> getChecked();
  std::vector<std::string> getCheckedTracks2();

  PaneDebugLog& debugLog() { return *log_; }
  ConsoleTrace& consoleTrace() { return trace_; }
  Diagnostics diagnostics() { return {*log_, trace_}; }
  // Hands the buffered debug log and console trace out; every handler ends with it.
  void endAction();
  LayoutScale layoutScale() const { return scale_; }
  // The season settings as the controls hold them now.
  SeasonSettings seasonSettings();
  // Tests answer the message boxes and the file dialog through this.
  void setDialogs(std::unique_ptr<Dialogs> dialogs);

  // The last result of readRegistry; kept for callers that want it, never read back here.
  std::optional<std::string> installDir;

  QLabel* label1 = nullptr;
  QLineEdit* textBox1 = nullptr;
  QLabel* label2 = nullptr;
  QLineEdit* textBox2 = nullptr;
  QLabel* label35 = nullptr;
  QLineEdit* textBox3 = nullptr;
  QPushButton* button6 = nullptr;
  QPushButton* button1 = nullptr;
  QFrame* panel1 = nullptr;
  QFrame* panel2 = nullptr;
  QGroupBox* groupBox13 = nullptr;
  QPlainTextEdit* richTextBox1 = nullptr;

  QGroupBox* groupBox11 = nullptr;
  QTreeWidget* treeView1 = nullptr;
  QGroupBox* groupBox1 = nullptr;
  QGroupBox* groupBox2 = nullptr;
  QListWidget* nonaddedTracks = nullptr;
  QPushButton* button4 = nullptr;
  QPushButton* button5 = nullptr;
  QGroupBox* groupBox3 = nullptr;
  QListWidget* addedTracks = nullptr;
  QPushButton* button2 = nullptr;
  QPushButton* button3 = nullptr;

  QGroupBox* groupBox5 = nullptr;
  QLabel *label5 = nullptr, *label6 = nullptr, *label7 = nullptr;
  QComboBox* prac1day = nullptr;
  NumberBox *prac1hour = nullptr, *prac1minute = nullptr, *prac1duration = nullptr;

  QGroupBox* groupBox6 = nullptr;
  QLabel *label8 = nullptr, *label9 = nullptr, *label10 = nullptr;
  QComboBox* prac2day = nullptr;
  NumberBox *prac2hour = nullptr, *prac2minute = nullptr, *prac2duration = nullptr;

  QGroupBox* groupBox7 = nullptr;
  QLabel *label11 = nullptr, *label13 = nullptr, *label15 = nullptr, *label33 = nullptr;
  QComboBox* qual1day = nullptr;
  NumberBox *qual1hour = nullptr, *qual1minute = nullptr, *qual1duration = nullptr, *qual1laps = nullptr;

  QGroupBox* groupBox8 = nullptr;
  QLabel *label12 = nullptr, *label14 = nullptr, *label16 = nullptr, *label34 = nullptr;
  QComboBox* qual2day = nullptr;
  NumberBox *qual2hour = nullptr, *qual2minute = nullptr, *qual2duration = nullptr, *qual2laps = nullptr;

  QGroupBox* groupBox9 = nullptr;
  QLabel *label17 = nullptr, *label19 = nullptr, *label21 = nullptr;
  QComboBox* warmupday = nullptr;
  NumberBox *warmuphour = nullptr, *warmupminute = nullptr, *warmupduration = nullptr;

  QGroupBox* groupBox10 = nullptr;
  QLabel *label18 = nullptr, *label20 = nullptr, *label22 = nullptr, *label23 = nullptr, *label24 = nullptr;
  QComboBox* raceday = nullptr;
  NumberBox *racehour = nullptr, *raceminute = nullptr, *raceduration = nullptr, *racetimescaled = nullptr,
            *racelaps = nullptr;

  QGroupBox* groupBox12 = nullptr;
  QLabel *label25 = nullptr, *label26 = nullptr, *label27 = nullptr, *label28 = nullptr, *label29 = nullptr,
         *label30 = nullptr, *label31 = nullptr, *label32 = nullptr;
  NumberBox *firstPlacePoints = nullptr, *secondPlacePoints = nullptr, *thirdPlacePoints = nullptr,
            *fourthPlacePoints = nullptr, *fifthPlacePoints = nullptr, *sixthPlacePoints = nullptr,
            *seventhPlacePoints = nullptr, *eighthPlacePoints = nullptr;

  QGroupBox* groupBox4 = nullptr;
  QLabel *label3 = nullptr, *label4 = nullptr;
  NumberBox *racePitSpeed = nullptr, *pracPitSpeed = nullptr;

  QLabel *label36 = nullptr, *label37 = nullptr;
  QFileDialog* openFileDialog1 = nullptr;  // made when first needed, then reused

 public slots:
  void button1_Click_1();
  void button2_Click();
  void button3_Click();
  void button4_Click();
  void button5_Click();
  void button6_Click();

 private:
  QRect at(int x, int y, int width, int height) const { return scale_.rect(x, y, width, height); }
  QLabel* label(QWidget* parent, const char* name, const char* text, int x, int y);
  QGroupBox* group(QWidget* parent, const char* name, const char* title, QRect place);
  QPushButton* button(QWidget* parent, const char* name, const char* text, QRect place);
  QLineEdit* textBox(const char* name, QRect place);
  QComboBox* dayBox(QWidget* parent, const char* name, int x, int y);
  NumberBox* numberBox(QWidget* parent, const char* name, int maximum, int x, int y, int width);
  // The day, hour, minute and duration boxes of one session, at column x and first row y.
  void sessionBoxes(QGroupBox* group, const std::string& prefix, int x, int y, QComboBox*& day,
                    NumberBox*& hour, NumberBox*& minute, NumberBox*& duration);
  void buildSelection();
  void buildSettings();
  void anchorControls();
  void warn(const Message& message);

  ConsoleTrace trace_;
  LayoutScale scale_;
  std::unique_ptr<PaneDebugLog> log_;
  Anchors* anchors_ = nullptr;
  std::unique_ptr<Dialogs> dialogs_;
};

}  // namespace quorvane
