#pragma once
// The baby-sex chart window "生男生女": the chart as an editable text, and its note. Above
// the chart, the mother's birthday and the day of conception (or the due date) look the
// chart up: the cell is marked and one line says what it holds.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;

class TFrm_NanNv : public QDialog {
    Q_OBJECT

public:
    // Create with new: the window destroys itself when closed, so edits to the chart
    // never reach the next opening.
    explicit TFrm_NanNv(QWidget* parent = nullptr);

    // Height of the strip of date entries above the chart.
    static constexpr int kDateStripHeight = 56;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads the two dates, writes the result line and marks the cell.
    void LookUp();
    void ShowResult(const QString& text, bool found);
    void MarkCell(int age, int month);

    QLineEdit* edtMotherBirth = nullptr;
    QComboBox* cbxDateKind = nullptr;  // 受孕日期 or 预产期
    QLineEdit* edtConception = nullptr;
    QLabel* lblConception = nullptr;  // the day of conception counted back from a due date
    QLabel* lblChartResult = nullptr;
    QTextEdit* RzMemo1 = nullptr;
    QLabel* RzLabel1 = nullptr;
};

// The face the chart is set in: "宋体", or on a system without it a Song face whose Latin
// letters are half as wide as its Chinese characters, so that the cells stay under their
// months.
QFont ChartFont();
