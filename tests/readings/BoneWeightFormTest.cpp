/*
 * Tests the bone-weight window. It adds the weights of a lunar birth year, month, day and clock
 * hour read from the dream database, shows the sum in 两 and 钱, and shows the verse stored for that
 * sum. The fixture writes a small database from kDream into a temporary program folder. The window
 * is then shown with a chosen today, because showing fills the year list, selects today's year and
 * binds the query's connection string. Results are read from two labels after clicking 测算 or
 * calling RunReadingFor, while 换算 and Enter in the date box convert a Gregorian birthday into the
 * lunar lists. The last two tests run against the databases the build makes and the verse sources.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/FakePlatform.h"
#include "readings/Untgz.h"
#include "store/ConnStr.h"
#include "store/Query.h"
#include "tests/readings/WindowTestSupport.h"
#include "tests/support/SqliteFixture.h"

namespace {

// Weight keys are the sum in tenths as text, so 1.2 + 0.6 + 0.5 + 0.9 = 3.2 looks up '32'. The
// padded verse under 32 shows that the displayed verse is trimmed.
const char* kDream = R"(
    CREATE TABLE chenggu1 (year TEXT, weight REAL);
    INSERT INTO chenggu1 VALUES ('1984', 1.2), ('2019', 2.0);
    CREATE TABLE chenggu2 (month TEXT, weight REAL);
    INSERT INTO chenggu2 VALUES ('正', 0.6), ('腊', 0.5);
    CREATE TABLE chenggu3 (day TEXT, weight REAL);
    INSERT INTO chenggu3 VALUES ('初一', 0.5), ('三十', 0.6);
    CREATE TABLE chenggu4 (time TEXT, weight REAL);
    INSERT INTO chenggu4 VALUES ('0', 0.9), ('1', 1.0), ('2', 0.5);
    CREATE TABLE chenggu (weight TEXT, content TEXT);
    INSERT INTO chenggu VALUES ('32', ' 三两二钱之诗。 '), ('33', '三两三钱之诗。'), ('28', '二两八钱之诗。'),
                               ('40', '四两之诗。'), ('36', '三两六钱之诗。');
)";

class BoneWeightForm : public ::testing::Test {
protected:
    void SetUp() override {
        MakeSqliteDb(dir.File("dream.dll"), kDream);
        // The temporary folder becomes the program folder, and the connection string is later
        // checked to contain its path.
        program = std::make_unique<ScopedProgramDir>(dir.path().string());
        // The window is created but not shown, so its year list stays empty until show.
        form = new TFrmgzfx;
    }
    void TearDown() override { delete form.data(); }

    // The window as the main window's command leaves it.
    TFrmgzfx* Shown(QDate today = QDate(2024, 2, 10)) {
        // Set before show, because showing picks the year from today.
        fake.today = today;
        form->show();
        return form;
    }
    QComboBox* List(const char* name) { return Named<QComboBox>(form, name); }
    void Pick(const char* list, const QString& item) {
        QComboBox* box = List(list);
        const int at = box->findText(item);
        // An ASSERT in this void helper returns only from the helper; the test goes on with the
        // failure recorded.
        ASSERT_GE(at, 0) << list << " " << item.toStdString();
        box->setCurrentIndex(at);
    }
    void Click(const char* button) { QTest::mouseClick(Named<QPushButton>(form, button), Qt::LeftButton); }
    // Weight line first, verse second.
    QStringList Results() { return {LabelText(form, "RzLabel2"), LabelText(form, "RzLabel1")}; }

    FakePlatform fake;
    TempDir dir;
    std::unique_ptr<ScopedProgramDir> program;
    QPointer<TFrmgzfx> form;
};

TEST_F(BoneWeightForm, ControlsAsLaidOut) {
    Shown();
    EXPECT_EQ(form->objectName(), "Frmgzfx");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("骨重分析"));
    EXPECT_EQ(form->width(), 281);
    EXPECT_TRUE(HasOnlyACloseBox(form));
    EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(form->font().pixelSize(), 12);

    struct Text {
        const char* name;
        QString text;
    };
    const Text texts[] = {
        {"RzLabel4", QStringLiteral("生日：")},
        {"RzLabel5", QStringLiteral("年")},
        {"RzLabel6", QStringLiteral("月")},
        {"RzLabel7", QStringLiteral("日")},
        {"RzLabel8", QStringLiteral("时")},
        {"RzLabel10", QStringLiteral("公历：")},
        {"RzLabel9", {}},
        {"RzLabel2", {}},
        {"RzLabel1", {}},
        {"RzLabel3",
         QStringLiteral(
             "注：骨重是通过出生时农历的年月日时辰来获得，骨重代表一个人的事业、健康、财运、福运！")},
    };
    for (const Text& t : texts) EXPECT_EQ(LabelText(form, t.name), t.text) << t.name;
    EXPECT_EQ(Named<QPushButton>(form, "RzBitBtn1")->text(), QStringLiteral("测算"));
    EXPECT_EQ(Named<QPushButton>(form, "RzBitBtn2")->text(), QStringLiteral("关闭"));
    EXPECT_EQ(Named<QPushButton>(form, "RzBitBtn3")->text(), QStringLiteral("换算"));
    // The Gregorian birthday under the lunar lists, opening on today, taking the days whose
    // lunar year is listed.
    const QDateEdit* birthday = Named<QDateEdit>(form, "RzDateEdit1");
    EXPECT_GT(birthday->y(), List("ComboBoxday")->geometry().bottom());
    EXPECT_EQ(birthday->date(), QDate(2024, 2, 10));
    EXPECT_EQ(birthday->minimumDate(), QDate(1901, 2, 19));
    EXPECT_EQ(birthday->maximumDate(), QDate(2050, 12, 31));
    // 测算 above 关闭, at the right of the lists.
    EXPECT_LT(Named<QPushButton>(form, "RzBitBtn1")->y(), Named<QPushButton>(form, "RzBitBtn2")->y());
    EXPECT_GT(Named<QPushButton>(form, "RzBitBtn1")->x(), List("ComboBoxmonth")->geometry().right());
    EXPECT_EQ(Named<QLabel>(form, "RzLabel2")->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(Named<QLabel>(form, "RzLabel1")->wordWrap());
    EXPECT_TRUE(Named<QLabel>(form, "RzLabel3")->wordWrap());
    // Weight line above the verse in the middle group, the note below both.
    EXPECT_EQ(Named<QLabel>(form, "RzLabel1")->parentWidget(),
              Named<QLabel>(form, "RzLabel2")->parentWidget());
    EXPECT_LT(Named<QLabel>(form, "RzLabel2")->y(), Named<QLabel>(form, "RzLabel1")->y());

    struct ListCase {
        const char* name;
        int count;
        QString first, last, selected;
    };
    // 1901 through 2050 inclusive is 150 years. The hour list has one entry per clock hour, 0 to
    // 23, and the reading tests show neighbouring hours weighing differently.
    const ListCase lists[] = {
        {"ComboBoxyear", 150, "1901", "2050", "2024"},
        {"ComboBoxmonth", 12, QStringLiteral("正"), QStringLiteral("腊"), QStringLiteral("正")},
        {"ComboBoxday", 30, QStringLiteral("初一"), QStringLiteral("三十"), QStringLiteral("初一")},
        {"ComboBoxtime", 24, "0", "23", "0"},
    };
    for (const ListCase& l : lists) {
        QComboBox* box = List(l.name);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isEditable()) << l.name;  // picking only
        EXPECT_EQ(box->count(), l.count) << l.name;
        EXPECT_EQ(box->itemText(0), l.first) << l.name;
        EXPECT_EQ(box->itemText(box->count() - 1), l.last) << l.name;
        EXPECT_EQ(box->currentText(), l.selected) << l.name;
    }
}

TEST_F(BoneWeightForm, ShowingSelectsTheCurrentYearWhenItIsListed) {
    struct Case {
        QDate today;
        QString selected;
    };
    // A today outside 1901 to 2050 leaves no year selected, though the list still holds all 150.
    const Case cases[] = {
        {QDate(1984, 6, 1), "1984"}, {QDate(1901, 1, 1), "1901"},   {QDate(2019, 12, 31), "2019"},
        {QDate(2020, 1, 1), "2020"}, {QDate(2050, 12, 31), "2050"}, {QDate(1900, 12, 31), ""},
        {QDate(2051, 1, 1), ""},
    };
    for (const Case& c : cases) {
        delete form.data();
        // Each case needs a fresh window, since the year list is only filled on showing.
        form = new TFrmgzfx;
        EXPECT_EQ(List("ComboBoxyear")->count(), 0);  // filled when shown
        Shown(c.today);
        EXPECT_EQ(List("ComboBoxyear")->currentText(), c.selected) << c.today.toString().toStdString();
        EXPECT_EQ(List("ComboBoxyear")->count(), 150);
    }
}

TEST_F(BoneWeightForm, ShowingBindsTheQueryToDream) {
    // Before showing, the query has no connection string.
    EXPECT_EQ(form->AdoMOTQuery().ConnectionString(), "");
    Shown();
    EXPECT_EQ(form->AdoMOTQuery().ConnectionString(), GetDreamConnStr());
    // The connection string names the temporary folder, so the window reads the fixture's
    // database.
    EXPECT_NE(form->AdoMOTQuery().ConnectionString().find(dir.path().string()), std::string::npos);

    // Shown again, the year list is filled afresh, not added to.
    Pick("ComboBoxyear", "1950");
    form->hide();
    // Hiding and showing again refills the list and reselects today's year, discarding the earlier
    // 1950 pick.
    form->show();
    EXPECT_EQ(List("ComboBoxyear")->count(), 150);
    EXPECT_EQ(List("ComboBoxyear")->currentText(), "2024");
}

TEST_F(BoneWeightForm, ReadingOfThePickedBirth) {
    Shown(QDate(1984, 2, 10));
    Click("RzBitBtn1");  // 1984 正 初一 0: 1.2 + 0.6 + 0.5 + 0.9
    EXPECT_EQ(Results(),
              QStringList({QStringLiteral("你的骨重为：3两2钱"), QStringLiteral("三两二钱之诗。")}));

    // Two clock hours of one double hour weigh differently.
    Pick("ComboBoxtime", "1");
    // Hours 0, 1 and 2 weigh 0.9, 1.0 and 0.5, which with the same year, month and day gives 3.2,
    // 3.3 and 2.8.
    Click("RzBitBtn1");
    EXPECT_EQ(Results(),
              QStringList({QStringLiteral("你的骨重为：3两3钱"), QStringLiteral("三两三钱之诗。")}));
    Pick("ComboBoxtime", "2");
    Click("RzBitBtn1");
    EXPECT_EQ(Results(),
              QStringList({QStringLiteral("你的骨重为：2两8钱"), QStringLiteral("二两八钱之诗。")}));

    // A whole number of 两 has no 钱 part: 2.0 + 0.5 + 0.6 + 0.9.
    form->RunReadingFor("2019", QStringLiteral("腊"), QStringLiteral("三十"), "0");
    EXPECT_EQ(Results(), QStringList({QStringLiteral("你的骨重为：4两"), QStringLiteral("四两之诗。")}));
    EXPECT_TRUE(fake.infos.isEmpty());
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(BoneWeightForm, WeightWithoutVerseEmptiesTheLineAndKeepsTheVerse) {
    Shown(QDate(1984, 2, 10));
    Click("RzBitBtn1");
    // 1984 正 初一 "3": the hour has no row and adds 0; 2.3 has no verse.
    form->RunReadingFor("1984", QStringLiteral("正"), QStringLiteral("初一"), "3");
    // The weight line is emptied while the verse keeps the text of the previous reading.
    EXPECT_EQ(Results(), QStringList({"", QStringLiteral("三两二钱之诗。")}));
    EXPECT_TRUE(fake.infos.isEmpty());
}

TEST_F(BoneWeightForm, NoYearAsksForOne) {
    Shown(QDate(2051, 2, 10));  // 2051 is not listed: no year selected
    Click("RzBitBtn1");
    EXPECT_EQ(fake.infos, QStringList({QStringLiteral("请选择年！")}));
    // With no year there is no reading at all, and both labels stay empty.
    EXPECT_EQ(Results(), QStringList({"", ""}));

    form->RunReadingFor("1984", QStringLiteral("正"), QStringLiteral("初一"), "0");
    // Clearing the selection after a reading asks for a year again and leaves the earlier results
    // standing.
    List("ComboBoxyear")->setCurrentIndex(-1);
    Click("RzBitBtn1");
    EXPECT_EQ(fake.infos.size(), 2);
    EXPECT_EQ(Results(),
              QStringList({QStringLiteral("你的骨重为：3两2钱"), QStringLiteral("三两二钱之诗。")}));
}

TEST_F(BoneWeightForm, ADayTheMonthDoesNotHaveIsTold) {
    Shown(QDate(2024, 2, 10));
    form->RunReadingFor("1984", QStringLiteral("正"), QStringLiteral("初一"), "0");
    const QStringList before = Results();
    // 四月 of 2013 has 29 days.
    form->RunReadingFor("2013", QStringLiteral("四"), QStringLiteral("三十"), "0");
    // The impossible day is reported once, and the labels keep the previous reading.
    EXPECT_EQ(fake.infos, QStringList{QStringLiteral("请选择有效的日期！")});
    EXPECT_EQ(Results(), before);
    // 腊月 of 2019 has 30.
    form->RunReadingFor("2019", QStringLiteral("腊"), QStringLiteral("三十"), "0");
    // The valid day adds no message.
    EXPECT_EQ(fake.infos.size(), 1);
    EXPECT_EQ(Results(), QStringList({QStringLiteral("你的骨重为：4两"), QStringLiteral("四两之诗。")}));
}

TEST_F(BoneWeightForm, GregorianBirthdayFillsTheLunarLists) {
    Shown(QDate(2024, 2, 10));
    struct Case {
        QDate birthday;
        QString year, month, day, shown;
    };
    const Case cases[] = {
        {QDate(1984, 2, 2), "1984", QStringLiteral("正"), QStringLiteral("初一"),
         QStringLiteral("农历1984年正月初一")},
        {QDate(1985, 2, 19), "1984", QStringLiteral("腊"), QStringLiteral("三十"),
         QStringLiteral("农历1984年腊月三十")},  // the eve before the new year of 1985
        // A leap month is read as the month it repeats.
        {QDate(1984, 11, 23), "1984", QStringLiteral("十"), QStringLiteral("初一"),
         QStringLiteral("农历1984年闰十月初一")},
    };
    for (const Case& c : cases) {
        Named<QDateEdit>(form, "RzDateEdit1")->setDate(c.birthday);
        Click("RzBitBtn3");
        EXPECT_EQ(List("ComboBoxyear")->currentText(), c.year) << c.shown.toStdString();
        EXPECT_EQ(List("ComboBoxmonth")->currentText(), c.month) << c.shown.toStdString();
        EXPECT_EQ(List("ComboBoxday")->currentText(), c.day) << c.shown.toStdString();
        // The lunar date shown in RzLabel9 keeps the leap marker that the month list drops.
        EXPECT_EQ(LabelText(form, "RzLabel9"), c.shown);
    }

    // Filled, it reads as picked: 1984 正 初一 at 0 o'clock.
    form->RunReadingForSolarDate(QDate(1984, 2, 2), "0");
    EXPECT_EQ(Results(),
              QStringList({QStringLiteral("你的骨重为：3两2钱"), QStringLiteral("三两二钱之诗。")}));

    // Enter in the birthday box fills the lists rather than reading the old ones.
    Named<QDateEdit>(form, "RzDateEdit1")->setDate(QDate(2020, 1, 24));  // 2019 腊月三十
    Named<QDateEdit>(form, "RzDateEdit1")->setFocus();
    QTest::keyClick(Named<QDateEdit>(form, "RzDateEdit1"), Qt::Key_Return);
    EXPECT_EQ(List("ComboBoxyear")->currentText(), "2019");
    EXPECT_EQ(List("ComboBoxday")->currentText(), QStringLiteral("三十"));
    // This is still the reading from RunReadingForSolarDate, since Enter only filled the lists.
    EXPECT_EQ(Results()[0], QStringLiteral("你的骨重为：3两2钱"));  // not read yet

    // A list picked by hand leaves the shown lunar date behind.
    ASSERT_FALSE(LabelText(form, "RzLabel9").isEmpty());
    // Emitting activated imitates a pick by the user, which clears the shown lunar date;
    // setCurrentIndex alone does not emit activated.
    emit List("ComboBoxday")->activated(0);
    EXPECT_EQ(LabelText(form, "RzLabel9"), "");
    EXPECT_TRUE(fake.infos.isEmpty());
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(BoneWeightForm, StatementThatCannotRunLeavesTheLabelsSilently) {
    Shown(QDate(1984, 2, 10));
    Click("RzBitBtn1");
    const QStringList before = Results();
    ASSERT_EQ(before[0], QStringLiteral("你的骨重为：3两2钱"));

    // The hour table missing; then the verse table; then the whole file; then a file that is none.
    MakeSqliteDb(dir.File("dream.dll"), std::string(kDream) + "DROP TABLE chenggu4;");
    form->RunReadingFor("1984", QStringLiteral("正"), QStringLiteral("初一"), "1");
    MakeSqliteDb(dir.File("dream.dll"), std::string(kDream) + "DROP TABLE chenggu;");
    form->RunReadingFor("1984", QStringLiteral("正"), QStringLiteral("初一"), "2");
    std::filesystem::remove(dir.File("dream.dll"));
    form->RunReadingFor("1984", QStringLiteral("正"), QStringLiteral("初一"), "1");
    WriteFile(dir.File("dream.dll"), "not a database");
    form->RunReadingFor("1984", QStringLiteral("正"), QStringLiteral("初一"), "2");

    EXPECT_EQ(Results(), before);
    EXPECT_TRUE(fake.infos.isEmpty());
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(BoneWeightForm, CloseButtonDestroysTheWindow) {
    Shown();
    // The close button closes a window set to delete on close, and the deferred delete is run
    // before the QPointer is checked.
    Click("RzBitBtn2");
    RunDeferredDeletes();
    EXPECT_TRUE(form.isNull());
}

// The window with the content databases the build makes.
class BoneWeightBuiltContent : public ::testing::Test {
protected:
    // The verse the content sources give a weight key.
    static QString SourceVerse(const std::string& key) {
        // Reads the tab-separated verse source under the source-directory macro. It returns the
        // trimmed text after the first line that starts with the key and a tab.
        std::ifstream in(std::string(KELVARO_SOURCE_DIR) + "/content/readings/chenggu.tsv");
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key + "\t", 0) == 0)
                return QString::fromStdString(line.substr(key.size() + 1)).trimmed();
        // A placeholder naming the key, so a missing verse shows up as a mismatch that names it.
        return QStringLiteral("<no verse for %1>").arg(QString::fromStdString(key));
    }

    FakePlatform fake;
    // The program folder is the build output, where the built database is expected.
    ScopedProgramDir program{KELVARO_BIN_DIR};
};

TEST_F(BoneWeightBuiltContent, TraditionalWeightsGiveTheirVerse) {
    // Stops early when the build has not produced the database.
    ASSERT_TRUE(std::filesystem::exists(std::string(KELVARO_BIN_DIR) + "/dream.dll"));
    fake.today = QDate(1984, 5, 1);
    QPointer<TFrmgzfx> w = new TFrmgzfx;
    w->show();
    struct Case {
        QString year, month, day, hour, line;
        std::string key;
    };
    // 甲子 1984 weighs 1两2钱, 正月 6钱, 初一 5钱, 子 hour 1两6钱, 寅 hour 7钱, 十一月 9钱, 三十 6钱, 亥 hour
    // 6钱.
    const Case cases[] = {
        {"1984", QStringLiteral("正"), QStringLiteral("初一"), "0", QStringLiteral("你的骨重为：3两9钱"),
         "39"},
        {"1984", QStringLiteral("正"), QStringLiteral("初一"), "23", QStringLiteral("你的骨重为：3两9钱"),
         "39"},
        {"1984", QStringLiteral("正"), QStringLiteral("初一"), "3", QStringLiteral("你的骨重为：3两"), "30"},
        {"1984", QStringLiteral("十一"), QStringLiteral("三十"), "22", QStringLiteral("你的骨重为：3两3钱"),
         "33"},
    };
    // Hours 0 and 23 both fall in 子: 1.2 + 0.6 + 0.5 + 1.6 = 3.9. Hour 3 falls in 寅 and gives 3.0,
    // shown as 3两 with key 30. 十一月 三十 at hour 22 gives 1.2 + 0.9 + 0.6 + 0.6 = 3.3.
    for (const Case& c : cases) {
        w->RunReadingFor(c.year, c.month, c.day, c.hour);
        EXPECT_EQ(LabelText(w, "RzLabel2"), c.line) << c.key;
        EXPECT_EQ(LabelText(w, "RzLabel1"), SourceVerse(c.key)) << c.key;
    }
    EXPECT_TRUE(fake.infos.isEmpty());
    EXPECT_TRUE(fake.errors.isEmpty());

    ExpectTextsFit(w);
    SaveShot(w, "bone-weight.png");
    delete w.data();
}

TEST_F(BoneWeightBuiltContent, EveryVerseFitsItsBox) {
    // Reads every verse row of the built database directly, outside the window.
    Query all;
    all.SetConnectionString(GetDreamConnStr());
    all.SetSql("select weight, content from chenggu");
    all.Open();
    QPointer<TFrmgzfx> w = new TFrmgzfx;
    w->show();
    QLabel* verse = Named<QLabel>(w, "RzLabel1");
    int verses = 0;
    // Checked first, because the do-while reads the current row before Next is ever called.
    if (!all.IsEmpty()) {
        do {
            // Trimmed the same way the window trims verses.
            verse->setText(QString::fromStdString(all.FieldAt(1).AsString()).trimmed());
            // heightForWidth at the label's own width is the height the wrapped verse needs, and
            // it must not exceed the label's height.
            EXPECT_LE(verse->heightForWidth(verse->width()), verse->height()) << all.FieldAt(0).AsString();
            ++verses;
        } while (all.Next());
    }
    // Every record was visited, and the table holds more than 40 verses.
    EXPECT_EQ(verses, all.RecordCount());
    EXPECT_GT(verses, 40);
    delete w.data();
}

}  // namespace
