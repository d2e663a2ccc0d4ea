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
  app.player.onPosition = [this](const PlayPosition& position) { stageWindow->Advance(position); };
  app.ToggleStageView = [this] { toggleStageView(); };
  app.BeforeRemoteAction = [this](RemoteAction action) {
    return stageWindow->BeforeRemoteAction(action);
  };

  // Not locked in play mode: the view is for playing.
  mnuView = new QMenu(QStringLiteral("View"), this);
  mnuViewStage = mnuView->addAction(QStringLiteral("Stage view"));
  mnuViewStage->setShortcut(QKeySequence(Qt::Key_F11));
  connect(mnuViewStage, &QAction::triggered, this, [this] { toggleStageView(); });
  mnuViewStageLight = mnuView->addAction(QStringLiteral("Light stage theme"));
  mnuViewStageLight->setCheckable(true);
  connect(mnuViewStageLight, &QAction::toggled, this, [this, &app](bool light) {
    app.preferences.stageLightTheme = light;
    stageWindow->SetLightTheme(light);
  });
  // The preferences are read at start-up, after the menus are built.
  connect(mnuView, &QMenu::aboutToShow, this,
          [this, &app] { mnuViewStageLight->setChecked(app.preferences.stageLightTheme); });

  mnuSetStageScreen = mnuSet->addMenu(QStringLiteral("Stage screen"));
  // Listed afresh each time, so a monitor plugged in since is there.
  connect(mnuSetStageScreen, &QMenu::aboutToShow, this, [this, &app] {
    mnuSetStageScreen->clear();
    const QString chosen = QString::fromStdString(app.preferences.stageScreen);
    const auto addScreen = [this, &app, &chosen](const QString& caption, const QString& name) {
      QAction* item = mnuSetStageScreen->addAction(caption);
      item->setCheckable(true);
      item->setChecked(name == chosen);
      connect(item, &QAction::triggered, this, [this, &app, name] {
        app.preferences.stageScreen = name.toStdString();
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

void MainWindow::toggleStageView() {
  if (stageWindow->isVisible()) {
    stageWindow->close();
    return;
  }
  const Preferences& preferences = app_->preferences;
  stageWindow->SetLightTheme(preferences.stageLightTheme);
  stageWindow->Open(QString::fromStdString(preferences.stageScreen), this);
}

}  // namespace vamplet
