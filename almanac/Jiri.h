#pragma once
// The good-day finder (吉日查询): a modeless window that lists the days of a date range whose
// almanac entry suits one of fifteen activities and does not forbid it, read from `huangdao`
// of VorFile.dll in one statement. A double-click or Enter on a day opens its almanac window.
// One finder at a time: the entry points bring the open one forward.
#include <QDate>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "almanac/GoodDays.h"
#include "store/Query.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class TFormHuangdao;

class TFrmJiri : public QWidget {
    Q_OBJECT

public:
    // Binds the window's query to VorFile.dll of the program directory in force now; the range
    // starts today and ends three months on.
    explicit TFrmJiri(QWidget* parent = nullptr);
    ~TFrmJiri() override;

    // One of the fifteen activities, or empty for none chosen.
    void SetActivity(const QString& activity);
    QString Activity() const;
    void SetRange(const QDate& first, const QDate& last);

    // "查询": checks the activity and the range, then lists the suitable days.
    void BtnQueryClick();
    // Opens the almanac window of the listed day in `row`; nullptr for no such row.
    TFormHuangdao* OpenDayAt(int row);
    // The days listed now.
    const std::vector<GoodDay>& Days() const { return days_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class DayModel;

    void BtnPrintClick();
    void BtnSaveClick();
    void BtnCloseClick();
    void ShowDays(std::vector<GoodDay> days);

    QComboBox* CbActivity = nullptr;
    QDateEdit* DateFrom = nullptr;
    QDateEdit* DateTo = nullptr;
    QPushButton* BtnQuery = nullptr;
    QPushButton* BtnPrint = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnClose = nullptr;
    QLabel* LblCount = nullptr;
    QTableView* GridDays = nullptr;
    DayModel* model_ = nullptr;
    Query ADOQuery1;

    // What the list on show was found for; printing and saving use these, not the controls.
    std::string listedActivity_;
    std::chrono::year_month_day listedFirst_{};
    std::chrono::year_month_day listedLast_{};
    std::vector<GoodDay> days_;
};

// The entry points: "吉日查询" with no activity, the fifteen "…吉日" with theirs. Creates the
// finder or brings the open one forward; with an activity, chooses it and lists its days at
// once (the caller runs this inside RunCommand).
TFrmJiri* OpenGoodDays(const QString& activity, QWidget* parent);

// The finder the entry points opened, until it is closed; nullptr otherwise.
TFrmJiri* CurrentGoodDaysWindow();
