// The current subject of the main window and the readings of it that write the result pane.
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>
#include <chrono>
#include <string>

#include "app/ResultPane.h"
#include "app/Unt_Main.h"
#include "calendar/DateCn.h"
#include "numerology/Grids.h"
#include "numerology/NameInput.h"
#include "platform/DateFormats.h"
#include "platform/Fonts.h"
#include "readings/Personal.h"
#include "store/Lookup.h"
#include "text/Gbk.h"

namespace {

// Keys that type a character which is no name character (letters, digits, blanks,
// punctuation) are dropped before they reach the box. Keys that type a control character
// (Tab, Escape, Backspace, Enter) or carry Ctrl, Alt or Meta (select all, copy, paste, cut,
// undo) do their usual work.
class NameKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const std::u32string typed = key->text().toStdU32String();
        if (typed.empty()) return false;
        for (char32_t c : typed)
            if (c < 0x20 || c == 0x7F) return false;
        return NameCharacters(typed).size() != typed.size();
    }
};

// Text reaches a box in more ways than keys (an input method commits it, a paste inserts
// it, a program sets it); every way ends here, so each keeps only name characters, capped.
class NameValidator : public QValidator {
public:
    NameValidator(std::size_t maxChars, QObject* parent) : QValidator(parent), maxChars_(maxChars) {}
    State validate(QString& input, int& pos) const override {
        const std::size_t cursor = input.left(pos).toStdU32String().size();
        const NameEdit edit = CapNameEdit(accepted_, input.toStdU32String(), cursor, maxChars_);
        accepted_ = edit.text;
        input = QString::fromStdU32String(edit.text);
        pos = static_cast<int>(edit.cursor);  // name characters are single UTF-16 units
        return Acceptable;
    }

private:
    std::size_t maxChars_;
    mutable std::u32string accepted_;  // what the box held after the last edit
};

}  // namespace

void TFrmmain::BuildSubjectBar(QWidget* central) {
    auto* bar = new QFrame(central);
    bar->setObjectName(QStringLiteral("SubjectBar"));
    bar->setGeometry(2, 378, 612, 58);
    bar->setStyleSheet(QStringLiteral(
        "#SubjectBar { background: rgba(255, 250, 236, 230); border-top: 1px solid #c9a45c; }"));
    auto label = [bar](const char16_t* text, int x, int y) {
        auto* l = new QLabel(QString::fromUtf16(text), bar);
        l->setFont(SongFont(12));
        l->setGeometry(x, y, 40, 20);
    };
    auto* filter = new NameKeyFilter(this);
    auto nameBox = [&](const char* name, int x, int width, std::size_t maxChars, QString* field) {
        auto* box = new QLineEdit(bar);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(x, 5, width, 20);
        box->setFont(SongFont(12));
        box->setValidator(new NameValidator(maxChars, box));
        box->installEventFilter(filter);
        connect(box, &QLineEdit::textChanged, this, [field](const QString& t) { *field = t.trimmed(); });
    };
    auto choice = [&](const char* name, int x, int width, QStringList items, QString* field) -> QComboBox* {
        auto* box = new QComboBox(bar);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(x, 5, width, 20);
        box->setFont(SongFont(12));
        items.prepend(QString());
        box->addItems(items);
        connect(box, &QComboBox::currentTextChanged, this, [field](const QString& t) { *field = t; });
        return box;
    };
    label(u"姓：", 6, 5);
    nameBox("NameA", 32, 52, kSurnameMaxChars, &FSurname);
    label(u"名：", 92, 5);
    nameBox("NameB", 118, 68, kGivenNameMaxChars, &FGivenName);
    label(u"血型：", 196, 5);
    choice("BloodType", 236, 60, {"A型", "B型", "O型", "AB型"}, &FBloodType);
    label(u"生日：", 306, 5);
    auto* birthday = new QLineEdit(bar);
    birthday->setObjectName(QStringLiteral("Birthday"));
    birthday->setGeometry(342, 5, 80, 20);
    birthday->setFont(SongFont(12));
    birthday->setMaxLength(10);
    birthday->setPlaceholderText(QStringLiteral("年-月-日"));
    birthday->setToolTip(QStringLiteral("可不填。填上公历生日，即按农历年填生肖、按日期填星座。"));
    label(u"生肖：", 428, 5);
    QComboBox* zodiac = choice(
        "ZodiacAnimal", 464, 44,
        QString::fromUtf16(u"鼠牛虎兔龙蛇马羊猴鸡狗猪").split(QString(), Qt::SkipEmptyParts), &FZodiacAnimal);
    label(u"星座：", 512, 5);
    QComboBox* sign = choice("StarSign", 548, 62,
                             {"白羊座", "金牛座", "双子座", "巨蟹座", "狮子座", "处女座", "天秤座", "天蝎座",
                              "射手座", "摩羯座", "水瓶座", "双鱼座"},
                             &FStarSign);
    ConnectBirthday(birthday, zodiac, sign);

    struct {
        const char16_t* caption;
        const char* name;
        CommandKind kind;
    } const buttons[] = {
        {u"姓名分析", "btnNameAnalysis", CommandKind::NameAnalysis},
        {u"三才吉凶", "btnThreeTalents", CommandKind::ThreeTalents},
        {u"血型算命", "btnBloodType", CommandKind::BloodTypeReading},
        {u"属相运程", "btnZodiac", CommandKind::ZodiacReading},
        {u"星座运程", "btnStarSign", CommandKind::StarSignReading},
        {u"保存测算", "btnSave", CommandKind::SaveResult},
        {u"打印结果", "btnPrint", CommandKind::PrintResult},
    };
    int x = 6;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf16(b.caption), bar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFont(SongFont(12));
        button->setGeometry(x, 31, 68, 22);
        const Command command{b.kind, 0, {}};
        connect(button, &QPushButton::clicked, this, [this, command] { Execute(command); });
        x += 72;
    }
    auto* more = new QToolButton(bar);
    more->setObjectName(QStringLiteral("btnMore"));
    more->setText(QStringLiteral("更多测算"));
    more->setFont(SongFont(12));
    more->setGeometry(x, 31, 80, 22);
    more->setPopupMode(QToolButton::InstantPopup);
    more->setMenu(commandMenu_);
}

