// Qt's own dialogs (file chooser, message box buttons) speak Chinese like the
// rest of the game, whatever the system's locale.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui_internal.h"

namespace ui {
namespace {

// The file chooser's kinds of entries that are not files: Qt's catalogue
// lacks them, and they would stand in English among the Chinese kinds that
// files take from the default locale.
class EntryKinds : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    static const struct {
      const char* source;
      const char* chinese;
    } kinds[] = {{"Folder", "文件夹"}, {"Drive", "驱动器"}, {"Shortcut", "快捷方式"}, {"Unknown", "未知"}};
    for (const auto& kind : kinds) {
      if (qstrcmp(source, kind.source) == 0) return QString::fromUtf8(kind.chinese);
    }
    return {};
  }
};

}  // namespace

void SpeakChinese() {
  static bool done = false;
  if (done) return;
  done = true;
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  // Without Qt's catalogue its texts stay as Qt writes them.
  auto* catalogue = new QTranslator(qApp);
  if (!catalogue->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(catalogue)) {
    delete catalogue;
  }
  QCoreApplication::installTranslator(new EntryKinds(qApp));
}

}  // namespace ui
