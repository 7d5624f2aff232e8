// Makes the README's picture of "Preview changes...": the Qt window on the installation
// that WINEPREFIX names; a season of six cars is generated, then the window is changed
// (one car out, another in, other race laps) and the preview of the next Generate is drawn into a PNG.
// Usage: preview_picture out.png icon.tga    (scripts/preview-picture.sh runs it)
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPixmap>
#include <iostream>
#include <sstream>

#include "form/controls.h"
#include "qt/main_window.h"
#include "qt/qt_seams.h"

namespace {

using namespace quorvane;
using namespace quorvane::qt;

// Answers every box at once; draws the preview's window instead of showing it.
class PictureBoxes final : public form::MessageBoxes {
 public:
  PictureBoxes(QWidget& parent, QString out) : parent_(parent), out_(std::move(out)) {}
  void warning(const Message& m) override { std::cerr << m.caption << ": " << m.text << "\n"; }
  bool confirm(const Message&) override { return false; }
  void inform(const Message&) override {}
  void showText(const Message& message) override {
    std::unique_ptr<QDialog> dialog = textDialog(parent_, message);
    dialog->resize(760, 560);
    saved = dialog->grab().save(out_);
  }
  bool saved = false;

 private:
  QWidget& parent_;
  QString out_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: preview_picture out.png icon.tga\n";
    return 2;
  }
  QApplication app(argc, argv);
  std::ostringstream console;
  MainWindow window(console);
  auto boxes = std::make_unique<PictureBoxes>(window, QString::fromLocal8Bit(argv[1]));
  PictureBoxes& picture = *boxes;
  window.setMessageBoxes(std::move(boxes));
  form::MainForm& form = window.form();

  int ticked = 0;
  for (form::NodeId n = 0; n < form.carTree().size() && ticked < 6; ++n)
    if (form.carTree().level(n) == form::CarTree::Level::car && n % 3 == 0) form.onCarTicked(n, true), ++ticked;
  for (int i = 0; i < 3; ++i) {
    form.onTrackSelected(form::TrackList::notAdded, i);
    form.onAddTrack();
  }
  window.findChild<QLineEdit*>("seasonNameBox")->setText("Autumn Trophy");
  window.findChild<QLineEdit*>("seasonCodeBox")->setText("ATR");
  window.findChild<QLineEdit*>("iconPathBox")->setText(QString::fromLocal8Bit(argv[2]));
  form.onGenerate();

  // Next week: one car out, another in, a longer race.
  for (form::NodeId n = form.carTree().size(); n-- > 0;)
    if (form.carTree().ticked(n)) {
      form.onCarTicked(n, false);
      break;
    }
  for (form::NodeId n = 0; n < form.carTree().size(); ++n)
    if (form.carTree().level(n) == form::CarTree::Level::car && n % 3 == 1) {
      form.onCarTicked(n, true);
      break;
    }
  window.numberBox(form::ControlId::raceLapsBox)->setValue(150);
  form.onPreviewChanges();
  return picture.saved ? 0 : 1;
}
