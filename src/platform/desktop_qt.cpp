// The desktop on Qt.
#include "desktop_qt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "frame.h"
#include "ui_internal.h"
#include "ui_widgets.h"

namespace ui {
namespace {

// Holds the desktop that UseDesktop installs. It is a function-local static, so it is null until
// something is set, and CurrentDesktop falls back to the Qt one while it stays null.
Desktop*& Replacement() {
  static Desktop* desktop = nullptr;
  return desktop;
}

// Points the window's loop field at a running loop for one scope and clears it on leaving, even
// when exec unwinds by exception. The record therefore never keeps a pointer to a QEventLoop that
// has gone.
struct LoopScope {
  WinRec& rec;
  LoopScope(WinRec& r, QEventLoop* loop) : rec(r) { rec.loop = loop; }
  ~LoopScope() { rec.loop = nullptr; }
};

// These split a message-box style into three fields: the low four bits pick the buttons, the next
// four the icon, and the next four the default button. For example, 0x134 gives buttons 4
// (MessageBoxYesNo), icon 0x30 (MessageBoxExclamation) and default 0x100
// (MessageBoxSecondDefault).
constexpr int ButtonsMask = 0x0F, IconMask = 0xF0, DefaultMask = 0xF00;

constexpr int FileDialogWidth = 720;
// The detail view's columns in QFileSystemModel's order; the proxy and the header setup both index
// columns by these values.
enum FileColumn { NameColumn, SizeColumn, KindColumn, DateColumn };

// The file chooser's sizes and dates in the default locale: Qt's file model
// writes them in the system's, often plain English whatever the game speaks.
class FilesInDefaultLocale : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // Only the display text of the size and date columns is rewritten, and folders keep the model's
  // own size text. Every other role and column passes through unchanged, as does everything when
  // the source is not a QFileSystemModel.
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role == Qt::DisplayRole && files) {
      // The proxy's index must be mapped back before the file model can be asked about that file.
      const QModelIndex file = mapToSource(index);
      if (index.column() == SizeColumn && !files->isDir(file)) return QLocale().formattedDataSize(files->size(file));
      if (index.column() == DateColumn) return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
  }
};

}  // namespace

// The Qt desktop is built on the first call and lives for the process. A desktop set through
// UseDesktop takes its place while set, and setting null brings the Qt one back.
Desktop& CurrentDesktop() {
  static QtDesktop qt;
  return Replacement() ? *Replacement() : qt;
}

void UseDesktop(Desktop* desktop) { Replacement() = desktop; }

void QtDesktop::RunMessageLoop() { QApplication::exec(); }

// Every C stream is flushed by hand, because _Exit runs no atexit handlers, no stream flushing and
// no static destructors.
void QtDesktop::EndProgram(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

// An exception reaching here has left its handler half done. It is printed to stderr and the
// process aborted, rather than letting it unwind into Qt's event dispatch.
void QtDesktop::RunFromQt(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "unexpected exception in a handler: %s\n", e.what());
    std::abort();
  } catch (...) {
    std::fprintf(stderr, "unexpected exception in a handler\n");
    std::abort();
  }
}

// Blocks in a nested event loop until something exits the loop stored in window.loop. The scope
// keeps that pointer valid only while the loop runs.
void QtDesktop::RunModal(WinRec& window) {
  QEventLoop loop;
  LoopScope scope(window, &loop);
  loop.exec(QEventLoop::DialogExec);
  // The desktop may hand the focus to a window the one beneath still blocks.
  ActivateTopModal();
}

