// The floor for the idle measurement: a bare Qt Widgets window of the main
// window's size woken ten times a second, as the status bars' frames are,
// by a timer that does nothing.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(720, 537);
  window.show();
  QTimer timer;
  timer.setTimerType(Qt::CoarseTimer);
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start(100);
  return app.exec();
}
