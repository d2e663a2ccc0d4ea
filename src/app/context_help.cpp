// The table of help topics by control and dialog, and the F1 key that opens them.
#include "app/context_help.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>
#include <cstring>

namespace vamplet {

namespace {

// The help file's topics (their data-context numbers in rifflo.hlp).
constexpr int kContents = 2000;
constexpr int kMainWindowTopic = 12;
constexpr int kChartTopic = 20;
constexpr int kPlayingTopic = 60;
constexpr int kTempoTopic = 70;
constexpr int kSongListTopic = 80;
constexpr int kFilesTopic = 90;
constexpr int kPrintingTopic = 96;
constexpr int kOnStageTopic = 130;
constexpr int kRemoteTopic = 140;

// A widget is known by its object name or its class name.
struct TopicRule {
  const char* name;
  int context;
};

constexpr TopicRule kDialogTopics[] = {
    {"vamplet::SelectDialog", kSongListTopic},    {"vamplet::SetListDialog", kOnStageTopic},
    {"vamplet::PracticeDialog", kOnStageTopic},   {"vamplet::TransposeChartDialog", kOnStageTopic},
    {"vamplet::RemoteLearnDialog", kRemoteTopic}, {"QFileDialog", kFilesTopic},
    {"vamplet::PrintDialog", kPrintingTopic},
};

constexpr TopicRule kControlTopics[] = {
    {"Song", kChartTopic},          {"Tempo", kTempoTopic},          {"Beats", kTempoTopic},
    {"ValueEntry", kTempoTopic},    {"titleButton", kSongListTopic}, {"playButton", kPlayingTopic},
    {"QCheckBox", kPlayingTopic},  // Play chords, Repeat, Intro ticks, Fill in ticks
    {"Keyboard", kMainWindowTopic},
};

int Find(const TopicRule* begin, const TopicRule* end, const QWidget& widget) {
  const QByteArray object = widget.objectName().toUtf8();
  for (const TopicRule* rule = begin; rule != end; ++rule) {
    if (object == rule->name) return rule->context;
    for (const QMetaObject* meta = widget.metaObject(); meta; meta = meta->superClass())
      if (std::strcmp(meta->className(), rule->name) == 0) return rule->context;
  }
  return 0;
}

}  // namespace

ContextHelp::ContextHelp(QWidget* mainWindow, std::function<bool()> allowed,
                         std::function<void(int)> show)
    : QObject(mainWindow),
      mainWindow_(mainWindow),
      allowed_(std::move(allowed)),
      show_(std::move(show)) {}

int ContextHelp::TopicOf(const QWidget* focus, const QWidget* mainWindow) {
  if (focus == nullptr) return kContents;
  const QWidget* window = focus->window();
  if (window != mainWindow) {
    const int topic = Find(std::begin(kDialogTopics), std::end(kDialogTopics), *window);
    return topic != 0 ? topic : kContents;
  }
  for (const QWidget* w = focus; w != nullptr && w != mainWindow; w = w->parentWidget()) {
    if (const int topic = Find(std::begin(kControlTopics), std::end(kControlTopics), *w))
      return topic;
  }
  return kContents;
}

bool ContextHelp::eventFilter(QObject* watched, QEvent* event) {
  const bool shortcut = event->type() == QEvent::ShortcutOverride;
  if ((shortcut || event->type() == QEvent::KeyPress) && watched->isWidgetType() && mainWindow_) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    // The keys of the main window and of the dialogs over it; the help window has its own use.
    const QWidget* window = widget->window();
    const bool ours = window == mainWindow_ || qobject_cast<const QDialog*>(window) != nullptr;
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && ours) {
      // Taken before the Contents item's own F1 shortcut, which then opens the contents only
      // from the menu.
      if (shortcut) {
        event->accept();
        return true;
      }
      if (allowed_ && allowed_()) show_(TopicOf(widget, mainWindow_));
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vamplet