// The birthday fills 生肖 by the lunar year and 星座 by the day. Both boxes stay open to a
// choice of their own for people who know only their sign; a choice that contradicts the
// birthday takes the birthday out, so the bar never shows a birthday and a sign that disagree.
void TFrmmain::ConnectBirthday(QLineEdit* birthday, QComboBox* zodiac, QComboBox* sign) {
    auto fill = [=](const QString& text) {
        const std::optional<QDate> date = ParseShortDate(text.trimmed());
        const std::optional<SubjectSigns> signs = date ? SignsOfBirthday(*date) : std::nullopt;
        // A text that is no date of the calendar's years stays red until it is one, or empty.
        birthday->setStyleSheet(text.trimmed().isEmpty() || signs ? QString()
                                                                  : QStringLiteral("color: red;"));
        if (!signs) return;
        zodiac->setCurrentText(signs->zodiacAnimal);
        sign->setCurrentText(signs->starSign);
    };
    connect(birthday, &QLineEdit::textChanged, this, fill);
    auto chosen = [this, birthday](QComboBox* box, QString SubjectSigns::*part) {
        connect(box, &QComboBox::activated, this, [birthday, box, part] {
            const std::optional<QDate> date = ParseShortDate(birthday->text().trimmed());
            const std::optional<SubjectSigns> signs = date ? SignsOfBirthday(*date) : std::nullopt;
            if (signs && box->currentText() != (*signs).*part) birthday->clear();
        });
    };
    chosen(zodiac, &SubjectSigns::zodiacAnimal);
    chosen(sign, &SubjectSigns::starSign);
}

std::optional<SubjectSigns> SignsOfBirthday(const QDate& date) {
    const std::chrono::year_month_day ymd{std::chrono::year{date.year()},
                                          std::chrono::month{unsigned(date.month())},
                                          std::chrono::day{unsigned(date.day())}};
    // "辰龙": the bar holds the animal alone.
    const QString animal = QString::fromStdString(ZodiacAnimalText(ymd));
    if (animal.isEmpty()) return std::nullopt;  // outside 1901..2050
    return SubjectSigns{animal.right(1), QString::fromStdString(StarSignText(ymd))};
}

// --- Name readings ----------------------------------------------------------------------

