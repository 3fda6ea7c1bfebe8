// The yardstick for start-up time: a bare Qt Widgets window of MainWindow's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(720, 537);
  window.show();
  return app.exec();
}
