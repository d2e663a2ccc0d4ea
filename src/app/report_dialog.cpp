// The box that reports an import, with its details in an area that grows with the box.
#include "app/report_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vamplet {

namespace {
// The details open this many lines tall; the player makes the box taller for more.
constexpr int kDetailLines = 12;
constexpr int kIconSize = 32;
}  // namespace

ReportDialog::ReportDialog(const QString& caption, const QString& text, const QString& details,
                           QWidget* parent)
    : QDialog(parent),
      text_(new QLabel(text, this)),
      details_(new QPlainTextEdit(details, this)),
      detailsButton_(new QPushButton(tr("Show Details..."), this)) {
  setWindowTitle(caption);
  setSizeGripEnabled(true);

  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize));
  icon->setAlignment(Qt::AlignTop);
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(text_, 1);

  details_->setReadOnly(true);
  details_->setLineWrapMode(QPlainTextEdit::NoWrap);
  details_->setAccessibleName(tr("Details"));
  details_->setMinimumHeight(details_->fontMetrics().lineSpacing() * kDetailLines +
                             2 * details_->frameWidth() +
                             static_cast<int>(2 * details_->document()->documentMargin()));
  details_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  details_->hide();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->addButton(detailsButton_, QDialogButtonBox::ActionRole);
  detailsButton_->setVisible(!details.isEmpty());
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(detailsButton_, &QPushButton::clicked, this,
          [this] { ShowDetails(details_->isHidden()); });

  auto* rows = new QVBoxLayout(this);
  rows->addLayout(top);
  // The details take every pixel the box gains; the text and the buttons keep theirs.
  rows->addWidget(details_, 1);
  rows->addWidget(buttons);
}

QString ReportDialog::Text() const { return text_->text(); }

QString ReportDialog::Details() const { return details_->toPlainText(); }

void ReportDialog::ShowDetails(bool shown) {
  details_->setVisible(shown);
  detailsButton_->setText(shown ? tr("Hide Details...") : tr("Show Details..."));
  if (!shown) adjustSize();
}

}  // namespace vamplet
