#pragma once
// The print preview (TPrintPreview): the printout as it will come out of the printer, sheet
// by sheet, with zoom and paging, and "打印" to print it as shown.
#include <QDialog>
#include <QStringList>

#include "platform/Platform.h"

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

class TPrintPreview : public QDialog {
    Q_OBJECT

public:
    TPrintPreview(const QStringList& lines, const QString& title, const PageSettings& page,
                  QWidget* parent = nullptr);
    ~TPrintPreview() override;

    // Sheets in the preview.
    int SheetCount() const;
    // True when the user closed the preview with "打印" (exec() then returns Accepted).
    bool PrintRequested() const { return result() == QDialog::Accepted; }

private:
    void ShowSheetNumber();

    QStringList lines_;
    QString title_;
    PageSettings page_;
    QPrinter* printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* sheetLabel_ = nullptr;
};
