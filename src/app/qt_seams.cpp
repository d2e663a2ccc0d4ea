// The core's seams carried out on the main window's widgets.
#include "app/qt_seams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/qt_text.h"

namespace vamplet {

namespace {

// How long start-up waits for the window system to show the main window.
constexpr int kExposeWaitMs = 250;

// Writing a box raises its change handler only when its text changes, as a text box does.
void SetBox(QLineEdit* box, const Text& text) {
  const QString value = ToQString(text);
  if (box->text() == value) return;
  box->setText(value);
  // A long value shows its beginning, as a box that was just filled does.
  box->setCursorPosition(0);
}

}  // namespace

void QtSongDisplay::SetTitleBox(const Text& text) { SetBox(window_.Strip->Title, text); }
void QtSongDisplay::SetSongBox(const Text& text) { window_.songWindow->SetSongText(text); }
void QtSongDisplay::SetComposerBox(const Text& text) { SetBox(window_.Strip->Composer, text); }
void QtSongDisplay::SetBeatsCaption(const Text& caption) {
  window_.Strip->Beats->SetCaption(ToQString(caption));
}
void QtSongDisplay::SetStyleBox(const Text& text) { SetBox(window_.Strip->Style, text); }
void QtSongDisplay::SetInfoBox(const Text& text) { SetBox(window_.Strip->Info, text); }
void QtSongDisplay::SetTempoCaption(const Text& caption) {
  window_.Strip->Tempo->SetCaption(ToQString(caption));
}
void QtSongDisplay::FocusTitleBox() { window_.Strip->Title->setFocus(); }
void QtSongDisplay::DiscardSelectionList() { window_.selectDialog.reset(); }

void QtSettingsDisplay::ShowCheckBoxes() {
  const Settings& settings = window_.App().settings();
  KeyStrip& strip = *window_.Strip;
  strip.Intro->setChecked(settings.Intro);
  strip.Fill->setChecked(settings.Fill);
  strip.Chords->setChecked(settings.Chords);
  strip.Repeat->setChecked(settings.Repeat);
}

void QtPlayControls::SetPlayCaption(const Text& caption) {
  window_.Strip->playButton->setText(ToQString(caption));
}
void QtPlayControls::SetPlayControlsEnabled(bool enabled) {
  window_.playControlsEnabled = enabled;
  window_.updateActions();
}

void QtShell::SizeMainWindow() {
  // The frame is known once the window exists on the screen; ShowSongWindow sizes it again
  // then.
  window_.winId();
  const QMargins frame =
      window_.windowHandle() ? window_.windowHandle()->frameMargins() : QMargins();
  const QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
  const QRect place =
      Layout::MainWindow(window_.Scale(), screen ? screen->geometry() : QRect(), frame);
  window_.resize(place.size());
  if (!screen) return;
  // A top-level window's position is that of its frame.
  window_.move(place.topLeft());
}

void QtShell::BuildKeyboard() { window_.Strip->BuildKeyboard(); }

void QtShell::ShowSongWindow() {
  window_.updateTitle();
  const QSize frameBefore = window_.frameGeometry().size() - window_.size();
  // The size, place and maximised state of the last run, kept on a screen that is there now.
  const std::string& saved = window_.App().preferences().windowGeometry;
  const bool restored =
      !saved.empty() &&
      window_.restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(saved)));
  window_.show();
  window_.songWindow->showMaximized();
  // Painted now, before the ports open; input waits until start-up is done.
  QElapsedTimer waited;
  waited.start();
  const QWindow* shown = window_.windowHandle();
  while (shown && !shown->isExposed() && waited.elapsed() < kExposeWaitMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // A window manager that adds its frame only when the window shows makes it larger than
  // designed and off centre: size it again with the frame it now has.
  if (!restored && window_.frameGeometry().size() - window_.size() != frameBefore) SizeMainWindow();
}

void QtShell::ShowAbout(bool nonstop) {
  AboutBox box(window_.Scale(), &window_);
  if (nonstop) box.tag = QStringLiteral("nonstop");
  box.ShowAbout(splashMs_);
}

void QtShell::SetChartFontSize(int points) { window_.songWindow->SetFontSize(points); }

void QtShell::ShowHelp(const Text& helpFile, int command, int context) {
  // A dialog waiting for an answer blocks every other window: its help is a window of its
  // own, which the user can read and scroll beside it and which goes with the dialog.
  if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
    auto* viewer = new HelpViewer(window_.options.installedHelpFile, dialog);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, viewer, &QWidget::close);
    PlaceHelpViewer(*viewer);
    viewer->Show(ToQString(helpFile), command, context);
    return;
  }
  if (!window_.helpViewer) {
    window_.helpViewer = std::make_unique<HelpViewer>(window_.options.installedHelpFile);
    PlaceHelpViewer(*window_.helpViewer);
  }
  window_.helpViewer->Show(ToQString(helpFile), command, context);
}

void QtShell::PlaceHelpViewer(QWidget& viewer) {
  // Over the main window's centre, where the user looks, and whole on a small screen.
  QRect place(QPoint(), viewer.size());
  if (const QScreen* screen = window_.screen()) {
    const QRect area = screen->availableGeometry();
    place.setSize(place.size().boundedTo(area.size() * 9 / 10));
    place.moveCenter(window_.frameGeometry().center());
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() - place.width())));
    place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() - place.height())));
  } else {
    place.moveCenter(window_.frameGeometry().center());
  }
  viewer.resize(place.size());
  viewer.move(place.topLeft());
}

void QtShell::ShowTranspose(int semitones) {
  window_.Strip->ShowTranspose(semitones);
  window_.updateActions();
}

void QtShell::Quit() {
  if (exitProcess_) {
    exitProcess_();
    return;
  }
  // The program ends at once, also from inside the playback wait, which must not resume.
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}

WindowSeams::WindowSeams(MainWindow& window, int splashMs, std::function<void()> exitProcess)
    : songDisplay(window),
      settingsDisplay(window),
      playControls(window),
      shell(window, splashMs, std::move(exitProcess)),
      queuedUi(window) {}

Seams WindowSeams::For(Dialogs& dialogs, ChartView& chart, KeyMarkers& markers, PlayClock& clock,
                       MidiOutService& midi, PerformanceHost* timingThread,
                       EngineListener& listener) {
  PerformanceHost& host = timingThread ? *timingThread : inlinePerformance;
  // What a timing thread shows reaches the window through its event queue; inline, at once.
  UiQueue& ui = timingThread ? static_cast<UiQueue&>(queuedUi) : immediateUi;
  return Seams{dialogs, songDisplay, chart, markers, settingsDisplay, playControls, clock,
               midi,    shell,       host,  ui,      listener};
}

}  // namespace vamplet
