#include "hostile/window_run.h"

#include <unistd.h>

#include <QApplication>
#include <QTreeWidgetItem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/dialogs.h"
#include "app/form1.h"
#include "installgen/random.h"
#include "selection/item_names.h"

namespace quorvane::hostile {

namespace {

void field(std::ostream& out, const std::string& bytes) { out << bytes.size() << '\n' << bytes << '\n'; }

bool readField(std::istream& in, std::string& bytes) {
  std::size_t size = 0;
  if (!(in >> size) || in.get() != '\n') return false;
  bytes.assign(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  return in.get() == '\n';
}

class RecordingDialogs final : public Dialogs {
 public:
  explicit RecordingDialogs(const std::string& file) : out_(file, std::ios::binary) {}
  void warning(QWidget*, const QString& text, const QString& caption) override {
    field(out_, caption.toStdString());
    field(out_, text.toStdString());
    out_.flush();
  }
  QString chooseFile(QFileDialog&) override { return {}; }

 private:
  std::ofstream out_;
};

// About half of the car files, and now and then all of them.
std::vector<Tick> tickCars(Form1& form, installgen::Random& random) {
  std::vector<Tick> ticks;
  const bool all = random.oneIn(8);
  QTreeWidgetItem* root = form.treeView1->topLevelItem(0);
  for (int k = 0; root && k < root->childCount(); ++k) {
    QTreeWidgetItem* klass = root->child(k);
    for (int m = 0; m < klass->childCount(); ++m)
      for (int t = 0; t < klass->child(m)->childCount(); ++t) {
        QTreeWidgetItem* team = klass->child(m)->child(t);
        for (int c = 0; c < team->childCount(); ++c) {
          if (!all && random.oneIn(2)) continue;
          team->child(c)->setCheckState(0, Qt::Checked);
          ticks.push_back({k, selection::nameOf(*klass->child(m)), selection::nameOf(*team),
                           selection::nameOf(*team->child(c))});
        }
      }
  }
  return ticks;
}

void addTracks(Form1& form, installgen::Random& random) {
  const int wanted = random.oneIn(16) ? static_cast<int>(random.below(2)) : 2 + static_cast<int>(random.below(3));
  for (int i = 0; i < wanted && form.nonaddedTracks->count() > 0; ++i) {
    form.nonaddedTracks->setCurrentRow(static_cast<int>(random.below(form.nonaddedTracks->count())),
                                       QItemSelectionModel::ClearAndSelect);
    form.button5_Click();
  }
  if (form.addedTracks->count() > 1 && random.oneIn(2)) {
    form.addedTracks->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    form.button2_Click();
  }
}

}  // namespace

int runWindow(const WindowRunInput& in) {
  int argc = 1;
  char name[] = "hostile_installations";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  installgen::Random random(in.seed ^ 0x7469636B73ull);  // a stream of its own, apart from the generator's
  auto form = std::make_unique<Form1>(std::cout, LayoutScale{});
  form->setDialogs(std::make_unique<RecordingDialogs>(in.boxFile));

  {
    std::ofstream out(in.tickFile, std::ios::binary);
    for (const Tick& t : tickCars(*form, random)) {
      field(out, std::to_string(t.klass));
      field(out, t.model);
      field(out, t.team);
      field(out, t.car);
    }
    if (!out.flush()) return 70;
  }
  addTracks(*form, random);
  form->textBox2->setText(QString::fromStdString(in.seasonCode));
  form->textBox1->setText(QString::fromStdString(in.seasonName));
  form->textBox3->setText(QString::fromStdString(in.iconPath));

  if (::write(in.toParent, "ticked", 6) != 6) return 71;
  char go = 0;
  if (::read(in.fromParent, &go, 1) != 1) return 72;
  form->button1_Click_1();
  std::cout.flush();
  std::ofstream(in.debugLogFile, std::ios::binary) << form->debugLog().text();
  form.reset();
  return 0;
}

std::vector<Tick> readTicks(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<Tick> ticks;
  std::string k, m, t, c;
  while (readField(in, k) && readField(in, m) && readField(in, t) && readField(in, c))
    ticks.push_back({std::stoi(k), m, t, c});
  return ticks;
}

std::vector<Box> readBoxes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<Box> boxes;
  std::string caption, text;
  while (readField(in, caption) && readField(in, text)) boxes.push_back({caption, text});
  return boxes;
}

}  // namespace quorvane::hostile
