// Window and unit properties.
#include <QLabel>
#include <algorithm>
#include <limits>

#include "files.h"
#include "text.h"
#include "ui_internal.h"
#include "ui_picture_box.h"
#include "ui_widgets.h"

using namespace ui;

namespace {

// Clamps to ±32767 before the cast to int, so 100000 becomes 32767 and -40000 becomes -32767
// instead of wrapping.
int Pixels(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -32767, 32767)); }

// These four are held as text; a number written to one is first turned into its decimal text, and
// a number read from one is parsed from its text. PropPicture is not among them, though the write
// paths also send it to WriteUnitText.
bool IsTextProp(Prop p) {
  return p == PropCaption || p == PropContent || p == PropInitialFolder || p == PropFileName;
}

int64_t TextToNumber(const std::string& text) { return TruncateToInt64(ToNumber(text)); }

// Only the first selected item counts, by its place among the top-level items; with nothing
// selected the answer is -1.
int SelectedRow(QTreeWidget* list) {
  const auto selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
}

// Each case checks the widget's real type, so a caption for a widget that is no label, group box
// or button changes nothing on the screen, yet captionWritten is still set during creation.
void WriteUnitText(UnitRec& unit, Prop prop, const std::string& text, bool creating) {
  QWidget* w = unit.widget;
  const QString q = QString::fromStdString(text);
  switch (prop) {
    case PropCaption:
      if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(q);
      } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(q);
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(q);
        button->update();
      }
      if (creating) unit.captionWritten = true;
      break;
    case PropContent:
      if (auto* box = dynamic_cast<EditBoxWidget*>(w)) box->line()->setText(q);
      break;
    case PropInitialFolder:
      // The folder is kept in native path form, the file name as given; both live on the record,
      // so they work with no widget at all.
      unit.initialFolder = NativePath(text);
      break;
    case PropFileName:
      unit.fileName = text;
      break;
    case PropPicture:
      if (auto* box = dynamic_cast<PictureBoxWidget*>(w)) box->SetPicture(HeldPicture(text));
      break;
    default:
      break;
  }
}

std::string ReadUnitText(const UnitRec& unit, Prop prop) {
  QWidget* w = unit.widget;
  switch (prop) {
    case PropCaption:
      if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
      if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title().toStdString();
      if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text().toStdString();
      // Falls back to the caption from the unit's layout, for example when the unit has no widget.
      return unit.layout->caption;
    case PropContent:
      if (auto* box = dynamic_cast<EditBoxWidget*>(w)) return box->line()->text().toStdString();
      return {};
    case PropInitialFolder:
      return unit.initialFolder;
    case PropFileName:
      return unit.fileName;
    default:
      return {};
  }
}

}  // namespace

// ---- windows ----

void WriteProperty(Window window, Prop prop, const std::string& text) {
  // Any other property is parsed as a number and goes through the numeric overload, so writing
  // "120" to PropLeft moves the window to x 120.
  auto rec = FindWindow(window.role);
  if (!rec || !rec->widget) return;
  if (prop == PropCaption) {
    rec->widget->setWindowTitle(QString::fromStdString(text));
  } else if (prop == PropBackgroundPicture) {
    rec->widget->SetBackgroundPicture(HeldPicture(text));
  } else {
    WriteProperty(window, prop, TextToNumber(text));
  }
}

void WriteProperty(Window window, Prop prop, int64_t number) {
  auto rec = FindWindow(window.role);
  if (!rec || !rec->widget) return;
  QWidget* w = rec->widget;
  switch (prop) {
    case PropCaption:
      w->setWindowTitle(QString::number(number));
      break;
    case PropWindowState:
      // Before the window is shown only the minimised flag is set, for the later show to use; the
      // normal state is applied only to a shown window.
      if (number == WindowMinimised) {
        if (rec->shown) w->showMinimized();
        else w->setWindowState(w->windowState() | Qt::WindowMinimized);
      } else if (number == WindowNormal && rec->shown) {
        w->showNormal();
      }
      break;
    // Positions are clamped by Pixels before the move.
    case PropLeft: w->move(Pixels(number), w->y()); break;
    case PropTop: w->move(w->x(), Pixels(number)); break;
    default: break;
  }
}

void WriteProperty(Window window, Prop prop, Picture picture) {
  // A picture with no file is written as an empty name; for windows only the background picture
  // takes a picture.
  if (prop == PropBackgroundPicture) WriteProperty(window, prop, std::string(picture.file ? picture.file : ""));
}

std::string ReadTextProperty(Window window, Prop prop) {
  auto rec = FindWindow(window.role);
  if (!rec || !rec->widget) return {};
  if (prop == PropCaption) return rec->widget->windowTitle().toStdString();
  // Any property other than the caption reads as the decimal text of its number, so a window at x
  // 120 gives "120" for PropLeft.
  return std::to_string(ReadNumberProperty(window, prop));
}