// Raising and activating are skipped for a record without a widget and on the offscreen platform,
// which has no window system to give focus to.
void QtDesktop::WindowShown(WinRec& window) {
  if (!window.widget || QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  window.widget->raise();
  window.widget->activateWindow();
}

// Without a widget the work is dropped and never runs.
void QtDesktop::AfterDrawn(WinRec& window, std::function<void()> work) {
  if (window.widget) window.widget->AfterFirstPaint(std::move(work));
}

void QtDesktop::StartDrag(WinRec& window) {
  if (window.widget) window.widget->MoveOnDrag();
}

// An icon field matching none of the four cases leaves the box without an icon. Any buttons field
// other than MessageBoxYesNo gets a single OK button. Yes is the default unless the default field
// is MessageBoxSecondDefault.
void SetUpMessageBox(QMessageBox& box, const std::string& text, int style) {
  box.setWindowTitle(QApplication::applicationName());
  box.setText(QString::fromStdString(text));
  switch (style & IconMask) {
    case MessageBoxCritical: box.setIcon(QMessageBox::Critical); break;
    case MessageBoxQuestion: box.setIcon(QMessageBox::Question); break;
    case MessageBoxExclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageBoxInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  if ((style & ButtonsMask) == MessageBoxYesNo) {
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    box.setDefaultButton((style & DefaultMask) == MessageBoxSecondDefault ? no : yes);
  } else {
    box.addButton(QMessageBox::Ok);
  }
}

// Reads the button that closed the box, so it is only meaningful after exec returns. A yes/no box
// closed any way other than Yes, by Escape for instance, answers MessageBoxNo.
int MessageBoxAnswer(const QMessageBox& box, int style) {
  if ((style & ButtonsMask) != MessageBoxYesNo) return MessageBoxOk;
  return box.clickedButton() == box.button(QMessageBox::Yes) ? MessageBoxYes : MessageBoxNo;
}

// The box runs its own modal loop and is attached to the window TopOwner gives before it is shown.
int QtDesktop::MessageBox(const std::string& text, int style) {
  QMessageBox box;
  SetUpMessageBox(box, text, style);
  BelongTo(&box, TopOwner());
  box.exec();
  return MessageBoxAnswer(box, style);
}

// Qt's own dialog is forced because the proxy model and the treeView lookup below act on its
// widgets. The proxy is parented to the box and goes with it.
void SetUpFileDialog(QFileDialog& box, const FileDialogSetup& setup) {
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setProxyModel(new FilesInDefaultLocale(&box));
  // Qt sizes the columns for short English texts; the Chinese kinds and dates
  // are wider. The names take what is left.
  if (auto* details = box.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    // When no child named treeView is found, the column sizing is skipped.
    QHeaderView* header = details->header();
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (int column : {SizeColumn, KindColumn, DateColumn}) {
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
  }
  // Only the width is set; the height stays as Qt made it.
  box.resize(FileDialogWidth, box.height());
  box.setAcceptMode(setup.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet, while opening needs an existing file.
  box.setFileMode(setup.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters;
  for (const std::string& f : QtNameFilters(setup.filter)) filters << QString::fromStdString(f);
  // An empty list keeps Qt's default filter rather than setting none.
  if (!filters.isEmpty()) box.setNameFilters(filters);
  box.setDefaultSuffix(QString::fromStdString(setup.defaultSuffix));
  // An empty folder keeps the dialog's default starting directory.
  if (!setup.folder.empty()) box.setDirectory(QString::fromStdString(setup.folder));
}

// The owner is the widget of the window named in setup, and an unknown name gives a dialog without
// a parent. Cancelling, or accepting with nothing selected, gives nullopt; otherwise the first
// selected path is returned.
std::optional<std::string> QtDesktop::ChooseFile(const FileDialogSetup& setup) {
  auto window = FindWindow(setup.window.c_str());
  QWidget* owner = window ? window->widget.data() : nullptr;
  QFileDialog box(owner);
  SetUpFileDialog(box, setup);
  BelongTo(&box, owner);
  const bool chosen = box.exec() == QDialog::Accepted && !box.selectedFiles().isEmpty();
  if (!chosen) return std::nullopt;
  return box.selectedFiles().front().toStdString();
}

void QtDesktop::OpenAddress(const std::string& address) {
  // A web address or a file, handed to the desktop's opener; never a command.
  const QUrl url = QUrl::fromUserInput(QString::fromStdString(address), QDir::currentPath(),
                                       QUrl::AssumeLocalFile);
  QDesktopServices::openUrl(url);
}

// The width of the primary screen only, or 0 when Qt reports no screen.
int QtDesktop::ScreenWidth() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

}  // namespace ui
