/*
 * Tests the result pane together with the functions that save it to a file and load it back:
 * SaveResultFile, LoadResultFile, ResultFileLines and ReadResultFile. The Pane fixture pairs a
 * ResultPane with a FakePlatform and a temporary directory. The tests set the fake's fields
 * (nextSaveName, nextOpenName, answer) to stand in for the user's answers to dialogs. They then
 * read what it recorded in saveRequests, questions and infos. `last` carries the last saved path
 * from one SaveResultFile call to the next, as a caller would hold it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "app/ResultFile.h"
#include "app/ResultPane.h"
#include "platform/FakePlatform.h"

namespace {

// Reads a whole file for comparison; a file that cannot be opened yields the marker "<missing>",
// so a missing file fails a comparison with a readable value instead of matching an empty
// expectation.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes a fixture file; a failed ASSERT returns only from this helper, so the calling test goes
// on and fails at its own checks.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class Pane : public ::testing::Test {
protected:
    FakePlatform fake;
    ResultPane pane;
    QTemporaryDir dir;
    // Last saved path, passed by reference to SaveResultFile; after a successful save it holds the
    // name chosen in the dialog, before .txt is appended.
    QString last;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(Pane, LinesAndScrollToTop) {
    // A fresh pane has no lines at all; only after ScrollResultToTop does it hold the single empty
    // line checked below.
    EXPECT_TRUE(pane.Lines().isEmpty());
    pane.ScrollResultToTop();
    EXPECT_EQ(pane.Lines(), QStringList{QString()});  // an empty pane keeps one empty line

    pane.Clear();
    pane.AddLine("张三,您的血型为A型,经系统分析如下:");
    pane.AddEmptyLine();
    pane.AddEmptyLine();
    // The embedded CR LF splits this into two pane lines, and the first keeps its leading spaces.
    pane.AddLine("    第一段\r\n第二段");
    const QStringList lines{"张三,您的血型为A型,经系统分析如下:", "", "", "    第一段", "第二段"};
    EXPECT_EQ(pane.Lines(), lines);
    pane.ScrollResultToTop();
    EXPECT_EQ(pane.Lines(), lines);  // the text is unchanged
    // After scrolling, the cursor sits at the start of block 1, the second line, not at block 0.
    EXPECT_EQ(pane.textCursor().blockNumber(), 1);
    EXPECT_EQ(pane.textCursor().positionInBlock(), 0);
}

TEST_F(Pane, SaveWritesGbkWithCrLfAndAppendsTxt) {
    pane.SetLines({"张三,您的生肖为鼠,经系统分析如下:", "", "", "    读数"});
    fake.nextSaveName = Path("张三");
    // The dialog returns Path("张三") with no extension, so .txt is appended and 张三.txt is written;
    // in the expected bytes every line, the last included, ends in CR LF.
    SaveResultFile(pane, "张三", last, nullptr);
    ASSERT_EQ(fake.saveRequests.size(), 1u);
    EXPECT_EQ(fake.saveRequests[0].title, "保存");
    EXPECT_EQ(fake.saveRequests[0].filter, "文本文件|*.txt");
    EXPECT_EQ(fake.saveRequests[0].suggested, "张三");
    EXPECT_EQ(
        FileBytes(Path("张三.txt")),
        QByteArray(
            "\xD5\xC5\xC8\xFD,\xC4\xFA\xB5\xC4\xC9\xFA\xD0\xA4\xCE\xAA\xCA\xF3,"
            "\xBE\xAD\xCF\xB5\xCD\xB3\xB7\xD6\xCE\xF6\xC8\xE7\xCF\xC2:\r\n\r\n\r\n    \xB6\xC1\xCA\xFD\r\n"));
    EXPECT_EQ(last, Path("张三"));

    // The next save without a subject offers "*.txt", since the last path holds a separator.
    fake.nextSaveName = Path("a.txt");
    SaveResultFile(pane, "", last, nullptr);
    EXPECT_EQ(fake.saveRequests[1].suggested, "*.txt");
    // The chosen name already ends in .txt, yet another .txt is appended, giving a.txt.txt.
    EXPECT_TRUE(QFile::exists(Path("a.txt.txt")));
}

TEST_F(Pane, SaveSuggestionsAndNothingToSave) {
    // Each case pairs the subject passed in with the name the dialog is offered: surrounding
    // spaces are trimmed, and a subject holding ?, | or < is replaced by *.txt.
    struct Case {
        const char* suggested;
        const char* offered;
    } cases[] = {
        {"张三", "张三"}, {" 李 四 ", "李 四"}, {"王?", "*.txt"}, {"a|b", "*.txt"}, {"x<y", "*.txt"}};
    pane.SetLines({"x"});
    for (const Case& c : cases) {
        fake.nextSaveName.reset();  // the user cancels: nothing is written
        QString none;
        SaveResultFile(pane, QString::fromUtf8(c.suggested), none, nullptr);
        EXPECT_EQ(fake.saveRequests.back().suggested, QString::fromUtf8(c.offered)) << c.suggested;
        // A cancelled dialog leaves the last-path argument untouched, here still empty.
        EXPECT_TRUE(none.isEmpty());
    }
    const size_t asked = fake.saveRequests.size();
    // Lines holding only spaces count as nothing to save, so no save dialog is shown.
    pane.SetLines({"  ", "", "   "});
    SaveResultFile(pane, "张三", last, nullptr);
    EXPECT_EQ(fake.saveRequests.size(), asked);  // blank pane: no dialog
}

TEST_F(Pane, ReplacingAFileIsAskedFirst) {
    WriteBytes(Path("张三.txt"), "earlier");
    pane.SetLines({"新的读数"});
    fake.nextSaveName = Path("张三");
    // answer is the fake's reply to the replace question; false stands for the user declining.
    fake.answer = false;
    SaveResultFile(pane, "张三", last, nullptr);
    ASSERT_EQ(fake.questions.size(), 1);
    // The question names the full target path, including the appended .txt.
    EXPECT_TRUE(fake.questions[0].contains(Path("张三.txt"))) << fake.questions[0].toStdString();
    EXPECT_TRUE(fake.questions[0].contains(QStringLiteral("要替换它吗"))) << fake.questions[0].toStdString();
    EXPECT_EQ(FileBytes(Path("张三.txt")), "earlier");  // "否" keeps the file

    fake.answer = true;
    SaveResultFile(pane, "张三", last, nullptr);
    EXPECT_EQ(fake.questions.size(), 2);
    // Once the answer is yes, the old contents are replaced by exactly what ResultFileBytes
    // produces for the pane's lines.
    EXPECT_EQ(FileBytes(Path("张三.txt")), ResultFileBytes({"新的读数"}));

    fake.nextSaveName = Path("新文件");  // a new name is written without a question
    SaveResultFile(pane, "", last, nullptr);
    EXPECT_EQ(fake.questions.size(), 2);
    EXPECT_TRUE(QFile::exists(Path("新文件.txt")));
    // None of these saves shows an informational message.
    EXPECT_TRUE(fake.infos.isEmpty());
}

// Makes writes past `bytes` fail as on a full disk (EFBIG instead of ENOSPC), for its lifetime.
class FileSizeLimit {
public:
    // Only the soft limit (rlim_cur) is lowered and the hard limit is kept, so the destructor can
    // raise it back to the saved value.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);  // the failed write is to return, not kill
    }
    // Restores the saved limit and the earlier SIGXFSZ handler when the scope ends, so later
    // writes are not cut short.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit saved_{};
    void (*signal_)(int) = nullptr;
};

TEST_F(Pane, AFailedSaveIsToldAndTheEarlierFileStaysWhole) {
    // Each of the 2000 lines holds several Chinese characters, which makes the result far larger
    // than the 4096-byte limit of the full-disk case, so that write fails partway.
    QStringList big;
    for (int i = 0; i < 2000; ++i) big << QStringLiteral("    第%1行：经系统分析如下，诸事顺遂。").arg(i);
    pane.SetLines(big);
    // Any replace question is answered yes, so the full-disk case goes on to write over full.txt.
    fake.answer = true;
    // A folder named folder.txt occupies the target path of the second case.
    QDir(dir.path()).mkdir("folder.txt");
    WriteBytes(Path("full.txt"), "earlier reading\r\n");

    struct Case {
        const char* name;
        QString chosen;
        bool fullDisk;
        QString earlier;  // what was there before, whole afterwards
    } const cases[] = {
        {"missing folder", Path("no/such/folder/x"), false, {}},
        {"a folder in the way", Path("folder"), false, {}},
        {"full disk", Path("full"), true, "earlier reading\r\n"},
    };
    for (const Case& c : cases) {
        fake.infos.clear();
        fake.nextSaveName = c.chosen;
        {
            // The limit lives only inside this block, so it is lifted before FileBytes reads the
            // earlier file back and before the next case begins.
            std::optional<FileSizeLimit> full;
            if (c.fullDisk) full.emplace(4096);
            SaveResultFile(pane, "", last, nullptr);
        }
        // Each failure is reported by exactly one message, which starts with the target path and
        // carries the underlying details.
        ASSERT_EQ(fake.infos.size(), 1) << c.name;
        EXPECT_TRUE(fake.infos[0].startsWith(QStringLiteral("无法保存文件“") + c.chosen + ".txt”"))
            << fake.infos[0].toStdString();
        EXPECT_TRUE(fake.infos[0].contains(QStringLiteral("详细信息："))) << fake.infos[0].toStdString();
        // Only where a file existed before must the message say it is unchanged and its bytes
        // still match; the write failing partway must not have truncated it.
        if (!c.earlier.isEmpty()) {
            EXPECT_TRUE(fake.infos[0].contains(QStringLiteral("原有的文件保持不变"))) << c.name;
            EXPECT_EQ(FileBytes(c.chosen + ".txt"), c.earlier.toUtf8()) << c.name;
        }
        // A failed save leaves the pane's lines as they were.
        EXPECT_EQ(pane.Lines(), big) << c.name;
    }
    // The folder in the way is still a folder and has not been replaced by a file.
    EXPECT_TRUE(QFileInfo(Path("folder.txt")).isDir());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"full.txt"});
}

// The cases show that a byte-order mark is dropped, and that CR LF, a lone LF and a lone CR each
// end a line. A final line ending adds no empty line, an inner empty line is kept, and empty bytes
// give no lines.
TEST(ResultFile, ReadsUtf8AsUtf8AndAnythingElseAsGbk) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } const cases[] = {
        {"GBK with CR LF", "\xD5\xC5\xC8\xFD\r\nline two\r\n", {"张三", "line two"}},
        {"UTF-8", "张三\n李四\n", {"张三", "李四"}},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF张三\r\n", {"张三"}},
        {"LF only, an empty line kept", "\xD5\xC5\xC8\xFD\nline two\n\nend", {"张三", "line two", "", "end"}},
        {"CR only", "a\rb", {"a", "b"}},
        {"ASCII", "plain text", {"plain text"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ResultFileLines(c.bytes), c.lines) << c.name;
}

TEST_F(Pane, LoadReadsAFileIntoThePane) {
    // The file ends with a newline, which adds no trailing empty line to the pane.
    WriteBytes(Path("utf8.txt"), "张三,您的生肖为鼠,经系统分析如下:\n\n\n    读数\n");
    pane.SetLines({"之前"});
    fake.nextOpenName = Path("utf8.txt");
    // The loaded lines replace the pane's earlier single line rather than being appended to it.
    LoadResultFile(pane, nullptr);
    EXPECT_EQ(pane.Lines(), (QStringList{"张三,您的生肖为鼠,经系统分析如下:", "", "", "    读数"}));

    fake.nextOpenName.reset();  // cancelled: unchanged
    LoadResultFile(pane, nullptr);
    // A cancelled open leaves the four loaded lines in place and shows no message.
    EXPECT_EQ(pane.Lines().size(), 4);
    EXPECT_TRUE(fake.infos.isEmpty());
}

// Opening what cannot be a result file is refused at once, said, and the reading on show stays.
TEST_F(Pane, LoadRefusesWhatIsNoResultFileWithoutWaiting) {
    const QString fifo = Path("fifo");
    // A FIFO with no writer would block an ordinary read-only open; the watchdog below guards
    // against exactly that.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile large(Path("large.txt"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte over kMaxResultFileBytes is the smallest size that must be refused as too large.
    ASSERT_TRUE(large.resize(kMaxResultFileBytes + 1));  // sparse: costs no disk
    large.close();

    struct Case {
        const char* name;
        QString path;
        const char* says;
    } const cases[] = {
        {"missing file", Path("missing.txt"), "无法读取文件"},
        {"FIFO without a writer", fifo, "不是普通文件"},
        {"endless device", "/dev/zero", "不是普通文件"},
        {"folder", dir.path(), "不是普通文件"},
        {"larger than any result", Path("large.txt"), "太大"},
    };
    const QStringList shown{"张三,您的血型为A型,经系统分析如下:", "", "", "    读数"};
    for (const Case& c : cases) {
        pane.SetLines(shown);
        fake.infos.clear();
        fake.nextOpenName = c.path;
        // Should the open wait on the FIFO after all, a writer that comes and goes frees it.
        std::atomic<bool> returned{false}, freed{false};
        // Polls up to 50 times at 100 ms, giving LoadResultFile about five seconds. It then opens
        // the FIFO's write end without blocking, which succeeds only while a reader waits. Closing
        // it at once lets a blocked open return, so the test fails instead of hanging.
        std::thread watchdog([&] {
            for (int i = 0; i < 50 && !returned; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (returned) return;
            freed = true;
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
        LoadResultFile(pane, nullptr);
        returned = true;
        watchdog.join();
        // freed is set only when the watchdog had to step in, so true means LoadResultFile
        // blocked.
        EXPECT_FALSE(freed) << c.name << ": the open waited";
        EXPECT_EQ(pane.Lines(), shown) << c.name;
        ASSERT_EQ(fake.infos.size(), 1) << c.name;
        EXPECT_TRUE(fake.infos[0].contains(QString::fromUtf8(c.says))) << fake.infos[0].toStdString();
        // The message shows the path with native separators.
        EXPECT_TRUE(fake.infos[0].contains(QDir::toNativeSeparators(c.path))) << fake.infos[0].toStdString();
    }
}

TEST(ResultFile, ReadStopsAtItsLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ten.txt");
    WriteBytes(path, "0123456789");
    QString failure;
    // The limit is inclusive: a 10-byte file reads whole with a limit of 10, and failure stays
    // empty.
    EXPECT_EQ(ReadResultFile(path, &failure, 10), QByteArray("0123456789"));
    EXPECT_TRUE(failure.isEmpty());
    // With a limit of 9 the same file gives nullopt and puts a too-large message in failure.
    EXPECT_EQ(ReadResultFile(path, &failure, 9), std::nullopt);
    EXPECT_TRUE(failure.contains(QStringLiteral("太大"))) << failure.toStdString();
}

TEST_F(Pane, SavedFileLoadsBackUnchanged) {
    const QStringList lines{"头行", "", "", "    正文 with ASCII", "末行"};
    pane.SetLines(lines);
    fake.nextSaveName = Path("round");
    // Saved under the name round and written as round.txt, which is then what the open dialog
    // returns.
    SaveResultFile(pane, "", last, nullptr);
    pane.Clear();
    fake.nextOpenName = Path("round.txt");
    LoadResultFile(pane, nullptr);
    // Encoding to the file and decoding it back keeps every line, including the empty ones and the
    // leading spaces.
    EXPECT_EQ(pane.Lines(), lines);
}

}  // namespace
