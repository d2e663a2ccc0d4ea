// Qt tests of the song selection dialog: the sorted list, picking, closing and discarding.
#include "app/select_dialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/fakes/fake_dialogs.h"
#include "core/fakes/fake_song_display.h"
#include "songs/song_editor.h"

namespace vamplet {
namespace {

// Discarding the list deletes the dialog, as the main window does.
class DiscardingDisplay : public test::FakeSongDisplay {
 public:
  void DiscardSelectionList() override {
    FakeSongDisplay::DiscardSelectionList();
    dialog.reset();
  }
  std::unique_ptr<SelectDialog> dialog;
};

struct Fixture {
  explicit Fixture(std::initializer_list<const char32_t*> titles) {
    songs.ResetForRead();
    for (const char32_t* title : titles) {
      ++songs.SongCount;
      songs.ClearSong(songs.SongCount);
      if (title == nullptr) {
        songs.Songs[songs.SongCount].Deleted = true;
      } else {
        songs.Songs[songs.SongCount].Title = title;
      }
    }
    songs.CurrentSong = 1;
    main.setGeometry(200, 150, 900, 700);
  }

  QStringList Entries(const SelectDialog& dialog) const {
    QStringList out;
    for (int row = 0; row < dialog.SongList->count(); ++row)
      out << dialog.SongList->item(row)->text();
    return out;
  }

  static void ClickRow(SelectDialog& dialog, int row, bool twice = false) {
    QListWidget* list = dialog.SongList;
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // A real double-click is a click followed by the double-click event.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  // Runs the Title button; `user` acts while the modal dialog is open. A dialog that the
  // user's actions left open is closed afterwards, so a failure cannot hang the test.
  void OpenModal(std::function<void(SelectDialog&)> user) {
    leftOpen = false;
    QObject scope;  // drops the timers that have not fired when this call ends
    QTimer::singleShot(0, &scope, [this, user, &scope] {
      QVERIFY(display.dialog && display.dialog->isVisible());
      user(*display.dialog);
      QTimer::singleShot(0, &scope, [this] {
        if (display.dialog && display.dialog->isVisible()) {
          leftOpen = true;
          display.dialog->done(QDialog::Rejected);
        }
      });
    });
    SelectDialog::ShowSongList(display.dialog, songs, &main);
    QVERIFY(!leftOpen);
  }

  QWidget main;  // first, so that it outlives the dialog it parents
  Settings settings;
  DiscardingDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs{settings, display, dialogs};
  bool leftOpen = false;
};

}  // namespace

class SelectDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void listIsSortedIgnoringCaseWithoutDeletedSongs() {
    Fixture f({U"b", U"A", nullptr, U"c", U""});
    SelectDialog dialog(f.songs, &f.main);
    QCOMPARE(f.Entries(dialog), (QStringList{"", "A", "b", "c"}));
    const int data[] = {5, 2, 1, 4};
    for (int row = 0; row < 4; ++row) {
      QCOMPARE(dialog.SongList->item(row)->data(Qt::UserRole).toInt(), data[row]);
      QCOMPARE(int{f.songs.Songs[data[row]].ListIndex}, row);
    }
  }

