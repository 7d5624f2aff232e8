#pragma once
// The Qt window: a thin view over the window layer. It creates its controls from the
// control table, forwards what the user does to the layer's MainForm, and shows what the
// models say. The form's controls lie in a central widget, so a menu bar can go above it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "form/controls.h"
#include "form/form_view.h"
#include "form/main_form.h"
#include "form/seams.h"
#include "form/season_menu.h"
#include "form/selection_menus.h"
#include "qt/car_tree_model.h"
#include "qt/car_tree_view.h"
#include "qt/log_view.h"
#include "qt/number_box.h"

namespace quorvane::qt {

class Anchors;

class MainWindow : public QMainWindow, private form::FormView {
  Q_OBJECT

 public:
  // The console trace goes to standard output, the layout follows the default font.
  explicit MainWindow(std::ostream& console);
  // `ahead`: the start-up's scans, begun before the window (form/start_up_scans.h).
  MainWindow(std::ostream& console, form::Scale scale, form::StartUpScans* ahead = nullptr);
  ~MainWindow() override;

  // The behaviour: the models, the start-up's steps, the handlers, the debug log.
  form::MainForm& form() { return *form_; }
  form::Scale layoutScale() const { return scale_; }

  // The widget made for a control of the table.
  QWidget* widget(form::ControlId id) const { return widgets_[static_cast<std::size_t>(id)]; }
  NumberBox* numberBox(form::ControlId id) const { return qobject_cast<NumberBox*>(widget(id)); }
  QComboBox* dayBox(form::ControlId id) const { return qobject_cast<QComboBox*>(widget(id)); }
  // What the car tree shows: the layer's tree, read through an item model.
  CarTreeModel& carTreeModel() const { return *carTreeModel_; }

  // Tests and the benchmark answer the message boxes and the file dialog with their own.
  void setMessageBoxes(std::unique_ptr<form::MessageBoxes> boxes);
  void setFileDialog(std::unique_ptr<form::FileDialog> dialog);
  form::FileDialog& fileDialog() { return *fileDialog_; }

 private:
  // The controls the window reaches most, under their table names; tests find them by
  // these names too (findChild), as the table gives them to every widget.
  QWidget* formArea = nullptr;
  QLineEdit* seasonNameBox = nullptr;
  QLineEdit* seasonCodeBox = nullptr;
  QLineEdit* iconPathBox = nullptr;
  QPushButton* chooseIconButton = nullptr;
  QPushButton* generateButton = nullptr;
  CarTreeView* carTree = nullptr;
  QPlainTextEdit* installationNotice = nullptr;
  QListWidget* notAddedTracksList = nullptr;
  QListWidget* addedTracksList = nullptr;
  QPushButton* removeTrackButton = nullptr;
  QPushButton* addTrackButton = nullptr;
  QPushButton* moveTrackUpButton = nullptr;
  QPushButton* moveTrackDownButton = nullptr;
  LogView* debugLogPane = nullptr;
  QLineEdit* findBox = nullptr;
  QCheckBox* showOnlyTickedButton = nullptr;
  QLabel* tickedCount = nullptr;
  void buildControls();
  QWidget* create(const form::Control& c, QWidget* parent);
  void connectControls();
  void buildMenu();
  void buildStatusLine();
  // The tool bar with the find box, the tree's and the track list's own menus and keys
  // (main_window_selection.cpp).
  void buildToolBar();
  void connectSelectionMenus();
  void showSelectionMenu(QWidget& on, const QPoint& at, const std::vector<form::SelectionMenuItem>& items,
                         form::NodeId node);
  std::optional<form::NodeId> currentCarNode() const;
  void addMenu(std::string_view title, std::span<const form::MenuItem> items);
  void fillInstallationMenu(QMenu& menu);
  QListWidget& listOf(form::TrackList list) const;
  void showSelection(form::TrackList list);

  // form::FormView
  std::string text(form::ControlId box) override;
  void setText(form::ControlId box, std::string_view utf8) override;
  int number(form::ControlId box) override;
  void setNumber(form::ControlId box, int value) override;
  void showCarTree(const form::CarTree& tree) override;
  void showCarTicks(const form::CarTree& tree) override;
  void setStatus(std::string_view utf8) override;
  void setShown(form::ControlId control, bool shown) override { widget(control)->setVisible(shown); }
  void setTickedCount(std::string_view utf8) override;
  void showFound(const form::ShownTree& shown, std::span<const form::NodeId> open) override;
  void showTicks(std::span<const form::NodeId> cars) override;
  void refillTracks(form::TrackList list, const std::vector<std::string>& names) override;
  void appendTrack(form::TrackList list, const std::string& name) override;
  void removeTrack(form::TrackList list, std::size_t index) override;

  form::Scale scale_;
  std::vector<QWidget*> widgets_;  // by ControlId; the form area first
  Anchors* anchors_ = nullptr;
  CarTreeModel* carTreeModel_ = nullptr;
  std::unique_ptr<form::MessageBoxes> messageBoxes_;
  std::unique_ptr<form::FileDialog> fileDialog_;
  std::unique_ptr<form::MainForm> form_;
  bool updatingLists_ = false;  // the layer is changing a list: its selection signals are not the user's
  bool showingFound_ = false;   // the layer opens the branches: not the user
};

}  // namespace quorvane::qt