std::string TFrmmain::GetNamefxText(int grid) {
    auto row = LookupRow(ADOQname, NamefxStatement(grid));
    return row && !row->empty() ? (*row)[0] : std::string(kNoReading);
}

namespace {
// Shows a reading; each pair of its stored text that is no hexadecimal number beeps once.
std::string Shown(const std::string& stored) {
    int bad = 0;
    std::string shown = ShownReading(stored, &bad);
    for (int i = 0; i < bad; ++i) Sys().beep->Beep();
    return shown;
}

QStringList ToLines(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines) out << QString::fromStdString(line);
    return out;
}
}  // namespace

void TFrmmain::NameAnalysis() {
    if (!FSurname.isEmpty() && !FGivenName.isEmpty()) {
        // Every lookup comes before the pane is touched, so a failed one leaves it as it was.
        const std::string s = Utf8ToGbk(FSurname.toStdString()), g = Utf8ToGbk(FGivenName.toStdString());
        int grids[5];
        for (int selector = 0; selector < 5; ++selector) grids[selector] = GetGridNum(s, g, selector);
        std::string readings[5];
        for (int selector = 0; selector < 5; ++selector)
            readings[selector] = Shown(GetNamefxText(grids[selector]));
        RzMemo1->SetLines(
            ToLines(NameAnalysisLines(FSurname.toStdString(), FGivenName.toStdString(), grids, readings)));
    }
    RzMemo1->ScrollResultToTop();
}

void TFrmmain::ThreeTalents() {
    if (FSurname.isEmpty() || FGivenName.isEmpty()) return;
    const std::string s = Utf8ToGbk(FSurname.toStdString()), g = Utf8ToGbk(FGivenName.toStdString());
    const int tian = GetGridNum(s, g, kTianGe);
    const int ren = GetGridNum(s, g, kRenGe);
    const int di = GetGridNum(s, g, kDiGe);
    const std::string title = GetElementTitle(tian, ren, di);
    auto row = LookupRow(ADOQname, SancaiStatement(title));
    const std::string reading = row && !row->empty() ? Shown((*row)[0]) : std::string(kNoReading);
    RzMemo1->SetLines(
        ToLines(ThreeTalentLines(FSurname.toStdString(), FGivenName.toStdString(), title, reading)));
}

// --- Personality readings ---------------------------------------------------------------

namespace {
// A built-in reading of one subject field; false when a field it needs is empty.
bool WritePersonalReading(ResultPane& pane, const QString& surname, const QString& given, const char* label,
                          const QString& value, std::string (*reading)(std::string_view)) {
    if (surname.isEmpty() || given.isEmpty() || value.isEmpty()) return false;
    const std::string v = value.toStdString();
    pane.SetLines(
        ToLines(PersonalReadingLines(surname.toStdString(), given.toStdString(), label, v, reading(v))));
    return true;
}
}  // namespace

void TFrmmain::BloodTypeReading() {
    WritePersonalReading(*RzMemo1, FSurname, FGivenName, ",您的血型为", FBloodType, GetBloodTypeText);
}

void TFrmmain::ZodiacReading() {
    WritePersonalReading(*RzMemo1, FSurname, FGivenName, ",您的生肖为", FZodiacAnimal, GetZodiacText);
    RzMemo1->ScrollResultToTop();
}

void TFrmmain::StarSignReading() {
    WritePersonalReading(*RzMemo1, FSurname, FGivenName, ",您的星座为", FStarSign, GetStarSignText);
}

void TFrmmain::StarSignArticle(int kind) {
    if (!FSurname.isEmpty() && !FGivenName.isEmpty() && !FStarSign.isEmpty()) {
        RzMemo1->Clear();
        RzMemo1->AddLine(QString::fromStdString(StarSignArticleHeader(
            FSurname.toStdString(), FGivenName.toStdString(), FStarSign.toStdString())));
        RzMemo1->AddEmptyLine();
        RzMemo1->AddEmptyLine();
        // A failed lookup ends the command here: the header and the empty lines stay.
        RzMemo1->AddLine(QString::fromStdString(GetStarSignArticle(FStarSign.toStdString(), kind)));
    }
    if (ArticleScrollsToTop(kind)) RzMemo1->ScrollResultToTop();
}
