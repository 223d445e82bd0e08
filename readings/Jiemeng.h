#pragma once
// The dream book window (TFrmJiemeng): a search box that lists the matching subjects as the
// user types, the list of categories, the subjects of a search or a category, and the
// reading of the chosen subject, with "打印" and "保存". Modeless; every opening makes a new
// window, which deletes itself when closed. Everything works from the keyboard: the arrow
// keys in the search box move through the subjects, Enter goes on to the subjects and from
// there to the reading, Left goes back.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "readings/DreamBook.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// Where the window opens: "周公解析" on the search box, "解梦全书" on the category list.
enum class DreamView { Search, Categories };

// What "打印" and "保存" do with the reading shown. The main window hands in its result pane's,
// so a reading prints on the page set up for results and saves as a result file.
struct ReadingOutput {
    // Prints the lines under the title; when left empty, on the default page.
    std::function<void(const QStringList& lines, const QString& title)> print;
    // Saves the pane, suggesting a name; `lastName` keeps the name confirmed last. When left
    // empty, "保存" does nothing.
    std::function<void(QPlainTextEdit& pane, const QString& suggested, QString& lastName, QWidget* parent)>
        save;
};

class TFrmJiemeng : public QWidget {
    Q_OBJECT

public:
    // Reads the categories of dream.dll. A book that cannot be read throws AbortCommand out
    // of the constructor, so no window is left behind; use ShowDreamBook.
    TFrmJiemeng(DreamView view, ReadingOutput output, QWidget* parent = nullptr);
    ~TFrmJiemeng() override;

    DreamView View() const { return view_; }
    // The subject whose reading is shown; 0 for none.
    long long ShownSubject() const { return shown_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edtKeyChange(const QString& text);
    void lstCategoryChange(int row);
    void lstSubjectChange(int row);
    void btnPrintClick();  // "打印"
    void btnSaveClick();   // "保存"

    void ListSubjects(std::vector<DreamSubject> subjects);
    void ShowReading(long long id);
    void SetStatus(const QString& text);
    void EnableOutput();

    DreamView view_;
    ReadingOutput output_;
    std::unique_ptr<DreamBook> book_;
    std::vector<DreamSubject> subjects_;  // the rows of lstSubject
    long long shown_ = 0;
    QString shownTitle_;
    bool fromCategory_ = false;  // the subjects are a category's, not a search's
    QString lastSaveName_;

    QLineEdit* edtKey = nullptr;
    QListWidget* lstCategory = nullptr;
    QListWidget* lstSubject = nullptr;
    QPlainTextEdit* memReading = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
};

// The command of "周公解析" and "解梦全书": a new dream book window owned by `owner` (if
// any), shown without blocking. When the book cannot be read the command ends silently:
// no window, no message, nullptr.
TFrmJiemeng* ShowDreamBook(DreamView view, ReadingOutput output, QWidget* owner = nullptr);

// The dream book window opened last, until it is closed; nullptr otherwise.
TFrmJiemeng* LastDreamBook();
