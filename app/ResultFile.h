#pragma once
// Result files on disk: the pane's lines as bytes and back, read with a bound and written
// whole or not at all. The messages are ready to show the user.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// A reading is some kilobytes; nothing larger than this can be a saved result.
inline constexpr qint64 kMaxResultFileBytes = 4 * 1024 * 1024;

// The pane's lines as a saved result file: GBK, every line ended by CR LF.
QByteArray ResultFileBytes(const QStringList& lines);
// A result file's lines: UTF-8 when the bytes are valid UTF-8 (a byte-order mark is
// dropped), GBK otherwise; CR LF, LF and CR all end lines.
QStringList ResultFileLines(const QByteArray& bytes);

// Reads a regular file of at most `limit` bytes. A FIFO, a device or a folder is refused
// without waiting on it. On failure returns nullopt and sets `failure` to the message.
std::optional<QByteArray> ReadResultFile(const QString& path, QString* failure,
                                         qint64 limit = kMaxResultFileBytes);

// Writes through a temporary file in the same folder that replaces `path` only once every
// byte is written, so a failure leaves an earlier file whole. On failure returns false and
// sets `failure` to the message.
bool WriteResultFile(const QString& path, const QByteArray& bytes, QString* failure);
