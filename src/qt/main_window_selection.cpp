// The Qt window's part in finding and ticking whole branches: the tool bar with the find
// box, the menus and keys of the car tree and "Tracks not added", and the rows the layer
// says are shown.
#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

#include "form/tab_order.h"
#include "form/tool_bar.h"
#include "qt/main_window.h"
#include "qt/single_line.h"
#include "qt/utf8_text.h"

namespace quorvane::qt {

namespace {
QKeySequence ctrl(form::Shortcut shortcut) {
  return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_A + (shortcut.ctrlKey - 'A')));
}

// An action on `widget` that its key starts only while the widget has the focus.
QAction* keyOn(QWidget& widget, QKeySequence key) {
  auto* action = new QAction(&widget);
  action->setShortcut(key);
  action->setShortcutContext(Qt::WidgetShortcut);
  widget.addAction(action);
  return action;
}
}  // namespace

// Under the menu bar; the window grows by its height, so the form keeps its size and places.
void MainWindow::buildToolBar() {
  QToolBar* bar = addToolBar(qs(form::kFindLabel.text));
  bar->setObjectName("toolBar");
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->toggleViewAction()->setEnabled(false);  // no menu to hide it: the find box must stay at hand

  auto* label = new QLabel(qs(form::kFindLabel.text), bar);
  label->setObjectName(qs(form::kFindLabel.name));
  findBox = new QLineEdit(bar);
  findBox->setObjectName(qs(form::kFindBox.name));
  findBox->setValidator(new SingleLineValidator(findBox));
  findBox->setFixedWidth(scale_.rect(form::kFindBox.place).width);
  findBox->setClearButtonEnabled(true);
  findBox->setAccessibleName(qs(form::kFindLabel.text));
  findBox->setAccessibleDescription(qs(form::kFindBox.description));
  label->setBuddy(findBox);
  showOnlyTickedButton = new QCheckBox(qs(form::kShowOnlyTicked.text), bar);
  showOnlyTickedButton->setObjectName(qs(form::kShowOnlyTicked.name));
  bar->addWidget(label);
  bar->addWidget(findBox);
  bar->addSeparator();
  bar->addWidget(showOnlyTickedButton);

  connect(findBox, &QLineEdit::textChanged, this,
          [this](const QString& text) { form_->onFindChanged(text.toStdString()); });
  connect(showOnlyTickedButton, &QCheckBox::toggled, this, [this](bool on) { form_->onShowOnlyTicked(on); });
  QAction* find = new QAction(this);
  find->setShortcut(ctrl(form::kFindShortcut));
  find->setShortcutContext(Qt::WindowShortcut);
  addAction(find);
  connect(find, &QAction::triggered, this, [this] {
    findBox->setFocus(Qt::ShortcutFocusReason);
    findBox->selectAll();
  });
  connect(keyOn(*findBox, QKeySequence(Qt::Key_Escape)), &QAction::triggered, findBox, &QLineEdit::clear);

  // Tab comes to the tool bar first, as it is seen first, and goes on into the form.
  QWidget::setTabOrder(findBox, showOnlyTickedButton);
  QWidget::setTabOrder(showOnlyTickedButton, widget(form::tabOrder().front()));
  QWidget::setTabOrder(widget(form::tabOrder().back()), findBox);

  tickedCount = new QLabel(statusBar());
  tickedCount->setObjectName("tickedCount");
  statusBar()->addPermanentWidget(tickedCount);

  const int height = bar->sizeHint().height();
  resize(width(), this->height() + height);
  setMinimumSize(minimumWidth(), minimumHeight() + height);
  connectSelectionMenus();
}

std::optional<form::NodeId> MainWindow::currentCarNode() const {
  return carTreeModel_->nodeOf(carTree->currentIndex());
}

void MainWindow::connectSelectionMenus() {
  carTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(carTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QModelIndex index = carTree->indexAt(at);
    if (!index.isValid()) index = carTree->currentIndex();  // the menu key: the current row's
    const std::optional<form::NodeId> node = carTreeModel_->nodeOf(index);
    if (!node) return;
    showSelectionMenu(*carTree->viewport(), carTree->visualRect(index).center(),
                      form::carTreeMenu(form_->seasonsOf(*node)), *node);
  });
  for (const form::SelectionMenuItem& item : form::carTreeMenu({}))
    connect(keyOn(*carTree, ctrl(item.shortcut)), &QAction::triggered, this, [this, item] {
      if (const std::optional<form::NodeId> node = currentCarNode()) form_->onSelectionCommand(item, *node);
    });
  carTreeModel_->setToolTips([this](form::NodeId node) { return form::seasonsToolTip(form_->seasonsOf(node)); });

  notAddedTracksList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(notAddedTracksList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    showSelectionMenu(*notAddedTracksList->viewport(), at, form::notAddedTracksMenu(), form::CarTree::kRoot);
  });
  for (const form::SelectionMenuItem& item : form::notAddedTracksMenu())
    connect(keyOn(*notAddedTracksList, ctrl(item.shortcut)), &QAction::triggered, this,
            [this, item] { form_->onSelectionCommand(item); });

  // The branches the user opens and closes, which the layer keeps through finding.
  connect(carTree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    if (const auto node = carTreeModel_->nodeOf(index); node && !showingFound_) form_->onBranchOpened(*node, true);
  });
  connect(carTree, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (const auto node = carTreeModel_->nodeOf(index); node && !showingFound_) form_->onBranchOpened(*node, false);
  });
}

void MainWindow::showSelectionMenu(QWidget& on, const QPoint& at, const std::vector<form::SelectionMenuItem>& items,
                                   form::NodeId node) {
  QMenu menu(&on);
  menu.setObjectName("selectionMenu");
  bool seasons = false;
  for (const form::SelectionMenuItem& item : items) {
    if (item.command == form::SelectionCommand::openSeason && !seasons) seasons = (menu.addSeparator(), true);
    QAction* action = menu.addAction(qs(item.text));
    if (item.shortcut.ctrlKey) action->setShortcut(ctrl(item.shortcut));
    connect(action, &QAction::triggered, this, [this, item, node] { form_->onSelectionCommand(item, node); });
  }
  menu.exec(on.mapToGlobal(at));
}

void MainWindow::setTickedCount(std::string_view utf8) {
  if (tickedCount) tickedCount->setText(qs(utf8));
}

// The view starts over with new rows, all closed; then the branches the layer says.
void MainWindow::showFound(const form::ShownTree& shown, std::span<const form::NodeId> open) {
  const std::optional<form::NodeId> current = currentCarNode();
  showingFound_ = true;
  carTreeModel_->show(form_->carTree(), shown);
  for (form::NodeId node : open) carTree->expand(carTreeModel_->indexOf(node));
  showingFound_ = false;
  if (current && shown.shown(*current)) carTree->setCurrentIndex(carTreeModel_->indexOf(*current));
}

void MainWindow::showTicks(std::span<const form::NodeId> cars) { carTreeModel_->showTicks(cars); }

}  // namespace quorvane::qt
