// What the window system does for a window: handles, the drag, the shape,
// the file dialog.
#include <QBitmap>
#include <QFileDialog>
#include <QFileInfo>
#include <QWindow>
#include <algorithm>
#include <map>

#include "ui_internal.h"
#include "ui_testing.h"
#include "ui_widgets.h"

using namespace ui;

namespace {

struct HandleTable {
  std::map<std::pair<std::string, std::string>, int64_t> byUnit;
  std::map<int64_t, std::pair<std::string, std::string>> byHandle;
};

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  size_t e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

namespace ui {

int64_t HandleOf(const std::string& window, const std::string& role) {
  HandleTable& t = Handles();
  auto key = std::make_pair(window, role);
  auto found = t.byUnit.find(key);
  if (found != t.byUnit.end()) return found->second;
  const int64_t handle = 0x10000 + static_cast<int64_t>(t.byUnit.size());
  t.byUnit[key] = handle;
  t.byHandle[handle] = key;
  return handle;
}

bool UnitOfHandle(int64_t handle, std::string& window, std::string& role) {
  auto found = Handles().byHandle.find(handle);
  if (found == Handles().byHandle.end()) return false;
  window = found->second.first;
  role = found->second.second;
  return true;
}

std::vector<std::string> QtNameFilters(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= filter.size()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) bar = filter.size();
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::string> filters;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string text = parts[i];
    // Qt reads the patterns from the parentheses at the end: drop any there
    // and put the real ones.
    if (!text.empty() && text.back() == ')') {
      size_t open = text.rfind('(');
      if (open != std::string::npos) text.erase(open);
    }
    std::string patterns = parts[i + 1];
    std::replace(patterns.begin(), patterns.end(), ';', ' ');
    filters.push_back(Trim(text) + " (" + Trim(patterns) + ")");
  }
  return filters;
}

}  // namespace ui

int64_t WindowHandle(Window window) { return window.role ? HandleOf(window.role, "") : 0; }

int64_t WindowHandle(Unit unit) {
  return unit.window && unit.role ? HandleOf(unit.window, unit.role) : 0;
}

void SendWindowMessage(Window window, int message, int64_t a, int64_t) {
  constexpr int NonClientButtonDown = 0xA1;
  constexpr int64_t OnCaption = 2;
  if (message != NonClientButtonDown || a != OnCaption) return;
  auto rec = FindWindow(window.role);
  if (!rec || !rec->widget || rec->closed) return;
  if (TestMode()) {
    ++DragCount();
    return;
  }
  QWindow* handle = rec->widget->windowHandle();
  if (!handle || !handle->startSystemMove()) rec->widget->FollowMouse();
}

void ShapeWindowFromPicture(Window window, Picture picture, uint32_t colour) {
  auto rec = FindWindow(window.role);
  AnimationPtr pic = HeldPicture(picture.file ? picture.file : "");
  if (!rec || !rec->widget || !pic) return;
  // The system colour number is 0x00BBGGRR.
  const QRgb key = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  const QBitmap mask = pic->MaskOutside(key);
  if (!mask.isNull()) rec->widget->setMask(mask);
}

int ShowFileDialog(Unit dialog) {
  UnitRec* rec = FindUnit(dialog);
  if (!rec) return 0;
  const UnitLayout& u = *rec->layout;
  std::optional<std::string> chosen;
  if (const ui_test::Hooks* hooks = TestHooks()) {
    chosen = hooks->fileDialog(u.role);
    // As Qt's dialog does: a name without a suffix gets the default one.
    if (chosen && !u.defaultExtension.empty() &&
        QFileInfo(QString::fromStdString(*chosen)).suffix().isEmpty()) {
      *chosen += "." + u.defaultExtension;
    }
  } else {
    auto window = FindWindow(dialog.window);
    QFileDialog box(window ? window->widget.data() : nullptr);
    box.setOption(QFileDialog::DontUseNativeDialog);
    const bool save = rec->dialogKind == 1;
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    box.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string& f : QtNameFilters(u.filter)) filters << QString::fromStdString(f);
    if (!filters.isEmpty()) box.setNameFilters(filters);
    box.setDefaultSuffix(QString::fromStdString(u.defaultExtension));
    if (!rec->initialFolder.empty()) box.setDirectory(QString::fromStdString(rec->initialFolder));
    if (box.exec() == QDialog::Accepted && !box.selectedFiles().isEmpty()) {
      chosen = box.selectedFiles().front().toStdString();
    }
  }
  // The dialog's loop may have closed the window: look the unit up again.
  rec = FindUnit(dialog);
  if (!chosen) return 0;
  if (rec) rec->fileName = *chosen;
  return 1;
}
