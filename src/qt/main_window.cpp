#include "qt/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <iostream>

#include "form/accessibility.h"
#include "form/season_menu.h"
#include "form/tab_order.h"
#include "qt/anchors.h"
#include "qt/day_box.h"
#include "qt/group_box_style.h"
#include "qt/layout_scale.h"
#include "qt/qt_seams.h"
#include "qt/single_line.h"
#include "qt/utf8_text.h"

namespace quorvane::qt {

namespace {
using form::ControlId;
using form::Kind;

// The table's face where it is installed, else Arial's metric twins, else the default sans.
QFont fontOf(const form::FontFace& face) {
  QFont font;
  font.setFamilies({qs(face.family), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(face.points);
  font.setBold(face.bold);
  return font;
}

std::string utf8(const QString& s) { return s.toStdString(); }

QListWidget* newTrackList(QWidget* parent) {
  auto* box = new QListWidget(parent);
  box->setSelectionMode(QAbstractItemView::SingleSelection);
  box->setSortingEnabled(false);
  // Every entry is one line of the same font: the view need not lay out each of a
  // thousand tracks to place them.
  box->setUniformItemSizes(true);
  return box;
}

int selectedRow(const QListWidget& box) {
  const QList<QListWidgetItem*> selected = box.selectedItems();
  return selected.isEmpty() ? -1 : box.row(selected.front());
}
}  // namespace

MainWindow::MainWindow(std::ostream& console) : MainWindow(console, scaleForFont(QApplication::font())) {}

MainWindow::MainWindow(std::ostream& console, form::Scale scale, form::StartUpScans* ahead) : scale_(scale) {
  setObjectName("mainWindow");
  setWindowTitle(qs(form::kWindowTitle));
  buildControls();
  messageBoxes_ = std::make_unique<QtMessageBoxes>(*this);
  fileDialog_ = std::make_unique<QtFileDialog>(*this);
  form::FormView& view = *this;
  form::FormSeams seams{messageBoxes_.get(), fileDialog_.get(), debugLogPane};
  seams.installationReport = &std::cerr;  // as main reports it at launch
  form_ = std::make_unique<form::MainForm>(view, seams, console);
  carTreeModel_->show(form_->carTree(), form_->shownTree());
  connectControls();
  buildMenu();
  buildToolBar();
  buildStatusLine();
  form_->startUp(ahead);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
  formArea = new QWidget(this);
  formArea->setObjectName("formArea");
  setCentralWidget(formArea);
  const QSize client = toQSize(scale_.size(form::kClientSize));
  formArea->resize(client);
  resize(client);
  // The smallest outer size, 1008 x 524, is the initial one: a client area of 1000 x 497
  // inside the 8 x 27 pixel frame the layout was drawn for.
  setMinimumSize(toQSize(scale_.size(form::kMinimumClientSize)));
  widgets_.assign(form::controls().size() + 1, nullptr);
  widgets_[static_cast<std::size_t>(ControlId::formArea)] = formArea;

  anchors_ = new Anchors(*formArea);
  for (const form::Control& c : form::controls()) {
    QWidget* w = create(c, widget(c.parent));
    w->setObjectName(qs(c.name));
    const form::AccessibleText spoken = form::accessibleText(c);
    if (!spoken.name.empty()) w->setAccessibleName(qs(spoken.name));
    if (!spoken.description.empty()) w->setAccessibleDescription(qs(spoken.description));
    widgets_[static_cast<std::size_t>(c.id)] = w;
    if (c.kind == Kind::label) {
      w->move(toQRect(scale_.rect(c.place)).topLeft());
      w->adjustSize();
    } else {
      w->setGeometry(toQRect(scale_.rect(c.place)));
    }
    if (c.anchors != form::anchorTopLeft) {
      const QSize container =
          c.parent == ControlId::formArea ? client : toQRect(scale_.rect(form::control(c.parent).place)).size();
      anchors_->anchor(*w, c.anchors, w->geometry(), container);
    }
  }

  auto line = [this](ControlId id) { return qobject_cast<QLineEdit*>(widget(id)); };
  auto button = [this](ControlId id) { return qobject_cast<QPushButton*>(widget(id)); };
  auto list = [this](ControlId id) { return qobject_cast<QListWidget*>(widget(id)); };
  seasonNameBox = line(ControlId::seasonNameBox);
  seasonCodeBox = line(ControlId::seasonCodeBox);
  iconPathBox = line(ControlId::iconPathBox);
  chooseIconButton = button(ControlId::chooseIconButton);
  generateButton = button(ControlId::generateButton);
  carTree = static_cast<CarTreeView*>(widget(ControlId::carTree));
  carTreeModel_ = qobject_cast<CarTreeModel*>(carTree->model());
  installationNotice = qobject_cast<QPlainTextEdit*>(widget(ControlId::installationNotice));
  notAddedTracksList = list(ControlId::notAddedTracksList);
  addedTracksList = list(ControlId::addedTracksList);
  removeTrackButton = button(ControlId::removeTrackButton);
  addTrackButton = button(ControlId::addTrackButton);
  moveTrackUpButton = button(ControlId::moveTrackUpButton);
  moveTrackDownButton = button(ControlId::moveTrackDownButton);
  debugLogPane = qobject_cast<LogView*>(widget(ControlId::debugLogPane));

  const std::vector<ControlId> order = form::tabOrder();
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(widget(order[i - 1]), widget(order[i]));
}

QWidget* MainWindow::create(const form::Control& c, QWidget* parent) {
  switch (c.kind) {
    case Kind::label: {
      auto* l = new QLabel(qs(c.text), parent);
      if (const std::optional<form::FontFace> face = form::faceOf(c.font)) l->setFont(fontOf(*face));
      return l;
    }
    case Kind::textBox: {
      auto* box = new QLineEdit(parent);
      box->setValidator(new SingleLineValidator(box));
      return box;
    }
    case Kind::button:
      return new QPushButton(qs(c.text), parent);
    case Kind::panel:
      return new QFrame(parent);
    case Kind::groupBox: {
      // Framed round its controls at their places, the title on the frame's top line.
      auto* group = new QGroupBox(qs(c.text), parent);
      group->setStyle(groupBoxStyle());
      return group;
    }
    case Kind::carTree: {
      // No header, whole-row selection, labels not editable, nothing expanded.
      auto* tree = new CarTreeView(parent);
      tree->setModel(new CarTreeModel(tree));
      tree->header()->hide();
      tree->setSelectionBehavior(QAbstractItemView::SelectRows);
      tree->setAllColumnsShowFocus(true);
      tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
      tree->setUniformRowHeights(true);  // every row is one line: the view need not measure each
      return tree;
    }
    case Kind::trackList:
      return newTrackList(parent);
    case Kind::dayBox:
      return new DayBox(parent);
    case Kind::numberBox:
      return new NumberBox(c.minimum, c.maximum, parent);
    case Kind::debugLogPane:
      // Tab moves on to the next control, as in every other box: a log has no use for tabs.
      return new LogView(parent);
    case Kind::notice: {
      // Read-only text that scrolls: the places looked at can be more than its place holds,
      // and a user may want to copy one.
      auto* notice = new QPlainTextEdit(parent);
      notice->setReadOnly(true);
      notice->setFrameShape(QFrame::NoFrame);
      notice->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      notice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      notice->hide();
      return notice;
    }
  }
  return new QWidget(parent);
}

void MainWindow::connectControls() {
  for (const form::Control& c : form::controls())
    if (c.kind == Kind::button)
      connect(qobject_cast<QPushButton*>(widget(c.id)), &QPushButton::clicked, this,
              [this, id = c.id] { form_->onButtonClicked(id); });
  connect(carTreeModel_, &CarTreeModel::tickChanged, this,
          [this](form::NodeId node, bool ticked) { form_->onCarTicked(node, ticked); });
  for (form::TrackList list : {form::TrackList::notAdded, form::TrackList::added}) {
    connect(&listOf(list), &QListWidget::itemSelectionChanged, this, [this, list] {
      if (!updatingLists_) form_->onTrackSelected(list, selectedRow(listOf(list)));
    });
  }
}

void MainWindow::setMessageBoxes(std::unique_ptr<form::MessageBoxes> boxes) {
  messageBoxes_ = std::move(boxes);
  form_->setMessageBoxes(*messageBoxes_);
}

void MainWindow::setFileDialog(std::unique_ptr<form::FileDialog> dialog) {
  fileDialog_ = std::move(dialog);
  form_->setFileDialog(*fileDialog_);
}

QListWidget& MainWindow::listOf(form::TrackList list) const {
  return list == form::TrackList::added ? *addedTracksList : *notAddedTracksList;
}

std::string MainWindow::text(ControlId box) {
  if (auto* day = qobject_cast<QComboBox*>(widget(box))) return utf8(day->currentText());
  if (auto* line = qobject_cast<QLineEdit*>(widget(box))) return utf8(line->text());
  return {};
}

void MainWindow::setText(ControlId box, std::string_view text) {
  if (auto* day = qobject_cast<QComboBox*>(widget(box))) {
    if (const std::optional<std::size_t> index = form::dayIndex(text))
      day->setCurrentIndex(static_cast<int>(*index));
    else
      day->setEditText(qs(text));
  } else if (auto* line = qobject_cast<QLineEdit*>(widget(box))) {
    line->setText(qs(text));
  } else if (box == ControlId::installationNotice) {
    installationNotice->setPlainText(qs(text));
    installationNotice->setVisible(!text.empty());
  }
}

int MainWindow::number(ControlId box) { return numberBox(box)->readValue(); }

void MainWindow::setNumber(ControlId box, int value) { numberBox(box)->setValue(value); }

void MainWindow::showCarTree(const form::CarTree& tree) { carTreeModel_->show(tree, form_->shownTree()); }

// An opened season's cars are shown, not only ticked: every branch down to a ticked car
// is opened.
void MainWindow::showCarTicks(const form::CarTree& tree) {
  carTreeModel_->showTicks();
  std::vector<QModelIndex> branches;
  for (form::NodeId branch : tree.branchesAboveTicked()) branches.push_back(carTreeModel_->indexOf(branch));
  carTree->expandBranches(branches);
}

void MainWindow::setStatus(std::string_view utf8) { statusBar()->showMessage(qs(utf8)); }

// The season, installation and help menus, from the layer's tables. The window grows by
// the menu bar's height, so the form area keeps the size the layout was drawn for.
void MainWindow::buildMenu() {
  addMenu(form::kSeasonMenuTitle, form::seasonMenu());
  // Filled as it opens: installations come and go while the window is open.
  QMenu* installations = menuBar()->addMenu(qs(form::kInstallationMenuTitle));
  installations->setObjectName("installationMenu");
  connect(installations, &QMenu::aboutToShow, this, [this, installations] { fillInstallationMenu(*installations); });
  addMenu(form::kHelpMenuTitle, form::helpMenu());
  const int bar = menuBar()->sizeHint().height();
  resize(width(), height() + bar);
  setMinimumSize(minimumWidth(), minimumHeight() + bar);
}

// Below the form, which keeps its size: the window grows by the line's height.
void MainWindow::buildStatusLine() {
  statusBar()->setObjectName("statusLine");
  statusBar()->setSizeGripEnabled(false);
  const int line = statusBar()->sizeHint().height();
  resize(width(), height() + line);
  setMinimumSize(minimumWidth(), minimumHeight() + line);
}

void MainWindow::addMenu(std::string_view title, std::span<const form::MenuItem> items) {
  QMenu* menu = menuBar()->addMenu(qs(title));
  menu->setObjectName(title == form::kSeasonMenuTitle ? "seasonMenu" : "helpMenu");
  for (const form::MenuItem& item : items) {
    QAction* action = menu->addAction(qs(item.text));
    if (item.shortcut.ctrlKey)
      action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_A + (item.shortcut.ctrlKey - 'A'))));
    connect(action, &QAction::triggered, this, [this, command = item.command] { form_->onMenuCommand(command); });
  }
}

