// Builds the window's controls. Positions and sizes are those of the 6 x 13 character
// cell and go through the layout scale; labels size themselves to their text.
#include <QFont>

#include "app/anchors.h"
#include "app/form1.h"
#include "app/single_line.h"
#include "selection/car_tree.h"

namespace quorvane {

namespace {
// Upper bounds for the number boxes. NumberBox starts its range at 0, so hours run from 0 to 23
// and minutes from 0 to 59.
constexpr int kHourMax = 23, kMinuteMax = 59, kLongMax = 999, kPointsMax = 99;
constexpr int kRacePitMax = 200, kPracticePitMax = 100;
// Widths before scaling. Two time boxes of 46 with a gap of 1 between them make 93, the width of
// the day box above them.
constexpr int kTimeWidth = 46, kNumberWidth = 65;

// Arial where it is installed, else its metric twin, else the default sans face.
QFont arialBold(double points) {
  QFont font;
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
  font.setStyleHint(QFont::SansSerif);
  // The floating-point setter is needed for sizes such as 8.25.
  font.setPointSizeF(points);
  font.setBold(true);
  return font;
}

QListWidget* trackList(QWidget* parent, const char* name, QRect place) {
  auto* box = new QListWidget(parent);
  box->setObjectName(name);
  box->setGeometry(place);
  box->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows must stay where the Up and Down buttons put them, since the order of the added tracks is
  // the race order.
  box->setSortingEnabled(false);
  return box;
}
}  // namespace

// Takes unscaled coordinates and scales them itself, unlike group(), button() and textBox(), which
// use their rectangle as given and so need one that has been through at().
QLabel* Form1::label(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setObjectName(name);
  l->move(scale_.point(x, y));
  l->adjustSize();
  return l;
}

QGroupBox* Form1::group(QWidget* parent, const char* name, const char* title, QRect place) {
  auto* g = new QGroupBox(QString::fromUtf8(title), parent);
  g->setObjectName(name);
  g->setGeometry(place);
  return g;
}

QPushButton* Form1::button(QWidget* parent, const char* name, const char* text, QRect place) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(name);
  b->setGeometry(place);
  return b;
}

QLineEdit* Form1::textBox(const char* name, QRect place) {
  auto* box = new QLineEdit(this);
  box->setObjectName(name);
  box->setGeometry(place);
  // The box is the validator's parent, so Qt deletes the two together.
  box->setValidator(new SingleLineValidator(box));
  return box;
}

