#include "app/ResultFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>

#include "text/Gbk.h"

namespace {

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString Megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024 * 1024), 'f', 1); }

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString CannotRead(const QString& path, const QString& detail) {
    return QStringLiteral("无法读取文件“%1”，结果窗口中的内容保持不变。\n详细信息：%2")
        .arg(Shown(path), detail);
}

QString TooLarge(const QString& path, qint64 size, qint64 limit) {
    return QStringLiteral("文件“%1”太大（%2 MB），不是测算记录：测算记录最大 %3 MB。")
        .arg(Shown(path), Megabytes(size), Megabytes(limit));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

QByteArray ResultFileBytes(const QStringList& lines) {
    std::string bytes;
    for (const QString& line : lines) {
        bytes += Utf8ToGbk(line.toStdString());
        bytes += "\r\n";
    }
    return QByteArray::fromStdString(bytes);
}

QStringList ResultFileLines(const QByteArray& bytes) {
    // Files written by this program are GBK; files written by today's editors are UTF-8,
    // and GBK text is hardly ever valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromStdString(GbkToUtf8(bytes.toStdString()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    if (text.endsWith('\n')) text.chop(1);
    if (text.isEmpty()) return {};
    return text.split('\n');
}

std::optional<QByteArray> ReadResultFile(const QString& path, QString* failure, qint64 limit) {
    // Opening without blocking: a FIFO with no writer would otherwise hold the program forever.
    // What is open is then checked, not the name, which may have changed in between.
    const Descriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        *failure = CannotRead(path, SystemError(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        *failure = CannotRead(path, SystemError(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        *failure = QStringLiteral("“%1”不是普通文件，不能作为测算记录打开。").arg(Shown(path));
        return std::nullopt;
    }
    if (info.st_size > limit) {
        *failure = TooLarge(path, info.st_size, limit);
        return std::nullopt;
    }
    // The file may grow while it is read: read one byte past the limit to notice.
    QByteArray bytes;
    bytes.resize(std::min<qint64>(info.st_size, limit) + 1);
    qint64 used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > limit) {
                *failure = TooLarge(path, used, limit);
                return std::nullopt;
            }
            bytes.resize(std::min<qint64>(bytes.size() * 2, limit + 1));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *failure = CannotRead(path, SystemError(errno));
            return std::nullopt;
        }
        if (got == 0) break;
        used += got;
    }
    bytes.truncate(used);
    return bytes;
}

bool WriteResultFile(const QString& path, const QByteArray& bytes, QString* failure) {
    const bool existed = QFileInfo::exists(path);
    QSaveFile file(path);
    QString detail;
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        // A short write (a full disk, a size limit) may come without any error set, and
        // commit() would then put the truncated file in place: drop it instead.
        const qint64 put = file.write(bytes);
        if (put == bytes.size()) {
            written = file.commit();  // writes out what is still buffered, then renames
        } else {
            detail = file.error() != QFileDevice::NoError ? file.errorString()
                                                          : QStringLiteral("只写入了 %1 字节，应写 %2 字节")
                                                                .arg(std::max<qint64>(put, 0))
                                                                .arg(bytes.size());
            file.cancelWriting();
            written = false;
        }
    }
    if (written) return true;
    if (detail.isEmpty()) detail = file.errorString();
    *failure = QStringLiteral("无法保存文件“%1”%2。\n详细信息：%3")
                   .arg(Shown(path), existed ? QStringLiteral("，原有的文件保持不变") : QString(), detail);
    return false;
}
