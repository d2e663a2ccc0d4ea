// The box that reports an import: what came in, and on demand the list of what was left out.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vamplet {

// A report with details the player may need to read through: the details open under the text
// a dozen lines tall, and grow with the box, which the player resizes by its edges or grip.
class ReportDialog : public QDialog {
  Q_OBJECT

 public:
  ReportDialog(const QString& caption, const QString& text, const QString& details,
               QWidget* parent);

  QString Text() const;
  QString Details() const;
  // Shows or hides the details; the button under the text does the same.
  void ShowDetails(bool shown);

  QPushButton* DetailsButton() const { return detailsButton_; }
  QPlainTextEdit* DetailsArea() const { return details_; }

 private:
  QLabel* text_;
  QPlainTextEdit* details_;
  QPushButton* detailsButton_;
};

}  // namespace vamplet