int64_t ReadNumberProperty(Window window, Prop prop) {
  auto rec = FindWindow(window.role);
  if (!rec || !rec->widget) return 0;
  QWidget* w = rec->widget;
  switch (prop) {
    // Visibility comes from the record: 1 only once shown and until closed.
    case PropVisible: return rec->shown && !rec->closed ? 1 : 0;
    case PropWindowState: return w->isMinimized() ? WindowMinimised : w->isMaximized() ? WindowMaximised : WindowNormal;
    case PropLeft: return w->x();
    case PropTop: return w->y();
    // Width and height are of the frame geometry, so they include the window manager's frame.
    case PropWidth: return w->frameGeometry().width();
    case PropHeight: return w->frameGeometry().height();
    case PropCaption: return TextToNumber(w->windowTitle().toStdString());
    default: return 0;
  }
}

// ---- units ----

void WriteProperty(Unit unit, Prop prop, const std::string& text) {
  UnitRec* rec = FindUnit(unit);
  if (!rec) return;
  if (IsTextProp(prop) || prop == PropPicture) {
    auto window = FindWindow(unit.window);
    // creating tells WriteUnitText whether the window's creation handler is running, so
    // captionWritten marks only captions written then.
    WriteUnitText(*rec, prop, text, window && window->creating);
  } else {
    WriteProperty(unit, prop, TextToNumber(text));
  }
}

void WriteProperty(Unit unit, Prop prop, int64_t number) {
  UnitRec* rec = FindUnit(unit);
  if (!rec) return;
  if (IsTextProp(prop)) return WriteProperty(unit, prop, std::to_string(number));
  QWidget* w = rec->widget;
  switch (prop) {
    case PropLeft: if (w) w->move(Pixels(number), w->y()); break;
    case PropTop: if (w) w->move(w->x(), Pixels(number)); break;
    case PropHeight: if (w) w->resize(w->width(), std::max(0, Pixels(number))); break;
    case PropWidth:
      // The width is stored even without a widget and even when negative: -5 is kept as -5, the
      // widget is sized to 0, a picture box is hidden, and -5 reads back.
      rec->width = Pixels(number);
      if (!w) break;
      w->resize(std::max(0, rec->width), w->height());
      // A picture box narrower than one pixel shows nothing at all.
      if (rec->layout->kind == UnitKind::PictureBox) w->setVisible(!rec->layout->hidden && rec->width >= 1);
      break;
    case PropSelectedRow:
      if (auto* list = dynamic_cast<ReportListWidget*>(w)) {
        // The flag is set only while this code changes the selection and is cleared again before
        // the case ends.
        list->programChange = true;
        // Any row outside the list, -1 included, clears the selection: row 5 in a three-row list
        // selects nothing.
        if (number >= 0 && number < list->topLevelItemCount()) {
          QTreeWidgetItem* item = list->topLevelItem(static_cast<int>(number));
          list->setCurrentItem(item);
          list->scrollToItem(item);
        } else {
          list->clearSelection();
        }
        list->programChange = false;
      }
      break;
    // Values below DialogOpen or above DialogSave are pulled to the nearer of the two.
    case PropDialogKind: rec->dialogKind = static_cast<int>(std::clamp<int64_t>(number, DialogOpen, DialogSave)); break;
    default: break;
  }
}

void WriteProperty(Unit unit, Prop prop, Picture picture) {
  WriteProperty(unit, prop, std::string(picture.file ? picture.file : ""));
}

// The bytes are decoded directly rather than looked up by file name; a unit that is no picture box
// is left as it was.
void WritePictureBytes(Unit unit, const std::string& bytes) {
  UnitRec* rec = FindUnit(unit);
  if (!rec) return;
  if (auto* box = dynamic_cast<PictureBoxWidget*>(rec->widget.data())) box->SetPicture(DecodePicture(bytes));
}

std::string ReadTextProperty(Unit unit, Prop prop) {
  UnitRec* rec = FindUnit(unit);
  if (!rec) return {};
  if (IsTextProp(prop)) return ReadUnitText(*rec, prop);
  return std::to_string(ReadNumberProperty(unit, prop));
}

int64_t ReadNumberProperty(Unit unit, Prop prop) {
  UnitRec* rec = FindUnit(unit);
  if (!rec) return 0;
  if (IsTextProp(prop)) return TextToNumber(ReadUnitText(*rec, prop));
  QWidget* w = rec->widget;
  switch (prop) {
    // Without a widget the position and height come from the layout; the width is always the
    // stored one.
    case PropLeft: return w ? w->x() : rec->layout->left;
    case PropTop: return w ? w->y() : rec->layout->top;
    case PropWidth: return rec->width;
    case PropHeight: return w ? w->height() : rec->layout->height;
    // 1 only for a widget that exists and was not itself hidden.
    case PropVisible: return w && !w->isHidden() ? 1 : 0;
    case PropSelectedRow:
      if (auto* list = dynamic_cast<ReportListWidget*>(w)) return SelectedRow(list);
      return -1;
    case PropDialogKind: return rec->dialogKind;
    default: return 0;
  }
}

// Unlike PropLeft and PropTop, the position here is not clamped.
void MoveUnit(Unit unit, int left, int top) {
  UnitRec* rec = FindUnit(unit);
  if (rec && rec->widget) rec->widget->move(left, top);
}
