// The yardstick for start-up: a bare Qt Widgets window of MainWindow's size
// showing one Chinese label in the game's font, so that it pays the font
// cost the game cannot avoid either.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(12);
  QApplication::setFont(font);
  QWidget window;
  window.setFixedSize(720, 537);
  QLabel label(QStringLiteral("桐溪城"), &window);
  label.move(20, 20);
  window.show();
  return app.exec();
}
