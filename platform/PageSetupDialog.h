#pragma once
// The page setup of a printout (TPageSetupDialog): paper and orientation, margins, the
// header and footer bands, pages per sheet, a live preview of the printout, and from it the
// full print preview and printing.
#include <QDialog>
#include <QStringList>

#include "platform/Platform.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QRadioButton;

class TPageSetupDialog : public QDialog {
    Q_OBJECT

public:
    TPageSetupDialog(const PageSettings& page, const QStringList& lines, const QString& title,
                     QWidget* parent = nullptr);
    ~TPageSetupDialog() override;

    // The settings as the controls show them.
    PageSettings Settings() const;
    // True when the dialog was closed by "打印" (here or in the print preview).
    bool PrintRequested() const { return printRequested_; }
    // Sheets in the small preview.
    int PreviewSheetCount() const;

private:
    void Changed();
    void OpenPreview();
    void Print();

    QStringList lines_;
    QString title_;
    PageSettings shown_;
    bool printRequested_ = false;

    QComboBox* cbPaper = nullptr;
    QRadioButton* rbPortrait = nullptr;
    QRadioButton* rbLandscape = nullptr;
    QDoubleSpinBox* sbTop = nullptr;
    QDoubleSpinBox* sbBottom = nullptr;
    QDoubleSpinBox* sbLeft = nullptr;
    QDoubleSpinBox* sbRight = nullptr;
    QDoubleSpinBox* sbHeader = nullptr;
    QDoubleSpinBox* sbFooter = nullptr;
    QComboBox* cbPagesPerSheet = nullptr;
    QLabel* lblFit = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnOk = nullptr;
    QPrinter* printer_;
    QPrintPreviewWidget* preview_ = nullptr;
};
