// The main window's stage view: View > Stage view, its theme, Settings > Stage screen, and the
// wiring of the view to the performance's posts and the remote control.
#include <QGuiApplication>
#include <QScreen>

#include "app/main_window.h"

namespace vamplet {

void MainWindow::createStageActions() {
  Engine& app = *app_;
  stageWindow = new StageWindow(app, this);
  // Positions reach the view through the window's queue, like the highlight.
  app.WatchPositions([this](const PlayPosition& position) { stageWindow->Advance(position); });

  // Not locked in play mode: the view is for playing.
  viewMenu = new QMenu(QStringLiteral("&View"), this);
  viewMenu->setObjectName(QStringLiteral("viewMenu"));
  stageViewAction = addCommand(
      viewMenu, QStringLiteral("stageViewAction"), QStringLiteral("&Stage view"),
      [this] { toggleStageView(); }, QKeySequence(Qt::Key_F11));
  lightStageAction = addCommand(viewMenu, QStringLiteral("lightStageAction"),
                                QStringLiteral("&Light stage theme"), [this, &app] {
                                  const bool light = lightStageAction->isChecked();
                                  app.ChangePreferences([light](Preferences& preferences) {
                                    preferences.stageLightTheme = light;
                                  });
                                  stageWindow->SetLightTheme(light);
                                });
  lightStageAction->setCheckable(true);
  // The keys a player uses between and during songs work in the view as here: the view holds
  // the same actions, so they stay locked where the menus lock them. Commands that open a
  // dialog are left out, as it would open behind the full-screen view.
  stageWindow->addActions({transposeUpAction, transposeDownAction, previousSongAction,
                           nextSongAction, stageViewAction});
  stageWindow->ForwardTempoKeys(Strip->Tempo);

  stageScreenMenu = settingsMenu->addMenu(QStringLiteral("Stage screen"));
  stageScreenMenu->setObjectName(QStringLiteral("stageScreenMenu"));
  // Listed afresh each time, so a monitor plugged in since is there.
  connect(stageScreenMenu, &QMenu::aboutToShow, this, [this, &app] {
    stageScreenMenu->clear();
    const QString chosen = QString::fromStdString(app.preferences().stageScreen);
    const auto addScreen = [this, &app, &chosen](const QString& caption, const QString& name) {
      QAction* item = stageScreenMenu->addAction(caption);
      item->setCheckable(true);
      item->setChecked(name == chosen);
      connect(item, &QAction::triggered, this, [this, &app, name] {
        app.ChangePreferences(
            [&name](Preferences& preferences) { preferences.stageScreen = name.toStdString(); });
        if (stageWindow->isVisible()) stageWindow->Open(name, this);
      });
    };
    addScreen(QStringLiteral("The main window's screen"), QString());
    for (QScreen* screen : QGuiApplication::screens()) {
      const QRect area = screen->geometry();
      addScreen(QStringLiteral("%1 (%2 \u00d7 %3)")
                    .arg(screen->name())
                    .arg(area.width())
                    .arg(area.height()),
                screen->name());
    }
  });
}

void MainWindow::ShowKeyboardClock(const KeyboardClockReading& reading) {
  Strip->ShowKeyboardClock(reading);
  stageWindow->ShowKeyboardClock(reading);
}

void MainWindow::toggleStageView() {
  if (stageWindow->isVisible()) {
    stageWindow->close();
    return;
  }
  const Preferences& preferences = app_->preferences();
  stageWindow->SetLightTheme(preferences.stageLightTheme);
  stageWindow->Open(QString::fromStdString(preferences.stageScreen), this);
}

}  // namespace vamplet
