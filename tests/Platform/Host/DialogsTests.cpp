// Alerts and panels, driven through the real Qt dialogs without blocking the test.
#include <filesystem>
#include <fstream>
#include <random>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "Platform/Host/Alert.h"
#include "Platform/Host/Panels.h"
#include "Platform/Host/Window.h"
#include "tests/Platform/Host/HostTestSupport.h"

using namespace platform::host;
namespace fs = std::filesystem;

namespace {

template <class T>
T* openDialog() {
  T* found = nullptr;
  (void)QTest::qWaitFor([&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) found = d;
    }
    for (QWidget* w : QApplication::allWidgets()) {
      if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) found = d;
    }
    return found != nullptr;
  }, 3000);
  return found;
}

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("skorvel-host-" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { hosttest::app(); }
  void TearDown() override {
    setAlertPresenter(nullptr);
    setPanelPresenter(nullptr);
  }
};

TEST_F(DialogsTest, AlertAnswersWithTheClickedButton) {
  Window w({.initialSize = {400, 300}});
  w.show();
  std::optional<int> answer;
  presentAlert({.messageText = "Delete eval set?", .informativeText = "This cannot be undone.",
                .style = AlertStyle::critical, .buttons = {"Delete", "Cancel"}},
               &w, [&](int i) { answer = i; });
  EXPECT_FALSE(answer.has_value());  // nothing blocked, nothing answered yet
  auto* box = openDialog<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Delete eval set?");
  EXPECT_EQ(box->informativeText(), "This cannot be undone.");
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  EXPECT_EQ(box->defaultButton()->text(), "Delete");
  // Both texts can be selected to be copied.
  for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
    auto* label = box->findChild<QLabel*>(name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_TRUE(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse)) << name;
  }
  auto* cancel = box->findChild<QPushButton*>("alertButton1");
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 3000));
  EXPECT_EQ(*answer, 1);
}

TEST_F(DialogsTest, EscapeAnswersCancelAndTextIsNotMarkup) {
  std::optional<int> answer;
  presentAlert({.messageText = "<b>bold?</b>", .buttons = {"Retry", "Cancel", "Quit"}}, nullptr,
               [&](int i) { answer = i; });
  auto* box = openDialog<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  QTest::keyClick(box, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 3000));
  EXPECT_EQ(*answer, 1);
}

TEST_F(DialogsTest, AlertWithoutButtonsHasOk) {
  std::optional<int> answer;
  presentAlert({.messageText = "Done"}, nullptr, [&](int i) { answer = i; });
  auto* box = openDialog<QMessageBox>();
  ASSERT_NE(box, nullptr);
  auto* ok = box->findChild<QPushButton*>("alertButton0");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK");
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 3000));
  EXPECT_EQ(*answer, 0);
}

struct RecordingPresenter : AlertPresenter {
  std::vector<Alert> shown;
  void present(const Alert& a, Window*, AlertCompletion c) override {
    shown.push_back(a);
    c(0);
  }
};

TEST_F(DialogsTest, PresenterCanBeReplaced) {
  auto recorder = std::make_shared<RecordingPresenter>();
  setAlertPresenter(recorder);
  int answer = -1;
  presentAlert({.messageText = "Hi"}, nullptr, [&](int i) { answer = i; });
  ASSERT_EQ(recorder->shown.size(), 1u);
  EXPECT_EQ(recorder->shown[0].messageText, "Hi");
  EXPECT_EQ(answer, 0);
}

TEST_F(DialogsTest, FolderPanelHandsBackTheChosenFolder) {
  TempDir dir;
  fs::create_directories(dir.path() / "traces");
  Window w({.initialSize = {400, 300}});
  w.show();
  std::optional<std::optional<fs::path>> result;
  panelPresenter().chooseFolder({.title = "Choose Traces Folder", .prompt = "Choose", .directory = dir.path()}, &w,
                                [&](std::optional<fs::path> p) { result = p; });
  auto* dialog = openDialog<QFileDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
  EXPECT_EQ(dialog->windowTitle(), "Choose Traces Folder");
  dialog->selectFile(QString::fromStdString((dir.path() / "traces").string()));
  QMetaObject::invokeMethod(dialog, "accept");
  ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 3000));
  ASSERT_TRUE(result->has_value());
  EXPECT_EQ(fs::weakly_canonical(**result), fs::weakly_canonical(dir.path() / "traces"));
}

// A folder panel starts in the folder it is given, or in the nearest folder above it that exists,
// never in the process's working folder.
TEST_F(DialogsTest, FolderPanelStartsInTheGivenFolder) {
  TempDir dir;
  fs::create_directories(dir.path() / "traces");
  const std::pair<fs::path, fs::path> cases[] = {
      {dir.path() / "traces", dir.path() / "traces"},
      {dir.path() / "not-yet" / "traces", dir.path()},
  };
  for (const auto& [asked, shown] : cases) {
    std::optional<std::optional<fs::path>> result;
    panelPresenter().chooseFolder({.prompt = "Use This Folder", .directory = asked}, nullptr,
                                  [&](std::optional<fs::path> p) { result = p; });
    auto* dialog = openDialog<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(fs::weakly_canonical(dialog->directory().absolutePath().toStdString()), fs::weakly_canonical(shown))
        << asked;
    dialog->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 3000));
  }
}

TEST_F(DialogsTest, CancelledPanelHandsBackNothing) {
  std::optional<std::optional<fs::path>> result;
  panelPresenter().chooseFolder({.title = "Choose"}, nullptr, [&](std::optional<fs::path> p) { result = p; });
  auto* dialog = openDialog<QFileDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->reject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 3000));
  EXPECT_FALSE(result->has_value());
}

TEST_F(DialogsTest, SavePanelAddsTheAllowedExtension) {
  TempDir dir;
  std::optional<std::optional<fs::path>> result;
  panelPresenter().chooseSaveLocation(
      {.title = "Export Diagnostics", .nameFieldValue = "diagnostics", .allowedExtensions = {"zip"}, .directory = dir.path()},
      nullptr, [&](std::optional<fs::path> p) { result = p; });
  auto* dialog = openDialog<QFileDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  dialog->selectFile(QString::fromStdString((dir.path() / "report").string()));
  QMetaObject::invokeMethod(dialog, "accept");
  ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 3000));
  ASSERT_TRUE(result->has_value());
  EXPECT_EQ((*result)->filename(), "report.zip");
}

TEST(NameWithExtensionTest, Table) {
  struct Case {
    const char* name;
    std::vector<std::string> allowed;
    const char* expected;
  };
  const Case cases[] = {
      {"report", {"zip"}, "report.zip"},
      {"report.zip", {"zip"}, "report.zip"},
      {"report.ZIP", {"zip"}, "report.ZIP"},
      {"report.tar", {"zip"}, "report.tar.zip"},
      {"report.json", {"zip", "json"}, "report.json"},
      {".zip", {"zip"}, ".zip.zip"},
      {"report", {}, "report"},
      {"", {"zip"}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nameWithAllowedExtension(c.name, c.allowed), c.expected) << c.name;
  }
}

}  // namespace
