// The window program's entry: the application object, the real seams and the main window.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/main_window.h"
#include "app/qt_dialogs.h"
#include "app/qt_text.h"
#include "app/termination_signals.h"
#include "app/value_label.h"
#include "chordfile/recovery_store.h"
#include "platform/rtmidi_input.h"
#include "platform/steady_clock.h"
#include "platform/system_midi_service.h"

namespace {

bool HasDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Triggers the menu item of that object name, or clicks the button of that caption.
void ChooseByName(QWidget& window, const QString& name) {
  if (auto* action = window.findChild<QAction*>(name)) {
    action->trigger();
    return;
  }
  for (auto* button : window.findChildren<QAbstractButton*>())
    if (button->accessibleName() == name) button->click();
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fputs(
        "Vamplet needs a graphical display: start it in a desktop session (or set DISPLAY).\n",
        stderr);
    return EXIT_FAILURE;
  }
  QApplication application(argc, argv);
  // From here on a request to end keeps what is unsaved; see MainWindow::endWithoutAsking.
  vamplet::TerminationSignals terminationSignals;
  QApplication::setApplicationName(QStringLiteral("Vamplet"));
  QApplication::setDesktopFileName(QStringLiteral("vamplet"));
  vamplet::ValueLabel::InstallAccessibility();

  vamplet::QtDialogs dialogs;
  std::unique_ptr<vamplet::MidiOutService> midi = vamplet::CreateSystemMidiService();
  vamplet::SteadyClock clock;
  vamplet::RtMidiInputService controlInput;
  vamplet::MainWindowOptions options;
  options.controlInput = &controlInput;
  options.installedHelpFile = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/" VAMPLET_HELP_FILE_FROM_PROGRAM));
  options.recoveryFolder = vamplet::ToQString(vamplet::DefaultRecoveryFolder());
  vamplet::MainWindow window(dialogs, *midi, clock, options);
  dialogs.SetParent(&window);
  QApplication::setWindowIcon(window.windowIcon());
  // The end-to-end tests act as a user would, as soon as start-up has read the chord file and
  // runs the event loop (under a message box, too): the autosave's types into the Title box,
  // the settings files' choose menu items and check boxes by their names, in this order.
  const char* typed = std::getenv("VAMPLET_TEST_TYPE_TITLE");
  const char* chosen = std::getenv("VAMPLET_TEST_CHOOSE");
  if (typed || chosen) {
    const QString title = QString::fromUtf8(typed ? typed : "");
    const QStringList names =
        QString::fromUtf8(chosen ? chosen : "").split(QLatin1Char(','), Qt::SkipEmptyParts);
    QTimer::singleShot(0, &window, [&window, typed, title, names] {
      if (typed) window.Strip->Title->setText(title);
      for (const QString& name : names) ChooseByName(window, name);
    });
  }
  QObject::connect(&terminationSignals, &vamplet::TerminationSignals::received, &window,
                   [&window] { window.endWithoutAsking(); });
  window.Load();
  return application.exec();
}