void MainWindow::fillInstallationMenu(QMenu& menu) {
  qDeleteAll(menu.findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
  menu.clear();
  auto* inUse = new QActionGroup(&menu);  // the mark of the one in use, as a radio button's
  const std::vector<form::InstallationEntry> entries = form_->installationEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    QAction* action = menu.addAction(qs(entries[i].text));
    action->setCheckable(entries[i].choosable);
    action->setChecked(entries[i].inUse);
    action->setEnabled(entries[i].choosable);
    inUse->addAction(action);
    connect(action, &QAction::triggered, this, [this, i] { form_->onSwitchInstallation(i); });
  }
  menu.addSeparator();
  for (const form::MenuItem& item : form::installationCommands()) {
    QAction* action = menu.addAction(qs(item.text));
    if (item.command == form::MenuCommand::forgetInstallation) action->setEnabled(form_->canForgetInstallation());
    connect(action, &QAction::triggered, this, [this, command = item.command] { form_->onMenuCommand(command); });
  }
}

// The widget follows the model's selection after every change the layer makes.
void MainWindow::showSelection(form::TrackList list) {
  QListWidget& box = listOf(list);
  const int selected = form_ ? form_->trackLists().selectedRow(list) : -1;
  if (selected < 0)
    box.clearSelection();
  else
    box.setCurrentRow(selected);
}

void MainWindow::refillTracks(form::TrackList list, const std::vector<std::string>& names) {
  QListWidget& box = listOf(list);
  updatingLists_ = true;
  box.clear();
  QStringList items;
  items.reserve(static_cast<qsizetype>(names.size()));
  for (const std::string& name : names) items.append(qs(name));
  box.addItems(items);  // one insertion for the view to take in, not one for each name
  box.update();
  box.show();
  updatingLists_ = false;
}

void MainWindow::appendTrack(form::TrackList list, const std::string& name) {
  updatingLists_ = true;
  listOf(list).addItem(qs(name));
  updatingLists_ = false;
}

void MainWindow::removeTrack(form::TrackList list, std::size_t index) {
  updatingLists_ = true;
  delete listOf(list).takeItem(static_cast<int>(index));
  showSelection(list);  // Qt hands a removed entry's selection to its neighbour; the model does not
  updatingLists_ = false;
}

}  // namespace quorvane::qt
