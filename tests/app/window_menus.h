// The main window's menus and items, found by the names of their roles as a user finds them.
#pragma once

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <vector>

namespace vamplet::test {

inline QMenu* Menu(QWidget& window, const char* name) {
  QMenu* menu = window.findChild<QMenu*>(QLatin1String(name));
  Q_ASSERT_X(menu, "Menu", name);
  return menu;
}

inline QAction* Action(QWidget& window, const char* name) {
  QAction* action = window.findChild<QAction*>(QLatin1String(name));
  Q_ASSERT_X(action, "Action", name);
  return action;
}

// The items of a menu that show a check mark, in menu order.
inline std::vector<QAction*> Choices(QWidget& window, const char* menu) {
  std::vector<QAction*> choices;
  for (QAction* item : Menu(window, menu)->actions())
    if (item->isCheckable()) choices.push_back(item);
  return choices;
}

}  // namespace vamplet::test
