// The window tests run in-process with one QApplication for the whole run, on Qt's
// offscreen platform unless QT_QPA_PLATFORM names another (test discovery runs this
// program without CTest's environment, and often without a display).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