QComboBox* Form1::dayBox(QWidget* parent, const char* name, int x, int y) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setGeometry(at(x, y, 93, 21));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);  // typed text is the value, not a new item
  box->setCompleter(nullptr);                 // and is kept as typed, not completed to a day
  box->addItems({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"});
  box->setValidator(new SingleLineValidator(box));
  // Adding items to an empty combo box selects the first one, so the selection is cleared again.
  // The box then stays blank until initValues() chooses a day.
  box->setCurrentIndex(-1);
  box->setEditText(QString());
  return box;
}

NumberBox* Form1::numberBox(QWidget* parent, const char* name, int maximum, int x, int y, int width) {
  auto* box = new NumberBox(maximum, parent);
  box->setObjectName(name);
  box->setGeometry(at(x, y, width, 20));
  return box;
}

// Object names are the prefix plus a fixed ending, so "prac1" gives "prac1day" and "prac1hour".
// The new boxes are handed back through the pointer references, which sets the caller's members
// directly. With x 128 and y 12, the day box is at (128, 12), hour at (128, 34), minute at (175,
// 34) and duration at (128, 55), all before scaling.
void Form1::sessionBoxes(QGroupBox* g, const std::string& prefix, int x, int y, QComboBox*& day,
                         NumberBox*& hour, NumberBox*& minute, NumberBox*& duration) {
  day = dayBox(g, (prefix + "day").c_str(), x, y);
  hour = numberBox(g, (prefix + "hour").c_str(), kHourMax, x, y + 22, kTimeWidth);
  minute = numberBox(g, (prefix + "minute").c_str(), kMinuteMax, x + 47, y + 22, kTimeWidth);
  duration = numberBox(g, (prefix + "duration").c_str(), kLongMax, x, y + 43, kNumberWidth);
}

// The order of steps matters. A panel must exist before its contents are built, the buttons before
// they are connected, and all geometry must be final before anchorControls() measures it.
void Form1::InitializeComponent() {
  setObjectName("Form1");
  setWindowTitle("Quorvane");
  // The anchors measure their gaps against this size, so it is set before they are created.
  resize(scale_.size(1000, 497));
  // The smallest outer size, 1008 x 524, is the initial one: a client area of 1000 x 497
  // inside the 8 x 27 pixel frame the layout was drawn for.
  setMinimumSize(scale_.size(1000, 497));

  label1 = label(this, "label1", "Season name", 37, 17);
  textBox1 = textBox("textBox1", at(110, 14, 189, 20));
  label2 = label(this, "label2", "Season code", 37, 43);
  textBox2 = textBox("textBox2", at(110, 40, 189, 20));
  label35 = label(this, "label35", "Image file", 37, 70);
  textBox3 = textBox("textBox3", at(110, 66, 262, 20));
  button6 = button(this, "button6", "Choose file..", at(378, 66, 87, 22));
  button1 = button(this, "button1", "Generate GDB", at(378, 17, 87, 46));

  panel1 = new QFrame(this);
  panel1->setObjectName("panel1");
  panel1->setGeometry(at(12, 92, 474, 403));
  buildSelection();

  panel2 = new QFrame(this);
  panel2->setObjectName("panel2");
  // The panel reaches down to 14 + 629 = 643, past the initial client height of 497. It is not
  // anchored at the bottom, so it keeps that height and more of it shows as the window grows.
  panel2->setGeometry(at(492, 14, 496, 629));
  buildSettings();

  // Created after panel2, so it lies in front of the panel's empty lower part.
  groupBox13 = group(this, "groupBox13", "Debug info", at(492, 502, 483, 133));
  richTextBox1 = new QPlainTextEdit(groupBox13);
  richTextBox1->setObjectName("richTextBox1");
  richTextBox1->setGeometry(at(6, 16, 471, 98));
  // Needs the pane it writes to, and must exist before the first ActionEnd goes out of scope,
  // because endAction() dereferences log_.
  log_ = std::make_unique<PaneDebugLog>(*richTextBox1);

  connect(button1, &QPushButton::clicked, this, &Form1::button1_Click_1);
  connect(button2, &QPushButton::clicked, this, &Form1::button2_Click);
  connect(button3, &QPushButton::clicked, this, &Form1::button3_Click);
  connect(button4, &QPushButton::clicked, this, &Form1::button4_Click);
  connect(button5, &QPushButton::clicked, this, &Form1::button5_Click);
  connect(button6, &QPushButton::clicked, this, &Form1::button6_Click);

  anchorControls();
}

void Form1::buildSelection() {
  groupBox11 = group(panel1, "groupBox11", "Car list", at(3, 4, 463, 195));
  treeView1 = new QTreeWidget(groupBox11);
  treeView1->setObjectName("treeView1");
  treeView1->setGeometry(at(14, 20, 432, 169));
  selection::initCarTree(*treeView1);

  // Starts 12 below groupBox11, which ends at 4 + 195 = 199. When the panel grows, that group
  // stretches and this one moves down by the same amount, so the gap stays.
  groupBox1 = group(panel1, "groupBox1", "Track list", at(3, 211, 463, 184));
  groupBox2 = group(groupBox1, "groupBox2", "Tracks not added", at(14, 19, 139, 159));
  nonaddedTracks = trackList(groupBox2, "nonaddedTracks", at(5, 15, 128, 134));
  button4 = button(groupBox1, "button4", "<-", at(159, 86, 35, 31));
  button5 = button(groupBox1, "button5", "->", at(215, 86, 35, 31));
  groupBox3 = group(groupBox1, "groupBox3", "Added tracks", at(256, 19, 139, 159));
  addedTracks = trackList(groupBox3, "addedTracks", at(7, 15, 128, 134));
  button2 = button(groupBox1, "button2", "Up", at(401, 66, 49, 31));
  button3 = button(groupBox1, "button3", "Down", at(401, 104, 49, 31));
}

// Groups stand in two columns, at x 2 and x 244. Within a session group the boxes are created from
// top to bottom, which also sets the Tab order, since Qt follows the order of creation by default.
void Form1::buildSettings() {
  groupBox5 = group(panel2, "groupBox5", "Practice 1", at(2, 3, 233, 86));
  label5 = label(groupBox5, "label5", "Practice 1 day ", 12, 16);
  label6 = label(groupBox5, "label6", "Practice 1 start time", 12, 38);
  label7 = label(groupBox5, "label7", "Practice 1 duration", 12, 59);
  sessionBoxes(groupBox5, "prac1", 128, 12, prac1day, prac1hour, prac1minute, prac1duration);

  groupBox6 = group(panel2, "groupBox6", "Practice 2", at(244, 3, 239, 86));
  label8 = label(groupBox6, "label8", "Practice 2 day ", 12, 16);
  label9 = label(groupBox6, "label9", "Practice 2 start time", 12, 38);
  label10 = label(groupBox6, "label10", "Practice 2 duration", 12, 59);
  sessionBoxes(groupBox6, "prac2", 140, 11, prac2day, prac2hour, prac2minute, prac2duration);

  groupBox7 = group(panel2, "groupBox7", "Qualify 1", at(2, 95, 234, 106));
  label11 = label(groupBox7, "label11", "Qualify 1 day ", 12, 16);
  label13 = label(groupBox7, "label13", "Qualify 1 start time", 12, 38);
  label15 = label(groupBox7, "label15", "Qualify 1 duration", 12, 59);
  sessionBoxes(groupBox7, "qual1", 129, 12, qual1day, qual1hour, qual1minute, qual1duration);
  label33 = label(groupBox7, "label33", "Qualify 1 laps", 12, 81);
  qual1laps = numberBox(groupBox7, "qual1laps", kLongMax, 129, 77, kNumberWidth);

  groupBox8 = group(panel2, "groupBox8", "Qualify 2", at(244, 95, 239, 106));
  label12 = label(groupBox8, "label12", "Qualify 2 day ", 12, 16);
  label14 = label(groupBox8, "label14", "Qualify 2 start time", 12, 38);
  label16 = label(groupBox8, "label16", "Qualify 2 duration", 12, 59);
  sessionBoxes(groupBox8, "qual2", 140, 12, qual2day, qual2hour, qual2minute, qual2duration);
  label34 = label(groupBox8, "label34", "Qualify 2 laps", 12, 81);
  qual2laps = numberBox(groupBox8, "qual2laps", kLongMax, 140, 77, kNumberWidth);

  groupBox9 = group(panel2, "groupBox9", "Warmup", at(2, 207, 234, 86));
  label17 = label(groupBox9, "label17", "Warmup day ", 12, 16);
  label19 = label(groupBox9, "label19", "Warmup start time", 12, 38);
  label21 = label(groupBox9, "label21", "Warmup duration", 12, 59);
  sessionBoxes(groupBox9, "warmup", 129, 13, warmupday, warmuphour, warmupminute, warmupduration);

  groupBox10 = group(panel2, "groupBox10", "Race", at(244, 207, 239, 124));
  label18 = label(groupBox10, "label18", "Race day ", 12, 16);
  label20 = label(groupBox10, "label20", "Race start time", 12, 38);
  label22 = label(groupBox10, "label22", "Race duration", 12, 59);
  sessionBoxes(groupBox10, "race", 140, 13, raceday, racehour, raceminute, raceduration);
  label23 = label(groupBox10, "label23", "Race timescaled", 12, 80);
  // The duration box above ends at 13 + 43 + 20 = 76, so this row starts at 77 and the laps row,
  // 21 further down, at 98.
  racetimescaled = numberBox(groupBox10, "racetimescaled", kLongMax, 140, 77, kNumberWidth);
  label24 = label(groupBox10, "label24", "Race laps", 12, 101);
  racelaps = numberBox(groupBox10, "racelaps", kLongMax, 140, 98, kNumberWidth);

  groupBox12 = group(panel2, "groupBox12", "Season scoring info", at(2, 299, 234, 183));
  // The reference members are bound to the window's own pointers, so assigning through a Place
  // sets label25, firstPlacePoints and so on. A const Place still allows this, because const does
  // not reach through a reference.
  struct Place {
    QLabel*& label;
    const char* labelName;
    const char* text;
    NumberBox*& box;
    const char* boxName;
  };
  const Place places[] = {
      {label25, "label25", "First place", firstPlacePoints, "firstPlacePoints"},
      {label26, "label26", "Second place", secondPlacePoints, "secondPlacePoints"},
      {label27, "label27", "Third place", thirdPlacePoints, "thirdPlacePoints"},
      {label28, "label28", "Fourth place", fourthPlacePoints, "fourthPlacePoints"},
      {label29, "label29", "Fifth place", fifthPlacePoints, "fifthPlacePoints"},
      {label30, "label30", "Sixth place", sixthPlacePoints, "sixthPlacePoints"},
      {label31, "label31", "Seventh place", seventhPlacePoints, "seventhPlacePoints"},
      {label32, "label32", "Eighth place", eighthPlacePoints, "eighthPlacePoints"},
  };
  // The bound has to match the number of rows in places. Rows are 21 apart for boxes 20 high, so
  // the last box runs from 9 + 21 * 7 = 156 to 176, inside the group's height of 183.
  for (int i = 0; i < 8; ++i) {
    const Place& p = places[i];
    p.label = label(groupBox12, p.labelName, p.text, 11, 14 + 21 * i);
    p.box = numberBox(groupBox12, p.boxName, kPointsMax, 129, 9 + 21 * i, kNumberWidth);
  }

  groupBox4 = group(panel2, "groupBox4", "Pit speed", at(244, 334, 239, 65));
  label3 = label(groupBox4, "label3", "Maximum pit speed race", 12, 16);
  racePitSpeed = numberBox(groupBox4, "racePitSpeed", kRacePitMax, 168, 14, kNumberWidth);
  label4 = label(groupBox4, "label4", "Maximum pit speed practice", 12, 36);
  pracPitSpeed = numberBox(groupBox4, "pracPitSpeed", kPracticePitMax, 168, 34, kNumberWidth);

  label36 = label(panel2, "label36", "Quorvane public beta 1", 250, 421);
  label36->setFont(arialBold(12));
  // label() fitted the size to the default font, so it has to be fitted again after the font
  // changes.
  label36->adjustSize();
  label37 = label(panel2, "label37", "Free software for GTR season builders", 313, 441);
  label37->setFont(arialBold(8.25));
  label37->adjustSize();
}

void Form1::anchorControls() {
  // Made a child of the window by its constructor, so it is deleted with the window and needs no
  // delete here.
  anchors_ = new Anchors(*this);
  // Containers before what they contain, so one pass in this order settles the layout.
  anchors_->anchor(*panel1, Edge::Top | Edge::Bottom | Edge::Left);
  // The panel ends at 492 + 496 = 988, which leaves a right gap of 12. At scale 1 and a client
  // width of 1200 it becomes 1200 - 12 - 492 = 696 wide. The groups inside have no anchors and
  // stay where they are.
  anchors_->anchor(*panel2, Edge::Top | Edge::Left | Edge::Right);
  anchors_->anchor(*groupBox13, Edge::Top | Edge::Left | Edge::Right);
  anchors_->anchor(*groupBox11, Edge::Top | Edge::Bottom | Edge::Left);
  // Without Top the group moves and keeps its height. Its bottom gap is 403 - 395 = 8, so in a
  // panel 503 high its y becomes 503 - 8 - 184 = 311.
  anchors_->anchor(*groupBox1, Edge::Bottom | Edge::Left);
  // Follows groupBox11 on all four sides; that group is not anchored at the right, so in practice
  // the tree gains height and keeps its width.
  anchors_->anchor(*treeView1, Edge::Top | Edge::Bottom | Edge::Left | Edge::Right);
  anchors_->anchor(*richTextBox1, Edge::Top | Edge::Left | Edge::Right);
}

}  // namespace quorvane
