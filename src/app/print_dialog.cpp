// The print dialog: the scope as radio buttons, the song list, the transposition, the paper.
#include "app/print_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "app/qt_text.h"

namespace vamplet {

namespace {

constexpr std::array<std::pair<PrintScope, const char*>, 5> kScopes{{
    {PrintScope::CurrentSong, "The &current song"},
    {PrintScope::ChosenSongs, "The songs &chosen below"},
    {PrintScope::SetList, "The &set list's songs"},
    {PrintScope::SetListSheet, "The set-list s&heet (one page for the music stand)"},
    {PrintScope::Collection, "&All songs as a songbook, with contents"},
}};

}  // namespace

PrintDialog::PrintDialog(QWidget* parent, const SongCollection& songs, const SetList& setList,
                         int transpose, const QString& title)
    : QDialog(parent), transpose_(transpose) {
  setWindowTitle(title);
  setAccessibleName(title);
  auto* layout = new QVBoxLayout(this);
  Scope = new QButtonGroup(this);
  for (const auto& [scope, caption] : kScopes) {
    auto* button = new QRadioButton(QString::fromUtf8(caption), this);
    const bool needsSetList = scope == PrintScope::SetList || scope == PrintScope::SetListSheet;
    button->setEnabled(!needsSetList || !setList.empty());
    Scope->addButton(button, static_cast<int>(scope));
    layout->addWidget(button);
  }
  Scope->button(static_cast<int>(PrintScope::CurrentSong))->setChecked(true);

  Songs = new QListWidget(this);
  Songs->setObjectName(QStringLiteral("Songs"));
  Songs->setAccessibleName(QStringLiteral("Songs to print"));
  Songs->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (int16_t i = 1; i <= songs.SongCount; ++i) {
    const SongRecord& song = songs.Songs[static_cast<size_t>(i)];
    if (song.Deleted) continue;
    auto* item = new QListWidgetItem(ToQString(song.Title), Songs);
    item->setData(Qt::UserRole, static_cast<int>(i));
    if (i == songs.CurrentSong) item->setSelected(true);
  }
  Songs->setEnabled(false);
  // Picking songs in the list chooses that scope.
  connect(Songs, &QListWidget::itemPressed, this,
          [this] { Scope->button(static_cast<int>(PrintScope::ChosenSongs))->setChecked(true); });
  connect(Scope, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (id == static_cast<int>(PrintScope::ChosenSongs)) Songs->setEnabled(on);
  });
  layout->addWidget(Songs);

  const QString shift =
      transpose > 0 ? QStringLiteral("+%1").arg(transpose) : QString::number(transpose);
  AsPlayed = new QCheckBox(QStringLiteral("&Transposed as played (%1)").arg(shift), this);
  AsPlayed->setChecked(transpose != 0);
  AsPlayed->setEnabled(transpose != 0);
  AsPlayed->setToolTip(QStringLiteral("Clear it to print the chords as the chart writes them."));
  layout->addWidget(AsPlayed);

  Paper = new QComboBox(this);
  Paper->addItem(QStringLiteral("A4"), static_cast<int>(vamplet::Paper::A4));
  Paper->addItem(QStringLiteral("Letter"), static_cast<int>(vamplet::Paper::Letter));
  if (QLocale().measurementSystem() == QLocale::ImperialUSSystem) Paper->setCurrentIndex(1);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Paper:"), Paper);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

PrintRequest PrintDialog::request() const {
  PrintRequest request;
  request.scope = static_cast<PrintScope>(Scope->checkedId());
  for (const QListWidgetItem* item : Songs->selectedItems())
    request.chosen.push_back(static_cast<int16_t>(item->data(Qt::UserRole).toInt()));
  request.options.transpose = AsPlayed->isChecked() ? transpose_ : 0;
  request.options.paper = static_cast<vamplet::Paper>(Paper->currentData().toInt());
  return request;
}

std::optional<PrintRequest> PrintDialog::Ask(QWidget* parent, const SongCollection& songs,
                                             const SetList& setList, int transpose,
                                             const QString& title) {
  PrintDialog dialog(parent, songs, setList, transpose, title);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.request();
}

}  // namespace vamplet