  void lookAndTheWaysToClose() {
    Fixture f({U"one", U"two"});
    SelectDialog dialog(f.songs, &f.main);
    QCOMPARE(dialog.windowTitle(), QString("Select song"));
    QCOMPARE(dialog.exitButton->text(), QString("OK"));
    QVERIFY(!dialog.exitButton->isDefault());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint)));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(dialog.SongList->font().bold());
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());

    dialog.show();
    dialog.exitButton->click();
    QVERIFY(!dialog.isVisible());
  }

  // Enter and Space take the highlighted song and close the list; Escape closes it and gives
  // back the song that was current at the opening, also after other songs were highlighted.
  void keysTakeOrCancel() {
    using Target = QWidget* (*)(SelectDialog&);
    const Target list = [](SelectDialog& d) -> QWidget* { return d.SongList; };
    const Target ok = [](SelectDialog& d) -> QWidget* { return d.exitButton; };
    const Target find = [](SelectDialog& d) -> QWidget* { return d.FindBox; };
    const struct {
      Target target;
      Qt::Key key;
      int expected;
    } cases[] = {
        {list, Qt::Key_Return, 2}, {list, Qt::Key_Enter, 2},  {list, Qt::Key_Space, 2},
        {ok, Qt::Key_Return, 2},   {find, Qt::Key_Return, 2}, {list, Qt::Key_Escape, 1},
        {find, Qt::Key_Escape, 1},
    };
    for (const auto& c : cases) {
      Fixture f({U"b", U"A", U"c"});
      f.OpenModal([&](SelectDialog& d) {
        QTest::keyClick(d.SongList, Qt::Key_Up);  // from b to A
        QCOMPARE(int{f.songs.CurrentSong}, 2);
        QTest::keyClick(c.target(d), c.key);
      });
      QCOMPARE(int{f.songs.CurrentSong}, c.expected);
      QVERIFY(f.display.title == f.songs.Songs[c.expected].Title);
      QVERIFY(!f.songs.FileChanged());
    }
  }

  // Typing into the find box shows the titles that hold the text, whatever the case, and
  // highlights the first; the arrows move among them and Enter takes one. The next opening
  // shows the whole list again.
  void findBoxFiltersAsYouType() {
    Fixture f({U"Blue Moon", U"Moonlight", U"Sunny", U"Harvest moon", U"Blue skies"});
    const auto shown = [](const SelectDialog& d) {
      QStringList out;
      for (int row = 0; row < d.SongList->count(); ++row)
        if (!d.SongList->isRowHidden(row)) out << d.SongList->item(row)->text();
      return out;
    };
    f.OpenModal([&](SelectDialog& d) {
      QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.FindBox));
      QTest::keyClicks(d.FindBox, "MOON");
      QCOMPARE(shown(d), (QStringList{"Blue Moon", "Harvest moon", "Moonlight"}));
      QCOMPARE(d.SongList->selectedItems().value(0)->text(), QString("Blue Moon"));
      QTest::keyClick(d.FindBox, Qt::Key_Down);
      QTest::keyClick(d.FindBox, Qt::Key_Down);
      QCOMPARE(d.SongList->selectedItems().value(0)->text(), QString("Moonlight"));
      QTest::keyClicks(d.FindBox, "x");  // nothing holds it: nothing is highlighted
      QVERIFY(shown(d).isEmpty());
      QVERIFY(d.SongList->selectedItems().isEmpty());
      QCOMPARE(int{f.songs.CurrentSong}, 1);
      QTest::keyClick(d.FindBox, Qt::Key_Backspace);  // the highlight comes back where it was
      QTest::keyClick(d.FindBox, Qt::Key_Return);
    });
    QVERIFY(f.display.title == U"Moonlight");
    f.OpenModal([&](SelectDialog& d) {
      QVERIFY(d.FindBox->text().isEmpty());
      QCOMPARE(shown(d).size(), 5);
      d.exitButton->click();
    });
  }

  void activationCentresAndSelectsTheCurrentSong() {
    Fixture f({U"b", U"A", U"c"});
    f.songs.CurrentSong = 3;
    SelectDialog dialog(f.songs, &f.main);
    for (int pass = 0; pass < 2; ++pass) {
      f.main.move(200 + 40 * pass, 150 + 30 * pass);
      dialog.show();
      const QRect main = f.main.frameGeometry();
      const QRect self = dialog.frameGeometry();
      QVERIFY(qAbs(self.center().x() - main.center().x()) <= 1);
      QVERIFY(qAbs(self.center().y() - main.center().y()) <= 1);
      QCOMPARE(dialog.SongList->selectedItems().value(0)->text(), QString("c"));
      QCOMPARE(int{f.songs.CurrentSong}, 3);
      dialog.hide();
    }
  }

  void okWithoutClickShowsTheSameSong() {
    Fixture f({U"b", U"A"});
    f.OpenModal([](SelectDialog& d) { d.exitButton->click(); });
    QCOMPARE(int{f.songs.CurrentSong}, 1);
    QVERIFY(f.display.title == U"b");
    QVERIFY(!f.songs.FileChanged());
  }

  void twoClicksThenOkShowsTheSecondSong() {
    Fixture f({U"b", U"A", U"c"});
    f.OpenModal([](SelectDialog& d) {
      Fixture::ClickRow(d, 2);
      Fixture::ClickRow(d, 0);
      QVERIFY(d.isVisible());
      d.exitButton->click();
    });
    QCOMPARE(int{f.songs.CurrentSong}, 2);
    QVERIFY(f.display.title == U"A");
    QVERIFY(f.display.dialog && !f.display.dialog->isVisible());
  }

  void doubleClickPicksAndCloses() {
    Fixture f({U"b", U"A", U"c"});
    f.OpenModal([](SelectDialog& d) { Fixture::ClickRow(d, 2, true); });
    QCOMPARE(int{f.songs.CurrentSong}, 3);
    QVERIFY(f.display.title == U"c");
  }

  void listIsKeptUntilDiscarded() {
    Fixture f({U"b", U"A", U"c"});
    f.OpenModal([](SelectDialog& d) { d.exitButton->click(); });
    SelectDialog* first = f.display.dialog.get();

    f.songs.Songs[3].Title = U"quiet";  // no discard: the cached list stays
    f.OpenModal([](SelectDialog& d) { d.exitButton->click(); });
    QCOMPARE(f.display.dialog.get(), first);
    QCOMPARE(f.Entries(*first), (QStringList{"A", "b", "c"}));

    SongEditor editor(f.songs);
    editor.TitleEdited(U"aa");  // retitles song 1 and discards the list
    QVERIFY(!f.display.dialog);
    f.OpenModal([&f](SelectDialog& d) {
      QCOMPARE(f.Entries(d), (QStringList{"A", "aa", "quiet"}));
      QCOMPARE(d.SongList->selectedItems().value(0)->text(), QString("aa"));
      d.exitButton->click();
    });
    QCOMPARE(int{f.songs.CurrentSong}, 1);
  }
};

}  // namespace vamplet

QTEST_MAIN(vamplet::SelectDialogTest)
#include "select_dialog_test.moc"
